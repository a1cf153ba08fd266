#pragma once
// What TX_WORD's editing core and its callers share: the line array, the
// EditState record of 30 signed 16-bit fields, the action codes of a call and
// the pseudo keys the core puts into the pending key itself.

#include <cstdint>
#include <string>
#include <vector>

namespace txpc::editor {

// Elements 0 to 666; line n is element n, element 0 is not used.
using TextLines = std::vector<std::string>;
inline constexpr int kLastTextLine = 666;
inline constexpr int kLongestTypedLine = 256;

struct EditState {
  int16_t rows = 0;     // text rows of the window
  int16_t columns = 0;  // text columns of the window
  int16_t margin = 0;   // right margin of word wrap: 0 none, else 10 to 255
  int16_t tabWidth = 0;
  int16_t colour = 0;   // not read: text is drawn in 7 on 0
  int16_t frameOn = 0;  // draw the frame and react to the mouse on it
  int16_t windowLeft = 0;
  int16_t firstColumn = 0;
  int16_t cursorColumn = 0;
  int16_t windowTop = 0;
  int16_t firstLine = 0;
  int16_t cursorLine = 0;
  int16_t blockTop = 0;  // the block last copied; 0: no usable clipboard
  int16_t blockLeft = 0;
  int16_t blockBottom = 0;
  int16_t blockRight = 0;
  int16_t blockValid = 0;
  int16_t blockMarked = 0;
  int16_t deleteBlockRequest = 0;
  int16_t pasteRequest = 0;
  int16_t clipboardFull = 0;
  int16_t spare = 0;
  int16_t mouseButton = 0;  // presses of the left button at the last poll
  int16_t mouseRow = 0;     // text cell under the pointer at the last poll
  int16_t mouseColumn = 0;
  int16_t keyUnhandled = 0;  // -1 when the core did not act on its key
  int16_t insertOn = 0;      // -1 insert, 1 overwrite, 0 counts as insert
  int16_t changed = 0;       // -1 once the text has been changed
  int16_t lastLine = 0;      // the last non-empty line, 0 for an empty text
  int16_t errorCode = 0;     // 1 memory short, 2 a re-flow ran out of lines
};
static_assert(sizeof(EditState) == 60, "EditState is 30 signed 16-bit fields");

// The action of a call; the core rewrites it (1, 2 and 4 become 3; 5 becomes 1).
enum EditAction : int16_t {
  kActionRunUntilEsc = 0,
  kActionStart = 1,
  kActionRedraw = 2,
  kActionEvent = 3,
  kActionRedrawParagraph = 4,
  kActionShutDown = 5,
};

// An extended key as a key read gives it: NUL and the scan code.
inline std::string ExtendedKey(uint8_t scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

// The core's own pseudo keys, and their key codes.
inline constexpr int16_t kKeyCodeUsedUp = -1;
inline constexpr int16_t kKeyCodePointerMoved = -3;
inline constexpr int16_t kKeyCodeClickMarking = -4;
inline const std::string kUsedUpKey = ExtendedKey(1);        // does nothing
inline const std::string kPointerMovedKey = ExtendedKey(3);  // keeps a marking going
inline const std::string kClickMarkingKey = ExtendedKey(4);  // a click that ends a marking
inline const std::string kEscKey = std::string(1, '\x1B');
inline const std::string kF1Key = ExtendedKey(59);
inline const std::string kF2Key = ExtendedKey(60);

}  // namespace txpc::editor
