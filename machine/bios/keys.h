#pragma once
// The physical keys of a US keyboard and the keystrokes a host or a script
// sends. A keystroke names a key and the modifiers held with it; the keyboard
// turns it into the BIOS's character and scan code.

#include <optional>
#include <string>
#include <string_view>

namespace txpc::machine {

enum class Key {
  kA,
  kB,
  kC,
  kD,
  kE,
  kF,
  kG,
  kH,
  kI,
  kJ,
  kK,
  kL,
  kM,
  kN,
  kO,
  kP,
  kQ,
  kR,
  kS,
  kT,
  kU,
  kV,
  kW,
  kX,
  kY,
  kZ,
  kDigit0,
  kDigit1,
  kDigit2,
  kDigit3,
  kDigit4,
  kDigit5,
  kDigit6,
  kDigit7,
  kDigit8,
  kDigit9,
  kMinus,
  kEquals,
  kLeftBracket,
  kRightBracket,
  kBackslash,
  kSemicolon,
  kQuote,
  kBackquote,
  kComma,
  kPeriod,
  kSlash,
  kSpace,
  kEnter,
  kEscape,
  kTab,
  kBackspace,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  // The grey cluster between the main block and the keypad.
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  // The numeric keypad: digits with NumLock on, movement keys with it off.
  kKeypad0,
  kKeypad1,
  kKeypad2,
  kKeypad3,
  kKeypad4,
  kKeypad5,
  kKeypad6,
  kKeypad7,
  kKeypad8,
  kKeypad9,
  kKeypadPeriod,
  kKeypadPlus,
  kKeypadMinus,
  kKeypadMultiply,
  kKeypadDivide,
  kKeypadEnter,
  // Modifier and lock keys: they change the shift flags and type nothing.
  kLeftShift,
  kRightShift,
  kLeftCtrl,
  kRightCtrl,
  kLeftAlt,
  kRightAlt,
  kCapsLock,
  kNumLock,
  kScrollLock,
};

struct KeyStroke {
  Key key = Key::kSpace;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;

  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// A key name as scripts and tests write it: "Enter", "F10", "Alt-C", "a",
// "Shift-Tab", "Ctrl-Left", "PgDn", "Keypad5", "!". Modifier prefixes
// ("Shift-", "Ctrl-", "Alt-") and names are matched without regard to case; a
// lone character is the key that types it on a US keyboard, with Shift when
// it needs it ("A" and "?" are shifted, "a" is not), except that a letter
// after Ctrl- or Alt- names the key alone.
std::optional<KeyStroke> ParseKeyName(std::string_view name);

// The keystroke that types this character (printable ASCII, CR or LF for
// Enter, tab, backspace, escape); none for a character no key types.
std::optional<KeyStroke> KeyStrokeForChar(char c);

// The canonical name of a key ("PgUp", "Keypad5", "A").
std::string KeyName(Key key);

bool IsModifierKey(Key key);

}  // namespace txpc::machine
