#pragma once
// The five 16x16 graphics pointers the programs switch between, and the mask
// words the mouse driver takes for its graphics and text pointers.

#include <array>
#include <cstdint>
#include <string_view>

namespace txpc::toolkit {

// The number of a pointer shape (SetPointerShape's kind).
enum PointerShape : int {
  kPointerArrow = 1,   // white arrow, black outline, tip at the top-left
  kPointerFrame = 2,   // square ring with diagonal strokes to the cell's corners
  kPointerNarrow = 3,  // slimmer arrow
  kPointerCross = 4,   // crosshair
  kPointerRing = 5,    // rounded ring with a dot in the middle
};

// The driver's graphics pointer block: 16 AND words, then 16 XOR words, one a
// row from the top, low byte first, bit 15 the leftmost pixel.
inline constexpr size_t kPointerMaskBytes = 64;
using PointerMaskBlock = std::array<uint8_t, kPointerMaskBytes>;

struct PointerHotSpot {
  int16_t x = 0;
  int16_t y = 0;
};

// The word whose bit 15 is the first character of bits and bit 0 the sixteenth;
// only "1" counts as a set bit, missing characters count 0.
int16_t BinToInt(std::string_view bits);

// The mask block of a pointer kind; a kind outside 1 to 5 gives all FFh (a
// transparent pointer).
PointerMaskBlock BuildPointerMasks(int kind);
// Hot spot of a kind: the pixel of the picture that sits at the mouse position.
PointerHotSpot PointerHotSpotOf(int kind);

// The text pointer's screen (AND) and cursor (XOR) masks: the character is kept;
// -1 keeps a colour, -2 inverts its low three bits, another value sets it (the
// background without its blink bit).
struct TextCursorMasks {
  uint16_t screenMask = 0;
  uint16_t cursorMask = 0;
  friend bool operator==(const TextCursorMasks&, const TextCursorMasks&) = default;
};
TextCursorMasks TextCursorMasksFor(int16_t fg, int16_t bg);

}  // namespace txpc::toolkit
