/*
 * Checks how the toolkit turns pointer shapes into the words a mouse driver takes: strings of
 * binary digits into signed 16-bit values, shapes into mask blocks with a hot spot, and a colour
 * pair into the text cursor's masks. A block holds 32 words, the 16 rows of the screen mask and
 * then the 16 rows of the cursor mask.
 */
#include "toolkit/pointer_shapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace txpc::toolkit {
namespace {

TEST(BinToIntTest, Cases) {
  struct Case {
    std::string bits;
    int16_t want;
  };
  // The first character is bit 15, so "01" and fourteen zeros give 16384, and a leading 1 makes
  // the value negative. A character other than 1 counts as 0, as the case ending in 2 shows.
  const std::vector<Case> cases = {
      {std::string(16, '1'), -1},
      {"01" + std::string(14, '0'), 16384},
      {"1" + std::string(15, '0'), -32768},
      {std::string(15, '0') + "1", 1},
      {std::string(15, '0') + "2", 0},
      {"1", -32768},  // missing characters count 0
      {"", 0},
      {"0000000010000000", 0x0080},
      {std::string(16, '0') + "1", 0},  // a seventeenth character is not read
  };
  for (const Case& c : cases) EXPECT_EQ(BinToInt(c.bits), c.want) << c.bits;
}

// Joins the two bytes of a row, low byte first: the arrow's first bytes FF and 1F make the word
// 0x1FFF. Indexes from 16 on are rows of the cursor mask.
uint16_t Word(const PointerMaskBlock& block, int index) {
  return static_cast<uint16_t>(block[2 * index] | (block[2 * index + 1] << 8));
}

TEST(PointerShapesTest, MaskBlocksHoldTheRowsLowByteFirst) {
  const PointerMaskBlock arrow = BuildPointerMasks(kPointerArrow);
  EXPECT_EQ(arrow[0], 0xFF);
  EXPECT_EQ(arrow[1], 0x1F);
  EXPECT_EQ(Word(arrow, 15), 0xFFF3);
  EXPECT_EQ(Word(arrow, 16), 0x0000);
  EXPECT_EQ(Word(arrow, 17), 0x6000);
  EXPECT_EQ(Word(arrow, 31), 0x0000);
  const PointerMaskBlock ring = BuildPointerMasks(kPointerRing);
  EXPECT_EQ(Word(ring, 0), 0xE007);
  EXPECT_EQ(Word(ring, 16 + 7), 0x6186);
}

TEST(PointerShapesTest, CrossHotSpotIsItsCentre) {
  const PointerMaskBlock cross = BuildPointerMasks(kPointerCross);
  const PointerHotSpot hot = PointerHotSpotOf(kPointerCross);
  EXPECT_EQ(hot.x, 8);
  EXPECT_EQ(hot.y, 8);
  // Row 8 of the XOR mask is the full white line; column 8 (bit 7) is white in every row.
  EXPECT_EQ(Word(cross, 16 + hot.y), 0xFFFF);
  for (int row = 0; row < 16; ++row) EXPECT_NE(Word(cross, 16 + row) & (0x8000 >> hot.x), 0) << row;
}

TEST(PointerShapesTest, HotSpotsAndUnknownKinds) {
  const std::vector<std::pair<int, PointerHotSpot>> hot = {
      {1, {0, 0}}, {2, {8, 9}}, {3, {0, 0}}, {4, {8, 8}}, {5, {8, 8}}};
  for (const auto& [kind, want] : hot) {
    EXPECT_EQ(PointerHotSpotOf(kind).x, want.x) << kind;
    EXPECT_EQ(PointerHotSpotOf(kind).y, want.y) << kind;
  }
  // Kinds 0 and 6 lie just outside the known 1 to 5. They get both masks with all bits set, which
  // the driver's AND and then XOR turn into an inverted square.
  PointerMaskBlock allSet;
  allSet.fill(0xFF);
  EXPECT_EQ(BuildPointerMasks(0), allSet);
  EXPECT_EQ(BuildPointerMasks(6), allSet);
}

TEST(TextCursorMasksTest, Cases) {
  struct Case {
    int16_t fg, bg;
    TextCursorMasks want;
  };
  // The high byte is the attribute: foreground in bits 8 to 11, background in bits 12 to 14. The
  // screen mask keeps bits, the cursor mask flips them. For 14 on 1 the screen mask clears the
  // whole attribute and the cursor mask sets 0x1E. A colour of -1 keeps its part, and -2 flips its
  // three low bits while clearing the fourth.
  const std::vector<Case> cases = {
      {-1, -1, {0xFFFF, 0x0000}},  // everything kept
      {-2, -2, {0x77FF, 0x7700}},  // both colours inverted
      {-1, -2, {0x7FFF, 0x7000}}, {-2, -1, {0xF7FF, 0x0700}}, {14, 1, {0x00FF, 0x1E00}},
      {15, 9, {0x00FF, 0x1F00}},  // blink bit of the background cleared
      {-1, 4, {0x0FFF, 0x4000}},  {3, -1, {0xF0FF, 0x0300}},  {0, 0, {0x00FF, 0x0000}},
  };
  for (const Case& c : cases) {
    const TextCursorMasks got = TextCursorMasksFor(c.fg, c.bg);
    EXPECT_EQ(got.screenMask, c.want.screenMask) << c.fg << "," << c.bg;
    EXPECT_EQ(got.cursorMask, c.want.cursorMask) << c.fg << "," << c.bg;
  }
}

}  // namespace
}  // namespace txpc::toolkit
