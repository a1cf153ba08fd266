/*
 * Checks where GPrint puts the copies of a text, in which colours, and when it adds a hot-key
 * mark. The font is reduced to single dots so that a copy shows up as isolated pixels. Each case
 * runs on a fresh screen and is compared with a model, either built from offsets or taken from a
 * snapshot, and the registers must be back at their defaults afterwards.
 */
#include "toolkit/gprint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/tests/screen_fixture.h"

namespace txpc::toolkit {
namespace {

using testing::ScreenModel;
using testing::ScreenPc;

// Every glyph is one dot, its top-left pixel, so each copy of a text shows
// where it went and in which colour.
class DotFontScreen : public ScreenPc {
 public:
  DotFontScreen() {
    std::vector<uint8_t> font(4096, 0);
    // A glyph takes 16 bytes, one a row, and 0x80 in the first sets just the leftmost pixel.
    for (size_t code = 0; code < 256; ++code) font[code * 16] = 0x80;
    font_ = Load(font);
  }
  machine::FarPtr Font() const { return font_; }

 private:
  machine::FarPtr font_{};
};

struct Copy {
  int dx;
  int dy;
  bool colourInk;  // the text's colour, else black
};

struct Case {
  int16_t style;
  int16_t emboss;
  int16_t colour;
  std::vector<Copy> copies;
};

TEST(GPrint, StylesPlaceTheirCopiesAndShadows) {
  // In styles 1 and 2 emboss swaps the inks of the two copies, and with colour 0 the black copy is
  // not drawn. Styles 0 and 3 have one copy whatever emboss says; styles outside 0 to 3 draw
  // nothing.
  const std::vector<Case> cases = {
      {0, 0, 14, {{1, -3, true}}},
      {0, 1, 14, {{1, -3, true}}},
      {0, 0, 0, {{1, -3, true}}},
      {1, 0, 14, {{1, -3, false}, {0, -4, true}}},
      {1, 0, 0, {{0, -4, true}}},
      {1, 1, 14, {{1, -3, true}, {0, -4, false}}},
      {1, 1, 0, {{1, -3, true}}},
      {2, 0, 14, {{1, -6, false}, {0, -7, true}}},
      {2, 0, 0, {{0, -7, true}}},
      {2, 1, 14, {{1, -6, true}, {0, -7, false}}},
      {2, 1, 0, {{1, -6, true}}},
      {3, 0, 14, {{-1, -6, true}}},
      {3, 1, 0, {{-1, -6, true}}},
      {4, 0, 14, {}},
      {-1, 1, 14, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("style " + std::to_string(c.style) + " emboss " + std::to_string(c.emboss) + " colour " +
                 std::to_string(c.colour));
    DotFontScreen pc;
    ScreenModel model;
    const bool tall = c.style == 2 || c.style == 3;
    for (const Copy& copy : c.copies) {
      const auto ink = static_cast<uint8_t>(copy.colourInk ? c.colour : 0);
      for (int letter = 0; letter < 2; ++letter) {
        model.Set(100 + copy.dx + 10 * letter, 50 + copy.dy, ink);
        // Styles 2 and 3 double each row, so the dot of A at (101, 44) also appears at (101, 45).
        if (tall) model.Set(100 + copy.dx + 10 * letter, 50 + copy.dy + 1, ink);
      }
    }
    GPrint(pc.Ctx(), pc.Font(), "AB", 100, 50, c.style, c.colour, 10, 0, c.emboss);
    EXPECT_TRUE(pc.Matches(model));
    EXPECT_TRUE(pc.RegistersDefault());
  }
}

// The hot-key mark of the shadowed styles: a box in the shadow's colour, then
// a line in the top copy's colour one pixel left of it.
TEST(GPrint, UnderlineOneMarksTheFirstLetterInShadowedStylesOnly) {
  struct Mark {
    int16_t style;
    int16_t underline;
    int16_t emboss;
    bool drawn;
  };
  const Mark marks[] = {{1, 1, 0, true},  {1, 1, 1, true},   {2, 1, 0, true},  {2, 1, 1, true},
                        {1, 2, 0, false}, {2, -1, 0, false}, {0, 1, 0, false}, {3, 1, 0, false}};
  for (const Mark& m : marks) {
    SCOPED_TRACE("style " + std::to_string(m.style) + " underline " + std::to_string(m.underline) +
                 " emboss " + std::to_string(m.emboss));
    DotFontScreen pc;
    // The first call has no underline; its snapshot leaves the mark as the only expected
    // difference.
    GPrint(pc.Ctx(), pc.Font(), "A", 200, 100, m.style, 12, 9, 0, m.emboss);
    ScreenModel model = pc.Snapshot();
    GPrint(pc.Ctx(), pc.Font(), "A", 200, 100, m.style, 12, 9, m.underline, m.emboss);
    if (m.drawn) {
      const uint8_t boxInk = m.emboss != 0 ? 12 : 0;
      const uint8_t lineInk = m.emboss != 0 ? 0 : 12;
      const int top = m.style == 1 ? 109 : 117;
      const int bottom = m.style == 1 ? 110 : 119;
      model.FillRect(201, top, 207, bottom, boxInk);
      // This must follow the box: it overwrites the box's top row except for x 207.
      model.FillRect(200, top, 206, top, lineInk);
    }
    EXPECT_TRUE(pc.Matches(model));
    EXPECT_TRUE(pc.RegistersDefault());
  }
}

}  // namespace
}  // namespace txpc::toolkit
