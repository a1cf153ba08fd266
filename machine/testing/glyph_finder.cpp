/*
 * Finds where a text stands in an indexed image by comparing pixels with the font's glyphs,
 * without knowing the text's colour. FindGlyphText picks one anchor row from the text, uses it to
 * reject most positions cheaply, and runs the full cell-by-cell comparison on the rest. Each cell
 * settles its own colour, so the characters of one match may differ in colour.
 */
#include "machine/testing/glyph_finder.h"

#include <stdexcept>

namespace txpc {
namespace {

constexpr int kGlyphWidth = 8;

class GlyphMatcher {
 public:
  GlyphMatcher(const IndexImage& image, std::string_view text, std::span<const uint8_t> font, int glyphHeight)
      : image_(image), text_(text), font_(font), height_(glyphHeight) {}

  std::span<const uint8_t> Glyph(size_t index) const {
    // The cast to uint8_t keeps characters above 127 from becoming negative offsets: E1h at height
    // 16 starts at byte 225 * 16 = 3600.
    return font_.subspan(static_cast<size_t>(static_cast<uint8_t>(text_[index])) * height_, height_);
  }

  // Every set pixel of the cell at (x, y) in one colour, and a clear one in another.
  bool CellMatches(std::span<const uint8_t> glyph, int x, int y) const {
    // The first set pixel of the glyph names the colour that its other set pixels must share.
    std::optional<uint8_t> colour;
    for (int row = 0; row < height_ && !colour; ++row) {
      for (int bit = 0; bit < kGlyphWidth; ++bit) {
        if (glyph[row] & (0x80 >> bit)) {
          colour = image_.At(x + bit, y + row);
          break;
        }
      }
    }
    // A glyph without set bits, such as a blank space, has nothing to compare and matches any
    // background.
    if (!colour) return true;
    bool clearBits = false;
    bool otherColour = false;
    for (int row = 0; row < height_; ++row) {
      for (int bit = 0; bit < kGlyphWidth; ++bit) {
        const bool set = (glyph[row] & (0x80 >> bit)) != 0;
        const bool same = image_.At(x + bit, y + row) == *colour;
        if (set && !same) return false;
        if (!set) {
          clearBits = true;
          otherColour = otherColour || !same;
        }
      }
    }
    // One clear pixel in another colour is enough, so the background may be patterned. This
    // rejects a cell of one flat colour, except for a solid glyph, which has no clear bits to tell
    // it apart.
    return otherColour || !clearBits;
  }

  bool TextMatches(int x, int y) const {
    for (size_t i = 0; i < text_.size(); ++i) {
      if (!CellMatches(Glyph(i), x + static_cast<int>(i) * kGlyphWidth, y)) return false;
    }
    return true;
  }

 private:
  const IndexImage& image_;
  std::string_view text_;
  std::span<const uint8_t> font_;
  int height_;
};

// The first row with set bits of the first glyph that has any: candidates are
// only the positions where that row's set pixels share a colour.
struct Anchor {
  int cell = 0;
  int row = 0;
  uint8_t bits = 0;
};

// Leading blank glyphs are skipped: if the first glyph is blank and the second is not, the anchor
// lies in cell 1. No result means the whole text is blank.
std::optional<Anchor> FindAnchor(const GlyphMatcher& matcher, size_t cells, int glyphHeight) {
  for (size_t cell = 0; cell < cells; ++cell) {
    const std::span<const uint8_t> glyph = matcher.Glyph(cell);
    for (int row = 0; row < glyphHeight; ++row) {
      if (glyph[row] != 0) return Anchor{static_cast<int>(cell), row, glyph[row]};
    }
  }
  return std::nullopt;
}

bool AnchorRowMatches(const IndexImage& image, const Anchor& anchor, int x, int y) {
  std::optional<uint8_t> colour;
  for (int bit = 0; bit < kGlyphWidth; ++bit) {
    if ((anchor.bits & (0x80 >> bit)) == 0) continue;
    const uint8_t pixel = image.At(x + bit, y);
    if (!colour) {
      colour = pixel;
    } else if (pixel != *colour) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<TextMatch> FindGlyphText(const IndexImage& image, std::string_view text,
                                       std::span<const uint8_t> font, int glyphHeight) {
  if (glyphHeight <= 0 || font.size() < static_cast<size_t>(256 * glyphHeight)) {
    throw std::invalid_argument("a font needs 256 glyphs of the given height");
  }
  const int textWidth = static_cast<int>(text.size()) * kGlyphWidth;
  if (text.empty() || textWidth > image.width || glyphHeight > image.height) return std::nullopt;
  const GlyphMatcher matcher(image, text, font, glyphHeight);
  const std::optional<Anchor> anchor = FindAnchor(matcher, text.size(), glyphHeight);
  // A wholly blank text would match at every position, so it counts as not found.
  if (!anchor) return std::nullopt;
  // Rows are scanned from the top and each from the left, so the topmost match wins, then the
  // leftmost. The loop bounds keep the whole text, and with it the anchor, inside the image.
  for (int y = 0; y + glyphHeight <= image.height; ++y) {
    for (int x = 0; x + textWidth <= image.width; ++x) {
      // The anchor row is a necessary condition of a full match, so skipping here loses no result.
      if (!AnchorRowMatches(image, *anchor, x + anchor->cell * kGlyphWidth, y + anchor->row)) continue;
      if (matcher.TextMatches(x, y)) return TextMatch{x, y};
    }
  }
  return std::nullopt;
}

}  // namespace txpc
