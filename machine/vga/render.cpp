#include "machine/vga/render.h"

#include <array>
#include <span>

#include "machine/frame.h"
#include "machine/machine.h"
#include "machine/vga/bios_video_data.h"
#include "machine/vga/rom_fonts.h"
#include "machine/vga/vga.h"

namespace txpc::machine {
namespace {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

// Byte i of entry b is bit 7-i of b: one plane byte spread to eight pixels, so
// that four table look-ups give the colour indices of eight pixels at once.
constexpr std::array<uint64_t, 256> kPixelSpread = [] {
  std::array<uint64_t, 256> table{};
  for (int value = 0; value < 256; ++value) {
    for (int pixel = 0; pixel < 8; ++pixel) {
      table[value] |= static_cast<uint64_t>((value >> (7 - pixel)) & 1) << (8 * pixel);
    }
  }
  return table;
}();

std::array<uint32_t, 16> Palette(const Vga& vga) {
  std::array<uint32_t, 16> palette{};
  for (int i = 0; i < 16; ++i) palette[i] = vga.ColourDac().PixelRgba(static_cast<uint8_t>(i));
  return palette;
}

void Resize(Frame& frame, int width, int height) {
  frame.width = width;
  frame.height = height;
  frame.rgba.resize(static_cast<size_t>(width) * height);
}

void RenderGraphics(const Vga& vga, Frame& frame) {
  Resize(frame, Vga::kGraphicsWidth, Vga::kGraphicsHeight);
  const std::array<uint32_t, 16> palette = Palette(vga);
  const Planes& planes = vga.DisplayPlanes();
  uint32_t* out = frame.rgba.data();
  const uint32_t bytes = Vga::kBytesPerLine * Vga::kGraphicsHeight;
  for (uint32_t offset = 0; offset < bytes; ++offset, out += 8) {
    const uint32_t word = planes.Word(offset);
    const uint64_t indices = kPixelSpread[word & 0xFF] | kPixelSpread[(word >> 8) & 0xFF] << 1 |
                             kPixelSpread[(word >> 16) & 0xFF] << 2 | kPixelSpread[word >> 24] << 3;
    for (int pixel = 0; pixel < 8; ++pixel) out[pixel] = palette[(indices >> (8 * pixel)) & 0x0F];
  }
}

// The VGA blinks from its frame counter (70 frames a second): the cursor
// changes every 8 frames, blinking characters every 16.
struct BlinkPhase {
  bool cursorOn = true;
  bool charactersOn = true;
};

BlinkPhase PhaseAt(uint64_t machineUs) {
  const uint64_t frames = machineUs * 70 / 1'000'000;
  return BlinkPhase{(frames / 8) % 2 == 0, (frames / 16) % 2 == 0};
}

// The scan lines the cursor covers in a 16-line cell. The BIOS keeps the shape
// in 8-line (CGA) terms; like a VGA BIOS, values that fit 8 lines are mapped
// onto the taller cell, so the usual 06h-07h underline sits on lines 13-14.
struct CursorLines {
  int first = 0;
  int last = -1;
};

CursorLines CursorShape(uint8_t start, uint8_t end) {
  if ((start & 0x20) != 0) return {};
  start &= 0x1F;
  end &= 0x1F;
  if (start > end) return {};
  if (end < 8) {
    if (start >= 6) return {start + 7, end + 7};
    return {start * 2, end == 7 ? kCellHeight - 1 : end * 2 + 1};
  }
  return {start, end < kCellHeight ? end : kCellHeight - 1};
}

void DrawCell(Frame& frame, int col, int row, std::span<const uint8_t> glyph, uint32_t fg, uint32_t bg) {
  uint32_t* out = frame.rgba.data() + (row * kCellHeight) * frame.width + col * kCellWidth;
  for (int line = 0; line < kCellHeight; ++line, out += frame.width) {
    const uint8_t bits = glyph[line];
    for (int x = 0; x < kCellWidth; ++x) out[x] = ((bits >> (7 - x)) & 1) ? fg : bg;
  }
}

void DrawTextCell(Frame& frame, int col, int row, uint8_t code, uint8_t attribute,
                  const std::array<uint32_t, 16>& palette, BlinkPhase phase, std::span<const uint8_t> font) {
  // Attribute bit 7 blinks the character; the background has 8 colours.
  const uint32_t bg = palette[(attribute >> 4) & 0x07];
  const bool hidden = (attribute & 0x80) != 0 && !phase.charactersOn;
  const uint32_t fg = hidden ? bg : palette[attribute & 0x0F];
  DrawCell(frame, col, row, font.subspan(code * kCellHeight, kCellHeight), fg, bg);
}

void DrawCursor(Frame& frame, Memory& memory, const std::array<uint32_t, 16>& palette,
                std::span<const uint8_t> text, uint16_t pageOffset) {
  const uint8_t page = memory.Read8(bios_video::kActivePage) % bios_video::kPages;
  const uint16_t position = memory.Read16(bios_video::kCursorPositions + 2 * page);
  const int col = position & 0xFF;
  const int row = position >> 8;
  if (col >= kTextColumns || row >= kTextRows) return;
  const CursorLines lines =
      CursorShape(memory.Read8(bios_video::kCursorStart), memory.Read8(bios_video::kCursorEnd));
  const uint8_t attribute = text[(pageOffset + (row * kTextColumns + col) * 2 + 1) % text.size()];
  const uint32_t colour = palette[attribute & 0x0F];
  for (int line = lines.first; line <= lines.last; ++line) {
    uint32_t* out = frame.rgba.data() + (row * kCellHeight + line) * frame.width + col * kCellWidth;
    for (int x = 0; x < kCellWidth; ++x) out[x] = colour;
  }
}

void RenderText(Machine& machine, Frame& frame) {
  Resize(frame, kTextColumns * kCellWidth, kTextRows * kCellHeight);
  Memory& memory = machine.Memory();
  const std::array<uint32_t, 16> palette = Palette(machine.Vga());
  const std::span<uint8_t> text = memory.Plain(bios_video::kTextMemory, bios_video::kTextMemoryBytes);
  const uint16_t pageOffset = memory.Read16(bios_video::kPageOffset);
  const BlinkPhase phase = PhaseAt(machine.Clock().NowUs());
  const std::span<const uint8_t> font = RomFont8x16();
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextColumns; ++col) {
      const size_t at = (pageOffset + (row * kTextColumns + col) * 2) % text.size();
      DrawTextCell(frame, col, row, text[at], text[(at + 1) % text.size()], palette, phase, font);
    }
  }
  if (phase.cursorOn) DrawCursor(frame, memory, palette, text, pageOffset);
}

}  // namespace

void RenderTextCell(Machine& machine, Frame& frame, int column, int row, uint8_t code, uint8_t attribute) {
  if (column < 0 || column >= kTextColumns || row < 0 || row >= kTextRows) return;
  if (frame.width != kTextColumns * kCellWidth || frame.height != kTextRows * kCellHeight) return;
  Memory& memory = machine.Memory();
  const std::array<uint32_t, 16> palette = Palette(machine.Vga());
  const BlinkPhase phase = PhaseAt(machine.Clock().NowUs());
  DrawTextCell(frame, column, row, code, attribute, palette, phase, RomFont8x16());
  // The cursor stays on top, as the CRT controller draws it over any cell.
  if (phase.cursorOn) {
    DrawCursor(frame, memory, palette, memory.Plain(bios_video::kTextMemory, bios_video::kTextMemoryBytes),
               memory.Read16(bios_video::kPageOffset));
  }
}

void RenderScreen(Machine& machine, Frame& frame) {
  const Vga& vga = machine.Vga();
  if (vga.GraphicsMode()) {
    RenderGraphics(vga, frame);
  } else {
    RenderText(machine, frame);
  }
}

}  // namespace txpc::machine
