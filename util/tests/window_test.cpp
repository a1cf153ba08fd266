/*
 * Runs the window drawing routines on a headless machine and checks what they leave on screen,
 * pixel by pixel and cell by cell. A test builds a UtilScreen, whose constructor lays out the
 * drive holding the icons and fonts, then draws inside Run and reads the pixels through Hm() after
 * Run has returned. The checks therefore rely on the picture outliving the program's body.
 * Coordinates and colour indexes are fixed numbers, so moving a panel in the drawing code means
 * changing the expectations here as well.
 */
#include "util/window.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "toolkit/keyboard_timer.h"
#include "toolkit/testing/screen_cells.h"
#include "util/tests/window_fixture.h"

namespace txpc::util {
namespace {

using testing::kHomePath;
using testing::UtilScreen;
using toolkit::testing::CellAt;
using toolkit::testing::CellsAtPixel;

// The half-tone block of the PC character set. The background pattern is checked by reading it
// back as text made of this character.
constexpr char kShade = '\xB1';

// Starts from the defaults so that a test varies just the two colours. The text colour is a
// decimal number held as text, unlike the background colour.
toolkit::UtilShellSettings SettingsWith(int16_t backgroundColour, std::string textColour = "15") {
  toolkit::UtilShellSettings settings = toolkit::UtilDefaults();
  settings.backgroundColour = backgroundColour;
  settings.textColour = std::move(textColour);
  return settings;
}

// The panels' common look: black outline, the bevel's first line, the face.
void ExpectRaisedPanel(UtilScreen& s, int x1, int y1, int x2, int y2, int hi, int lo, int face) {
  SCOPED_TRACE("panel at " + std::to_string(x1) + "," + std::to_string(y1));
  EXPECT_EQ(s.Hm().PixelIndex(x1, y1), 0);
  EXPECT_EQ(s.Hm().PixelIndex(x2, y2), 0);
  // The sides are sampled at mid-height, away from the corners where the light and dark bevel
  // lines meet.
  EXPECT_EQ(s.Hm().PixelIndex(x1 + 1, (y1 + y2) / 2), hi);
  EXPECT_EQ(s.Hm().PixelIndex(x2 - 1, (y1 + y2) / 2), lo);
  // Three pixels in lies between the bevel and the inner frame, which some panels have five pixels
  // in (449 for the main panel's bottom edge at 454).
  EXPECT_EQ(s.Hm().PixelIndex(x1 + 3, y2 - 3), face);
}

TEST(DrawMainWindow, DrawsFrameTitleBarPatternIconsPanelAndToggleInTheBackgroundColour) {
  UtilScreen s;
  s.Run(SettingsWith(1),
        [](UtilContext& ctx) { DrawMainWindow(ctx, kHomePath, "Directory/File Utility", 1, 0); });
  machine::HeadlessMachine& hm = s.Hm();
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {639, 479}, {0, 240}, {320, 479}}) {
    EXPECT_EQ(hm.PixelIndex(x, y), 7) << x << "," << y;
  }
  // These points lie between the one-pixel outline and the main panel, where the chosen background
  // colour must show.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {5, 470}, {635, 10}, {638, 478}}) {
    EXPECT_EQ(hm.PixelIndex(x, y), 1) << x << "," << y;
  }
  ExpectRaisedPanel(s, 10, 18, 629, 454, 15, 8, 7);
  EXPECT_EQ(hm.PixelIndex(300, 449), 0) << "the main panel's inner frame";

  EXPECT_EQ(hm.PixelIndex(300, 23), 0);
  EXPECT_EQ(hm.PixelIndex(300, 64), 0);
  // The stripes fill the rows between the black lines at 23 and 64. Columns 58 and 581 are the
  // bar's first and last.
  for (int y = 25; y <= 62; ++y) {
    const int stripe = y % 2 == 0 ? 1 : 8;
    EXPECT_EQ(hm.PixelIndex(58, y), stripe) << "y " << y;
    EXPECT_EQ(hm.PixelIndex(581, y), stripe) << "y " << y;
  }
  // Row 26 is even, so a stripe running one column too far would show colour 1 here.
  EXPECT_NE(hm.PixelIndex(57, 26), 1);
  EXPECT_NE(hm.PixelIndex(582, 26), 1);
  EXPECT_TRUE(s.SystemTextAt("Directory/File Utility", 145, 29, 16, true, 15));

  // The pattern fills everything below the title bar that no panel covers yet:
  // the banner, the list and the information panel are drawn later.
  for (int row = 0; row < 22; ++row) {
    const int y = 65 + 16 * row;
    // Rows 0 to 2 (y 65, 81, 97) end above the tool panel at y 116 and reach x 592, where the
    // toggle starts. Row 3 covers y 113 to 128 and would meet that panel, so from there 48 cells
    // stop at x 400, short of its edge at 402.
    const int cells = row < 3 ? 72 : 48;
    EXPECT_EQ(CellsAtPixel(hm, 16, y, cells, 8, 1, 7), std::string(static_cast<std::size_t>(cells), kShade))
        << "y " << y;
  }
  // This cell lies where the information panel goes later, so the pattern must still be there.
  EXPECT_EQ(CellAt(hm, 416, 257, 1, 7), kShade);
  // ASSERT stops at the first wrong pixel instead of reporting up to 610 of them.
  for (int x = 15; x <= 624; ++x) ASSERT_EQ(hm.PixelIndex(x, 417), 0) << "x " << x;
  EXPECT_EQ(hm.PixelIndex(300, 418), 7);

  EXPECT_TRUE(s.IconAt("TALVEX01.ICN", 21, 29));
  EXPECT_TRUE(s.IconAt("TALVEX08.ICN", 589, 29));
  ExpectRaisedPanel(s, 15, 23, 56, 64, 15, 8, 7);
  ExpectRaisedPanel(s, 583, 23, 624, 64, 15, 8, 7);
  ExpectRaisedPanel(s, 402, 116, 617, 249, 15, 8, 7);
  EXPECT_EQ(hm.PixelIndex(407, 200), 0) << "the tool panel's inner frame";
  ExpectRaisedPanel(s, 592, 75, 617, 106, 11, 8, 3);
}

TEST(ShowToolsToggle, RedForTheUserPageLightCyanForTheBuiltInOne) {
  struct Case {
    int16_t toolsPage;
    int hi;
    int face;
  };
  // Page -1 pins down that a nonzero page other than 1 also gets the red look.
  for (const Case c : {Case{0, 11, 3}, Case{1, 12, 4}, Case{-1, 12, 4}}) {
    SCOPED_TRACE("page " + std::to_string(c.toolsPage));
    UtilScreen s;
    s.Run([&](UtilContext& ctx) { ShowToolsToggle(ctx, c.toolsPage); });
    ExpectRaisedPanel(s, 592, 75, 617, 106, c.hi, 8, c.face);
    EXPECT_EQ(s.Hm().PixelIndex(597, 80), c.face) << "the inner frame in the face colour";
    // The arrow's cells reach over the bevel, which has its colour.
    EXPECT_TRUE(s.SystemTextAt("\x1A", 601, 75, 16, true, c.hi, false));
    // The text check above ignores clear bits, so a solid block in the arrow's colour would pass
    // it. Finding face colour inside the cell rules that out.
    int faceInCell = 0;
    for (int y = 80; y <= 100; ++y) {
      for (int x = 601; x <= 608; ++x) faceInCell += s.Hm().PixelIndex(x, y) == c.face;
    }
    EXPECT_GT(faceInCell, 0) << "the arrow is no solid block";
  }
}

// The icon points of the grid, row by row.
std::array<std::pair<int, int>, 15> ToolPoints() {
  std::array<std::pair<int, int>, 15> points{};
  // Five columns and three rows, 41 pixels apart: index 7 gives column 2, row 1, so (495, 168).
  for (int cell = 0; cell < 15; ++cell) points[cell] = {413 + 41 * (cell % 5), 127 + 41 * (cell / 5)};
  return points;
}

TEST(DrawToolIcons, BuiltInPageShowsTheFifteenShellIconsOnRaisedPanels) {
  const std::array<std::string_view, 15> names{"TALVEX23.ICN", "TALVEX28.ICN", "TALVEX29.ICN", "TALVEX14.ICN",
                                               "TALVEX38.ICN", "TALVEX24.ICN", "TALVEX30.ICN", "TALVEX31.ICN",
                                               "TALVEX32.ICN", "TALVEX39.ICN", "TALVEX33.ICN", "TALVEX34.ICN",
                                               "TALVEX35.ICN", "TALVEX22.ICN", "TALVEX40.ICN"};
  UtilScreen s;
  ToolTexts userIcons;
  // An icon that is not among the fifteen names, so a built-in page that wrongly used the user's
  // entries would fail the comparison.
  userIcons.fill("C:\\TALVEX\\TALVEX54.ICN");
  s.Run([&](UtilContext& ctx) { DrawToolIcons(ctx, kHomePath, 0, userIcons); });
  const auto points = ToolPoints();
  for (std::size_t cell = 0; cell < points.size(); ++cell) {
    const auto [x, y] = points[cell];
    SCOPED_TRACE("cell " + std::to_string(cell + 1));
    EXPECT_TRUE(s.IconAt(names[cell], x, y));
    EXPECT_EQ(s.Hm().PixelIndex(x - 6, y - 6), 0);
    EXPECT_EQ(s.Hm().PixelIndex(x - 5, y + 10), 15);
    EXPECT_EQ(s.Hm().PixelIndex(x + 34, y + 10), 8);
  }
}

TEST(DrawToolIcons, UserPageDrawsEachEntryAsItIsAndAnEmptyEntryAsAnEmptyPanel) {
  for (const bool oneIcon : {false, true}) {
    SCOPED_TRACE(oneIcon ? "one user icon" : "no icons");
    UtilScreen s;
    ToolTexts userIcons;
    // Entries are matched to cells counted from 1: entry 7 belongs to index 6 in points, at (454,
    // 168).
    if (oneIcon) userIcons[7] = "C:\\TALVEX\\TALVEX54.ICN";
    s.Run([&](UtilContext& ctx) { DrawToolIcons(ctx, kHomePath, 1, userIcons); });
    const auto points = ToolPoints();
    for (std::size_t cell = 0; cell < points.size(); ++cell) {
      const auto [x, y] = points[cell];
      SCOPED_TRACE("cell " + std::to_string(cell + 1));
      EXPECT_EQ(s.Hm().PixelIndex(x - 6, y - 6), 0);
      EXPECT_EQ(s.Hm().PixelIndex(x - 5, y + 10), 15);
      if (oneIcon && cell + 1 == 7) {
        EXPECT_TRUE(s.IconAt("TALVEX54.ICN", x, y));
        continue;
      }
      // The 36x36 area takes in the icon's place, which starts at (x - 1, y - 1), and two pixels
      // around it. Counting gives one failure instead of up to 1,296.
      int notFace = 0;
      for (int py = y - 3; py <= y + 32; ++py) {
        for (int px = x - 3; px <= x + 32; ++px) notFace += s.Hm().PixelIndex(px, py) != 7;
      }
      EXPECT_EQ(notFace, 0);
    }
  }
}

TEST(DrawSpecBanner, ShowsTheLabelAndTheFirst57CharactersOfTheSpecOnBlack) {
  const std::string longSpec = "C:\\A-VERY\\LONG\\PATH\\OF\\MANY\\DIRECTORIES\\BELOW\\THE\\ROOT\\*.TXT";
  // The spec has 60 characters, so the cut drops the final "TXT" and the banner ends in "*.".
  ASSERT_GT(longSpec.size(), 57u);
  for (const std::string& spec : {longSpec, std::string("C:\\*.*")}) {
    SCOPED_TRACE(spec);
    UtilScreen s;
    s.Run(SettingsWith(8, "14"), [&](UtilContext& ctx) { DrawSpecBanner(ctx, "File Spec.:", spec); });
    ExpectRaisedPanel(s, 30, 75, 592, 106, 15, 8, 7);
    EXPECT_TRUE(s.SystemTextAt("File Spec.:", 38, 84, 8, false, 15));
    std::string shown = spec.substr(0, 57);
    // A short spec must be followed by blanks on black to the field's full width: "C:\*.*" takes 6
    // cells and leaves 51. The field ends at 128 + 57 * 8 = 584, the column checked below.
    shown.resize(57, ' ');
    EXPECT_EQ(CellsAtPixel(s.Hm(), 128, 83, 57, 8, 14, 0), shown);
    EXPECT_EQ(s.Hm().PixelIndex(584, 90), 7) << "nothing drawn after the 57th character";
  }
}

TEST(ShowNoFilesTagged, ShowsTheRedBoxForFortyTicks) {
  UtilScreen s;
  uint32_t ticks = 0;
  s.Run([&](UtilContext& ctx) {
    // The ticks are read inside the body because TickCount needs the context. The box is checked
    // after the routine has returned, so it must stay on screen when the wait is over.
    const uint32_t before = toolkit::TickCount(ctx);
    ShowNoFilesTagged(ctx);
    ticks = toolkit::TickCount(ctx) - before;
  });
  EXPECT_EQ(ticks, 40u);
  ExpectRaisedPanel(s, 60, 117, 390, 161, 12, 8, 4);
  EXPECT_EQ(s.Hm().PixelIndex(65, 140), 4) << "the inner frame in the face colour";
  EXPECT_TRUE(s.SystemTextAt("No Files Have Been Tagged !!", 75, 124, 11, true, 14));
}

TEST(ClearListArea, FillsTheListAreaWithThePatternInTheBackgroundColour) {
  UtilScreen s;
  s.Run(SettingsWith(1), [](UtilContext& ctx) { ClearListArea(ctx); });
  // Nineteen rows of 47 cells end at y 408 and x 397, so the two checks below look at the first
  // column and row outside.
  for (int y = 105; y <= 393; y += 16) {
    EXPECT_EQ(CellsAtPixel(s.Hm(), 22, y, 47, 8, 1, 7), std::string(47, kShade)) << "y " << y;
  }
  EXPECT_EQ(s.Hm().PixelIndex(398, 110), 0) << "nothing right of the list area";
  EXPECT_EQ(s.Hm().PixelIndex(30, 409), 0) << "nothing below it";
}

TEST(InformationPanel, FrameAndItsLinesWithNumbersRightAligned) {
  UtilScreen s;
  s.Run([](UtilContext& ctx) {
    DrawInfoPanelFrame(ctx);
    ShowDiskLabel(ctx, "LONGERLABEL");
    // The shorter label must wipe out the longer one before it, as the 3 must wipe out 12345
    // further down.
    ShowDiskLabel(ctx, "TXPC");
    ShowSortMode(ctx, 3);
    ShowInfoNumber(ctx, InfoLine::kDirectories, 5);
    ShowInfoNumber(ctx, InfoLine::kTotalFiles, 1000);
    ShowInfoNumber(ctx, InfoLine::kTotalSize, 1234567);
    ShowInfoNumber(ctx, InfoLine::kFree, 2147483647);
    ShowInfoNumber(ctx, InfoLine::kTagged, 12345);
    ShowInfoNumber(ctx, InfoLine::kTagged, 3);
    ShowInfoNumber(ctx, InfoLine::kTaggedSize, 0);
  });
  ExpectRaisedPanel(s, 402, 249, 617, 410, 15, 8, 7);
  for (int x = 407; x <= 612; ++x) ASSERT_EQ(s.Hm().PixelIndex(x, 385), 0) << "x " << x;
  EXPECT_EQ(s.Hm().PixelIndex(500, 384), 7);

  struct Line {
    int y;
    std::string text;
  };
  // Counts are right-aligned in 4 cells with 7 blanks after them, sizes in 12 cells. The lines are
  // not evenly spaced, so each has its own y.
  const std::vector<Line> lines = {
      {257, " Disk Label: TXPC       "}, {273, "       Sort: File Size "},  {289, "Directories:   5       "},
      {305, "Total Files:1000       "},  {322, " Total Size:     1234567"}, {338, "       Free:  2147483647"},
      {353, "     Tagged:   3       "},  {368, "Tagged Size:           0"},
  };
  for (const Line& line : lines) {
    EXPECT_EQ(CellsAtPixel(s.Hm(), 411, line.y, static_cast<int>(line.text.size()), 8, 0, 7), line.text)
        << "y " << line.y;
  }
}

TEST(InformationPanel, ANumberWiderThanItsFieldRunsOnToTheRight) {
  UtilScreen s;
  s.Run([](UtilContext& ctx) {
    DrawInfoPanelFrame(ctx);
    ShowInfoNumber(ctx, InfoLine::kDirectories, 32767);
    // Written as a subtraction because 2147483648 does not fit an int. Its 11 characters fill the
    // 4-cell field and the 7 blanks exactly, while 32767 runs over by one.
    ShowInfoNumber(ctx, InfoLine::kTotalFiles, -2147483647 - 1);
    ShowInfoNumber(ctx, InfoLine::kTotalSize, -5);
  });
  EXPECT_EQ(CellsAtPixel(s.Hm(), 411, 289, 23, 8, 0, 7), "Directories:32767      ");
  EXPECT_EQ(CellsAtPixel(s.Hm(), 411, 305, 23, 8, 0, 7), "Total Files:-2147483648");
  EXPECT_EQ(CellsAtPixel(s.Hm(), 411, 322, 24, 8, 0, 7), " Total Size:          -5");
}

TEST(ShowSortMode, NamesEachModeAndShowsAnUnknownOneAsNotSorted) {
  const std::vector<std::pair<int16_t, std::string>> cases = {
      {0, "Not Sorted"}, {1, "Filename  "}, {2, "Extension "}, {3, "File Size "},
      {4, "File Date "}, {5, "Not Sorted"}, {-1, "Not Sorted"}};
  UtilScreen s;
  for (const auto& [mode, name] : cases) {
    // No panel frame is drawn here, so the routine itself must supply the grey behind its text.
    // Shorter names are padded to ten characters.
    s.Run([mode](UtilContext& ctx) { ShowSortMode(ctx, mode); });
    EXPECT_EQ(CellsAtPixel(s.Hm(), 411, 273, 23, 8, 0, 7), "       Sort: " + name) << "mode " << mode;
  }
}

}  // namespace
}  // namespace txpc::util
