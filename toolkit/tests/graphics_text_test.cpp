/*
 * Checks the family of graphics text functions pixel by pixel against a model that shares none of
 * their drawing code. A table pairs each function with the shape its glyphs should take: font,
 * width, row copies and line spacing. The main test walks a text through the model, advancing the
 * position as the function should, then calls the function and compares the screen, the returned
 * position and the registers. The smaller tests pin down the empty text, the pads, codes without a
 * glyph and the bit doubling.
 */
#include "toolkit/graphics_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "machine/vga/rom_fonts.h"
#include "toolkit/settings.h"
#include "toolkit/tests/screen_fixture.h"

namespace txpc::toolkit {
namespace {

using testing::ScreenModel;
using testing::ScreenPc;

enum class Source { kRom8, kRom14, kFont16, kFont24 };

// Where the model puts a glyph's set bits.
struct ModelShape {
  Source source = Source::kFont16;
  bool wide = false;
  int copies = 1;
  int lineStep = 1;
};

using Member = std::function<void(ProgramContext&, machine::FarPtr, std::string_view, int16_t&, int16_t&,
                                  int16_t, int16_t, int16_t)>;

// The ROM functions take no font pointer, so the wrapper drops that argument. It passes x and y on
// by reference, which lets the caller see the position they return.
Member Rom(void (*member)(ProgramContext&, std::string_view, int16_t&, int16_t&, int16_t, int16_t, int16_t)) {
  return [member](ProgramContext& ctx, machine::FarPtr, std::string_view text, int16_t& x, int16_t& y,
                  int16_t dx, int16_t dy, int16_t colour) { member(ctx, text, x, y, dx, dy, colour); };
}

struct MemberCase {
  const char* name;
  Member member;
  ModelShape shape;
  // When set, the pads of neighbouring glyphs are taken off the pitch.
  bool proportional;
};

// Fonts whose glyphs hold every bit pattern; the Font24 pads are 0, 1 and 2.
class GlyphScreen : public ScreenPc {
 public:
  // The sizes are 256 glyphs of 16 bytes, and 256 glyphs of 48 bytes (24 rows of two).
  GlyphScreen() : font16_(testing::NoiseBytes(4096, 7)), font24_(testing::NoiseBytes(12288, 11)) {
    font16At_ = Load(font16_);
    // The pad table follows the glyphs directly, two bytes a code, so the pad of code c sits at
    // 12288 + 2 * c. The member font24_ stays without it because the model reads only glyph bits
    // from there.
    std::vector<uint8_t> withPads = font24_;
    for (int code = 0; code < 256; ++code) {
      withPads.push_back(static_cast<uint8_t>(code % 3));
      withPads.push_back(0);
    }
    font24At_ = Load(withPads);
    GetFontPointers(Ctx());
  }

  machine::FarPtr FontFor(Source source) const {
    // Only the segment of the loaded font is passed on. The tests therefore hold only if the
    // Font24 functions do not depend on the offset they are given.
    return source == Source::kFont24 ? machine::FarPtr{font24At_.seg, 0x1234} : font16At_;
  }

  // The independent model: glyph c's row bytes, bit 7 leftmost, set bits in colour.
  void ModelGlyph(ScreenModel& model, const ModelShape& shape, uint8_t code, int x, int y,
                  uint8_t colour) const {
    const int rows = RowsOf(shape.source);
    // These codes have no pixels in the model, and returning here also keeps Bit from indexing the
    // 8x8 font with them. The caller still advances past them.
    if (shape.source == Source::kRom8 && code >= 128) return;
    for (int row = 0; row < rows; ++row) {
      const int width = shape.source == Source::kFont24 ? 16 : 8;
      for (int p = 0; p < width; ++p) {
        if (!Bit(shape.source, code, row, p)) continue;
        for (int copy = 0; copy < shape.copies; ++copy) {
          const int line = y + row * shape.lineStep + copy;
          if (shape.wide) {
            // A wide glyph spends two pixels on each bit, so bit position 3 covers x + 6 and x +
            // 7.
            model.Set(x + 2 * p, line, colour);
            model.Set(x + 2 * p + 1, line, colour);
          } else {
            model.Set(x + p, line, colour);
          }
        }
      }
    }
  }

  int Pad(const ModelShape& shape, uint8_t code) const {
    // This must stay in step with the pads written by the constructor. The other fonts use the
    // toolkit's own pad functions, whose values the spacing table test checks separately.
    if (shape.source == Source::kFont24) return code % 3;
    return shape.wide ? WidePad(code) : NormalPad(code);
  }

 private:
  static int RowsOf(Source source) {
    switch (source) {
      case Source::kRom8:
        return 8;
      case Source::kRom14:
        return 14;
      case Source::kFont16:
        return 16;
      case Source::kFont24:
        return 24;
    }
    // A new Source without a case above would end here and be modelled with no rows at all.
    return 0;
  }

  // Position p counts from the left, so p 0 is bit 7 of its byte.
  bool Bit(Source source, uint8_t code, int row, int p) const {
    switch (source) {
      case Source::kRom14:
        return (machine::RomFont8x14()[code * 14 + row] >> (7 - p)) & 1;
      case Source::kRom8:
        return (machine::RomFont8x8()[code * 8 + row] >> (7 - p)) & 1;
      case Source::kFont16:
        return (font16_[code * 16 + row] >> (7 - p)) & 1;
      case Source::kFont24: {
        // Each row: the right half first, then the left half.
        const uint8_t half = p < 8 ? font24_[code * 48 + 2 * row + 1] : font24_[code * 48 + 2 * row];
        // For p 10 the byte is the first of the pair and the shift is 7 - 2 = 5; for p 3 it is the
        // second and the shift is 4.
        return (half >> (7 - (p & 7))) & 1;
      }
    }
    return false;
  }

  std::vector<uint8_t> font16_;
  std::vector<uint8_t> font24_;
  machine::FarPtr font16At_{};
  machine::FarPtr font24At_{};
};

// Fixed and proportional variants share one shape, since only their advance differs. The Font16
// and Font24 functions already fit Member and need no wrapper.
std::vector<MemberCase> Members() {
  const ModelShape rom8{Source::kRom8};
  const ModelShape rom8Tall{Source::kRom8, false, 2, 2};
  const ModelShape rom8WideTall{Source::kRom8, true, 2, 2};
  const ModelShape rom14{Source::kRom14};
  const ModelShape rom14Tall{Source::kRom14, false, 2, 2};
  const ModelShape rom14Wide{Source::kRom14, true, 1, 1};
  const ModelShape rom14Spaced2{Source::kRom14, true, 1, 2};
  const ModelShape rom14Spaced3{Source::kRom14, true, 1, 3};
  const ModelShape font16{Source::kFont16};
  const ModelShape font16Tall{Source::kFont16, false, 2, 2};
  const ModelShape font16Wide{Source::kFont16, true, 1, 1};
  const ModelShape font16Spaced2{Source::kFont16, true, 1, 2};
  const ModelShape font24{Source::kFont24};
  return {
      {"GPrintRom8", Rom(GPrintRom8), rom8, false},
      {"GPrintPropRom8", Rom(GPrintPropRom8), rom8, true},
      {"GPrintRom8Tall", Rom(GPrintRom8Tall), rom8Tall, false},
      {"GPrintPropRom8Tall", Rom(GPrintPropRom8Tall), rom8Tall, true},
      {"GPrintRom8WideTall", Rom(GPrintRom8WideTall), rom8WideTall, false},
      {"GPrintPropRom8WideTall", Rom(GPrintPropRom8WideTall), rom8WideTall, true},
      {"GPrintRom14", Rom(GPrintRom14), rom14, false},
      {"GPrintPropRom14", Rom(GPrintPropRom14), rom14, true},
      {"GPrintRom14Tall", Rom(GPrintRom14Tall), rom14Tall, false},
      {"GPrintPropRom14Tall", Rom(GPrintPropRom14Tall), rom14Tall, true},
      {"GPrintRom14Wide", Rom(GPrintRom14Wide), rom14Wide, false},
      {"GPrintPropRom14Wide", Rom(GPrintPropRom14Wide), rom14Wide, true},
      {"GPrintRom14WideSpaced2", Rom(GPrintRom14WideSpaced2), rom14Spaced2, false},
      {"GPrintPropRom14WideSpaced2", Rom(GPrintPropRom14WideSpaced2), rom14Spaced2, true},
      {"GPrintRom14WideSpaced3", Rom(GPrintRom14WideSpaced3), rom14Spaced3, false},
      {"GPrintPropRom14WideSpaced3", Rom(GPrintPropRom14WideSpaced3), rom14Spaced3, true},
      {"GPrintFont16", GPrintFont16, font16, false},
      {"GPrintPropFont16", GPrintPropFont16, font16, true},
      {"GPrintFont16Tall", GPrintFont16Tall, font16Tall, false},
      {"GPrintPropFont16Tall", GPrintPropFont16Tall, font16Tall, true},
      {"GPrintFont16Wide", GPrintFont16Wide, font16Wide, false},
      {"GPrintPropFont16Wide", GPrintPropFont16Wide, font16Wide, true},
      {"GPrintFont16WideSpaced2", GPrintFont16WideSpaced2, font16Spaced2, false},
      {"GPrintPropFont16WideSpaced2", GPrintPropFont16WideSpaced2, font16Spaced2, true},
      {"GPrintFont24", GPrintFont24, font24, false},
      {"GPrintPropFont24", GPrintPropFont24, font24, true},
  };
}

// Each member at the left edge, inside a byte column and at the right edge
// (where a glyph runs on into the next scan line), over the pattern: only the
// glyphs' set pixels change, and x and y come back behind the text.
TEST(GPrintFamily, DrawsExactlyTheGlyphBitsAndReturnsThePosition) {
  // Besides two letters this holds 0x7B, just past the codes with pads, 0xDB, which has no 8x8
  // glyph, and 0x01, below the first padded code.
  const std::string text = "Ag{\xDB\x01";
  for (const MemberCase& c : Members()) {
    // At 13 a glyph starts five pixels into a byte and spans two. From 631 the fixed pitch puts
    // the second glyph at 650, beyond a 640-pixel line.
    for (const int16_t startX : {0, 13, 631}) {
      SCOPED_TRACE(std::string(c.name) + " at x " + std::to_string(startX));
      GlyphScreen pc;
      ScreenModel model;
      const int16_t startY = 100;
      const int16_t dx = 19;
      const int16_t dy = 2;
      int expectX = startX;
      int expectY = startY;
      for (size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, 0xDB would be negative and index outside the font without this
        // cast.
        const auto code = static_cast<uint8_t>(text[i]);
        pc.ModelGlyph(model, c.shape, code, expectX, expectY, 14);
        int advance = dx;
        if (c.proportional) {
          // The last character has no neighbour, so only its own pad counts. In Font24, A has pad
          // 2 and g has pad 1, which makes the first advance 19 - 3 = 16.
          const int next = i + 1 < text.size() ? pc.Pad(c.shape, static_cast<uint8_t>(text[i + 1])) : 0;
          advance -= pc.Pad(c.shape, code) + next;
        }
        expectX += advance;
        // The vertical step ignores pads, so five characters take y from 100 to 110.
        expectY += dy;
      }
      int16_t x = startX;
      int16_t y = startY;
      c.member(pc.Ctx(), pc.FontFor(c.shape.source), text, x, y, dx, dy, 14);
      EXPECT_TRUE(pc.Matches(model));
      EXPECT_EQ(x, expectX);
      EXPECT_EQ(y, expectY);
      EXPECT_TRUE(pc.RegistersDefault());
    }
  }
}

TEST(GPrintFamily, EmptyTextDrawsNothingAndKeepsThePosition) {
  for (const MemberCase& c : Members()) {
    SCOPED_TRACE(c.name);
    GlyphScreen pc;
    int16_t x = 13;
    int16_t y = 40;
    // Both steps are nonzero, so a stray advance would show in x or y.
    c.member(pc.Ctx(), pc.FontFor(c.shape.source), "", x, y, 9, 1, 14);
    EXPECT_TRUE(pc.Matches(ScreenModel{}));
    EXPECT_EQ(x, 13);
    EXPECT_EQ(y, 40);
    EXPECT_TRUE(pc.RegistersDefault());
  }
}

// The pads of the letters: "AB" at dx 9 puts B at x + 9 - (0 + 1), "ab" puts b
// at x + 9 - (1 + 1).
TEST(GPrintFamily, ProportionalPitchTakesOffThePadsOfBothNeighbours) {
  struct Case {
    std::string text;
    int secondAt;
    int endX;
  };
  // The end follows from the last letter's own pad: 108 + 9 - 1 = 116 and 107 + 9 - 1 = 115.
  for (const Case& c : {Case{"AB", 108, 116}, Case{"ab", 107, 115}}) {
    SCOPED_TRACE(c.text);
    GlyphScreen pc;
    ScreenModel model;
    const ModelShape font16{Source::kFont16};
    pc.ModelGlyph(model, font16, static_cast<uint8_t>(c.text[0]), 100, 50, 2);
    // In "ab" the second glyph starts on the first one's last column, 107. Both set bits in the
    // same colour, so the order of modelling does not matter.
    pc.ModelGlyph(model, font16, static_cast<uint8_t>(c.text[1]), c.secondAt, 50, 2);
    int16_t x = 100;
    int16_t y = 50;
    GPrintPropFont16(pc.Ctx(), pc.FontFor(Source::kFont16), c.text, x, y, 9, 0, 2);
    EXPECT_TRUE(pc.Matches(model));
    EXPECT_EQ(x, c.endX);
    EXPECT_EQ(y, 50);
  }
}

TEST(GPrintFamily, SpacingTablesHoldPadsForCodes20hTo7AhOnly) {
  struct Case {
    uint8_t code;
    int normal;
    int wide;
  };
  // The codes 0x1F, 0x20, 0x7A and 0x7B sit on either side of the table's two ends.
  const Case cases[] = {{0x1F, 0, 0}, {0x20, 2, 2}, {0x26, 0, 0}, {0x2C, 3, 4}, {0x3A, 2, 4},
                        {0x41, 0, 1}, {0x49, 2, 3}, {0x57, 0, 0}, {0x60, 2, 3}, {0x6D, 0, 1},
                        {0x7A, 1, 2}, {0x7B, 0, 0}, {0x7F, 0, 0}, {0x80, 0, 0}, {0xFF, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(NormalPad(c.code), c.normal);
    EXPECT_EQ(WidePad(c.code), c.wide);
  }
}

TEST(GPrintFamily, Rom8CodesFrom128DrawNothingButAdvance) {
  ScreenPc pc;
  int16_t x = 10;
  int16_t y = 10;
  GPrintRom8(pc.Ctx(), "\xC8\xFF", x, y, 8, 0, 15);
  EXPECT_TRUE(pc.Matches(ScreenModel{}));
  // Two codes at pitch 8 move x from 10 to 26 though nothing is drawn.
  EXPECT_EQ(x, 26);
}

TEST(GPrintFamily, DoubleBitsWidensTheLowByte) {
  EXPECT_EQ(DoubleBits(0x80), 0xC000);
  EXPECT_EQ(DoubleBits(0x01), 0x0003);
  // 0xA5 is 1010 0101; doubling each bit gives 1100 1100 0011 0011, or 0xCC33.
  EXPECT_EQ(DoubleBits(0xA5), 0xCC33);
  // Bit 8 is dropped, so the result is that of 0xFF.
  EXPECT_EQ(DoubleBits(0x1FF), 0xFFFF);
}

}  // namespace
}  // namespace txpc::toolkit
