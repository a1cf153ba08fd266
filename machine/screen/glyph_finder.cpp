#include "machine/screen/glyph_finder.h"

#include <algorithm>
#include <stdexcept>

namespace txpc::machine {
namespace {

constexpr int kGlyphWidth = 8;

class GlyphMatcher {
 public:
  GlyphMatcher(const IndexImage& image, std::string_view text, std::span<const uint8_t> font, int glyphHeight)
      : image_(image), text_(text), font_(font), height_(glyphHeight) {}

  std::span<const uint8_t> Glyph(size_t index) const {
    return font_.subspan(static_cast<size_t>(static_cast<uint8_t>(text_[index])) * height_, height_);
  }

  // Every set pixel of the cell at (x, y) in one colour, most clear ones in others.
  bool CellMatches(std::span<const uint8_t> glyph, int x, int y) const {
    std::optional<uint8_t> ink;
    for (int row = 0; row < height_ && !ink; ++row) {
      for (int bit = 0; bit < kGlyphWidth; ++bit) {
        if (glyph[row] & (0x80 >> bit)) {
          ink = image_.At(x + bit, y + row);
          break;
        }
      }
    }
    if (!ink) return true;
    int clear = 0;
    int clearInInk = 0;
    for (int row = 0; row < height_; ++row) {
      for (int bit = 0; bit < kGlyphWidth; ++bit) {
        const bool set = (glyph[row] & (0x80 >> bit)) != 0;
        const bool inInk = image_.At(x + bit, y + row) == *ink;
        if (set && !inInk) return false;
        if (!set) {
          ++clear;
          clearInInk += inInk ? 1 : 0;
        }
      }
    }
    return 2 * clearInInk < clear || clear == 0;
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

// A cell of one colour cannot hold a glyph with clear bits, and such cells are
// most of a screen.
std::vector<uint16_t> UniformDepths(const IndexImage& image) {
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
  std::vector<uint16_t> depths(runs.size());
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const size_t at = static_cast<size_t>(y) * width + x;
      if (runs[at] < kGlyphWidth) continue;
      const bool below =
          y + 1 < image.height && depths[at + width] > 0 && image.pixels[at + width] == image.pixels[at];
      depths[at] = static_cast<uint16_t>(below ? depths[at + width] + 1 : 1);
    }
  }
  return depths;
}

bool HasClearBits(std::span<const uint8_t> glyph) {
  for (const uint8_t row : glyph) {
    if (row != 0xFF) return true;
  }
  return false;
}

}  // namespace

GlyphSearch::GlyphSearch(IndexImage image)
    : image_(std::move(image)), uniformDepths_(UniformDepths(image_)) {}

std::optional<TextMatch> GlyphSearch::Find(std::string_view text, std::span<const uint8_t> font,
                                           int glyphHeight) const {
  if (glyphHeight <= 0 || font.size() < static_cast<size_t>(256 * glyphHeight)) {
    throw std::invalid_argument("a font needs 256 glyphs of the given height");
  }
  const int textWidth = static_cast<int>(text.size()) * kGlyphWidth;
  if (text.empty() || textWidth > image_.width || glyphHeight > image_.height) return std::nullopt;
  const GlyphMatcher matcher(image_, text, font, glyphHeight);
  const std::optional<Anchor> anchor = FindAnchor(matcher, text.size(), glyphHeight);
  if (!anchor) return std::nullopt;
  const bool skipUniform = HasClearBits(matcher.Glyph(anchor->cell));
  for (int y = 0; y + glyphHeight <= image_.height; ++y) {
    for (int x = 0; x + textWidth <= image_.width; ++x) {
      const int cellX = x + anchor->cell * kGlyphWidth;
      const bool uniform = uniformDepths_[static_cast<size_t>(y) * image_.width + cellX] >= glyphHeight;
      if (skipUniform && uniform) continue;
      if (!AnchorRowMatches(image_, *anchor, cellX, y + anchor->row)) continue;
      if (matcher.TextMatches(x, y)) return TextMatch{x, y};
    }
  }
  return std::nullopt;
}

}  // namespace txpc::machine
