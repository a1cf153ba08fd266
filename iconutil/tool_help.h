#pragma once
// The hover help of the tool buttons: the ring pointer and a button's hint
// over the tool area, the arrow and the default text again outside it, each
// written only when it changes.

#include <cstdint>

#include "iconutil/icon_state.h"
#include "toolkit/screen_area.h"

namespace txpc::iconutil {

// The fourteen tool buttons: inside it means strictly inside, outside it
// beyond its boundary lines; on the lines the hover help changes nothing.
inline constexpr toolkit::ScreenArea kToolArea{524, 155, 606, 442};
constexpr bool OutsideToolArea(int x, int y) { return !kToolArea.HoldsInclusive(x, y); }

void ShowToolHelp(IconContext& ctx, ToolHelpMemory& memory, int16_t mouseX, int16_t mouseY);

}  // namespace txpc::iconutil
