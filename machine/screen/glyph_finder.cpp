/*
 * Turns the picture into one bit mask per colour present, so that eight pixels can be compared
 * with a glyph row in one step. A search picks the text's first non-blank glyph row as anchor,
 * takes the places where that row fits, and checks the whole text at each one. The anchor places
 * are kept per row pattern and serve later searches.
 */
#include "machine/screen/glyph_finder.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace txpc::machine {
namespace {

constexpr int kGlyphWidth = 8;

// The first row with set bits of the first glyph that has any: its first set
// pixel gives the ink, and only where that row's pixels of the ink are exactly
// its set bits can the text start.
struct Anchor {
  int cell = 0;
  int line = 0;  // scan line in the cell
  uint8_t bits = 0;
  int firstBit = 0;
};

std::span<const uint8_t> GlyphOf(std::span<const uint8_t> font, int glyphHeight, char code) {
  // Without the unsigned cast, codes from 80h up could be negative where char is signed.
  return font.subspan(static_cast<size_t>(static_cast<uint8_t>(code)) * glyphHeight, glyphHeight);
}

std::optional<Anchor> FindAnchor(std::string_view text, std::span<const uint8_t> font, int glyphHeight,
                                 int rowRepeat) {
  for (size_t cell = 0; cell < text.size(); ++cell) {
    const std::span<const uint8_t> glyph = GlyphOf(font, glyphHeight, text[cell]);
    for (int row = 0; row < glyphHeight; ++row) {
      const uint8_t bits = glyph[row];
      if (bits == 0) continue;
      return Anchor{static_cast<int>(cell), row * rowRepeat, bits, std::countl_zero(bits)};
    }
  }
  return std::nullopt;
}

}  // namespace

GlyphSearch::GlyphSearch(IndexImage image) : image_(std::move(image)) {
  // Window reads two bytes even at the last position; a 640-pixel line gets 81 bytes.
  rowBytes_ = (image_.width + 7) / 8 + 1;  // one byte more: a window may start in the last byte
  slots_.fill(0);
  std::array<bool, 256> seen{};
  int slots = 0;
  for (const uint8_t colour : image_.pixels) {
    if (!seen[colour]) {
      seen[colour] = true;
      // Slots are numbered by first appearance. A colour not in the picture keeps slot 0, which
      // belongs to another colour, so Window may only be asked for colours taken from the picture.
      slots_[colour] = static_cast<uint8_t>(slots++);
    }
  }
  masks_.assign(static_cast<size_t>(slots) * image_.height * rowBytes_, 0);
  for (int y = 0; y < image_.height; ++y) {
    const uint8_t* row = &image_.pixels[static_cast<size_t>(y) * image_.width];
    for (int x = 0; x < image_.width; ++x) {
      masks_[(static_cast<size_t>(slots_[row[x]]) * image_.height + y) * rowBytes_ + (x >> 3)] |=
          static_cast<uint8_t>(0x80 >> (x & 7));
    }
  }
}

uint8_t GlyphSearch::Window(uint8_t colour, int x, int y) const {
  const uint8_t* bytes =
      &masks_[(static_cast<size_t>(slots_[colour]) * image_.height + y) * rowBytes_ + (x >> 3)];
  // The two bytes are joined, shifted and cut to the middle eight bits: 0Fh, 80h at x & 7 = 4
  // gives F8h.
  return static_cast<uint8_t>(((bytes[0] << 8 | bytes[1]) << (x & 7)) >> 8);
}

const std::vector<uint32_t>& GlyphSearch::RowStarts(uint8_t bits) const {
  if (const auto known = rowStarts_.find(bits); known != rowStarts_.end()) return known->second;
  // The pattern must not be 0, which would put the first bit at 8, outside the window; FindAnchor
  // skips empty rows.
  const int firstBit = std::countl_zero(bits);
  std::vector<uint32_t> starts;
  for (int y = 0; y < image_.height; ++y) {
    const uint8_t* row = &image_.pixels[static_cast<size_t>(y) * image_.width];
    for (int x = 0; x + kGlyphWidth <= image_.width; ++x) {
      if (Window(row[x + firstBit], x, y) == bits)
        starts.push_back(static_cast<uint32_t>(y * image_.width + x));
    }
  }
  // The returned reference stays valid when later patterns are added, as an unordered_map does not
  // move its elements.
  return rowStarts_.emplace(bits, std::move(starts)).first->second;
}

// The ink pixels of every cell are exactly its glyph's set pixels, and the
// columns between two cells of a pitch wider than a glyph hold no ink.
bool GlyphSearch::TextMatches(std::string_view text, std::span<const uint8_t> font, int glyphHeight,
                              GlyphLayout layout, int x, int y, uint8_t ink) const {
  const int cellHeight = glyphHeight * layout.rowRepeat;
  for (size_t i = 0; i < text.size(); ++i) {
    const int cellX = x + static_cast<int>(i) * layout.pitch;
    const std::span<const uint8_t> glyph = GlyphOf(font, glyphHeight, text[i]);
    for (int line = 0; line < cellHeight; ++line) {
      if (Window(ink, cellX, y + line) != glyph[line / layout.rowRepeat]) return false;
    }
    // Nothing is required of the columns after the last glyph, and they may lie outside the
    // picture.
    if (i + 1 == text.size()) break;
    for (int gapX = cellX + kGlyphWidth; gapX < cellX + layout.pitch; gapX += kGlyphWidth) {
      // A gap is tested in steps of up to eight columns: pitch 19 leaves 11, tested as 8 and then
      // 3, the shift dropping the columns of the next cell.
      const int columns = std::min(kGlyphWidth, cellX + layout.pitch - gapX);
      for (int line = 0; line < cellHeight; ++line) {
        if ((Window(ink, gapX, y + line) >> (kGlyphWidth - columns)) != 0) return false;
      }
    }
  }
  return true;
}

std::optional<TextMatch> GlyphSearch::Find(std::string_view text, std::span<const uint8_t> font,
                                           int glyphHeight, GlyphLayout layout) const {
  if (glyphHeight <= 0 || font.size() < static_cast<size_t>(256 * glyphHeight)) {
    throw std::invalid_argument("a font needs 256 glyphs of the given height");
  }
  if (layout.pitch < kGlyphWidth || layout.rowRepeat < 1) {
    throw std::invalid_argument("glyphs need a pitch of 8 pixels or more and one scan line a row or more");
  }
  if (text.empty()) return std::nullopt;
  // The last glyph adds its own width, not a full pitch: three characters at pitch 9 take 26
  // pixels.
  const int textWidth = (static_cast<int>(text.size()) - 1) * layout.pitch + kGlyphWidth;
  const int cellHeight = glyphHeight * layout.rowRepeat;
  if (textWidth > image_.width || cellHeight > image_.height) return std::nullopt;
  const std::optional<Anchor> anchor = FindAnchor(text, font, glyphHeight, layout.rowRepeat);
  if (!anchor) return std::nullopt;
  // The anchor row's places in reading order give the text's places in reading order.
  const int anchorDx = anchor->cell * layout.pitch;
  for (const uint32_t start : RowStarts(anchor->bits)) {
    const int cellX = static_cast<int>(start % image_.width);
    const int lineY = static_cast<int>(start / image_.width);
    const int x = cellX - anchorDx;
    const int y = lineY - anchor->line;
    // An anchor can fit where the rest of the text would leave the picture; TextMatches relies on
    // this check to stay inside the masks.
    if (x < 0 || y < 0 || x + textWidth > image_.width || y + cellHeight > image_.height) continue;
    // The ink is not given by the caller: the anchor's first set pixel decides it, anew for each
    // place.
    const uint8_t ink = image_.At(cellX + anchor->firstBit, lineY);
    if (TextMatches(text, font, glyphHeight, layout, x, y, ink)) return TextMatch{x, y};
  }
  return std::nullopt;
}

}  // namespace txpc::machine
