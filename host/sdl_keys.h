#pragma once
// Host keys to the PC's keys, by physical position (US layout).

#include <SDL.h>

#include <optional>

#include "machine/bios/keys.h"

namespace txpc {

std::optional<Key> KeyForScancode(SDL_Scancode scancode);

}  // namespace txpc
