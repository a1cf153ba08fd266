#pragma once
// The US keyboard's keystroke table: for every key, the word the BIOS puts in
// its ring (scan code high, character low) alone and with Shift, Ctrl or Alt.

#include <cstdint>
#include <span>
#include <string_view>

#include "machine/bios/keys.h"

namespace txpc::machine::keystrokes {

enum class KeyGroup {
  kPlain,     // Shift picks the shifted column
  kLetter,    // Caps Lock inverts Shift
  kKeypad,    // Num Lock inverts Shift (digits in the shifted column)
  kModifier,  // types nothing
};

// In ring form: 0 where the combination types nothing. Keys only the enhanced
// keyboard has carry F0h as their character (Alt-Esc 01F0h) or a scan code
// above 84h (F11 8500h); the grey movement keys carry E0h; the keypad's Enter
// and slash carry scan code E0h. The standard read functions translate them.
struct KeyCodes {
  Key key;
  std::string_view name;
  KeyGroup group;
  uint16_t normal;
  uint16_t shift;
  uint16_t ctrl;
  uint16_t alt;
};

const KeyCodes& CodesOf(Key key);

// Every key, in the order of the Key enum.
std::span<const KeyCodes> AllKeyCodes();

}  // namespace txpc::machine::keystrokes
