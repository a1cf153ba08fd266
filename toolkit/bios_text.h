#pragma once
// Text in the video BIOS's graphics font (the table INT 43h names) with a
// foreground and a background colour, as on a text screen: every character
// fills an 8-pixel-wide cell of the BIOS character height. Colour 255 is
// transparent, so the same routines draw outlined and stencilled text. Nothing
// is clipped; callers hide the mouse pointer around the call.

#include <cstdint>
#include <string_view>

#include "toolkit/program.h"

namespace txpc::toolkit {

inline constexpr int16_t kTransparent = 255;

// Cells from (x, y), y the top row of the characters. fg and bg 0-15 or 255.
void PrintGraphText(ProgramContext& ctx, std::string_view text, int16_t x, int16_t y, int16_t fg, int16_t bg);
// At 1-based text cell (row, col): x = 8 * (col - 1), y = (row - 1) * character height.
void PrintGraphTextAt(ProgramContext& ctx, std::string_view text, int16_t row, int16_t col, int16_t fg,
                      int16_t bg);

}  // namespace txpc::toolkit
