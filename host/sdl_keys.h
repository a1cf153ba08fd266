#pragma once
// Host keys to the PC's keys, by physical position (US layout).

#include <SDL.h>

#include <optional>

#include "machine/bios/keys.h"

namespace txpc::host {

std::optional<machine::Key> KeyForScancode(SDL_Scancode scancode);

}  // namespace txpc::host
