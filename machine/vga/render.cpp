/*
 * Draws the emulated screen into an RGBA frame, from the display planes in graphics mode, or from
 * text memory, the BIOS data area's cursor fields and the ROM font in text mode. RenderScreen
 * redraws everything and keeps no state. ScreenRenderer::Update remembers what it last drew,
 * redraws only the scan lines or text rows that differ, and reports them as changed areas. Both go
 * through the same line and row functions, so a partial update gives the same pixels as a full
 * one. RenderTextCell draws one given cell into a frame already at text size.
 */
#include "machine/vga/render.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "machine/frame.h"
#include "machine/machine.h"
#include "machine/vga/bios_video_data.h"
#include "machine/vga/palette_step.h"
#include "machine/vga/rom_fonts.h"
#include "machine/vga/vga.h"

namespace txpc::machine {
namespace {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

std::array<uint32_t, 16> Palette(const Vga& vga) {
  std::array<uint32_t, 16> palette{};
  for (int i = 0; i < 16; ++i) palette[i] = vga.ColourDac().PixelRgba(static_cast<uint8_t>(i));
  return palette;
}

// Update skips unchanged lines and rows, so it relies on their pixels surviving a call that keeps
// the size.
void Resize(Frame& frame, int width, int height) {
  frame.width = width;
  frame.height = height;
  frame.rgba.resize(static_cast<size_t>(width) * height);
}

// Scan lines first to end - 1 in one pass: the palette step readies its tables once a call.
void RenderGraphicsLines(const Vga& vga, const std::array<uint32_t, 16>& palette, Frame& frame, int first,
                         int end) {
  // Scan line n starts at word n * kBytesPerLine, with no start offset. Each word yields eight
  // pixels, so the output lines up only while the frame is 8 * kBytesPerLine wide.
  ExpandPlaneWords(vga.DisplayPlanes().Words(first * Vga::kBytesPerLine, (end - first) * Vga::kBytesPerLine),
                   palette, frame.rgba.data() + static_cast<size_t>(first) * frame.width,
                   FastestPaletteStep());
}

void RenderGraphics(const Vga& vga, Frame& frame) {
  Resize(frame, Vga::kGraphicsWidth, Vga::kGraphicsHeight);
  RenderGraphicsLines(vga, Palette(vga), frame, 0, Vga::kGraphicsHeight);
}

// The VGA blinks from its frame counter (70 frames a second): the cursor
// changes every 8 frames, blinking characters every 16.
struct BlinkPhase {
  bool cursorOn = true;
  bool charactersOn = true;
};

// The phase follows from machine time alone. At 200,000 us, 14 frames have passed: 14 / 8 = 1 is
// odd, so the cursor is off, while 14 / 16 = 0 is even, so blinking characters show.
BlinkPhase PhaseAt(uint64_t machineUs) {
  const uint64_t frames = machineUs * 70 / 1'000'000;
  return BlinkPhase{(frames / 8) % 2 == 0, (frames / 16) % 2 == 0};
}

// The scan lines the cursor covers in a 16-line cell. The BIOS keeps the shape
// in 8-line (CGA) terms; like a VGA BIOS, values that fit 8 lines are mapped
// onto the taller cell, so the usual 06h-07h underline sits on lines 13-14.
struct CursorLines {
  int first = 0;
  // The last line is included, so the default 0 to -1 is an empty range and draws nothing.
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

// Bounds are not checked here: the callers keep col and row on the screen, and glyph must hold 16
// bytes, one a scan line with bit 7 leftmost.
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
  // A hidden character is drawn in the background colour rather than skipped, so that its old
  // pixels are overwritten. Attribute 9Eh blinks colour 14 on background 1.
  const bool hidden = (attribute & 0x80) != 0 && !phase.charactersOn;
  const uint32_t fg = hidden ? bg : palette[attribute & 0x0F];
  DrawCell(frame, col, row, font.subspan(code * kCellHeight, kCellHeight), fg, bg);
}

// Everything the text screen is drawn from, read once a frame.
struct TextScreen {
  std::array<uint32_t, 16> palette{};
  std::span<const uint8_t> text;
  uint16_t pageOffset = 0;
  BlinkPhase phase;
  int cursorColumn = 0;
  int cursorRow = -1;  // off the screen: none
  CursorLines cursorLines;

  // Byte 0 is the character, byte 1 its attribute. The modulo wraps a page that runs past the end
  // of text memory: with 8000h bytes and page offset 7FFEh, column 1 of row 0 reads from byte 0.
  uint8_t At(int row, int column, int byte) const {
    return text[(pageOffset + (row * kTextColumns + column) * 2 + byte) % text.size()];
  }
};

TextScreen ReadTextScreen(Machine& machine) {
  Memory& memory = machine.Memory();
  TextScreen screen;
  screen.palette = Palette(machine.Vga());
  // This is a view, not a copy: cells are read when At is called, so a TextScreen is meant for
  // immediate use.
  screen.text = memory.PlainView(bios_video::kTextMemory, bios_video::kTextMemoryBytes);
  screen.pageOffset = memory.Read16(bios_video::kPageOffset);
  screen.phase = PhaseAt(machine.Clock().NowUs());
  // The modulo keeps the look-up within the eight cursor words.
  const uint8_t page = memory.Read8(bios_video::kActivePage) % bios_video::kPages;
  const uint16_t position = memory.Read16(bios_video::kCursorPositions + 2 * page);
  // The low byte is the column, the high byte the row: 0C05h is row 12, column 5. A position off
  // the screen leaves cursorRow at -1, which DrawCursor takes as no cursor.
  if ((position & 0xFF) < kTextColumns && (position >> 8) < kTextRows) {
    screen.cursorColumn = position & 0xFF;
    screen.cursorRow = position >> 8;
  }
  screen.cursorLines =
      CursorShape(memory.Read8(bios_video::kCursorStart), memory.Read8(bios_video::kCursorEnd));
  return screen;
}

void DrawCursor(const TextScreen& screen, Frame& frame) {
  if (!screen.phase.cursorOn || screen.cursorRow < 0) return;
  // The cursor takes the foreground colour of the cell beneath it, as text memory holds it, even
  // while that character is blinked off.
  const uint32_t colour = screen.palette[screen.At(screen.cursorRow, screen.cursorColumn, 1) & 0x0F];
  for (int line = screen.cursorLines.first; line <= screen.cursorLines.last; ++line) {
    uint32_t* out = frame.rgba.data() + (screen.cursorRow * kCellHeight + line) * frame.width +
                    screen.cursorColumn * kCellWidth;
    for (int x = 0; x < kCellWidth; ++x) out[x] = colour;
  }
}

void DrawTextRow(const TextScreen& screen, Frame& frame, int row) {
  const std::span<const uint8_t> font = RomFont8x16();
  for (int col = 0; col < kTextColumns; ++col) {
    DrawTextCell(frame, col, row, screen.At(row, col, 0), screen.At(row, col, 1), screen.palette,
                 screen.phase, font);
  }
  // The cursor must follow the cells, which would otherwise paint over it.
  if (screen.cursorRow == row) DrawCursor(screen, frame);
}

// What a row's pixels depend on: its cells, the blink phase when one of them
// blinks, the cursor when it is on the row.
std::string TextRowLook(const TextScreen& screen, int row) {
  std::string look;
  bool blinks = false;
  for (int col = 0; col < kTextColumns; ++col) {
    look += static_cast<char>(screen.At(row, col, 0));
    look += static_cast<char>(screen.At(row, col, 1));
    blinks = blinks || (screen.At(row, col, 1) & 0x80) != 0;
  }
  // The phase is added only for rows that blink, so other rows compare equal across phases and are
  // not redrawn.
  if (blinks) look += screen.phase.charactersOn ? 'B' : 'b';
  // A cursor that moves away or blinks off drops out of the look, which makes the row differ and
  // so erases it.
  if (screen.cursorRow == row && screen.phase.cursorOn) {
    look += {'C', static_cast<char>(screen.cursorColumn), static_cast<char>(screen.cursorLines.first),
             static_cast<char>(screen.cursorLines.last)};
  }
  return look;
}

void RenderText(Machine& machine, Frame& frame) {
  Resize(frame, kTextColumns * kCellWidth, kTextRows * kCellHeight);
  const TextScreen screen = ReadTextScreen(machine);
  for (int row = 0; row < kTextRows; ++row) DrawTextRow(screen, frame, row);
}

}  // namespace

void RenderTextCell(Machine& machine, Frame& frame, int column, int row, uint8_t code, uint8_t attribute) {
  if (column < 0 || column >= kTextColumns || row < 0 || row >= kTextRows) return;
  // In a frame of another size the cell's pixel address would be wrong, so nothing is drawn.
  if (frame.width != kTextColumns * kCellWidth || frame.height != kTextRows * kCellHeight) return;
  const TextScreen screen = ReadTextScreen(machine);
  DrawTextCell(frame, column, row, code, attribute, screen.palette, screen.phase, RomFont8x16());
  // The cursor stays on top, as the CRT controller draws it over any cell.
  DrawCursor(screen, frame);
}

void RenderScreen(Machine& machine, Frame& frame) {
  const Vga& vga = machine.Vga();
  if (vga.GraphicsMode()) {
    RenderGraphics(vga, frame);
  } else {
    RenderText(machine, frame);
  }
}

void ScreenRenderer::Update(Machine& machine, Frame& frame, FrameChanges& changes) {
  const Vga& vga = machine.Vga();
  const bool graphics = vga.GraphicsMode();
  const std::array<uint32_t, 16> palette = Palette(vga);
  const int width = graphics ? Vga::kGraphicsWidth : kTextColumns * kCellWidth;
  const int height = graphics ? Vga::kGraphicsHeight : kTextRows * kCellHeight;
  // A palette change alters pixels without any store into the planes or text memory, so neither
  // change test below would notice it.
  const bool whole =
      graphics != graphics_ || palette != palette_ || frame.width != width || frame.height != height;
  graphics_ = graphics;
  palette_ = palette;
  Resize(frame, width, height);
  changes.Reset(width, height);
  if (graphics) {
    const Planes& planes = vga.DisplayPlanes();
    const auto changed = [&](int line) {
      // Every store raises the planes' count and stamps its line with it, so a line above the
      // remembered count was written since the last graphics update. Scan lines match the planes'
      // lines only while kBytesPerLine equals Planes::kLineBytes.
      return whole || planes.LineChanges(static_cast<uint32_t>(line)) > planeChanges_;
    };
    for (int line = 0; line < height;) {
      if (!changed(line)) {
        ++line;
        continue;
      }
      const int first = line;
      for (; line < height && changed(line); ++line) changes.Add(FrameArea{0, line, width, line + 1});
      RenderGraphicsLines(vga, palette, frame, first, line);
    }
    planeChanges_ = planes.Changes();
    textRows_.clear();
    return;
  }
  const TextScreen screen = ReadTextScreen(machine);
  // New rows start as empty strings, which never match a look, as that holds at least the row's
  // 160 cell bytes.
  textRows_.resize(kTextRows);
  for (int row = 0; row < kTextRows; ++row) {
    std::string look = TextRowLook(screen, row);
    if (!whole && look == textRows_[row]) continue;
    textRows_[row] = std::move(look);
    DrawTextRow(screen, frame, row);
    changes.Add(FrameArea{0, row * kCellHeight, width, (row + 1) * kCellHeight});
  }
}

}  // namespace txpc::machine
