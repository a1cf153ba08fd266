// TX_ICON from the shell's menu: the icon on the board and the previews,
// colours picked with either button, cells painted, the icon saved by its
// bytes, the question on leaving, TALVEX.LST and PAINTGRD.IFO, help, and the
// way back to the shell.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "iconutil/tests/icon_scenario.h"
#include "toolkit/file_forms.h"

namespace txpc::iconutil::testing {
namespace {

// Drives the editor from the shell's menu with timed keys, clicks and drags, and checks the screen
// and the restarted shell between them. Expected pictures are built from the icon file before the
// run, with the painted cells set by hand. The resulting files are read once Boot or LeaveToShell
// has returned. The shell's start count tells whether the editor has been left: 1 while it is
// open, 2 once the shell is back.
class IconEditorScenario : public IconScenario {
 protected:
  toolkit::IconPixels FirstIcon() const { return IconPicture(ShellFile("TALVEX01.ICN")); }
  // Columns and rows count from 1 to 32 as on the board, without a check: cell (2,2) is index 1 *
  // 32 + 1 = 33.
  static void SetPixel(toolkit::IconPixels& picture, int c, int r, int colour) {
    picture[static_cast<size_t>((r - 1) * 32 + c - 1)] = static_cast<uint8_t>(colour);
  }
  // The "Save Changes ?" box over the board.
  bool AsksToSave() { return TextAt("Save Changes ?", 100, 121, 9, 15, 2); }
};

TEST_F(IconEditorScenario, StartsFromTheShellMenuWithTheIconOnTheBoardAndInTheWorkAndUndoPreviews) {
  StartFromShellMenu();
  Check([&] {
    EXPECT_TRUE(ShowsPicture(FirstIcon()));
    EXPECT_TRUE(PictureAt(Hm(), FirstIcon(), 494, 94, "UnDo preview"));
    // The grid: frames in dark grey between the cells.
    EXPECT_EQ(Hm().PixelIndex(CellX(5) - 1, CellMiddleY(5)), 8);
    EXPECT_EQ(Hm().PixelIndex(CellMiddleX(5), CellY(5) + 9), 8);
    // An empty copy buffer and the drawing colour 0.
    EXPECT_EQ(Hm().PixelIndex(549, 94), 0);
    EXPECT_EQ(Hm().PixelIndex(580, 125), 0);
    EXPECT_EQ(Hm().PixelIndex(490, 300), 0);
    EXPECT_TRUE(TextAt("C:\\TALVEX\\TALVEX01.ICN", 60, 80, 8, 15));
    EXPECT_TRUE(StatusIs("Edit current icon or select option/tool."));
  });
  // Nothing was changed, so Esc leaves without the question.
  Key("Esc", 1'000 * kMs);
  Check([&] {
    EXPECT_EQ(shell_.starts, 2);
    EXPECT_EQ(shell_.place, "C:\\TALVEX");
    EXPECT_TRUE(shell_.textMode);
  });
  Boot();
  EXPECT_EQ(ShellFile("TALVEX.LST"), "TALVEX01.ICN\r\n");
  EXPECT_EQ(ShellFile("EDITPATH.IFO"), "C\r\n\\TALVEX\r\n");
}

TEST_F(IconEditorScenario, ColoursPickedWithEitherButtonPaintCellsAndSaveWritesTheWorkPreview) {
  // Taken before the run, because FirstIcon reads the file anew on each call and would return the
  // saved picture later.
  toolkit::IconPixels expected = FirstIcon();
  StartFromShellMenu();
  Click(455, PaletteY(12), 1);  // the right button: any pixel's colour
  // The pixel at (490,300) lies in the area that shows the current drawing colour.
  Check([&] { EXPECT_EQ(Hm().PixelIndex(490, 300), 12); });
  Click(CellMiddleX(2), CellMiddleY(2));
  SetPixel(expected, 2, 2, 12);
  Click(455, PaletteY(10));
  Check([&] { EXPECT_EQ(Hm().PixelIndex(490, 300), 10); });
  // A drag paints every cell it crosses, a press on a frame line none.
  Move(CellMiddleX(3), CellMiddleY(30), 50 * kMs);
  // The button goes down on cell 3 and the pointer then crosses 4 to 6, so four cells are expected
  // in colour 10.
  Button(true, 0, 100 * kMs);
  for (int c = 4; c <= 6; ++c) Move(CellMiddleX(c), CellMiddleY(30), 100 * kMs);
  Button(false, 0, 300 * kMs);
  for (int c = 3; c <= 6; ++c) SetPixel(expected, c, 30, 10);
  // These two presses hit the frame left of cell 8 and the one below cell 9; expected stays as it
  // is.
  Click(CellX(8), CellMiddleY(30));
  Click(CellMiddleX(9), CellY(30) + 9);
  Check([&] { EXPECT_TRUE(ShowsPicture(expected)); });
  Key("S", 600 * kMs);
  Key("Esc", 1'000 * kMs);
  Check([&] { EXPECT_EQ(shell_.starts, 2); });
  Boot();
  const std::string bytes = ShellFile("TALVEX01.ICN");
  ASSERT_EQ(bytes.size(), 525u);
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0xFD);
  // The length is stored low byte first: 0x0206 is 518, and with the 7 header bytes that makes the
  // 525 of the file.
  EXPECT_EQ(bytes.substr(5, 2), std::string("\x06\x02", 2));
  const toolkit::IconImage image = toolkit::EncodeIconImage(expected);
  EXPECT_EQ(bytes.substr(7), std::string(image.begin(), image.end()));
}

TEST_F(IconEditorScenario, LeavingAfterAChangeAsksAndCancelKeepsTheFile) {
  const std::string before = ShellFile("TALVEX01.ICN");
  StartFromShellMenu();
  Click(455, PaletteY(14));
  Click(CellMiddleX(1), CellMiddleY(1));
  Key("Esc", 600 * kMs);
  Check([&] {
    EXPECT_TRUE(AsksToSave());
    // The shell must not have started again while the question is open.
    EXPECT_EQ(shell_.starts, 1);
  });
  Click(282, 135, 0, 1'000 * kMs);  // Cancel
  Check([&] { EXPECT_EQ(shell_.starts, 2); });
  Boot();
  EXPECT_EQ(ShellFile("TALVEX01.ICN"), before);
}

TEST_F(IconEditorScenario, OkInTheQuestionOnLeavingSavesTheIcon) {
  toolkit::IconPixels expected = FirstIcon();
  SetPixel(expected, 1, 1, 14);
  StartFromShellMenu();
  Click(455, PaletteY(14));
  Click(CellMiddleX(1), CellMiddleY(1));
  // Tab leaves the editor like Esc and asks the same question after a change.
  Key("Tab", 600 * kMs);
  Check([&] { EXPECT_TRUE(AsksToSave()); });
  Key("Enter", 1'500 * kMs);
  Check([&] { EXPECT_EQ(shell_.starts, 2); });
  Boot();
  EXPECT_EQ(IconPicture(ShellFile("TALVEX01.ICN")), expected);
}

TEST_F(IconEditorScenario, OnlyTabRewritesLastRead) {
  const std::string lastRead =
      "Talvex SHELL\r\nTX123456.TXN\r\nC:\\TALVEX\\\r\nTX_ICON.EXE\r\n 3 \r\n 4 \r\n";
  for (const std::string key : {"Esc", "Tab"}) {
    SCOPED_TRACE(key);
    // Written anew each round, so that the Tab round starts from the same contents as the Esc
    // round.
    PutShellFile("LASTREAD.DAT", lastRead);
    // The start count and the script's clock go back to their beginnings, or the second round
    // would count on from the first.
    shell_ = {};
    at_ = 1'500 * kMs;
    StartFromShellMenu();
    Key(key, 1'000 * kMs);
    Check([&] { EXPECT_EQ(shell_.starts, 2); });
    Boot();
    // Tab zeroes the digits of the TXN name and both numbers and keeps the other lines; Esc leaves
    // the file byte for byte.
    EXPECT_EQ(ShellFile("LASTREAD.DAT"),
              key == "Esc" ? lastRead
                           : "Talvex SHELL\r\nTX000000.TXN\r\nC:\\TALVEX\\\r\nTX_ICON.EXE\r\n 0 \r\n 0 \r\n");
  }
}

struct ListCase {
  // What TALVEX.LST holds before its last line end; it may itself contain a line break, as in the
  // second case.
  std::string line;
  std::string pathBar;
  // True where the name is refused and TALVEX01.ICN is opened instead; otherwise the board's
  // picture is not compared.
  bool loadsFirstIcon;
};

TEST_F(IconEditorScenario, TalvexLstNamesTheIconOnlyAsABareFileName) {
  const std::vector<ListCase> cases = {
      {"TALVEX05.ICN", "C:\\TALVEX\\TALVEX05.ICN", false},
      {"TALVEX05.ICN\r\n 1 ", "C:\\TALVEX\\TALVEX05.ICN", false},
      {"..\\X.ICN", "C:\\TALVEX\\TALVEX01.ICN", true},
      {"C:HOUSE.ICN", "C:\\TALVEX\\TALVEX01.ICN", true},
      {"\\DOS\\HOUSE.ICN", "C:\\TALVEX\\TALVEX01.ICN", true},
      {"HOUSE.ICN", "C:\\TALVEX\\HOUSE.ICN", false},
      {std::string(40'000, 'A'), "C:\\TALVEX\\TALVEX01.ICN", true},  // too long for a string: a bad file
  };
  for (const ListCase& c : cases) {
    // Cut to 20 characters to keep the line of 40,000 out of the trace.
    SCOPED_TRACE(c.line.substr(0, 20));
    PutShellFile("TALVEX.LST", c.line + "\r\n");
    shell_ = {};
    at_ = 1'500 * kMs;
    StartFromShellMenu();
    Check([&] {
      EXPECT_TRUE(TextAt(c.pathBar, 60, 80, 8, 15));
      if (c.loadsFirstIcon) {
        EXPECT_TRUE(ShowsPicture(FirstIcon()));
      }
    });
    Key("Esc", 600 * kMs);
    LeaveToShell();
    // "C:\TALVEX\" is 10 characters long, so the bare name is left. Leaving writes that name
    // alone, which drops a second line and replaces a refused name.
    EXPECT_EQ(ShellFile("TALVEX.LST"), c.pathBar.substr(10) + "\r\n");
  }
}

TEST_F(IconEditorScenario, AMissingIconStartsFromTheBoardAsItIsAndSaveCreatesIt) {
  PutShellFile("TALVEX.LST", "HOUSE.ICN\r\n");
  StartFromShellMenu();
  Check([&] {
    toolkit::IconPixels blank{};
    EXPECT_TRUE(ShowsPicture(blank));
  });
  // No cell was painted, yet the question comes, because an icon without a file counts as unsaved.
  Key("Esc", 600 * kMs);
  Check([&] { EXPECT_TRUE(AsksToSave()); });
  Key("Enter", 1'500 * kMs);
  Boot();
  EXPECT_EQ(shell_.starts, 2);
  // The size is asserted first because IconPicture throws when given too few bytes.
  ASSERT_EQ(ShellFile("HOUSE.ICN").size(), 525u);
  EXPECT_EQ(IconPicture(ShellFile("HOUSE.ICN")), toolkit::IconPixels{});
}

TEST_F(IconEditorScenario, AFileThatIsNoIconPictureCountsAsMissing) {
  // 600 bytes: a memory image of 593.
  std::string big(600, '\x0F');
  big[0] = '\xFD';
  // 593 is 0x0251, stored as 0x51 and 0x02; with the 7 header bytes it accounts for all 600, so
  // the header agrees with the file's size.
  big[5] = static_cast<char>(593 & 0xFF);
  big[6] = static_cast<char>(593 >> 8);
  big[7] = 32;
  big[8] = 0;
  big[9] = 32;
  big[10] = 0;
  PutShellFile("BIG.ICN", big);
  PutShellFile("TALVEX.LST", "BIG.ICN\r\n");
  StartFromShellMenu();
  Check([&] {
    EXPECT_TRUE(ShowsPicture(toolkit::IconPixels{}));
    EXPECT_TRUE(TextAt("C:\\TALVEX\\BIG.ICN", 60, 80, 8, 15));
  });
  Key("Esc", 600 * kMs);
  Check([&] { EXPECT_TRUE(AsksToSave()); });
  // The second Esc answers no, so the file must keep its old bytes.
  Key("Esc", 1'000 * kMs);
  Boot();
  EXPECT_EQ(ShellFile("BIG.ICN"), big);
}

TEST_F(IconEditorScenario, ASaveToAReadOnlyIconSaysSoAndTheChangeStaysUnsaved) {
  const std::string before = ShellFile("TALVEX01.ICN");
  // Write permission has to be gone before the editor tries to save.
  ASSERT_EQ(::chmod(Shell("TALVEX01.ICN").c_str(), 0444), 0);
  StartFromShellMenu();
  Click(455, PaletteY(14));
  Click(CellMiddleX(1), CellMiddleY(1));
  Click(545, 175, 0, 500 * kMs);  // Save
  Check([&] { EXPECT_TRUE(TextAt("File is marked READ ONLY!", 90, 127, 8, 14)); });
  // Lets the message time out before the status line is read.
  Wait(2'500 * kMs);
  Check([&] { EXPECT_TRUE(StatusIs("Save the current icon file to disk.")); });
  Key("Esc", 600 * kMs);
  // The failed save must not clear the mark of a change, or Esc would leave without asking.
  Check([&] { EXPECT_TRUE(AsksToSave()); });
  LeaveToShell();
  EXPECT_EQ(ShellFile("TALVEX01.ICN"), before);
}

}  // namespace
}  // namespace txpc::iconutil::testing
