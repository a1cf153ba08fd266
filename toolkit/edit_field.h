#pragma once
// EditField: the one-line text entry of the graphical programs. It edits a
// text of maxLen characters through a window of width text cells on one text
// row, with a blinking bar cursor, insert and overwrite, a character filter,
// restore (Alt-R) and clear (Alt-C), mouse placement and scrolling while the
// left button is held on the window's first or last cell. The edit is paced by
// the blink: one key or mouse action a cycle of two ticks.

#include <cstdint>
#include <string>

#include "toolkit/key_codes.h"
#include "toolkit/program.h"
#include "toolkit/toolkit.h"

namespace txpc::toolkit {

// Which characters can be typed.
enum EditFieldFilter : int16_t {
  kFilterAny = 0,
  kFilterInteger = 1,    // "1234567890- "
  kFilterNumber = 2,     // "1234567890.^ed+-/ ", either case
  kFilterNone = 3,       // typing refused, editing keys work
  kFilterUpperCase = 4,  // any, a-z turned to capitals
};

// Edits text (out: exactly maxLen characters, blank-padded) in a window of
// width cells (clamped to 1..maxLen) at text row and column col, showing text
// from position scroll. Ends on Tab, Enter, Esc, F1, F2, Up, Down, PgUp, PgDn
// or a left click outside the window (key 1000), redraws the window in exitFg
// on exitBg and returns with the mouse pointer hidden.
void EditField(ProgramContext& ctx, std::string& text, int16_t scroll, int16_t width, int16_t maxLen,
               int16_t filter, int16_t& key, int16_t row, int16_t col, int16_t fg, int16_t bg, int16_t exitFg,
               int16_t exitBg);

// Where a program's own field differs from EditField: TX_WORD's field gives
// back the text it was given on Esc, goes on over F1 and F2, and draws a thin
// cursor on and off at once, so that it runs as fast as keys come.
struct EditFieldVariant {
  bool escRestores = false;
  bool functionKeysEnd = true;
  bool unpacedCursor = false;  // 1 pixel high, 15 in overwrite and 12 in insert mode, no waits
};
void EditFieldAs(const EditFieldVariant& variant, ProgramContext& ctx, std::string& text, int16_t scroll,
                 int16_t width, int16_t maxLen, int16_t filter, int16_t& key, int16_t row, int16_t col,
                 int16_t fg, int16_t bg, int16_t exitFg, int16_t exitBg);

}  // namespace txpc::toolkit
