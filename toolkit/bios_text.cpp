#include "toolkit/bios_text.h"

#include "machine/machine.h"

namespace txpc::toolkit {
namespace {

constexpr uint16_t kGraphicsIndex = 0x3CE;
constexpr uint16_t kGraphicsData = 0x3CF;
constexpr uint8_t kModeRegister = 5;
constexpr uint8_t kColourDontCare = 7;
constexpr uint8_t kBitMask = 8;
constexpr uint8_t kWriteMode2ReadMode1 = 0x0A;
constexpr uint16_t kScreenSegment = 0xA000;

constexpr uint16_t kBiosData = 0x0040;
constexpr uint16_t kColumnsWord = 0x004A;  // text columns: bytes of one plane's pixel row
constexpr uint16_t kCharacterHeightWord = 0x0085;
constexpr uint16_t kGraphicsFontVector = 0x43 * 4;

bool Transparent(int16_t colour) { return colour == kTransparent; }

// Draws the cells once the controller is in write mode 2 with the Bit Mask selected.
class CellPainter {
 public:
  CellPainter(machine::Machine& pc, int16_t fg, int16_t bg) : pc_(pc), fg_(fg), bg_(bg) {
    font_ = machine::FarPtr{pc.Peek16(0, kGraphicsFontVector + 2), pc.Peek16(0, kGraphicsFontVector)};
    height_ = pc.Peek16(kBiosData, kCharacterHeightWord);
    bytesPerLine_ = pc.Peek16(kBiosData, kColumnsWord);
  }

  void Paint(std::string_view text, uint16_t offset, int shift) {
    for (const char c : text) {
      const auto glyph = static_cast<uint16_t>(font_.off + static_cast<uint8_t>(c) * height_);
      uint16_t line = offset;
      for (int row = 0; row < height_; ++row) {
        const uint8_t bits = pc_.Peek8(font_.seg, static_cast<uint16_t>(glyph + row));
        if (shift == 0) {
          PaintByte(line, bits, 0xFF);
        } else {
          // The cell covers the low bits of this byte and the high bits of the next.
          const auto cellHere = static_cast<uint8_t>(0xFF >> shift);
          PaintByte(line, static_cast<uint8_t>(bits >> shift), cellHere);
          PaintByte(static_cast<uint16_t>(line + 1), static_cast<uint8_t>(bits << (8 - shift)),
                    static_cast<uint8_t>(~cellHere));
        }
        line = static_cast<uint16_t>(line + bytesPerLine_);
      }
      offset = static_cast<uint16_t>(offset + 1);
    }
  }

  uint16_t BytesPerLine() const { return bytesPerLine_; }
  uint16_t CharacterHeight() const { return height_; }

 private:
  // The glyph's pixels of the cell in fg, the cell's other pixels in bg.
  void PaintByte(uint16_t offset, uint8_t glyphBits, uint8_t cellBits) {
    if (!Transparent(fg_)) Write(offset, glyphBits, fg_);
    if (!Transparent(bg_)) Write(offset, static_cast<uint8_t>(cellBits & ~glyphBits), bg_);
  }

  // Write mode 2: the colour goes into every pixel whose Bit Mask bit is 1; the
  // read loads the latches that the other pixels keep.
  void Write(uint16_t offset, uint8_t mask, int16_t colour) {
    pc_.Out8(kGraphicsData, mask);
    pc_.Peek8(kScreenSegment, offset);
    pc_.Poke8(kScreenSegment, offset, static_cast<uint8_t>(colour));
  }

  machine::Machine& pc_;
  int16_t fg_;
  int16_t bg_;
  machine::FarPtr font_{};
  uint16_t height_ = 0;
  uint16_t bytesPerLine_ = 0;
};

void PaintCells(machine::Machine& pc, std::string_view text, CellPainter& painter, uint16_t offset,
                int shift) {
  pc.Out16(kGraphicsIndex, static_cast<uint16_t>(kModeRegister | (kWriteMode2ReadMode1 << 8)));
  // Don't care 0: every read in read mode 1 answers FFh.
  pc.Out16(kGraphicsIndex, static_cast<uint16_t>(kColourDontCare | 0x0000));
  pc.Out8(kGraphicsIndex, kBitMask);
  painter.Paint(text, offset, shift);
  pc.Out16(kGraphicsIndex, static_cast<uint16_t>(kBitMask | 0xFF00));
  pc.Out16(kGraphicsIndex, static_cast<uint16_t>(kModeRegister | 0x0000));
  pc.Out16(kGraphicsIndex, static_cast<uint16_t>(kColourDontCare | 0x0F00));
}

bool DrawsNothing(std::string_view text, int16_t fg, int16_t bg) {
  return text.empty() || ((fg & 0x80) != 0 && (bg & 0x80) != 0);
}

}  // namespace

void PrintGraphText(ProgramContext& ctx, std::string_view text, int16_t x, int16_t y, int16_t fg,
                    int16_t bg) {
  if (DrawsNothing(text, fg, bg)) return;
  CellPainter painter(ctx.machine, fg, bg);
  const auto column = static_cast<uint16_t>(static_cast<uint16_t>(x) >> 3);
  const auto offset = static_cast<uint16_t>(static_cast<uint16_t>(y) * painter.BytesPerLine() + column);
  PaintCells(ctx.machine, text, painter, offset, x & 7);
}

void PrintGraphTextAt(ProgramContext& ctx, std::string_view text, int16_t row, int16_t col, int16_t fg,
                      int16_t bg) {
  if (DrawsNothing(text, fg, bg)) return;
  CellPainter painter(ctx.machine, fg, bg);
  const auto y = static_cast<uint16_t>((row - 1) * painter.CharacterHeight());
  const auto offset = static_cast<uint16_t>(y * painter.BytesPerLine() + (col - 1));
  PaintCells(ctx.machine, text, painter, offset, 0);
}

}  // namespace txpc::toolkit
