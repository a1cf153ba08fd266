// The three settings dialogs by letters and clicks: the files they write,
// what they ignore, and the window redrawn in the new settings.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "iconutil/tests/icon_scenario.h"

namespace txpc::iconutil::testing {
namespace {

// Adds two probes to the scenario base: whether a settings file exists, and whether the title
// stands in a given font and colour, which shows that the window was redrawn and not just the file
// written.
class DialogScenario : public IconScenario {
 protected:
  bool Exists(const std::string& name) const { return std::filesystem::exists(Shell(name)); }
  // The window's title in font number n and text colour ink.
  ::testing::AssertionResult TitleIn(int font, int ink) {
    // The expected glyphs come from the font file itself, so that file must still be present when
    // a test asks.
    return SystemTextAt(Hm(), ShellFile(toolkit::SystemFontFileName(static_cast<int16_t>(font))),
                        "Font/Icon/Color Utility", 310, 29, 10, ink, 2);
  }
};

TEST_F(DialogScenario, TheBackgroundDialogTakesALetterWritesTalvexColAndRedrawsTheWindow) {
  StartFromShellMenu();
  Key("F4", 600 * kMs);
  Check([&] {
    EXPECT_TRUE(TextAt("Background Colors", 134, 32, 12, 15, 2));
    // The sample point is y = 20 * 3 + 47 = 107, inside the third row, which must be filled with
    // its own colour 3.
    EXPECT_EQ(Hm().PixelIndex(200, 20 * 3 + 47), 3);
  });
  Key("J", 300 * kMs);  // no ninth colour
  Click(200, 45);       // the title: nothing
  Check([&] {
    EXPECT_FALSE(Exists("TALVEX.COL"));
    EXPECT_TRUE(TextAt("Background Colors", 134, 32, 12, 15, 2));
  });
  // Lower case works too. Letters count from 1 here: c is the third letter and gives colour 3.
  Key("c", 800 * kMs);
  Check([&] {
    // This file has a blank on each side of the number, unlike TALVEX.MOD, which holds bare
    // digits.
    EXPECT_EQ(ShellFile("TALVEX.COL"), " 3 \r\n");
    EXPECT_EQ(Hm().PixelIndex(5, 5), 3);
    EXPECT_TRUE(TitleIn(2, 15));
  });
  Boot();
}

TEST_F(DialogScenario, TheTextColourDialogTakesAClickOnARowAndWritesBareDigits) {
  StartFromShellMenu();
  Key("F3", 600 * kMs);
  Click(200, 70, 0, 800 * kMs);  // row A
  Check([&] {
    // Letters count from 0 in this dialog: A gives 0, L gives 11 and P gives 15.
    EXPECT_EQ(ShellFile("TALVEX.MOD"), "0\r\n");
    EXPECT_TRUE(TitleIn(2, 0));
  });
  // The file now exists, so this round also proves that a new choice replaces the old text instead
  // of adding to it.
  Key("F3", 600 * kMs);
  Key("P", 800 * kMs);
  Check([&] {
    EXPECT_EQ(ShellFile("TALVEX.MOD"), "15\r\n");
    EXPECT_TRUE(TitleIn(2, 15));
  });
  Key("F3", 600 * kMs);
  Key("L", 800 * kMs);
  Check([&] { EXPECT_EQ(ShellFile("TALVEX.MOD"), "11\r\n"); });
  Boot();
}

TEST_F(DialogScenario, AClickOutsideADialogOrEscLeavesEverythingAsItWas) {
  StartFromShellMenu();
  Key("F3", 600 * kMs);
  // Each dialog is left in a different way: the text colour one by a click outside it, the font
  // one by Esc.
  Click(500, 300, 0, 800 * kMs);
  Key("F2", 600 * kMs);
  Key("Esc", 800 * kMs);
  Check([&] {
    EXPECT_FALSE(Exists("TALVEX.MOD"));
    EXPECT_FALSE(Exists("TALVEX.FOT"));
    EXPECT_TRUE(TitleIn(2, 15));
  });
  Boot();
}

TEST_F(DialogScenario, TheFontDialogShowsEachPresentFontInItselfAndWritesTalvexFot) {
  // Leaves fonts 1 to 4 and 13 in place and takes away the others up to 16, so that the list has
  // gaps to show.
  for (int n = 5; n <= 16; ++n) {
    if (n != 13) std::filesystem::remove(Shell(toolkit::SystemFontFileName(static_cast<int16_t>(n))));
  }
  StartFromShellMenu();
  Key("F2", 600 * kMs);
  Check([&] {
    for (int i = 1; i <= 4; ++i) {
      // Rows are 20 pixels apart: sample 1 is at y = 68, sample 4 at 128 and sample 13 at 308.
      const std::string sample = ">- This is the font style found in TALVEX" + std::to_string(i) + ".FNT";
      EXPECT_TRUE(SystemTextAt(Hm(), ShellFile(toolkit::SystemFontFileName(static_cast<int16_t>(i))), sample,
                               138, 20 * i + 48, 8, 15))
          << i;
    }
    // Row E: an empty row box; row M the medieval font.
    EXPECT_TRUE(SystemTextAt(Hm(), ShellFile("TALVEX13.FNT"),
                             ">- This is the font style found in TALVEX13.FNT", 138, 20 * 13 + 48, 8, 15));
    // A sample in row 5 would start at y = 148; this point at y = 155 lies in that band and must
    // show plain colour 7.
    EXPECT_EQ(Hm().PixelIndex(300, 20 * 5 + 55), 7);
    EXPECT_TRUE(TextAt("Font File: TALVEX2.FNT is currently loaded.", 137, 414, 8, 15));
  });
  Key("E", 400 * kMs);  // no TALVEX5.FNT: the list again
  Check([&] { EXPECT_FALSE(Exists("TALVEX.FOT")); });
  // M is the thirteenth letter, hence 13 in the file. That it is still accepted shows E did not
  // close the dialog.
  Key("M", 800 * kMs);
  Check([&] {
    EXPECT_EQ(ShellFile("TALVEX.FOT"), " 13 \r\n");
    EXPECT_TRUE(TitleIn(13, 15));
    // Without this, a title check that could not tell two fonts apart would pass unnoticed.
    EXPECT_FALSE(TitleIn(2, 15));
  });
  Boot();
}

}  // namespace
}  // namespace txpc::iconutil::testing
