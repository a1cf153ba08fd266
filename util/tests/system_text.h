#pragma once
// Text drawn in a system font (the bytes of its TALVEXn.FNT file), checked by
// its pixels on a headless machine's graphics screen.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "machine/testing/headless_machine.h"
#include "toolkit/file_forms.h"

namespace txpc::util::testing {

// The text with its first cell's top left at (x, y), cells pitch apart,
// double height when tall: every set bit of a glyph in ink and, unless the
// text stands on something of its own colour, no clear bit in ink.
inline ::testing::AssertionResult SystemTextAt(machine::HeadlessMachine& hm, const std::string& font,
                                               std::string_view text, int x, int y, int pitch, bool tall,
                                               int ink, bool clearBitsOtherInk = true) {
  if (font.empty()) return ::testing::AssertionFailure() << "no system font";
  const int scale = tall ? 2 : 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t glyph = toolkit::kMemoryImageHeaderBytes + static_cast<uint8_t>(text[i]) * 16u;
    for (int row = 0; row < 16 * scale; ++row) {
      const auto bits = static_cast<uint8_t>(font[glyph + static_cast<std::size_t>(row / scale)]);
      for (int bit = 0; bit < 8; ++bit) {
        const int px = x + pitch * static_cast<int>(i) + bit;
        const int py = y + row;
        const bool set = (bits >> (7 - bit)) & 1;
        const bool inked = hm.PixelIndex(px, py) == ink;
        if (set ? !inked : inked && clearBitsOtherInk) {
          return ::testing::AssertionFailure()
                 << "character " << i << " of \"" << text << "\" at (" << px << "," << py
                 << "): " << (set ? "not in ink" : "ink where the glyph is clear");
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace txpc::util::testing
