/*
 * Keeps the runtime's own text cursor, colours and text window, and turns printed characters into
 * B800h cells or font glyphs on the planar screen. Print sends each character through WriteCell,
 * which settles a pending scroll, draws, and lets Advance move the cursor. LineFeed is the one
 * place that scrolls, and only within the rows from viewTop_ to viewBottom_. The private steps
 * change only the fields, so a public statement ends with ShowCursor to pass the position to the
 * BIOS.
 */
#include "runtime/screen.h"

#include <string>

#include "machine/machine.h"
#include "runtime/date_time.h"
#include "runtime/graphics.h"
#include "runtime/planar.h"
#include "runtime/runtime_error.h"
#include "runtime/text.h"

namespace txpc::runtime {
namespace {

constexpr uint16_t kBiosData = 0x0040;
constexpr uint16_t kVideoModeByte = 0x0049;
constexpr uint16_t kCursorPosition = 0x0050;  // page 0: column byte, row byte
constexpr uint16_t kCharHeightWord = 0x0085;
constexpr uint16_t kTextSegment = 0xB800;
constexpr uint8_t kGraphicsFontVector = 0x43;

[[noreturn]] void IllegalFunctionCall() { throw RuntimeError(ErrorNumber::kIllegalFunctionCall); }

}  // namespace

Screen::Screen(machine::Machine& machine, Graphics& graphics) : machine_(machine), graphics_(graphics) {
  mode_ =
      machine_.Peek8(kBiosData, kVideoModeByte) == static_cast<uint8_t>(machine::VideoMode::kGraphics640x480)
          ? machine::VideoMode::kGraphics640x480
          : machine::VideoMode::kText80x25;
  // ResetState needs mode_ to choose rows and colours, and TakeBiosCursor needs rows_ to clamp the
  // row, so this order matters.
  ResetState();
  TakeBiosCursor();
}

void Screen::TakeBiosCursor() {
  // The BIOS counts from 0 and the runtime from 1; the minimum keeps a BIOS position beyond the
  // grid inside it.
  column_ = std::min(machine_.Peek8(kBiosData, kCursorPosition) + 1, kColumns);
  row_ = std::min(machine_.Peek8(kBiosData, kCursorPosition + 1) + 1, rows_);
  wrapPending_ = false;
}

void Screen::ResetState() {
  // In graphics the rows follow from the font: 480 lines at 16 lines a character give 30 rows.
  rows_ = IsGraphics() ? PlanarScreen::kHeight / CharHeight() : 25;
  row_ = 1;
  column_ = 1;
  wrapPending_ = false;
  viewTop_ = 1;
  viewBottom_ = rows_;
  foreground_ = IsGraphics() ? 15 : 7;
  background_ = 0;
}

int Screen::CharHeight() {
  const int height = machine_.Peek16(kBiosData, kCharHeightWord);
  // A height word of zero falls back to 16, which also keeps the division in ResetState from
  // dividing by zero.
  return height > 0 ? height : 16;
}

void Screen::SetMode(machine::VideoMode mode) {
  // The BIOS byte is compared rather than mode_, so a mode change made outside this class is
  // noticed.
  if (machine_.Peek8(kBiosData, kVideoModeByte) == static_cast<uint8_t>(mode)) {
    mode_ = mode;
    return;
  }
  machine::Regs regs;
  regs.ax = static_cast<uint8_t>(mode);  // INT 10h AH=00h: set video mode
  machine_.Int(0x10, regs);
  // mode_ must be set before ResetState, which reads it through IsGraphics.
  mode_ = mode;
  ResetState();
  graphics_.Reset();
  ShowCursor();
}

uint8_t Screen::Attribute() const {
  // Foreground bit 4 moves to bit 7 (blink) and the background fills bits 4 to 6. Foreground 30 on
  // background 1 gives 80h + 10h + 0Eh = 9Eh.
  return static_cast<uint8_t>(((foreground_ & 0x10) << 3) | ((background_ & 7) << 4) | (foreground_ & 0x0F));
}

void Screen::Cls() {
  if (IsGraphics()) {
    PlanarScreen planes(machine_);
    for (int y = 0; y < PlanarScreen::kHeight; ++y) planes.FillSpan(0, PlanarScreen::kWidth - 1, y, 0);
  } else {
    // Clearing covers the whole screen even when a text window is set; only the cursor goes to the
    // window's top.
    const auto blank = static_cast<uint16_t>(' ' | (Attribute() << 8));
    for (int cell = 0; cell < rows_ * kColumns; ++cell) {
      machine_.Poke16(kTextSegment, static_cast<uint16_t>(cell * 2), blank);
    }
  }
  row_ = viewTop_;
  column_ = 1;
  wrapPending_ = false;
  ShowCursor();
}

void Screen::Color(std::optional<int> foreground, std::optional<int> background) {
  const int foregroundLimit = IsGraphics() ? 15 : 31;
  // Both arguments are checked before either is stored, so a refused call leaves the colours as
  // they were.
  if (foreground && (*foreground < 0 || *foreground > foregroundLimit)) IllegalFunctionCall();
  if (background && (IsGraphics() || *background < 0 || *background > 15)) IllegalFunctionCall();
  if (foreground) foreground_ = *foreground;
  if (background) background_ = *background;
}

void Screen::Locate(std::optional<int> row, std::optional<int> column, std::optional<bool> cursorOn) {
  if (row && (*row < 1 || *row > rows_)) IllegalFunctionCall();
  if (column && (*column < 1 || *column > kColumns)) IllegalFunctionCall();
  if (row) row_ = *row;
  if (column) column_ = *column;
  // Even a call without arguments drops the pending scroll, so the next character overwrites the
  // last cell.
  wrapPending_ = false;
  if (cursorOn) SetCursorShape(*cursorOn);
  ShowCursor();
}

void Screen::ViewPrint(std::optional<int> top, std::optional<int> bottom) {
  const int newTop = top.value_or(1);
  const int newBottom = bottom.value_or(rows_);
  if (newTop < 1 || newBottom > rows_ || newTop > newBottom) IllegalFunctionCall();
  viewTop_ = newTop;
  viewBottom_ = newBottom;
  row_ = viewTop_;
  column_ = 1;
  wrapPending_ = false;
  ShowCursor();
}

void Screen::SetCursorShape(bool on) {
  if (IsGraphics()) return;
  machine::Regs regs;
  regs.ax = 0x0100;                // INT 10h AH=01h: cursor shape
  regs.cx = on ? 0x0607 : 0x2000;  // the BIOS default shape; bit 5 of CH hides it
  machine_.Int(0x10, regs);
}

void Screen::ShowCursor() {
  machine::Regs regs;
  regs.ax = 0x0200;  // INT 10h AH=02h: set cursor position, page 0
  // DH holds the row and DL the column, both from 0: row 25, column 80 becomes 184Fh.
  regs.dx = static_cast<uint16_t>(((row_ - 1) << 8) | (column_ - 1));
  machine_.Int(0x10, regs);
}

void Screen::PutGlyph(uint8_t code, PlanarScreen& planes) {
  const machine::FarPtr font = machine_.Interrupts().Vector(kGraphicsFontVector);
  const int height = CharHeight();
  const uint32_t glyph = font.LinearAddress() + static_cast<uint32_t>(code) * height;
  const auto foreground = static_cast<uint8_t>(foreground_);
  for (int line = 0; line < height; ++line) {
    const uint8_t bits = machine_.Memory().Read8(glyph + static_cast<uint32_t>(line));
    const int offset = ((row_ - 1) * height + line) * PlanarScreen::kBytesPerLine + (column_ - 1);
    // The set bits are drawn in the foreground and the clear bits in colour 0, so a glyph replaces
    // what was in its cell. A font byte of 18h writes mask 18h, then mask E7h.
    if (bits != 0) planes.WriteMasked(offset, bits, foreground);
    if (bits != 0xFF) planes.WriteMasked(offset, static_cast<uint8_t>(~bits), 0);
  }
}

void Screen::WriteCell(uint8_t code, PlanarScreen* planes) {
  // The scroll put off by Advance happens here, before the cell address is worked out from row_
  // and column_.
  if (wrapPending_) LineFeed(planes);
  if (planes != nullptr) {
    PutGlyph(code, *planes);
  } else {
    const auto cell = static_cast<uint16_t>(((row_ - 1) * kColumns + (column_ - 1)) * 2);
    machine_.Poke16(kTextSegment, cell, static_cast<uint16_t>(code | (Attribute() << 8)));
  }
  Advance();
}

void Screen::Advance() {
  if (column_ < kColumns) {
    ++column_;
  } else if (row_ >= viewBottom_) {
    wrapPending_ = true;
  } else {
    column_ = 1;
    ++row_;
  }
}

void Screen::EndLine() {
  std::optional<PlanarScreen> planes;
  if (IsGraphics()) planes.emplace(machine_);
  LineFeed(planes ? &*planes : nullptr);
  ShowCursor();
}

void Screen::LineFeed(PlanarScreen* planes) {
  // Clearing the flag here merges a pending wrap with a line end: a full last row followed by
  // EndLine scrolls once, not twice.
  wrapPending_ = false;
  column_ = 1;
  if (row_ < viewBottom_) {
    ++row_;
    return;
  }
  if (planes != nullptr) {
    ScrollGraphics(*planes);
  } else {
    ScrollText();
  }
  // Locate may have put the cursor below the window; after the scroll it is back on the window's
  // last row.
  row_ = viewBottom_;
}

void Screen::ScrollText() {
  const auto rowBytes = static_cast<uint16_t>(kColumns * 2);
  // Rows are copied from the top down, so each one is read before it is overwritten. A window of
  // one row skips the loop and is only blanked.
  for (int row = viewTop_; row < viewBottom_; ++row) {
    for (uint16_t i = 0; i < rowBytes; i += 2) {
      const auto to = static_cast<uint16_t>((row - 1) * rowBytes + i);
      machine_.Poke16(kTextSegment, to, machine_.Peek16(kTextSegment, static_cast<uint16_t>(to + rowBytes)));
    }
  }
  const auto blank = static_cast<uint16_t>(' ' | (Attribute() << 8));
  for (int column = 0; column < kColumns; ++column) {
    machine_.Poke16(kTextSegment, static_cast<uint16_t>(((viewBottom_ - 1) * kColumns + column) * 2), blank);
  }
}

void Screen::ScrollGraphics(PlanarScreen& planes) {
  const int height = CharHeight();
  const int rowBytes = height * PlanarScreen::kBytesPerLine;
  const int top = (viewTop_ - 1) * rowBytes;
  planes.MoveBytes(top + rowBytes, top, (viewBottom_ - viewTop_) * rowBytes);
  for (int y = (viewBottom_ - 1) * height; y < viewBottom_ * height; ++y) {
    planes.FillSpan(0, PlanarScreen::kWidth - 1, y, 0);
  }
}

void Screen::Print(std::string_view text) {
  std::optional<PlanarScreen> planes;
  // EndLine would open a second PlanarScreen, so the loop below calls LineFeed with this one.
  // Codes other than 7 and 13, 10 included, are drawn as characters.
  if (IsGraphics() && !text.empty()) planes.emplace(machine_);
  PlanarScreen* const cells = planes ? &*planes : nullptr;
  for (const char ch : text) {
    const auto code = static_cast<uint8_t>(ch);
    if (code == 7) {
      Beep(machine_);
    } else if (code == 13) {
      LineFeed(cells);
    } else {
      WriteCell(code, cells);
    }
  }
  ShowCursor();
}

void Screen::PrintNumber(double value) { PrintDigits(Str(value)); }

void Screen::PrintDigits(const std::string& digits) {
  const std::string text = digits + " ";
  // The trailing blank counts towards the fit: " 5 " at column 78 ends at 80 and stays, at column
  // 79 it moves down. At column 1 a new line would gain no room.
  if (column_ != 1 && column_ + static_cast<int>(text.size()) - 1 > kColumns) EndLine();
  Print(text);
}

void Screen::NextZone() {
  // Zones start at 1, 15, 29, 43 and 57. Column 20 gives (19 / 14 + 1) * 14 + 1 = 29; from column
  // 57 on the result is 71, past the limit of 67, so a new line starts.
  const int nextZone = ((column_ - 1) / kZoneColumns + 1) * kZoneColumns + 1;
  if (wrapPending_ || nextZone > kColumns - kZoneColumns + 1) {
    EndLine();
  } else {
    Print(std::string(static_cast<size_t>(nextZone - column_), ' '));
  }
}

}  // namespace txpc::runtime
