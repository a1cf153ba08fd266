#pragma once
// The boxes TX_UTIL's file tools draw over the list: the green status box and
// the red message box of a run, the red refusals of the directory tools, and
// the two ways a message waits (ticks, or a key). Also the pop-up menu the
// tools ask with, after which the system font is loaded again.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/screen_area.h"
#include "util/utility_state.h"

namespace txpc::util {

struct ToolBox {
  toolkit::ScreenArea panel;
  int16_t light = 0;
  int16_t dark = 0;
  int16_t face = 0;
  int16_t frame = 0;
  int16_t textX = 0;  // where GPrint puts the text, style 2 in yellow
  int16_t textY = 0;
  int16_t pitch = 8;  // pixels a character
};

// A file run's status line ("Copying: NAME") and its messages.
inline constexpr ToolBox kStatusBox{{60, 117, 390, 161}, 10, 8, 2, 0, 75, 131, 8};
inline constexpr ToolBox kRunMessageBox{{60, 117, 390, 161}, 12, 8, 4, 0, 75, 131, 8};

// Draws the box with its text, the pointer hidden around it.
void ShowToolBox(UtilContext& ctx, const ToolBox& box, std::string_view text);
// The box, then a wait of ticks.
void ShowToolBoxFor(UtilContext& ctx, const ToolBox& box, std::string_view text, int16_t ticks);

// Polls the keyboard until a key (an extended one too) comes and takes it;
// the mouse buttons do not end the wait.
void WaitForAnyKey(UtilContext& ctx);

// A pop-up list of items 1 to n (element 0 unused) with the title; the width
// is the first item's. The chosen index, 0 for Esc. The system font is loaded
// again from homePath afterwards; the pointer is left hidden.
int16_t PopUpMenu(UtilContext& ctx, std::string_view homePath, std::vector<std::string> items,
                  std::string_view title, int16_t row, int16_t col, int16_t maxRow, int16_t width = 0);

}  // namespace txpc::util
