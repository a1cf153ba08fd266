#pragma once
// Finds a text drawn in an 8-pixel-wide bitmap font anywhere in a picture of
// colour indices, as a test looks for a label on a graphics screen.
//
// The rule: the text's cells lie side by side, 8 pixels apart, at any pixel
// position. In each cell, every pixel whose glyph bit is set has one colour,
// the ink (a cell may differ from its neighbour, as a highlighted hot key
// does), and most pixels whose bit is clear have other colours. Which other
// colours does not matter: a text drawn over a picture or a pattern is still
// found. The majority keeps an area of one colour with a few pixels of
// another from passing for text in that colour. A solid glyph (no clear
// bits) matches a solid area; a blank glyph (a space) matches anything, and
// a text of blanks only is never found.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace txpc::machine {

struct IndexImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // row by row, one colour index a pixel

  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct TextMatch {
  int x = 0;  // the first cell's top left pixel
  int y = 0;
};

// A picture prepared for searches: the search skips cells of one colour, so
// it indexes them once for every text and font looked for.
class GlyphSearch {
 public:
  explicit GlyphSearch(IndexImage image);

  // font: 256 glyphs of glyphHeight bytes each, bit 7 the leftmost pixel;
  // text in the font's code page (CP437 for the ROM fonts). The first match in
  // reading order (top to bottom, then left to right). Throws
  // std::invalid_argument for a font too short for its glyph height.
  std::optional<TextMatch> Find(std::string_view text, std::span<const uint8_t> font, int glyphHeight) const;

 private:
  IndexImage image_;
  // For each pixel, how many rows from it down are eight pixels of its colour.
  std::vector<uint16_t> uniformDepths_;
};

}  // namespace txpc::machine
