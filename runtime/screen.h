#pragma once
// The text side of the screen statements: SCREEN (mode set), CLS, COLOR,
// LOCATE, CSRLIN, POS, VIEW PRINT and PRINT. The 80x25 text mode writes
// characters and attributes to B800h; the 640x480 graphics mode draws the BIOS
// font (where INT 43h points) at text cells of 8 by the BIOS character height,
// as the classic runtime does. The cursor is the runtime's own and is shown
// through INT 10h after every statement.

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "machine/vga/vga.h"
#include "runtime/text.h"

namespace txpc::machine {
class Machine;
}  // namespace txpc::machine

namespace txpc::runtime {

class Graphics;
class PlanarScreen;

class Screen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kZoneColumns = 14;

  // Takes the mode and the cursor the machine already has: a program started
  // over another program's screen goes on where it left off.
  Screen(machine::Machine& machine, Graphics& graphics);

  // Switching to the mode that is already on leaves the screen and the cursor
  // untouched; another mode clears the screen and resets colours, cursor,
  // text window and clip rectangle.
  void SetMode(machine::VideoMode mode);
  // After a child program wrote to the screen, output goes on below it: the
  // cursor is where the BIOS has it.
  void TakeBiosCursor();
  machine::VideoMode Mode() const { return mode_; }
  bool IsGraphics() const { return mode_ == machine::VideoMode::kGraphics640x480; }
  int Rows() const { return rows_; }

  void Cls();
  // Text mode: foreground 0-31 (16 and up blink), background 0-15. Graphics
  // mode: foreground 0-15 and no background.
  void Color(std::optional<int> foreground, std::optional<int> background = {});
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }
  void Locate(std::optional<int> row, std::optional<int> column = {}, std::optional<bool> cursorOn = {});
  // The text window PRINT scrolls (VIEW PRINT top TO bottom); no arguments:
  // the whole screen.
  void ViewPrint(std::optional<int> top = {}, std::optional<int> bottom = {});
  int CsrLin() const { return row_; }
  int Pos() const { return column_; }

  // PRINT text; (no line end). Control characters: 7 beeps, 13 ends the line.
  void Print(std::string_view text);
  // PRINT n; the number's text with a blank after it, moved to the next line
  // first when it does not fit on this one.
  void PrintNumber(double value);
  // An INTEGER or LONG prints all its digits, never the E form of a single.
  template <std::integral T>
  void PrintNumber(T value) {
    PrintDigits(Str(static_cast<int64_t>(value)));
  }
  // PRINT ... , : on to the next 14-column zone.
  void NextZone();
  // The line end of a PRINT without ; or , (CR LF).
  void EndLine();
  void PrintLine(std::string_view text) {
    Print(text);
    EndLine();
  }

 private:
  // One PlanarScreen serves a whole statement in the graphics mode (null in
  // the text mode), so the registers are set up once and restored once.
  void ResetState();
  void PrintDigits(const std::string& digits);
  void WriteCell(uint8_t code, PlanarScreen* planes);
  void PutGlyph(uint8_t code, PlanarScreen& planes);
  void Advance();
  void LineFeed(PlanarScreen* planes);
  void ScrollText();
  void ScrollGraphics(PlanarScreen& planes);
  void ShowCursor();
  void SetCursorShape(bool on);
  uint8_t Attribute() const;
  int CharHeight();

  machine::Machine& machine_;
  Graphics& graphics_;
  machine::VideoMode mode_ = machine::VideoMode::kText80x25;
  int rows_ = 25;
  int row_ = 1;
  int column_ = 1;
  // A character written in the last column of the window's last row leaves
  // the cursor there; the scroll waits for the next character or line end.
  bool wrapPending_ = false;
  int viewTop_ = 1;
  int viewBottom_ = 25;
  int foreground_ = 7;
  int background_ = 0;
};

}  // namespace txpc::runtime
