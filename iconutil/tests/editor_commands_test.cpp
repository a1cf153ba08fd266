// The icon editor's commands of its own: the grid toggle and PAINTGRD.IFO,
// help paging TX_ICON.HLP; the start-up's
// settings and its abort outside the shell.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "iconutil/tests/icon_scenario.h"
#include "toolkit/help_viewer.h"

namespace txpc::iconutil::testing {
namespace {

class EditorCommandScenario : public IconScenario {
 protected:
  toolkit::IconPixels FirstIcon() const { return IconPicture(ShellFile("TALVEX01.ICN")); }
  int IconPixel(int c, int r) const { return FirstIcon()[static_cast<size_t>((r - 1) * 32 + c - 1)]; }
  // The left frame line of every cell of row r in dark grey, or in the cell's own colour.
  ::testing::AssertionResult FramesShown(int r, bool shown) {
    for (int c = 1; c <= 32; ++c) {
      const int want = shown ? 8 : IconPixel(c, r);
      // Samples the pixel just left of the cell, four rows down. Without frames the cell's own
      // colour reaches over that line. The first cell that differs ends the test and is named.
      const int got = Hm().PixelIndex(CellX(c) - 1, CellY(r) + 4);
      if (got != want) return ::testing::AssertionFailure() << "cell " << c << ": " << got << " not " << want;
    }
    return ::testing::AssertionSuccess();
  }
  bool NoGridFile() const { return std::filesystem::exists(Shell("PAINTGRD.IFO")); }
  std::string HelpRecord(int n) const {
    // Records count from 1 and have a fixed length, so record n starts after n - 1 whole records;
    // its first 40 characters are enough to recognise it.
    return ShellFile("TX_ICON.HLP").substr(static_cast<size_t>(toolkit::kHelpRecordBytes * (n - 1)), 40);
  }
};

TEST_F(EditorCommandScenario, PaintGrdIfoTakesTheFramesAwayAndAHeldGridButtonTogglesOnce) {
  PutShellFile("PAINTGRD.IFO", "NoGrid\r\n");
  StartFromShellMenu();
  Check([&] {
    EXPECT_TRUE(FramesShown(16, false));
    EXPECT_TRUE(ShowsPicture(FirstIcon()));
  });
  Move(391, 87, 50 * kMs);
  Button(true, 0, 1'000 * kMs);
  // Checked while the button is still down and again after the release: a second toggle during the
  // hold would have written the file again.
  Check([&] { EXPECT_FALSE(NoGridFile()); });
  Button(false, 0, 500 * kMs);
  Check([&] {
    EXPECT_FALSE(NoGridFile());
    EXPECT_TRUE(FramesShown(16, true));
    // The button stays grey until the next full redraw.
    EXPECT_EQ(Hm().PixelIndex(384, 88), 7);
  });
  Move(300, 440, 100 * kMs);
  Key("#", 600 * kMs);
  Check([&] {
    // The key toggles back, so the file must return with the same text that the test started from.
    EXPECT_EQ(ShellFile("PAINTGRD.IFO"), "NoGrid\r\n");
    EXPECT_TRUE(FramesShown(16, false));
  });
  Boot();
}

TEST_F(EditorCommandScenario, HelpPagesTxIconHlpUnderItsOwnTitleAndReturnsToTheWindow) {
  StartFromShellMenu();
  Key("F10", 800 * kMs);
  Check([&] {
    EXPECT_TRUE(TextAt("Help", 340, 29, 10, 15, 2));
    EXPECT_EQ(Hm().PixelIndex(580, 61), 8);
    EXPECT_EQ(Hm().PixelIndex(304, 26), 8);
    EXPECT_TRUE(SystemTextAt(Hm(), ShellFile("TALVEX2.FNT"), HelpRecord(1), 50, 96, 9, 0));
  });
  Key("PgDn", 500 * kMs);
  // A page holds 20 records, so after one PgDn the top line is record 21.
  Check([&] { EXPECT_TRUE(SystemTextAt(Hm(), ShellFile("TALVEX2.FNT"), HelpRecord(21), 50, 96, 9, 0)); });
  Key("Esc", 800 * kMs);
  Check([&] {
    EXPECT_TRUE(TextAt("Font/Icon/Color Utility", 310, 29, 10, 15, 2));
    EXPECT_TRUE(ShowsPicture(FirstIcon()));
  });
  Boot();
}

TEST_F(EditorCommandScenario, HelpAfterAChangeAsksFirstAndCancelDropsTheChange) {
  StartFromShellMenu();
  Click(455, 168 + 17 * 14);
  Click(CellX(1) + 4, CellY(1) + 4);
  Key("F10", 600 * kMs);
  Check([&] { EXPECT_TRUE(TextAt("Save Changes ?", 100, 121, 9, 15, 2)); });
  // Esc at the question drops the change but still goes on to the help that was asked for.
  Key("Esc", 800 * kMs);
  Check([&] { EXPECT_TRUE(TextAt("Help", 340, 29, 10, 15, 2)); });
  Key("Esc", 800 * kMs);
  Check([&] { EXPECT_TRUE(ShowsPicture(FirstIcon())); });
  Key("Esc", 800 * kMs);
  // The last Esc leaves without a question, as nothing is left to save. The second start is the
  // shell coming back after the editor.
  Check([&] { EXPECT_EQ(shell_.starts, 2); });
  Boot();
}

struct SettingsCase {
  // The contents of the three settings files; background and text below are what the window must
  // then show. No font is expected here, so the font values show only that they do not disturb the
  // colours.
  std::string font, mode, colour;  // empty: no file
  int background;
  int text;
};

TEST_F(EditorCommandScenario, SettingsOutOfRangeCountAsMissing) {
  // The background accepts 1 to 8 and otherwise becomes 8; the text accepts 0 to 15 and otherwise
  // becomes 15. Hence 0 is kept as a text colour but refused as a background, and a bad value in
  // one file leaves the others in force.
  const std::vector<SettingsCase> cases = {
      {"", "", "", 8, 15},
      {" 2 \r\n", "12\r\n", " 3 \r\n", 3, 12},
      {" 2 \r\n", "16\r\n", " 9 \r\n", 8, 15},
      {" 2 \r\n", "0\r\n", " 0 \r\n", 8, 0},
      {" 17 \r\n", "14\r\n", " 1 \r\n", 1, 14},
  };
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.font + "/" + c.mode + "/" + c.colour);
    for (const auto& [name, bytes] :
         {std::pair{"TALVEX.FOT", c.font}, {"TALVEX.MOD", c.mode}, {"TALVEX.COL", c.colour}}) {
      if (bytes.empty()) {
        // An earlier pass may have left this file behind, so an empty entry has to remove it.
        std::filesystem::remove(Shell(name));
      } else {
        PutShellFile(name, bytes);
      }
    }
    shell_ = {};
    at_ = 1'500 * kMs;
    StartFromShellMenu();
    Check([&] {
      // The corner pixel shows the window's background and the title is printed in the text
      // colour, so the two settings are read from the screen.
      EXPECT_EQ(Hm().PixelIndex(5, 5), c.background);
      EXPECT_TRUE(TextAt("Font/Icon/Color Utility", 310, 29, 10, c.text, 2));
    });
    Key("Esc", 800 * kMs);
    Boot();
    EXPECT_EQ(shell_.starts, 2);
  }
}

TEST_F(EditorCommandScenario, OutsideTheShellTheProgramStopsBeforeDrawing) {
  // Without this file the program takes itself to be outside the shell.
  std::filesystem::remove(Shell("TALVEX.VER"));
  StartFromShellMenu();
  Check([&] {
    // Still in text mode, so the test for the shell comes before the switch to graphics.
    EXPECT_FALSE(Hm().Machine().Vga().GraphicsMode());
    EXPECT_TRUE(Hm().ScreenHasText("This application can only be executed through Talvex SHELL."));
    EXPECT_TRUE(Hm().ScreenHasText("Program Abort !!"));
  });
  Boot();
  // One start only: after the abort the shell is not started again, unlike the 2 that a normal
  // exit gives.
  EXPECT_EQ(shell_.starts, 1);
}

}  // namespace
}  // namespace txpc::iconutil::testing
