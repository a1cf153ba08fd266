/*
 * Holds, for each key, the ring words it types alone, with Shift, with Ctrl and with Alt, in one
 * table built at compile time. Small constexpr helpers compute the regular rows (letters, F1 to
 * F10, modifiers) and the others are written out. CodesOf indexes the table by the Key value and
 * AllKeyCodes exposes it for searching, so the row order is part of the contract and is checked
 * during compilation.
 */
#include "machine/bios/keystroke_table.h"

#include <array>

namespace txpc::machine::keystrokes {
namespace {

// Packs a word as the ring holds it, scan code high and character low: scan 1Eh with 'a' (61h)
// gives 1E61h.
constexpr uint16_t Code(uint8_t scan, uint8_t character) {
  return static_cast<uint16_t>(scan << 8 | character);
}

// Expects a lowercase letter, because the other characters are found by subtraction: 'a' is 61h,
// less 20h is 'A' (41h), less 60h is Ctrl-A (01h). Alt keeps the scan code with character 0, so
// Alt-A is 1E00h.
constexpr KeyCodes Letter(Key key, std::string_view name, uint8_t scan, char lower) {
  const auto c = static_cast<uint8_t>(lower);
  return {key,          name, KeyGroup::kLetter, Code(scan, c), Code(scan, c - 0x20), Code(scan, c - 0x60),
          Code(scan, 0)};
}

// Valid for n from 1 to 10 only. The four scan ranges adjoin, so an 11 would give shifted F11 the
// code 5Eh, which is Ctrl-F1; F11 and F12 therefore have rows of their own.
constexpr KeyCodes Function(Key key, std::string_view name, int n) {
  // F1-F10: 3Bh-44h alone, 54h-5Dh shifted, 5Eh-67h with Ctrl, 68h-71h with Alt.
  const auto i = static_cast<uint8_t>(n - 1);
  return {key,
          name,
          KeyGroup::kPlain,
          Code(0x3B + i, 0),
          Code(0x54 + i, 0),
          Code(0x5E + i, 0),
          Code(0x68 + i, 0)};
}

// The zero codes are never typed: the keyboard recognises the group first and changes the shift
// flags instead.
constexpr KeyCodes Modifier(Key key, std::string_view name) {
  return {key, name, KeyGroup::kModifier, 0, 0, 0, 0};
}

using G = KeyGroup;

// A code of 0 means the combination types nothing. A low byte of F0h marks a keystroke that only
// the extended calls report: Alt-Enter, 1CF0h, reads as 1C00h through AH=10h and is skipped by
// AH=00h. A low byte of E0h marks a grey key: Up, 48E0h, becomes 4800h for AH=00h. A high byte of
// E0h marks the keypad's Enter and slash, so E00Dh becomes 1C0Dh there.
constexpr std::array kTable = {
    Letter(Key::kA, "A", 0x1E, 'a'),
    Letter(Key::kB, "B", 0x30, 'b'),
    Letter(Key::kC, "C", 0x2E, 'c'),
    Letter(Key::kD, "D", 0x20, 'd'),
    Letter(Key::kE, "E", 0x12, 'e'),
    Letter(Key::kF, "F", 0x21, 'f'),
    Letter(Key::kG, "G", 0x22, 'g'),
    Letter(Key::kH, "H", 0x23, 'h'),
    Letter(Key::kI, "I", 0x17, 'i'),
    Letter(Key::kJ, "J", 0x24, 'j'),
    Letter(Key::kK, "K", 0x25, 'k'),
    Letter(Key::kL, "L", 0x26, 'l'),
    Letter(Key::kM, "M", 0x32, 'm'),
    Letter(Key::kN, "N", 0x31, 'n'),
    Letter(Key::kO, "O", 0x18, 'o'),
    Letter(Key::kP, "P", 0x19, 'p'),
    Letter(Key::kQ, "Q", 0x10, 'q'),
    Letter(Key::kR, "R", 0x13, 'r'),
    Letter(Key::kS, "S", 0x1F, 's'),
    Letter(Key::kT, "T", 0x14, 't'),
    Letter(Key::kU, "U", 0x16, 'u'),
    Letter(Key::kV, "V", 0x2F, 'v'),
    Letter(Key::kW, "W", 0x11, 'w'),
    Letter(Key::kX, "X", 0x2D, 'x'),
    Letter(Key::kY, "Y", 0x15, 'y'),
    Letter(Key::kZ, "Z", 0x2C, 'z'),
    //                                     normal  shift   ctrl    alt
    KeyCodes{Key::kDigit0, "0", G::kPlain, 0x0B30, 0x0B29, 0x0000, 0x8100},
    KeyCodes{Key::kDigit1, "1", G::kPlain, 0x0231, 0x0221, 0x0000, 0x7800},
    KeyCodes{Key::kDigit2, "2", G::kPlain, 0x0332, 0x0340, 0x0300, 0x7900},
    KeyCodes{Key::kDigit3, "3", G::kPlain, 0x0433, 0x0423, 0x0000, 0x7A00},
    KeyCodes{Key::kDigit4, "4", G::kPlain, 0x0534, 0x0524, 0x0000, 0x7B00},
    KeyCodes{Key::kDigit5, "5", G::kPlain, 0x0635, 0x0625, 0x0000, 0x7C00},
    KeyCodes{Key::kDigit6, "6", G::kPlain, 0x0736, 0x075E, 0x071E, 0x7D00},
    KeyCodes{Key::kDigit7, "7", G::kPlain, 0x0837, 0x0826, 0x0000, 0x7E00},
    KeyCodes{Key::kDigit8, "8", G::kPlain, 0x0938, 0x092A, 0x0000, 0x7F00},
    KeyCodes{Key::kDigit9, "9", G::kPlain, 0x0A39, 0x0A28, 0x0000, 0x8000},
    KeyCodes{Key::kMinus, "Minus", G::kPlain, 0x0C2D, 0x0C5F, 0x0C1F, 0x8200},
    KeyCodes{Key::kEquals, "Equals", G::kPlain, 0x0D3D, 0x0D2B, 0x0000, 0x8300},
    KeyCodes{Key::kLeftBracket, "LeftBracket", G::kPlain, 0x1A5B, 0x1A7B, 0x1A1B, 0x1AF0},
    KeyCodes{Key::kRightBracket, "RightBracket", G::kPlain, 0x1B5D, 0x1B7D, 0x1B1D, 0x1BF0},
    KeyCodes{Key::kBackslash, "Backslash", G::kPlain, 0x2B5C, 0x2B7C, 0x2B1C, 0x2BF0},
    KeyCodes{Key::kSemicolon, "Semicolon", G::kPlain, 0x273B, 0x273A, 0x0000, 0x27F0},
    KeyCodes{Key::kQuote, "Quote", G::kPlain, 0x2827, 0x2822, 0x0000, 0x28F0},
    KeyCodes{Key::kBackquote, "Backquote", G::kPlain, 0x2960, 0x297E, 0x0000, 0x29F0},
    KeyCodes{Key::kComma, "Comma", G::kPlain, 0x332C, 0x333C, 0x0000, 0x33F0},
    KeyCodes{Key::kPeriod, "Period", G::kPlain, 0x342E, 0x343E, 0x0000, 0x34F0},
    KeyCodes{Key::kSlash, "Slash", G::kPlain, 0x352F, 0x353F, 0x0000, 0x35F0},
    KeyCodes{Key::kSpace, "Space", G::kPlain, 0x3920, 0x3920, 0x3920, 0x3920},
    KeyCodes{Key::kEnter, "Enter", G::kPlain, 0x1C0D, 0x1C0D, 0x1C0A, 0x1CF0},
    KeyCodes{Key::kEscape, "Esc", G::kPlain, 0x011B, 0x011B, 0x011B, 0x01F0},
    KeyCodes{Key::kTab, "Tab", G::kPlain, 0x0F09, 0x0F00, 0x9400, 0xA500},
    KeyCodes{Key::kBackspace, "Backspace", G::kPlain, 0x0E08, 0x0E08, 0x0E7F, 0x0EF0},
    Function(Key::kF1, "F1", 1),
    Function(Key::kF2, "F2", 2),
    Function(Key::kF3, "F3", 3),
    Function(Key::kF4, "F4", 4),
    Function(Key::kF5, "F5", 5),
    Function(Key::kF6, "F6", 6),
    Function(Key::kF7, "F7", 7),
    Function(Key::kF8, "F8", 8),
    Function(Key::kF9, "F9", 9),
    Function(Key::kF10, "F10", 10),
    KeyCodes{Key::kF11, "F11", G::kPlain, 0x8500, 0x8700, 0x8900, 0x8B00},
    KeyCodes{Key::kF12, "F12", G::kPlain, 0x8600, 0x8800, 0x8A00, 0x8C00},
    KeyCodes{Key::kUp, "Up", G::kPlain, 0x48E0, 0x48E0, 0x8DE0, 0x9800},
    KeyCodes{Key::kDown, "Down", G::kPlain, 0x50E0, 0x50E0, 0x91E0, 0xA000},
    KeyCodes{Key::kLeft, "Left", G::kPlain, 0x4BE0, 0x4BE0, 0x73E0, 0x9B00},
    KeyCodes{Key::kRight, "Right", G::kPlain, 0x4DE0, 0x4DE0, 0x74E0, 0x9D00},
    KeyCodes{Key::kHome, "Home", G::kPlain, 0x47E0, 0x47E0, 0x77E0, 0x9700},
    KeyCodes{Key::kEnd, "End", G::kPlain, 0x4FE0, 0x4FE0, 0x75E0, 0x9F00},
    KeyCodes{Key::kPageUp, "PgUp", G::kPlain, 0x49E0, 0x49E0, 0x84E0, 0x9900},
    KeyCodes{Key::kPageDown, "PgDn", G::kPlain, 0x51E0, 0x51E0, 0x76E0, 0xA100},
    KeyCodes{Key::kInsert, "Ins", G::kPlain, 0x52E0, 0x52E0, 0x92E0, 0xA200},
    KeyCodes{Key::kDelete, "Del", G::kPlain, 0x53E0, 0x53E0, 0x93E0, 0xA300},
    // Alt with a keypad digit composes a character code on a real keyboard: not kept.
    KeyCodes{Key::kKeypad0, "Keypad0", G::kKeypad, 0x5200, 0x5230, 0x9200, 0x0000},
    KeyCodes{Key::kKeypad1, "Keypad1", G::kKeypad, 0x4F00, 0x4F31, 0x7500, 0x0000},
    KeyCodes{Key::kKeypad2, "Keypad2", G::kKeypad, 0x5000, 0x5032, 0x9100, 0x0000},
    KeyCodes{Key::kKeypad3, "Keypad3", G::kKeypad, 0x5100, 0x5133, 0x7600, 0x0000},
    KeyCodes{Key::kKeypad4, "Keypad4", G::kKeypad, 0x4B00, 0x4B34, 0x7300, 0x0000},
    KeyCodes{Key::kKeypad5, "Keypad5", G::kKeypad, 0x4CF0, 0x4C35, 0x8F00, 0x0000},
    KeyCodes{Key::kKeypad6, "Keypad6", G::kKeypad, 0x4D00, 0x4D36, 0x7400, 0x0000},
    KeyCodes{Key::kKeypad7, "Keypad7", G::kKeypad, 0x4700, 0x4737, 0x7700, 0x0000},
    KeyCodes{Key::kKeypad8, "Keypad8", G::kKeypad, 0x4800, 0x4838, 0x8D00, 0x0000},
    KeyCodes{Key::kKeypad9, "Keypad9", G::kKeypad, 0x4900, 0x4939, 0x8400, 0x0000},
    KeyCodes{Key::kKeypadPeriod, "KeypadPeriod", G::kKeypad, 0x5300, 0x532E, 0x9300, 0x0000},
    KeyCodes{Key::kKeypadPlus, "KeypadPlus", G::kPlain, 0x4E2B, 0x4E2B, 0x9000, 0x4EF0},
    KeyCodes{Key::kKeypadMinus, "KeypadMinus", G::kPlain, 0x4A2D, 0x4A2D, 0x8E00, 0x4AF0},
    KeyCodes{Key::kKeypadMultiply, "KeypadMultiply", G::kPlain, 0x372A, 0x372A, 0x9600, 0x37F0},
    KeyCodes{Key::kKeypadDivide, "KeypadDivide", G::kPlain, 0xE02F, 0xE02F, 0x9500, 0xA400},
    KeyCodes{Key::kKeypadEnter, "KeypadEnter", G::kPlain, 0xE00D, 0xE00D, 0xE00A, 0xA600},
    Modifier(Key::kLeftShift, "LeftShift"),
    Modifier(Key::kRightShift, "RightShift"),
    Modifier(Key::kLeftCtrl, "LeftCtrl"),
    Modifier(Key::kRightCtrl, "RightCtrl"),
    Modifier(Key::kLeftAlt, "LeftAlt"),
    Modifier(Key::kRightAlt, "RightAlt"),
    Modifier(Key::kCapsLock, "CapsLock"),
    Modifier(Key::kNumLock, "NumLock"),
    Modifier(Key::kScrollLock, "ScrollLock"),
};

// Compares each row's key with its index, so a swapped, repeated or skipped row is found at
// compile time.
constexpr bool InEnumOrder() {
  for (size_t i = 0; i < kTable.size(); ++i) {
    if (static_cast<size_t>(kTable[i].key) != i) return false;
  }
  // The loop cannot notice rows missing at the end, so the size is checked too. This relies on
  // kScrollLock being the last enumerator; a key added after it must take its place here.
  return kTable.size() == static_cast<size_t>(Key::kScrollLock) + 1;
}
// CodesOf depends on this: with a row out of place it would return another key's codes without any
// sign of error.
static_assert(InEnumOrder(), "one row a key, in the order of the Key enum");

}  // namespace

// A plain index without a range check, so the key must be a real enumerator. The reference is to a
// static table and stays valid for the whole run.
const KeyCodes& CodesOf(Key key) { return kTable[static_cast<size_t>(key)]; }

// Rows come in enum order, main block before keypad, and character lookup relies on it: '+' is
// found as shifted Equals before KeypadPlus, which is in the plain group too and would match
// unshifted.
std::span<const KeyCodes> AllKeyCodes() { return kTable; }

}  // namespace txpc::machine::keystrokes
