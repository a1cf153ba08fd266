#pragma once
// The hover help of the tool buttons: the ring pointer and a button's hint
// over the tool area, the arrow and the default text again outside it, each
// written only when it changes.

#include <cstdint>

#include "iconutil/icon_state.h"

namespace txpc::iconutil {

// The tool area, bounds excluded.
constexpr bool InToolArea(int x, int y) { return 524 < x && x < 606 && 155 < y && y < 442; }
// Outside it by more than its boundary lines.
constexpr bool OutsideToolArea(int x, int y) { return x < 524 || x > 606 || y < 155 || y > 442; }

void ShowToolHelp(IconContext& ctx, ToolHelpMemory& memory, int16_t mouseX, int16_t mouseY);

}  // namespace txpc::iconutil
