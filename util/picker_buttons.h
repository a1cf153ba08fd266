#pragma once
// The picker's column of seven glyph buttons beside the list: where each one
// sits, how it looks raised and pressed, and which one a point is on. The
// caller hides the mouse pointer around the drawing.

#include <cstdint>
#include <optional>

#include "util/utility_state.h"

namespace txpc::util {

enum class PickerButton { kLineUp, kLineDown, kPageUp, kPageDown, kEnter, kPlus, kMinus };

// top and left as the picker takes them: the text row of the first list line
// and the text column before the list.
void DrawPickerButton(UtilContext& ctx, int16_t top, int16_t left, PickerButton button, bool pressed);
// All seven, raised.
void DrawPickerButtons(UtilContext& ctx, int16_t top, int16_t left);
// The button whose zone holds (x, y), bounds excluded.
std::optional<PickerButton> PickerButtonAt(int16_t top, int16_t left, int16_t x, int16_t y);

}  // namespace txpc::util
