#include "toolkit/glyph_writer.h"

#include <array>

#include "machine/machine.h"

namespace txpc::toolkit {
namespace {

constexpr uint16_t kSequencerIndex = 0x3C4;
constexpr uint16_t kGraphicsIndex = 0x3CE;
constexpr uint16_t kGraphicsData = 0x3CF;
constexpr uint8_t kMapMask = 2;
constexpr uint8_t kSetReset = 0;
constexpr uint8_t kEnableSetReset = 1;
constexpr uint8_t kBitMask = 8;
constexpr uint16_t kScreenSegment = 0xA000;
constexpr int kBytesPerLine = 80;

// The spacing tables hold codes 20h-7Fh, sixteen codes a line; every other
// code has pad 0.
constexpr int kFirstPaddedCode = 0x20;
constexpr std::array<uint8_t, 96> kNormalPads{
    2, 1, 1, 1, 1, 1, 0, 2, 2, 2, 1, 2, 3, 1, 2, 1,  // 20h
    0, 2, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 1, 1, 1, 0,  // 30h
    0, 0, 1, 1, 0, 1, 0, 0, 0, 2, 1, 1, 1, 0, 0, 0,  // 40h
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0,  // 50h
    2, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 2, 0, 1, 1,  // 60h
    1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0,  // 70h
};
constexpr std::array<uint8_t, 96> kWidePads{
    2, 2, 2, 1, 1, 1, 0, 3, 2, 2, 2, 2, 4, 1, 3, 1,  // 20h
    0, 3, 1, 1, 1, 1, 2, 1, 2, 2, 4, 3, 2, 2, 2, 1,  // 30h
    1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 1, 1, 1, 0, 1, 1,  // 40h
    1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0,  // 50h
    3, 2, 1, 2, 1, 2, 2, 2, 2, 3, 2, 2, 3, 1, 2, 2,  // 60h
    2, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 0, 0, 0, 0, 0,  // 70h
};

uint8_t PadFrom(const std::array<uint8_t, 96>& table, uint8_t code) {
  const int index = code - kFirstPaddedCode;
  return index >= 0 && index < static_cast<int>(table.size()) ? table[index] : 0;
}

// Rows, bytes and code range of each font.
struct FontForm {
  int rows;
  int bytesPerGlyph;
  int codes;
};

constexpr FontForm FormOf(GlyphFont font) {
  switch (font) {
    case GlyphFont::kRom8:
      return {8, 8, 128};
    case GlyphFont::kRom14:
      return {14, 14, 256};
    case GlyphFont::kFont16:
      return {16, 16, 256};
    case GlyphFont::kFont24:
      return {24, 48, 256};
  }
  return {0, 0, 0};
}

// How a shape lays glyph rows on scan lines.
struct RowPlacement {
  bool wide;
  int copies;    // scan lines written with each row
  int lineStep;  // scan lines from one row to the next
};

constexpr RowPlacement PlacementOf(GlyphShape shape) {
  switch (shape) {
    case GlyphShape::kNormal:
      return {false, 1, 1};
    case GlyphShape::kTall:
      return {false, 2, 2};
    case GlyphShape::kWide:
      return {true, 1, 1};
    case GlyphShape::kWideTall:
      return {true, 2, 2};
    case GlyphShape::kWideSpaced2:
      return {true, 1, 2};
    case GlyphShape::kWideSpaced3:
      return {true, 1, 3};
  }
  return {false, 1, 1};
}

// Draws the glyphs of one string once the registers are programmed.
class GlyphPen {
 public:
  GlyphPen(machine::Machine& pc, machine::FarPtr font, GlyphStyle style)
      : pc_(pc),
        font_(font),
        style_(style),
        form_(FormOf(style.font)),
        placement_(PlacementOf(style.shape)) {}

  void Draw(uint8_t code, int16_t x, int16_t y) {
    if (code >= form_.codes) return;
    const int shift = x & 7;
    auto offset = static_cast<uint16_t>(y * kBytesPerLine + (x >> 3));
    const auto glyph = static_cast<uint16_t>(GlyphBase() + code * form_.bytesPerGlyph);
    for (int row = 0; row < form_.rows; ++row) {
      for (int copy = 0; copy < placement_.copies; ++copy) {
        PlaceRow(glyph, row, offset, shift);
        offset = static_cast<uint16_t>(offset + kBytesPerLine);
      }
      offset = static_cast<uint16_t>(offset + kBytesPerLine * (placement_.lineStep - placement_.copies));
    }
  }

  // The pad that a proportional pitch takes off for this code.
  int Pad(uint8_t code) {
    if (style_.font == GlyphFont::kFont24) {
      return static_cast<int16_t>(pc_.Peek16(font_.seg, static_cast<uint16_t>(kFont24PadsAt + 2 * code)));
    }
    return placement_.wide ? WidePad(code) : NormalPad(code);
  }

 private:
  static constexpr uint16_t kFont24PadsAt = 256 * 48;

  uint16_t GlyphBase() const { return style_.font == GlyphFont::kFont24 ? 0 : font_.off; }
  uint8_t FontByte(uint16_t glyph, int index) {
    return pc_.Peek8(font_.seg, static_cast<uint16_t>(glyph + index));
  }

  void PlaceRow(uint16_t glyph, int row, uint16_t offset, int shift) {
    if (style_.font == GlyphFont::kFont24) {
      // The right half at the byte column of x + 8, the left half one column before it.
      PlaceByte(FontByte(glyph, 2 * row), offset, shift);
      PlaceByte(FontByte(glyph, 2 * row + 1), static_cast<uint16_t>(offset - 1), shift);
    } else if (placement_.wide) {
      PlaceWide(WidenGlyphRow(FontByte(glyph, row)), offset, shift);
    } else {
      PlaceByte(FontByte(glyph, row), offset, shift);
    }
  }

  // Eight pixels at bit shift s spread over the byte at offset and the next.
  void PlaceByte(uint8_t row, uint16_t offset, int shift) {
    const auto bits = static_cast<uint16_t>((row << 8) >> shift);
    Stamp(static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(bits));
    Stamp(offset, static_cast<uint8_t>(bits >> 8));
  }

  // Sixteen pixels over three bytes; the two writes into the middle byte add up.
  void PlaceWide(uint16_t wide, uint16_t offset, int shift) {
    const auto left = static_cast<uint16_t>(wide >> shift);
    Stamp(offset, static_cast<uint8_t>(left >> 8));
    Stamp(static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(left));
    const auto right = static_cast<uint16_t>(((wide & 0xFF) << 8) >> shift);
    Stamp(static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(right >> 8));
    Stamp(static_cast<uint16_t>(offset + 2), static_cast<uint8_t>(right));
  }

  // The Bit Mask takes mask (the index stays selected); the read loads the
  // latches and the write puts the Set/Reset colour where mask bits are 1.
  void Stamp(uint16_t offset, uint8_t mask) {
    pc_.Out8(kGraphicsData, mask);
    const uint8_t read = pc_.Peek8(kScreenSegment, offset);
    pc_.Poke8(kScreenSegment, offset, read);
  }

  machine::Machine& pc_;
  machine::FarPtr font_;
  GlyphStyle style_;
  FontForm form_;
  RowPlacement placement_;
};

}  // namespace

uint8_t NormalPad(uint8_t code) { return PadFrom(kNormalPads, code); }
uint8_t WidePad(uint8_t code) { return PadFrom(kWidePads, code); }

void WriteGlyphs(ProgramContext& ctx, machine::FarPtr font, GlyphStyle style, std::string_view text,
                 int16_t& x, int16_t& y, int16_t dx, int16_t dy, int16_t colour) {
  // Sequencer 2: all four planes; Graphics 1: every plane from Set/Reset.
  ctx.machine.Out16(kSequencerIndex, static_cast<uint16_t>(kMapMask | 0x0F00));
  ctx.machine.Out16(kGraphicsIndex, static_cast<uint16_t>(kEnableSetReset | 0x0F00));
  // A Font24 glyph is placed from its right half, at x + 8.
  const int16_t xBias = style.font == GlyphFont::kFont24 ? 8 : 0;
  auto penX = static_cast<int16_t>(x + xBias);
  int16_t penY = y;
  ctx.machine.Out16(kGraphicsIndex, static_cast<uint16_t>(kSetReset | (static_cast<uint8_t>(colour) << 8)));
  ctx.machine.Out8(kGraphicsIndex, kBitMask);

  GlyphPen pen(ctx.machine, font, style);
  for (size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<uint8_t>(text[i]);
    pen.Draw(code, penX, penY);
    int advance = dx;
    if (style.pitch == GlyphPitch::kProportional) {
      const int nextPad = i + 1 < text.size() ? pen.Pad(static_cast<uint8_t>(text[i + 1])) : 0;
      advance -= pen.Pad(code) + nextPad;
    }
    penX = static_cast<int16_t>(penX + advance);
    penY = static_cast<int16_t>(penY + dy);
  }

  ctx.machine.Out16(kGraphicsIndex, static_cast<uint16_t>(kEnableSetReset | 0x0000));
  ctx.machine.Out16(kGraphicsIndex, static_cast<uint16_t>(kBitMask | 0xFF00));
  x = static_cast<int16_t>(penX - xBias);
  y = penY;
}

}  // namespace txpc::toolkit
