#pragma once
// Finds a text drawn in an 8-pixel-wide bitmap font anywhere in a picture of
// colour indices, as a test looks for a label on a graphics screen.
//
// The rule: the text's glyphs are drawn in one colour, the ink, transparently
// (as the programs draw them): in each cell (8 pixels wide, the glyph's rows
// high, every row twice for double height), the pixels of the ink are exactly
// the glyph's set pixels. The other pixels may have any other colours (a
// stripe, the background pattern, a shadow), but none of them the ink. A blank
// glyph (a space) so matches a cell without ink, and a text of blanks only is
// never found. Cells lie `pitch` pixels apart, at any pixel position; the
// columns between the cells of a wider pitch hold no ink either, so a text
// at a wide pitch is not found among the letters of one drawn closer.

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

// How the glyphs are laid out on the screen.
struct GlyphLayout {
  int pitch = 8;      // pixels from one glyph's left edge to the next one's
  int rowRepeat = 1;  // scan lines a glyph row covers: 2 for double height

  friend bool operator==(const GlyphLayout&, const GlyphLayout&) = default;
};

// A picture prepared for searches: it indexes the picture's runs of one
// colour once for every text and font looked for.
class GlyphSearch {
 public:
  explicit GlyphSearch(IndexImage image);

  // font: 256 glyphs of glyphHeight bytes each, bit 7 the leftmost pixel;
  // text in the font's code page (CP437 for the ROM fonts). The first match in
  // reading order (top to bottom, then left to right). Throws
  // std::invalid_argument for a font too short for its glyph height or a
  // layout narrower than a glyph.
  std::optional<TextMatch> Find(std::string_view text, std::span<const uint8_t> font, int glyphHeight,
                                GlyphLayout layout = {}) const;

 private:
  IndexImage image_;
  // For each pixel, how many pixels from it rightwards have its colour (at most 8).
  std::vector<uint8_t> runs_;
};

}  // namespace txpc::machine
