// The video BIOS's character services: scrolling, writing characters at the
// cursor and the teletype, on the text screen and, in the BIOS font, on the
// graphics screen.

#include <algorithm>
#include <cstdlib>

#include "machine/machine.h"
#include "machine/vga/bios_video_data.h"
#include "machine/vga/vga.h"
#include "machine/vga/video_bios.h"

namespace txpc::machine {
namespace {

namespace bda = bios_video;

constexpr uint8_t kBell = 0x07;
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kCarriageReturn = 0x0D;

}  // namespace

// INT 10h AH=06h: scroll the window CH,CL-DH,DL of the active page up by AL
// lines (0: clear it), filling with attribute (graphics: colour) BH.
void VideoBios::ScrollUp(Regs& regs) { Scroll(ActivePage(), ClampedWindow(regs), regs.Al(), regs.Bh()); }

// INT 10h AH=07h: the same, scrolling down.
void VideoBios::ScrollDown(Regs& regs) { Scroll(ActivePage(), ClampedWindow(regs), -regs.Al(), regs.Bh()); }

VideoBios::Window VideoBios::ClampedWindow(const Regs& regs) const {
  return Window{regs.Ch(), regs.Cl(), std::min<int>(regs.Dh(), Rows() - 1),
                std::min<int>(regs.Dl(), Columns() - 1)};
}

void VideoBios::Scroll(uint8_t page, Window window, int lines, uint8_t fill) {
  if (window.top > window.bottom || window.left > window.right) return;
  const int height = window.bottom - window.top + 1;
  if (lines == 0 || std::abs(lines) > height) lines = height;
  if (Graphics()) {
    ScrollGraphics(window, lines, fill);
  } else {
    ScrollText(page, window, lines, fill);
  }
}

void VideoBios::ScrollText(uint8_t page, Window window, int lines, uint8_t attribute) {
  const int height = window.bottom - window.top + 1;
  const int count = std::abs(lines);
  for (int i = 0; i < height; ++i) {
    // Scrolling up copies top-down, scrolling down bottom-up, so no row is
    // overwritten before it has moved.
    const int row = lines > 0 ? window.top + i : window.bottom - i;
    const int source = lines > 0 ? row + count : row - count;
    const bool fromInside = i < height - count;
    for (int col = window.left; col <= window.right; ++col) {
      const uint32_t to = TextCellAddress(page, col, row);
      const uint16_t cell = fromInside ? memory_.Read16(TextCellAddress(page, col, source))
                                       : static_cast<uint16_t>(' ' | attribute << 8);
      memory_.Write16(to, cell);
    }
  }
}

void VideoBios::ScrollGraphics(Window window, int lines, uint8_t colour) {
  Planes& planes = machine_.Vga().DisplayPlanes();
  const int cellLines = CharacterHeight();
  const int columns = Columns();
  const int height = (window.bottom - window.top + 1) * cellLines;
  const int count = std::abs(lines) * cellLines;
  const int top = window.top * cellLines;
  const uint32_t fill = SpreadPlaneBits(colour);
  for (int i = 0; i < height; ++i) {
    const int line = lines > 0 ? top + i : top + height - 1 - i;
    const int source = lines > 0 ? line + count : line - count;
    const bool fromInside = i < height - count;
    for (int col = window.left; col <= window.right; ++col) {
      const auto to = static_cast<uint32_t>(line * columns + col);
      const uint32_t word = fromInside ? planes.Word(static_cast<uint32_t>(source * columns + col)) : fill;
      planes.Store(to, word, 0xFFFFFFFF);
    }
  }
}

// INT 10h AH=08h: character (AL) and attribute (AH) at the cursor of page BH.
// On the graphics screen the cell is matched against the BIOS font; AL is 0
// when no glyph matches.
void VideoBios::ReadCharacter(Regs& regs) {
  const uint16_t cursor = CursorOf(regs.Bh());
  const int col = cursor & 0xFF;
  const int row = cursor >> 8;
  if (Graphics()) {
    regs.ax = MatchGlyph(col, row);
    return;
  }
  regs.ax = memory_.Read16(TextCellAddress(regs.Bh(), col, row));
}

// INT 10h AH=09h: CX copies of character AL with attribute BL at the cursor of
// page BH; the cursor stays. Graphics: BL is the colour, bit 7 set XORs it in.
void VideoBios::WriteCharacterAndAttribute(Regs& regs) {
  PutCharacters(regs.Bh(), regs.Al(), regs.Bl(), regs.cx, regs.Bl());
}

// INT 10h AH=0Ah: the same, keeping each cell's attribute on the text screen.
void VideoBios::WriteCharacter(Regs& regs) {
  PutCharacters(regs.Bh(), regs.Al(), std::nullopt, regs.cx, regs.Bl());
}

void VideoBios::PutCharacters(uint8_t page, uint8_t code, std::optional<uint8_t> attribute, int count,
                              uint8_t colour) {
  const uint16_t cursor = CursorOf(Graphics() ? 0 : page);
  int col = cursor & 0xFF;
  int row = cursor >> 8;
  // Copies run on into the next rows and stop at the end of the screen.
  for (int i = 0; i < count && row < Rows(); ++i) {
    if (Graphics()) {
      DrawGlyph(col, row, code, colour);
    } else {
      const uint32_t at = TextCellAddress(page, col, row);
      memory_.Write8(at, code);
      if (attribute) memory_.Write8(at + 1, *attribute);
    }
    if (++col >= Columns()) {
      col = 0;
      ++row;
    }
  }
}

// INT 10h AH=0Eh: teletype output of AL on the active page: bell, backspace,
// line feed and carriage return act; other codes are written (graphics: in
// colour BL) and move the cursor, running into the next line and scrolling the
// screen up at the bottom.
void VideoBios::Teletype(Regs& regs) {
  const uint8_t page = ActivePage();
  const uint16_t cursor = CursorOf(page);
  int col = cursor & 0xFF;
  int row = cursor >> 8;
  switch (regs.Al()) {
    case kBell:
      if (machine_.Host() != nullptr) machine_.Host()->OnBeep(machine_);
      return;
    case kBackspace:
      if (col > 0) --col;
      break;
    case kCarriageReturn:
      col = 0;
      break;
    case kLineFeed:
      ++row;
      break;
    default:
      PutCharacters(page, regs.Al(), std::nullopt, 1, regs.Bl());
      if (++col >= Columns()) {
        col = 0;
        ++row;
      }
      break;
  }
  if (row >= Rows()) {
    row = Rows() - 1;
    // The new line takes the attribute of the cell the cursor comes to.
    const uint8_t fill = Graphics() ? 0 : memory_.Read8(TextCellAddress(page, col, row) + 1);
    Scroll(page, Window{0, 0, Rows() - 1, Columns() - 1}, 1, fill);
  }
  SetCursorOf(page, col, row);
}

// One character cell of the graphics screen in the INT 43h font: glyph pixels
// take the colour, the others 0; with bit 7 of the colour the glyph is XORed in.
void VideoBios::DrawGlyph(int col, int row, uint8_t code, uint8_t colour) {
  Planes& planes = machine_.Vga().DisplayPlanes();
  const int height = CharacterHeight();
  const uint32_t font = machine_.Interrupts().Vector(bda::kFontVector).LinearAddress() + code * height;
  const uint32_t ink = SpreadPlaneBits(colour);
  for (int line = 0; line < height; ++line) {
    const auto offset = static_cast<uint32_t>((row * height + line) * Columns() + col);
    const uint32_t glyph = ink & BroadcastByte(memory_.Read8(font + line));
    if ((colour & 0x80) != 0) {
      planes.Store(offset, planes.Word(offset) ^ glyph, 0xFFFFFFFF);
    } else {
      planes.Store(offset, glyph, 0xFFFFFFFF);
    }
  }
}

uint8_t VideoBios::MatchGlyph(int col, int row) const {
  const Planes& planes = machine_.Vga().DisplayPlanes();
  const int height = CharacterHeight();
  const uint32_t font = machine_.Interrupts().Vector(bda::kFontVector).LinearAddress();
  for (int code = 0; code < 256; ++code) {
    bool same = true;
    for (int line = 0; line < height && same; ++line) {
      const uint32_t word = planes.Word(static_cast<uint32_t>((row * height + line) * Columns() + col));
      const uint8_t lit = static_cast<uint8_t>(word | word >> 8 | word >> 16 | word >> 24);
      same = lit == memory_.Read8(font + code * height + line);
    }
    if (same) return static_cast<uint8_t>(code);
  }
  return 0;
}

}  // namespace txpc::machine
