/*
 * Checks the phone book's glyph buttons, icon buttons and help window by what they leave on the
 * screen. Glyph buttons are compared with a toolkit button drawn beside them, on whose grabbed
 * pixels the expected strokes are painted; icons are compared with their decoded files. Messages
 * and help pages are gone before Run() returns, so probes for them are queued at machine times
 * beforehand and keep their findings in flags asserted afterwards.
 */
#include "phone/phone_buttons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "phone/tests/phone_fixture.h"
#include "toolkit/file_forms.h"
#include "toolkit/keyboard_timer.h"

namespace txpc::phone {
namespace {

using testing::kMs;
using testing::kTickUs;
using testing::PhonePc;

// The compared square is 27 by 27 pixels from the button's top left; the shadow lies beyond it and
// is probed separately.
constexpr int kSide = 27;
using ButtonPixels = std::array<uint8_t, kSide * kSide>;

ButtonPixels Grab(machine::HeadlessMachine& hm, int x, int y) {
  ButtonPixels pixels{};
  for (int dy = 0; dy < kSide; ++dy)
    for (int dx = 0; dx < kSide; ++dx)
      pixels[static_cast<size_t>(dy * kSide + dx)] = hm.PixelIndex(x + dx, y + dy);
  return pixels;
}

// The pictures as the strokes are listed: L a line (level, upright or at 45
// degrees), F a filled box; ink g the glyph colour, 0 black.
struct Stroke {
  char kind;
  char ink;
  // Offsets from the button's top left corner, both ends included; they must stay within 0 to 26
  // to fit the pixel array.
  int x1, y1, x2, y2;
};
// Order matters, since later strokes cover earlier ones. In glyph 12 the first black box takes
// rows 10 and 11; the coloured box on rows 9 and 10 then hides most of its upper row, leaving row
// 11 and the single pixel (21, 10) black.
const std::map<int, std::vector<Stroke>> kPictures = {
    {11, {{'F', 'g', 12, 5, 13, 20}, {'F', '0', 14, 6, 15, 21}}},
    {12,
     {{'F', '0', 7, 10, 21, 11},
      {'F', 'g', 6, 9, 20, 10},
      {'F', '0', 7, 16, 21, 17},
      {'F', 'g', 6, 15, 20, 16}}},
    {13,
     {{'L', 'g', 6, 7, 19, 7},
      {'L', '0', 7, 8, 20, 8},
      {'L', 'g', 6, 12, 19, 12},
      {'L', '0', 7, 13, 20, 13},
      {'L', 'g', 12, 14, 13, 14},
      {'L', 'g', 11, 15, 14, 15},
      {'L', 'g', 10, 16, 15, 16},
      {'L', 'g', 9, 17, 16, 17},
      {'L', 'g', 8, 18, 17, 18},
      {'L', 'g', 7, 19, 18, 19},
      {'L', 'g', 6, 20, 19, 20},
      {'L', '0', 13, 13, 20, 20},
      {'L', '0', 7, 21, 21, 21}}},
    {14,
     {{'L', 'g', 6, 6, 19, 6},
      {'L', 'g', 7, 7, 18, 7},
      {'L', 'g', 8, 8, 17, 8},
      {'L', 'g', 9, 9, 16, 9},
      {'L', 'g', 10, 10, 15, 10},
      {'L', 'g', 11, 11, 14, 11},
      {'L', 'g', 12, 12, 13, 12},
      {'L', '0', 13, 13, 20, 6},
      {'L', 'g', 6, 15, 19, 15},
      {'L', '0', 7, 16, 20, 16},
      {'L', 'g', 6, 19, 19, 19},
      {'L', '0', 7, 20, 20, 20}}},
};

void Paint(ButtonPixels& pixels, const Stroke& s, uint8_t glyphColour) {
  const uint8_t colour = s.ink == 'g' ? glyphColour : 0;
  const auto set = [&](int x, int y) { pixels[static_cast<size_t>(y * kSide + x)] = colour; };
  if (s.kind == 'F') {
    for (int y = s.y1; y <= s.y2; ++y)
      for (int x = s.x1; x <= s.x2; ++x) set(x, y);
    return;
  }
  // One pixel is set per step along the longer axis, moving by -1, 0 or 1 in x and in y, so the
  // end point is met for level, upright and 45 degree lines but not for other slopes. From (13,
  // 13) to (20, 6) there are 7 steps of (1, -1).
  const int steps = std::max(std::abs(s.x2 - s.x1), std::abs(s.y2 - s.y1));
  const int sx = (s.x2 > s.x1) - (s.x2 < s.x1), sy = (s.y2 > s.y1) - (s.y2 < s.y1);
  for (int i = 0; i <= steps; ++i) set(s.x1 + sx * i, s.y1 + sy * i);
}

TEST(DrawPhoneGlyphButton, GlyphsElevenToFourteenAreTheirStrokesOnTheBlankButton) {
  for (const auto& [glyph, strokes] : kPictures) {
    PhonePc pc;
    pc.Run([&, glyph = glyph](PhoneContext& ctx) {
      DrawPhoneGlyphButton(ctx, 100, 100, 11, 8, 3, 14, toolkit::kNoColour, static_cast<int16_t>(glyph));
      // Glyph 99 gives the toolkit's blank button in the same colours, the base on which the
      // expected strokes are painted.
      toolkit::DrawGlyphButton(ctx, 200, 100, 11, 8, 3, 14, toolkit::kNoColour, 99);
    });
    ButtonPixels want = Grab(pc.Hm(), 200, 100);
    for (const Stroke& s : strokes) Paint(want, s, 14);
    const ButtonPixels got = Grab(pc.Hm(), 100, 100);
    for (int i = 0; i < kSide * kSide; ++i) {
      ASSERT_EQ(got[static_cast<size_t>(i)], want[static_cast<size_t>(i)])
          << "glyph " << glyph << " pixel (" << i % kSide << "," << i / kSide << ")";
    }
  }
}

TEST(DrawPhoneGlyphButton, GlyphsUpToTenAreTheToolkitsAndFifteenIsBlank) {
  for (const int16_t glyph : {int16_t{0}, int16_t{5}, int16_t{10}, int16_t{15}}) {
    PhonePc pc;
    pc.Run([&](PhoneContext& ctx) {
      DrawPhoneGlyphButton(ctx, 100, 100, 10, 8, 2, 10, 0, glyph);
      // Up to 10 both routines get the same number; 15 has no picture, so it is held against the
      // toolkit's blank 99.
      toolkit::DrawGlyphButton(ctx, 200, 100, 10, 8, 2, 10, 0, glyph == 15 ? int16_t{99} : glyph);
    });
    EXPECT_EQ(Grab(pc.Hm(), 100, 100), Grab(pc.Hm(), 200, 100)) << "glyph " << glyph;
    EXPECT_EQ(pc.Hm().PixelIndex(100 + 29, 100 + 20), 0) << "the shadow";
  }
}

toolkit::IconPixels IconOf(PhonePc& pc, std::string_view name) {
  const std::string bytes = pc.ReadHome(name);
  std::array<uint8_t, toolkit::kIconImageBytes> image{};
  std::copy_n(bytes.begin() + toolkit::kMemoryImageHeaderBytes, image.size(), image.begin());
  return toolkit::DecodeIconImage(image);
}

TEST(DrawPhoneIconButton, QuietModeDrawsTheIconOrAnEmptyPanelAndSaysNothing) {
  PhonePc pc;
  // 99 cannot be mistaken for the expected 0, so the assertion also shows that the body ran.
  uint32_t ticks = 99;
  pc.Run([&](PhoneContext& ctx) {
    const uint32_t before = toolkit::TickCount(ctx);
    DrawPhoneIconButton(ctx, "C:\\ICONS\\ABCDEFGHIJKLMNOP.ICN", 100, 200, kIconQuiet);
    DrawPhoneIconButton(ctx, "TALVEX01.ICN", 300, 200, kIconQuiet);
    ticks = toolkit::TickCount(ctx) - before;
  });
  EXPECT_EQ(ticks, 0u);
  EXPECT_TRUE(pc.Filled(100 - 3, 200 - 3, 135 - 3, 235 - 3, 7)) << "an empty face";
  EXPECT_EQ(pc.Hm().PixelIndex(94, 220), 0) << "the outline";
  EXPECT_EQ(pc.Hm().PixelIndex(95, 220), 15) << "the raised bevel";
  EXPECT_TRUE(pc.Filled(70, 116, 306, 161, 0)) << "no message box";
  const toolkit::IconPixels icon = IconOf(pc, "TALVEX01.ICN");
  for (int i = 0; i < toolkit::kIconSide * toolkit::kIconSide; ++i) {
    ASSERT_EQ(pc.Hm().PixelIndex(299 + i % 32, 199 + i / 32), icon[static_cast<size_t>(i)]) << i;
  }
}

TEST(DrawPhoneIconButton, ModeZeroSaysCantFindWithTwelveCharactersInTheSystemFontFor50Ticks) {
  PhonePc pc;
  bool said = false;
  uint32_t ticks = 0;
  // 50 ticks last about 2.75 s, so a look at 500 ms falls while the message is up. The directory
  // is dropped and the name cut to twelve characters, A to L; the negated check makes sure that no
  // M follows.
  pc.Input().Hm().At(500 * kMs, [&](machine::Machine&) {
    said = pc.SystemTextAt("Can't Find: ABCDEFGHIJKL", 90, 127, 8, 14) && pc.Hm().PixelIndex(85, 150) == 4 &&
           !pc.SystemTextAt("Can't Find: ABCDEFGHIJKLM", 90, 127, 8, 14);
  });
  pc.Run([&](PhoneContext& ctx) {
    const uint32_t before = toolkit::TickCount(ctx);
    DrawPhoneIconButton(ctx, "C:\\ICONS\\ABCDEFGHIJKLMNOP.ICN", 400, 300, toolkit::kIconDraw);
    ticks = toolkit::TickCount(ctx) - before;
  });
  EXPECT_TRUE(said);
  EXPECT_EQ(ticks, 50u);
  EXPECT_TRUE(pc.Filled(70, 116, 306, 161, 0)) << "the screen under the box put back";
  EXPECT_TRUE(pc.Filled(397, 297, 432, 332, 7)) << "the empty panel";
}

// Pressing turns the left bevel from 15 to 8 and makes the right one 15. One pixel from the icon's
// middle, row 16 and column 16, is sampled to show that the picture was left alone.
TEST(DrawPhoneIconButton, PressedAndReleasedRedrawTheBevelOnly) {
  PhonePc pc;
  pc.Run([&](PhoneContext& ctx) {
    DrawPhoneIconButton(ctx, "TALVEX08.ICN", 100, 100, toolkit::kIconDraw);
    DrawPhoneIconButton(ctx, "", 100, 100, toolkit::kIconPressed);
  });
  EXPECT_EQ(pc.Hm().PixelIndex(95, 120), 8);
  EXPECT_EQ(pc.Hm().PixelIndex(134, 120), 15);
  EXPECT_EQ(pc.Hm().PixelIndex(99 + 16, 99 + 16), IconOf(pc, "TALVEX08.ICN")[16 * 32 + 16])
      << "the icon stays";
}

// Help records are 60 bytes each, padded with blanks and joined without line ends; the leading
// zero keeps the numbers below 10 at two digits.
std::string HelpFile(int records) {
  std::string bytes;
  for (int n = 1; n <= records; ++n) {
    std::string line = "Phone help " + std::string(n < 10 ? "0" : "") + std::to_string(n);
    line.resize(60, ' ');
    bytes += line;
  }
  return bytes;
}

// A page shows 20 records: PgDn brings record 21 to the top line at y 96 and record 40 to the last
// at 96 + 16 * 19 = 400. The keys are queued before Run() because the help window holds the
// program until Esc arrives.
TEST(ShowPhoneHelp, PagesTxPhonHlpUnderTheLongTitleBar) {
  PhonePc pc;
  pc.WriteHome("TX_PHON.HLP", HelpFile(45));
  bool firstPage = false, secondPage = false;
  pc.Input().Hm().At(400 * kMs,
                     [&](machine::Machine&) { firstPage = pc.SystemTextAt("Phone help 01", 50, 96, 9, 0); });
  pc.Input().Key(500 * kMs, "PgDn");
  pc.Input().Hm().At(900 * kMs, [&](machine::Machine&) {
    secondPage = pc.SystemTextAt("Phone help 21", 50, 96, 9, 0) &&
                 pc.SystemTextAt("Phone help 40", 50, 96 + 16 * 19, 9, 0);
  });
  pc.Input().Key(1000 * kMs, "Esc");
  pc.Run([&](PhoneContext& ctx) { ShowPhoneHelp(ctx, 1); });
  EXPECT_TRUE(firstPage);
  EXPECT_TRUE(secondPage);
  EXPECT_EQ(pc.Hm().PixelIndex(580, 27), 1);
  EXPECT_NE(pc.Hm().PixelIndex(581, 27), 1);
  EXPECT_EQ(pc.Hm().PixelIndex(459, 27), 1) << "longer than the shell's own";
  EXPECT_TRUE(pc.SystemTextAt("H e l p !!", 340, 29, 10, 3, true)) << "the title in the text colour";
}

}  // namespace
}  // namespace txpc::phone
