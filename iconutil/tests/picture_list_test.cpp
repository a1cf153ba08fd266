// The picture list from the shell's menu: pages of 96 icon buttons with 0, 5,
// 96, 97 and 300 icons, "Total:" and "first To last", Up and Down with their
// wrap rules, and a pick that loads the icon; the page rules by a table.

#include "iconutil/picture_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "iconutil/tests/icon_files_scenario.h"

namespace txpc::iconutil::testing {
namespace {

class PictureListScenario : public IconFilesScenario {
 protected:
  // D:\ICONS, the edit path, holding a file that is no icon.
  void PutIconsDirectory() {
    MakeDriveD();
    d_->Write("ICONS/README.TXT", "no icon");
    SetEditPath("D", "\\ICONS");
  }
  // count icons I001.ICN ... in D:\ICONS, icon k showing the number k.
  void PutIcons(int count) {
    PutIconsDirectory();
    for (int k = 1; k <= count; ++k) PutIconOnD(IconName(k), k);
    PutShellFile("TALVEX.LST", "I001.ICN\r\n");
  }
  // The list of count icons opened from the shell's menu with F5, its first page shown.
  void OpenListOf(int count) {
    PutIcons(count);
    StartFromShellMenu();
    Key("F5", 4'000 * kMs);
    Check([this, count] { EXPECT_TRUE(PageShows(1, 96, count)); });
  }
  // Esc leaves the list, Esc the program, and the shell's menu comes back.
  void LeaveListAndProgram() {
    Key("Esc", 2'000 * kMs);
    LeaveToShell();
  }
  static std::string IconName(int k) {
    char name[16];
    std::snprintf(name, sizeof name, "ICONS/I%03d.ICN", k);
    return name;
  }
  // The page shows icons first to last on its buttons, row by row, "first To last" and the total.
  ::testing::AssertionResult PageShows(int first, int last, int total) {
    const std::string range = std::to_string(first) + " To " + std::to_string(last);
    const std::string shownRange = toolkit::testing::CellsAtPixel(Hm(), 110, 44, 13, 8, 0, 7);
    if (shownRange != range + std::string(13 - range.size(), ' ')) {
      return ::testing::AssertionFailure() << "range reads \"" << shownRange << "\", not " << range;
    }
    const std::string totalText = "Total: " + std::to_string(total);
    if (toolkit::testing::CellsAtPixel(Hm(), 110, 26, static_cast<int>(totalText.size()), 8, 0, 7) !=
        totalText) {
      return ::testing::AssertionFailure() << "no \"" << totalText << "\"";
    }
    for (int k = first; k <= last; ++k) {
      const int slot = k - first;
      const int x = PictureButtonX(1 + slot % 12);
      const int y = PictureButtonY(1 + slot / 12);
      if (const auto shown = PictureAt(Hm(), Numbered(k), x - 1, y - 1, "icon " + std::to_string(k));
          !shown) {
        return shown;
      }
    }
    return ::testing::AssertionSuccess();
  }
  // The page's slot after the last icon holds the background pattern, no panel.
  bool SlotEmpty(int slot) {
    return Hm().PixelIndex(PictureButtonX(1 + slot % 12) + 10, PictureButtonY(1 + slot / 12) - 6) != 15;
  }
};

TEST_F(PictureListScenario, FiveIconsOnOnePageAndDownShowsItAgain) {
  PutIcons(5);
  StartFromShellMenu();
  Key("F5", 2'000 * kMs);
  Check([&] {
    EXPECT_TRUE(PageShows(1, 5, 5));
    EXPECT_TRUE(SlotEmpty(5));
    EXPECT_TRUE(StatusIs("Click your left mouse button on the icon you want to load."));
    EXPECT_TRUE(IconAt("TALVEX05.ICN", 589, 29));
    EXPECT_TRUE(IconAt("TALVEX01.ICN", 21, 29));
    // The buttons Esc to F4 are gone under grey.
    EXPECT_EQ(Hm().PixelIndex(110, 60), 7);
  });
  Key("Down", 1'500 * kMs);
  Check([&] { EXPECT_TRUE(PageShows(1, 5, 5)); });
  Key("Up", 1'500 * kMs);
  Check([&] { EXPECT_TRUE(PageShows(1, 5, 5)); });
  // Esc without a pick reloads the icon as it was.
  Key("Esc", 2'000 * kMs);
  Check([&] {
    EXPECT_TRUE(ShowsPicture(Numbered(1)));
    EXPECT_TRUE(StatusIs("Edit current icon or select option/tool."));
    EXPECT_EQ(ShellFile("TALVEX.LST"), "I001.ICN\r\n");
  });
  LeaveToShell();
}

TEST_F(PictureListScenario, NinetySixIconsFillOnePageAndDownShowsTheSamePage) {
  OpenListOf(96);
  Click(86, 45, 0, 4'000 * kMs);  // the down box
  Check([&] { EXPECT_TRUE(PageShows(1, 96, 96)); });
  Click(35, 45, 0, 2'000 * kMs);  // the leave button
  Check([&] { EXPECT_TRUE(ShowsPicture(Numbered(1))); });
  LeaveToShell();
}

TEST_F(PictureListScenario, NinetySevenIconsGoDownToTheLastFullPageAndBack) {
  OpenListOf(97);
  Key("Down", 4'000 * kMs);
  Check([&] { EXPECT_TRUE(PageShows(2, 97, 97)); });
  Key("Down", 4'000 * kMs);
  Check([&] { EXPECT_TRUE(PageShows(1, 96, 97)); });
  LeaveListAndProgram();
}

TEST_F(PictureListScenario, ThreeHundredIconsPageDownWrapAndUp) {
  OpenListOf(300);
  for (const auto& [first, last] : std::vector<std::pair<int, int>>{{97, 192}, {193, 288}, {205, 300}}) {
    Key("Down", 4'000 * kMs);
    Check([&, first, last] { EXPECT_TRUE(PageShows(first, last, 300)); });
  }
  Click(65, 45, 0, 4'000 * kMs);  // the up box: 192 back from the entry after the last shown
  Check([&] { EXPECT_TRUE(PageShows(109, 204, 300)); });
  Key("Up", 4'000 * kMs);
  Check([&] { EXPECT_TRUE(PageShows(13, 108, 300)); });
  Key("Up", 4'000 * kMs);
  Check([&] { EXPECT_TRUE(PageShows(1, 96, 300)); });
  // Down past the last full page comes back to the first.
  Key("Down", 4'000 * kMs);
  Key("Down", 4'000 * kMs);
  Key("Down", 4'000 * kMs);
  Key("Down", 4'000 * kMs);
  Check([&] { EXPECT_TRUE(PageShows(1, 96, 300)); });
  LeaveListAndProgram();
}

TEST_F(PictureListScenario, APickOnAButtonsPanelLoadsThatIconAndAGapOrBelowTheRowsPicksNothing) {
  OpenListOf(100);
  // The 8-pixel gap between the first two buttons, and below the eighth row.
  Click(PictureButtonX(1) + 38, PictureButtonY(1) + 10, 0, 800 * kMs);
  Click(PictureButtonX(3), PictureButtonY(8) + 40, 0, 800 * kMs);
  Check([&] { EXPECT_TRUE(PageShows(1, 96, 100)); });
  // Button 14 (row 2, column 2) on its panel's top right corner.
  Click(PictureButtonX(2) + 35, PictureButtonY(2) - 5, 0, 3'000 * kMs);
  Check([&] {
    EXPECT_TRUE(ShowsPicture(Numbered(14)));
    EXPECT_TRUE(PathBarShows("D:\\ICONS\\I014.ICN"));
    EXPECT_EQ(ShellFile("TALVEX.LST"), "I014.ICN\r\n 1 \r\n");
  });
  Key("Esc", 1'000 * kMs);
  Boot();
  EXPECT_EQ(ShellFile("TALVEX.LST"), "I014.ICN\r\n");
}

TEST_F(PictureListScenario, NoIconRedrawsTheWindowWithThePictureKept) {
  PutIconsDirectory();
  StartFromShellMenu();
  // A picture of colour 12 painted at (1,1); A.ICN does not exist, so the question comes first.
  Click(455, PaletteY(12));
  Click(CellMiddleX(1), CellMiddleY(1));
  Key("F5", 1'000 * kMs);
  Check([&] { EXPECT_TRUE(TextAt("Save Changes ?", 100, 121, 9, 15, 2)); });
  Key("Esc", 2'000 * kMs);
  Check([&] {
    EXPECT_EQ(CellColour(1, 1), 12);
    EXPECT_TRUE(IconAt("TALVEX08.ICN", 589, 29));
    EXPECT_TRUE(StatusIs("Edit current icon or select option/tool."));
    EXPECT_TRUE(PathBarShows("D:\\ICONS\\TALVEX01.ICN"));
  });
  Key("Esc", 1'000 * kMs);
  LeaveToShell();
}

TEST(PicturePages, DownAndUpFollowTheWrapRules) {
  struct Case {
    int next, n, down, up;
  };
  for (const Case c : std::vector<Case>{
           {6, 5, 1, 1},         // one short page: the same page
           {97, 96, 1, 1},       // one full page
           {97, 97, 2, 1},       // one over: the last full page
           {98, 97, 1, 1},       // that page reached the end
           {97, 300, 97, 1},     // a full page follows
           {289, 300, 205, 97},  // the rest is short: the last full page
           {301, 300, 1, 109},   // the end: back to the first; Up goes 192 back
       }) {
    EXPECT_EQ(PageAfterDown(c.next, c.n), c.down) << c.next << " of " << c.n;
    EXPECT_EQ(PageAfterUp(c.next), c.up) << c.next;
  }
}

}  // namespace
}  // namespace txpc::iconutil::testing
