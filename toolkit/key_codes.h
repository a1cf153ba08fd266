#pragma once
// KeyCode: a key as one 16-bit number, the same in every program of the
// suite: the character code (1-255) of a key that yields a character, minus
// the scan code of an extended key (a key read gives NUL and the scan code),
// 0 for no key. Printable keys are their own character ('+', 'P'); the names
// below are the keys the programs name. The input field adds 1000 for a left
// click outside it.

#include <cstdint>
#include <string_view>

namespace txpc::toolkit {

enum KeyCode : int16_t {
  kKeyNone = 0,

  // Ctrl with a letter: 1 to 26. Ctrl-H, Ctrl-I, Ctrl-M are also Backspace,
  // Tab and Enter.
  kKeyCtrlA = 1,
  kKeyCtrlB = 2,
  kKeyCtrlC = 3,
  kKeyCtrlD = 4,
  kKeyCtrlE = 5,
  kKeyCtrlF = 6,
  kKeyCtrlG = 7,
  kKeyCtrlH = 8,
  kKeyCtrlI = 9,
  kKeyCtrlJ = 10,
  kKeyCtrlK = 11,
  kKeyCtrlL = 12,
  kKeyCtrlM = 13,
  kKeyCtrlN = 14,
  kKeyCtrlO = 15,
  kKeyCtrlP = 16,
  kKeyCtrlQ = 17,
  kKeyCtrlR = 18,
  kKeyCtrlS = 19,
  kKeyCtrlT = 20,
  kKeyCtrlU = 21,
  kKeyCtrlV = 22,
  kKeyCtrlW = 23,
  kKeyCtrlX = 24,
  kKeyCtrlY = 25,
  kKeyCtrlZ = 26,
  kKeyBackspace = 8,
  kKeyTab = 9,
  kKeyEnter = 13,
  kKeyEsc = 27,
  kKeySpace = 32,

  kKeyShiftTab = -15,

  // Alt with a letter: minus the letter key's scan code.
  kKeyAltQ = -16,
  kKeyAltW = -17,
  kKeyAltE = -18,
  kKeyAltR = -19,
  kKeyAltT = -20,
  kKeyAltY = -21,
  kKeyAltU = -22,
  kKeyAltI = -23,
  kKeyAltO = -24,
  kKeyAltP = -25,
  kKeyAltA = -30,
  kKeyAltS = -31,
  kKeyAltD = -32,
  kKeyAltF = -33,
  kKeyAltG = -34,
  kKeyAltH = -35,
  kKeyAltJ = -36,
  kKeyAltK = -37,
  kKeyAltL = -38,
  kKeyAltZ = -44,
  kKeyAltX = -45,
  kKeyAltC = -46,
  kKeyAltV = -47,
  kKeyAltB = -48,
  kKeyAltN = -49,
  kKeyAltM = -50,

  kKeyF1 = -59,
  kKeyF2 = -60,
  kKeyF3 = -61,
  kKeyF4 = -62,
  kKeyF5 = -63,
  kKeyF6 = -64,
  kKeyF7 = -65,
  kKeyF8 = -66,
  kKeyF9 = -67,
  kKeyF10 = -68,

  kKeyHome = -71,
  kKeyUp = -72,
  kKeyPgUp = -73,
  kKeyLeft = -75,
  kKeyRight = -77,
  kKeyEnd = -79,
  kKeyDown = -80,
  kKeyPgDn = -81,
  kKeyIns = -82,
  kKeyDel = -83,

  kKeyShiftF1 = -84,
  kKeyShiftF2 = -85,
  kKeyShiftF3 = -86,
  kKeyShiftF4 = -87,
  kKeyShiftF5 = -88,
  kKeyShiftF6 = -89,
  kKeyShiftF7 = -90,
  kKeyShiftF8 = -91,
  kKeyShiftF9 = -92,
  kKeyShiftF10 = -93,

  kKeyCtrlLeft = -115,
  kKeyCtrlRight = -116,
  kKeyCtrlEnd = -117,
  kKeyCtrlPgDn = -118,
  kKeyCtrlHome = -119,
  kKeyCtrlPgUp = -132,
  // Only the enhanced keyboard's reads give these two.
  kKeyCtrlUp = -141,
  kKeyCtrlDown = -145,

  kKeyClickOutside = 1000,
};

// The KeyCode of a key as a key read gives it: "" none, one character, or NUL
// and the scan code.
constexpr int16_t ToKeyCode(std::string_view key) {
  if (key.empty()) return kKeyNone;
  if (key[0] == '\0') {
    return key.size() > 1 ? static_cast<int16_t>(-static_cast<uint8_t>(key[1])) : int16_t{kKeyNone};
  }
  return static_cast<int16_t>(static_cast<uint8_t>(key[0]));
}

}  // namespace txpc::toolkit
