#pragma once
// EditField: the one-line text entry of the graphical programs. It edits a
// text of maxLen characters through a window of width text cells on one text
// row, with a blinking bar cursor, insert and overwrite, a character filter,
// restore (Alt-R) and clear (Alt-C), mouse placement and scrolling while the
// left button is held on the window's first or last cell. The edit is paced by
// the blink: one key or mouse action a cycle of two ticks.

#include <cstdint>
#include <string>

#include "toolkit/toolkit.h"

namespace txpc::runtime {
class Runtime;
}  // namespace txpc::runtime

namespace txpc::toolkit {

// A polled key as one number: its character code, minus the scan code of an
// extended key, 0 for none; the field also ends with 1000 for a click outside.
enum KeyCode : int16_t {
  keyNone = 0,
  keyBackspace = 8,
  keyTab = 9,
  keyEnter = 13,
  keyEsc = 27,
  keyAltR = -19,
  keyAltC = -46,
  keyF1 = -59,
  keyF2 = -60,
  keyHome = -71,
  keyUp = -72,
  keyPgUp = -73,
  keyLeft = -75,
  keyRight = -77,
  keyEnd = -79,
  keyDown = -80,
  keyPgDn = -81,
  keyIns = -82,
  keyDel = -83,
  keyCtrlLeft = -115,
  keyCtrlRight = -116,
  keyClickOutside = 1000,
};

// Which characters can be typed.
enum EditFieldFilter : int16_t {
  filterAny = 0,
  filterInteger = 1,    // "1234567890- "
  filterNumber = 2,     // "1234567890.^ed+-/ ", either case
  filterNone = 3,       // typing refused, editing keys work
  filterUpperCase = 4,  // any, a-z turned to capitals
};

// The KeyCode of a key as a key read gives it ("" none, one character, or NUL
// and the scan code).
int16_t ToKeyCode(const std::string& key);

// Edits text (out: exactly maxLen characters, blank-padded) in a window of
// width cells (clamped to 1..maxLen) at text row and column col, showing text
// from position scroll. Ends on Tab, Enter, Esc, F1, F2, Up, Down, PgUp, PgDn
// or a left click outside the window (key 1000), redraws the window in exitFg
// on exitBg and returns with the mouse pointer hidden.
void EditField(Toolkit& kit, runtime::Runtime& rt, std::string& text, int16_t scroll, int16_t width, int16_t maxLen,
               int16_t filter, int16_t& key, int16_t row, int16_t col, int16_t fg, int16_t bg, int16_t exitFg,
               int16_t exitBg);

}  // namespace txpc::toolkit
