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
  keyNone = 0,

  // Ctrl with a letter: 1 to 26. Ctrl-H, Ctrl-I, Ctrl-M are also Backspace,
  // Tab and Enter.
  keyCtrlA = 1,
  keyCtrlB = 2,
  keyCtrlC = 3,
  keyCtrlD = 4,
  keyCtrlE = 5,
  keyCtrlF = 6,
  keyCtrlG = 7,
  keyCtrlH = 8,
  keyCtrlI = 9,
  keyCtrlJ = 10,
  keyCtrlK = 11,
  keyCtrlL = 12,
  keyCtrlM = 13,
  keyCtrlN = 14,
  keyCtrlO = 15,
  keyCtrlP = 16,
  keyCtrlQ = 17,
  keyCtrlR = 18,
  keyCtrlS = 19,
  keyCtrlT = 20,
  keyCtrlU = 21,
  keyCtrlV = 22,
  keyCtrlW = 23,
  keyCtrlX = 24,
  keyCtrlY = 25,
  keyCtrlZ = 26,
  keyBackspace = 8,
  keyTab = 9,
  keyEnter = 13,
  keyEsc = 27,
  keySpace = 32,

  keyShiftTab = -15,

  // Alt with a letter: minus the letter key's scan code.
  keyAltQ = -16,
  keyAltW = -17,
  keyAltE = -18,
  keyAltR = -19,
  keyAltT = -20,
  keyAltY = -21,
  keyAltU = -22,
  keyAltI = -23,
  keyAltO = -24,
  keyAltP = -25,
  keyAltA = -30,
  keyAltS = -31,
  keyAltD = -32,
  keyAltF = -33,
  keyAltG = -34,
  keyAltH = -35,
  keyAltJ = -36,
  keyAltK = -37,
  keyAltL = -38,
  keyAltZ = -44,
  keyAltX = -45,
  keyAltC = -46,
  keyAltV = -47,
  keyAltB = -48,
  keyAltN = -49,
  keyAltM = -50,

  keyF1 = -59,
  keyF2 = -60,
  keyF3 = -61,
  keyF4 = -62,
  keyF5 = -63,
  keyF6 = -64,
  keyF7 = -65,
  keyF8 = -66,
  keyF9 = -67,
  keyF10 = -68,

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

  keyShiftF1 = -84,
  keyShiftF2 = -85,
  keyShiftF3 = -86,
  keyShiftF4 = -87,
  keyShiftF5 = -88,
  keyShiftF6 = -89,
  keyShiftF7 = -90,
  keyShiftF8 = -91,
  keyShiftF9 = -92,
  keyShiftF10 = -93,

  keyCtrlLeft = -115,
  keyCtrlRight = -116,
  keyCtrlEnd = -117,
  keyCtrlPgDn = -118,
  keyCtrlHome = -119,
  keyCtrlPgUp = -132,
  // Only the enhanced keyboard's reads give these two.
  keyCtrlUp = -141,
  keyCtrlDown = -145,

  keyClickOutside = 1000,
};

// The KeyCode of a key as a key read gives it: "" none, one character, or NUL
// and the scan code.
constexpr int16_t ToKeyCode(std::string_view key) {
  if (key.empty()) return keyNone;
  if (key[0] == '\0') {
    return key.size() > 1 ? static_cast<int16_t>(-static_cast<uint8_t>(key[1])) : int16_t{keyNone};
  }
  return static_cast<int16_t>(static_cast<uint8_t>(key[0]));
}

}  // namespace txpc::toolkit
