#pragma once
// ListMenu: the pop-up pick list of the graphical programs. A titled list of
// fixed-width lines beside a column of glyph buttons (line up and down, and
// page up and down when the list is longer than the page); the highlight moves
// by keys, buttons and clicks, and the chosen line or a cancel comes back. The
// screen under the menu is saved and put back.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/program.h"
#include "toolkit/toolkit.h"

namespace txpc::toolkit {

// items: lines 1..count (element 0 unused), emptied on return.
// count: in the number of lines; out the chosen index, 0 when cancelled (a
// count below 1 returns at once with nothing chosen).
// choice: the chosen line without its leading blanks; unchanged when cancelled.
// width: in the display width when above 10, else the length of items[1]; -1
// also leaves the menu on the screen. Out 1 when a line was chosen, 0 if not.
// row, col: the text row of the first line and the column left of it; at most
// maxRow - row lines show at once. Lines longer than the width are cut to it.
// Returns with the pointer hidden and no mouse button down.
void ListMenu(ProgramContext& ctx, std::vector<std::string>& items, std::string_view title, int16_t& count,
              std::string& choice, int16_t& width, int16_t row, int16_t col, int16_t maxRow);

}  // namespace txpc::toolkit
