#pragma once
// Reads text back from the graphics screen cell by cell: each 8x16 cell is
// compared with the ROM's 8x16 glyphs in a foreground and a background colour.

#include <string>

#include "machine/testing/headless_machine.h"
#include "machine/vga/rom_fonts.h"

namespace txpc::toolkit::testing {

// The character whose glyph the cell at pixel (x, y) shows in fg on bg, or '?'.
inline char CellAt(machine::HeadlessMachine& hm, int x, int y, int fg, int bg) {
  const auto font = machine::RomFont8x16();
  for (int code = 32; code < 256; ++code) {
    bool same = true;
    for (int row = 0; row < 16 && same; ++row) {
      const uint8_t bits = font[static_cast<size_t>(code * 16 + row)];
      for (int bit = 0; bit < 8 && same; ++bit) {
        const int want = (bits >> (7 - bit)) & 1 ? fg : bg;
        same = hm.PixelIndex(x + bit, y + row) == want;
      }
    }
    if (same) return static_cast<char>(code);
  }
  return '?';
}

// count characters from pixel (x, y), pitch pixels apart.
inline std::string CellsAtPixel(machine::HeadlessMachine& hm, int x, int y, int count, int pitch, int fg,
                                int bg) {
  std::string text;
  for (int i = 0; i < count; ++i) text.push_back(CellAt(hm, x + pitch * i, y, fg, bg));
  return text;
}

// count cells from text row and column (1-based, 16-pixel rows).
inline std::string CellsAt(machine::HeadlessMachine& hm, int row, int col, int count, int fg, int bg) {
  return CellsAtPixel(hm, 8 * (col - 1), 16 * (row - 1), count, 8, fg, bg);
}

}  // namespace txpc::toolkit::testing
