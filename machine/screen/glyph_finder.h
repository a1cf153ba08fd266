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

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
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

// A picture prepared for searches: for each colour and scan line, which
// pixels have it (eight pixels of one colour read as one byte, as a glyph row
// is), made once for every text and font looked for. Where a glyph row can
// start is remembered by row, so the texts, fonts and layouts that begin with
// the same row share one pass over the picture. Not for two threads at once.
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
  // The pixels x to x + 7 of line y that have the colour, bit 7 the pixel at x.
  uint8_t Window(uint8_t colour, int x, int y) const;
  // Where a glyph row's pixels of the colour at its first set pixel are
  // exactly its set bits: y * width + x, in reading order.
  const std::vector<uint32_t>& RowStarts(uint8_t bits) const;
  bool TextMatches(std::string_view text, std::span<const uint8_t> font, int glyphHeight, GlyphLayout layout,
                   int x, int y, uint8_t ink) const;

  IndexImage image_;
  std::array<uint8_t, 256> slots_{};  // colour -> its masks among those present
  int rowBytes_ = 0;
  std::vector<uint8_t> masks_;  // by slot, line and byte; bit 7 of a byte its leftmost pixel
  mutable std::unordered_map<uint8_t, std::vector<uint32_t>> rowStarts_;
};

}  // namespace txpc::machine
