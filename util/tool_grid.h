#pragma once
// The tool grid under the pointer: the pointer turns into the ring over the
// tool panel and back into the arrow outside it, a left click on a cell gives
// the cell's command code, a click on the tools-page toggle gives one of the
// two toggle codes, and the status line below the window tells what the
// pointer is on. The line is written only when that changes; the hover state
// lives in UtilContext::picker for the whole run.

#include <cstdint>
#include <string_view>

#include "util/utility_state.h"

namespace txpc::util {

// pickerCode values of a click on the toggle, left and right button; the
// picker turns them into a page switch and a run of TX_SETUP.
inline constexpr int16_t kToggleLeftClick = 100;
inline constexpr int16_t kToggleRightClick = 101;

// x, y and buttons as MouseGetState gives them; sets pickerCode only on a
// click (the left button alone on a cell, left or right alone on the toggle).
void ToolGridHover(UtilContext& ctx, int16_t x, int16_t y, int16_t buttons, int16_t& pickerCode,
                   int16_t toolsPage, const ToolTexts& toolText);

// The arrow pointer, remembered as the shape shown, so that over the tools
// the ring comes back; the default text still comes when the pointer returns
// to the default area.
void PointArrow(UtilContext& ctx);

// The status line (17, 419)-(622, 447): dark grey with stripes of the
// background colour, text in the system font in the text colour.
void ShowStatusLine(UtilContext& ctx, std::string_view text);

}  // namespace txpc::util
