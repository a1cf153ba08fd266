#include "machine/screen/glyph_finder.h"

#include <algorithm>
#include <stdexcept>

namespace txpc::machine {
namespace {

constexpr int kGlyphWidth = 8;

class GlyphMatcher {
 public:
  GlyphMatcher(const IndexImage& image, std::string_view text, std::span<const uint8_t> font, int glyphHeight,
               GlyphLayout layout)
      : image_(image), text_(text), font_(font), height_(glyphHeight), layout_(layout) {}

  std::span<const uint8_t> Glyph(size_t index) const {
    return font_.subspan(static_cast<size_t>(static_cast<uint8_t>(text_[index])) * height_, height_);
  }
  int CellHeight() const { return height_ * layout_.rowRepeat; }
  int TextWidth() const { return (static_cast<int>(text_.size()) - 1) * layout_.pitch + kGlyphWidth; }

  // The ink pixels of the cell at (x, y) are exactly the glyph's set pixels.
  bool CellMatches(std::span<const uint8_t> glyph, int x, int y, uint8_t ink) const {
    for (int line = 0; line < CellHeight(); ++line) {
      const uint8_t bits = glyph[line / layout_.rowRepeat];
      for (int bit = 0; bit < kGlyphWidth; ++bit) {
        const bool set = (bits & (0x80 >> bit)) != 0;
        if (set != (image_.At(x + bit, y + line) == ink)) return false;
      }
    }
    return true;
  }

  // No ink in the columns between two cells of a pitch wider than a glyph.
  bool GapClear(int x, int y, uint8_t ink) const {
    for (int line = 0; line < CellHeight(); ++line) {
      for (int column = x; column < x + layout_.pitch - kGlyphWidth; ++column) {
        if (image_.At(column, y + line) == ink) return false;
      }
    }
    return true;
  }

  bool TextMatches(int x, int y, uint8_t ink) const {
    for (size_t i = 0; i < text_.size(); ++i) {
      const int cellX = x + static_cast<int>(i) * layout_.pitch;
      if (!CellMatches(Glyph(i), cellX, y, ink)) return false;
      if (i + 1 < text_.size() && !GapClear(cellX + kGlyphWidth, y, ink)) return false;
    }
    return true;
  }

 private:
  const IndexImage& image_;
  std::string_view text_;
  std::span<const uint8_t> font_;
  int height_;
  GlyphLayout layout_;
};

// The first row with set bits of the first glyph that has any: its first set
// pixel gives the ink, and only where that row's pixels of the ink are exactly
// its set bits can the text start.
struct Anchor {
  int cell = 0;
  int line = 0;  // scan line in the cell
  uint8_t bits = 0;
  int firstBit = 0;
};

std::optional<Anchor> FindAnchor(const GlyphMatcher& matcher, size_t cells, int glyphHeight, int rowRepeat) {
  for (size_t cell = 0; cell < cells; ++cell) {
    const std::span<const uint8_t> glyph = matcher.Glyph(cell);
    for (int row = 0; row < glyphHeight; ++row) {
      const uint8_t bits = glyph[row];
      if (bits == 0) continue;
      int first = 0;
      while ((bits & (0x80 >> first)) == 0) ++first;
      return Anchor{static_cast<int>(cell), row * rowRepeat, bits, first};
    }
  }
  return std::nullopt;
}

bool AnchorRowMatches(const IndexImage& image, const Anchor& anchor, int x, int y, uint8_t ink) {
  for (int bit = 0; bit < kGlyphWidth; ++bit) {
    if (((anchor.bits & (0x80 >> bit)) != 0) != (image.At(x + bit, y) == ink)) return false;
  }
  return true;
}

std::vector<uint8_t> Runs(const IndexImage& image) {
  const int width = image.width;
  std::vector<uint8_t> runs(static_cast<size_t>(width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* row = &image.pixels[static_cast<size_t>(y) * width];
    uint8_t* run = &runs[static_cast<size_t>(y) * width];
    run[width - 1] = 1;
    for (int x = width - 2; x >= 0; --x) {
      run[x] = row[x] == row[x + 1] ? static_cast<uint8_t>(std::min(run[x + 1] + 1, kGlyphWidth)) : 1;
    }
  }
  return runs;
}

}  // namespace

GlyphSearch::GlyphSearch(IndexImage image) : image_(std::move(image)), runs_(Runs(image_)) {}

std::optional<TextMatch> GlyphSearch::Find(std::string_view text, std::span<const uint8_t> font,
                                           int glyphHeight, GlyphLayout layout) const {
  if (glyphHeight <= 0 || font.size() < static_cast<size_t>(256 * glyphHeight)) {
    throw std::invalid_argument("a font needs 256 glyphs of the given height");
  }
  if (layout.pitch < kGlyphWidth || layout.rowRepeat < 1) {
    throw std::invalid_argument("glyphs need a pitch of 8 pixels or more and one scan line a row or more");
  }
  if (text.empty()) return std::nullopt;
  const GlyphMatcher matcher(image_, text, font, glyphHeight, layout);
  if (matcher.TextWidth() > image_.width || matcher.CellHeight() > image_.height) return std::nullopt;
  const std::optional<Anchor> anchor = FindAnchor(matcher, text.size(), glyphHeight, layout.rowRepeat);
  if (!anchor) return std::nullopt;
  // Eight pixels of one colour hold no row with clear bits, and such runs are most of a screen.
  const bool skipUniform = anchor->bits != 0xFF;
  const int anchorDx = anchor->cell * layout.pitch;
  for (int y = 0; y + matcher.CellHeight() <= image_.height; ++y) {
    const int lineY = y + anchor->line;
    const size_t lineAt = static_cast<size_t>(lineY) * image_.width;
    for (int x = 0; x + matcher.TextWidth() <= image_.width; ++x) {
      const int cellX = x + anchorDx;
      if (skipUniform && runs_[lineAt + cellX] >= kGlyphWidth) continue;
      const uint8_t ink = image_.pixels[lineAt + cellX + anchor->firstBit];
      if (!AnchorRowMatches(image_, *anchor, cellX, lineY, ink)) continue;
      if (matcher.TextMatches(x, y, ink)) return TextMatch{x, y};
    }
  }
  return std::nullopt;
}

}  // namespace txpc::machine
