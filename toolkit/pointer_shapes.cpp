/*
 * Keeps the pointer pictures as row words and turns them into the byte block and hot spot for the
 * mouse driver, and works out the text pointer's masks from two colours. Nothing here calls the
 * driver or keeps state. The driver ANDs the screen with the first mask and XORs the result with
 * the second, so 0 then 0 gives black, 0 then 1 white, 1 then 0 keeps the pixel and 1 then 1
 * inverts it.
 */
#include "toolkit/pointer_shapes.h"

namespace txpc::toolkit {
namespace {

struct ShapeData {
  PointerHotSpot hotSpot;
  std::array<uint16_t, 16> andRows;
  std::array<uint16_t, 16> xorRows;
};

// The position is the kind less 1, so reordering the entries renumbers the pointers.
constexpr std::array<ShapeData, 5> kShapes = {{
    {{0, 0},
     {0x1FFF, 0x07FF, 0x01FF, 0x007F, 0x001F, 0x0007, 0x0001, 0x0000, 0x003F, 0x0C1F, 0x1E0F, 0x3F07, 0x7F83,
      0xFFC1, 0xFFE1, 0xFFF3},
     {0x0000, 0x6000, 0x7800, 0x7E00, 0x7F80, 0x7FE0, 0x7FF8, 0x7F00, 0x7380, 0x61C0, 0x40E0, 0x0070, 0x0038,
      0x001C, 0x000C, 0x0000}},
    {{8, 9},
     {0x7FFE, 0x1FF8, 0x8001, 0xC003, 0xC003, 0xC003, 0xC3C3, 0xC3C3, 0xC3C3, 0xC3C3, 0xC003, 0xC003, 0xC003,
      0x8001, 0x1FF8, 0x7FFE},
     {0x0000, 0x4002, 0x2004, 0x1FF8, 0x1FF8, 0x1818, 0x1818, 0x1818, 0x1818, 0x1818, 0x1818, 0x1FF8, 0x1FF8,
      0x2004, 0x4002, 0x0000}},
    {{0, 0},
     {0x7FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F, 0x003F, 0x001F, 0xE0FF, 0xF07F, 0xF07F,
      0xF83F, 0xF83F, 0xFC1F},
     {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00, 0x7F80, 0x0E00, 0x0E00, 0x0700, 0x0700,
      0x0380, 0x0380, 0x0000}},
    {{8, 8},
     {0xFE3F, 0xFE3F, 0xFE3F, 0xFE3F, 0xFE3F, 0xFE3F, 0xFE3F, 0x0000, 0x0000, 0x0000, 0xFE3F, 0xFE3F, 0xFE3F,
      0xFE3F, 0xFE3F, 0xFE3F},
     {0x0080, 0x0080, 0x0080, 0x0080, 0x0080, 0x0080, 0x0080, 0x0080, 0xFFFF, 0x0080, 0x0080, 0x0080, 0x0080,
      0x0080, 0x0080, 0x0080}},
    {{8, 8},
     {0xE007, 0xC003, 0x8001, 0x0000, 0x07E0, 0x0FF0, 0x0FF0, 0x0E70, 0x0E70, 0x0FF0, 0x0FF0, 0x07E0, 0x0000,
      0x8001, 0xC003, 0xE007},
     {0x0000, 0x1FF8, 0x3FFC, 0x700E, 0x6006, 0x6006, 0x6006, 0x6186, 0x6186, 0x6006, 0x6006, 0x6006, 0x700E,
      0x3FFC, 0x1FF8, 0x0000}},
}};

// A kind outside the table gives null, which both callers must test before reading a shape.
const ShapeData* ShapeOf(int kind) {
  return kind >= 1 && kind <= static_cast<int>(kShapes.size()) ? &kShapes[kind - 1] : nullptr;
}

// The index counts words, not bytes: word 17, the second XOR row, goes to bytes 34 and 35.
void StoreWord(PointerMaskBlock& block, size_t index, uint16_t word) {
  block[2 * index] = static_cast<uint8_t>(word);
  block[2 * index + 1] = static_cast<uint8_t>(word >> 8);
}

}  // namespace

int16_t BinToInt(std::string_view bits) {
  // Unsigned while it is built, so that bit 15 can be set like the others; "1" alone gives 8000h,
  // returned as -32768.
  uint16_t word = 0;
  for (size_t i = 0; i < 16 && i < bits.size(); ++i) {
    if (bits[i] == '1') word = static_cast<uint16_t>(word | (0x8000u >> i));
  }
  return static_cast<int16_t>(word);
}

PointerMaskBlock BuildPointerMasks(int kind) {
  PointerMaskBlock block;
  // This fill survives only for an unknown kind, since a known one overwrites all 64 bytes.
  block.fill(0xFF);
  if (const ShapeData* shape = ShapeOf(kind)) {
    for (size_t row = 0; row < 16; ++row) {
      StoreWord(block, row, shape->andRows[row]);
      StoreWord(block, 16 + row, shape->xorRows[row]);
    }
  }
  return block;
}

PointerHotSpot PointerHotSpotOf(int kind) {
  const ShapeData* shape = ShapeOf(kind);
  return shape != nullptr ? shape->hotSpot : PointerHotSpot{};
}

TextCursorMasks TextCursorMasksFor(int16_t fg, int16_t bg) {
  // The attribute is the high byte of each mask: foreground in bits 8-11,
  // background in bits 12-14, blink in bit 15.
  TextCursorMasks masks{0x00FF, 0x0000};
  // A bit set in screenMask survives from the screen; one set in cursorMask is flipped afterwards.
  // With fg 4 and bg -1 the masks become F0FFh and 0400h.
  if (fg == -1) {
    masks.screenMask |= 0x0F00;
  } else if (fg == -2) {
    // Bit 11 is in neither mask and comes out 0, so colour 9 inverts to 6.
    masks.screenMask |= 0x0700;
    masks.cursorMask |= 0x0700;
  } else {
    masks.cursorMask = static_cast<uint16_t>(masks.cursorMask | ((fg & 0xFF) << 8));
  }
  if (bg == -1) {
    // Keeping the background also keeps the blink bit, which the other two cases clear.
    masks.screenMask |= 0xF000;
  } else if (bg == -2) {
    masks.screenMask |= 0x7000;
    masks.cursorMask |= 0x7000;
  } else {
    masks.cursorMask = static_cast<uint16_t>(masks.cursorMask | ((bg & 7) << 12));
  }
  return masks;
}

}  // namespace txpc::toolkit
