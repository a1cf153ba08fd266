// The Options menu from the shell's menu: Open, Create, Delete, Rename, Move
// and New Path by keys and clicks on an icon directory on D:, the files on
// disk after each, EDITPATH.IFO and LASTPATH.DAT.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "iconutil/picture_list.h"
#include "iconutil/tests/icon_files_scenario.h"

namespace txpc::iconutil::testing {
namespace {

class IconOptionsScenario : public IconFilesScenario {
 protected:
  IconOptionsScenario() {
    MakeDriveD();
    for (int i = 0; i < 3; ++i)
      PutIconOnD(std::string("ICONS/") + static_cast<char>('A' + i) + ".ICN", i + 1);
    d_->Write("OTHER/KEEP.TXT", "x");
    SetEditPath("D", "\\ICONS");
    PutShellFile("TALVEX.LST", "A.ICN\r\n");
  }
  bool PointerShown() { return Hm().Machine().MouseDriver()->PointerVisible(); }
  // Move: the icon on line iconLine of the list to D: and the line treeLine
  // of its tree (as laid out here: 1 D:\, 2 D:\ICONS, 3 D:\OTHER).
  void MoveOnD(int iconLine, int treeLine, uint64_t thenUs) {
    OptionsItem(5);
    ClickLine(7, 12, iconLine, 800 * kMs);
    ClickLine(7, 12, 2, 1'500 * kMs);  // D Drive
    ClickLine(9, 30, treeLine, thenUs);
  }
};

TEST_F(IconOptionsScenario, OpenByKeysListsTheIconsSortedAndLoadsTheChosenOne) {
  d_->Write("ICONS/NOTE.TXT", "no icon");
  StartFromShellMenu();
  Check([&] { EXPECT_TRUE(ShowsPicture(Numbered(1))); });
  Key("F1", 1'000 * kMs);
  Check([&] {
    EXPECT_EQ(Cells(7, 13, 13, 15, 4), " Open Icon   ");
    EXPECT_EQ(Cells(12, 13, 13), " New Path    ");
    EXPECT_TRUE(PointerShown());
  });
  Key("Enter", 1'000 * kMs);
  Check([&] {
    EXPECT_EQ(Cells(7, 13, 12, 15, 4), "A.ICN       ");
    EXPECT_EQ(Cells(8, 13, 12), "B.ICN       ");
    EXPECT_EQ(Cells(9, 13, 12), "C.ICN       ");
  });
  Key("Down");
  Key("Down");
  Key("Enter", 2'000 * kMs);
  Check([&] {
    EXPECT_TRUE(ShowsPicture(Numbered(3)));
    EXPECT_TRUE(PathBarShows("D:\\ICONS\\C.ICN"));
    EXPECT_EQ(ShellFile("TALVEX.LST"), "C.ICN\r\n 1 \r\n");
    EXPECT_TRUE(PointerShown());
  });
  // Esc in the icon list keeps the icon.
  Key("F1", 1'000 * kMs);
  Key("Enter", 1'000 * kMs);
  Key("Esc", 2'000 * kMs);
  Check([&] { EXPECT_TRUE(PathBarShows("D:\\ICONS\\C.ICN")); });
  LeaveToShell();
  EXPECT_EQ(ShellFile("TALVEX.LST"), "C.ICN\r\n");
}

TEST_F(IconOptionsScenario, CreateNamesANewIconThatSaveMakesAndTheFieldKeepsWhatWasTyped) {
  StartFromShellMenu();
  OptionsItem(2);
  Check([&] { EXPECT_TRUE(TextAt("Filename:", 90, 128, 8, 15)); });
  Type("house");
  Key("Enter", 2'000 * kMs);
  Check([&] {
    EXPECT_TRUE(PathBarShows("D:\\ICONS\\HOUSE.ICN"));
    EXPECT_TRUE(ShowsPicture(Numbered(1)));
    EXPECT_FALSE(ExistsOnD("ICONS/HOUSE.ICN"));
  });
  // HOUSE.ICN is not there yet: the question first. The second Create starts
  // with the name typed the first time; A exists.
  Key("F1", 1'000 * kMs);
  Check([&] { EXPECT_TRUE(TextAt("Save Changes ?", 100, 121, 9, 15, 2)); });
  Key("Esc", 1'000 * kMs);
  ClickLine(7, 12, 2);
  Check([&] { EXPECT_EQ(Cells(9, 23, 4, 1, 7), "ouse"); });
  Key("Alt-C", 300 * kMs);
  Type("a");
  Key("Enter", 600 * kMs);
  Check([&] { EXPECT_TRUE(RedBoxSays("File Already Exists !!", 103, 132)); });
  Wait(2'500 * kMs);
  Key("Esc", 2'000 * kMs);
  Check([&] { EXPECT_TRUE(PathBarShows("D:\\ICONS\\HOUSE.ICN")); });
  // Leaving asks, and OK makes the file from the picture on the board.
  Key("Esc", 1'000 * kMs);
  Check([&] { EXPECT_TRUE(TextAt("Save Changes ?", 100, 121, 9, 15, 2)); });
  Key("Enter", 1'500 * kMs);
  Boot();
  EXPECT_EQ(ReadOnD("ICONS/HOUSE.ICN").substr(7), ReadOnD("ICONS/A.ICN").substr(7));
  EXPECT_EQ(ShellFile("TALVEX.LST"), "HOUSE.ICN\r\n");
}

TEST_F(IconOptionsScenario, NamesThatAreNoBareIconNameAreRefused) {
  d_->Write("ICONS/SUB/A.ICN", IconBytes(Numbered(9)));
  StartFromShellMenu();
  for (const std::string typed : {"SUB\\A", "B.X", "D:Q", "A*", "   "}) {
    OptionsItem(2);
    Key("Alt-C", 300 * kMs);
    Type(typed);
    Key("Enter", 600 * kMs);
    Check([&, typed] { EXPECT_TRUE(RedBoxSays("Not A Valid Filename !!", 99, 132)) << typed; });
    Wait(2'500 * kMs);
    Key("Esc", 2'000 * kMs);
  }
  Check([&] {
    EXPECT_TRUE(PathBarShows("D:\\ICONS\\A.ICN"));
    EXPECT_FALSE(ExistsOnD("ICONS/B.ICN.ICN"));
  });
  LeaveToShell();
}

TEST_F(IconOptionsScenario, DeleteRefusesTheOpenIconAsksForAnotherAndReportsAReadOnlyOne) {
  StartFromShellMenu();
  OptionsItem(3);
  ClickLine(7, 12, 1, 300 * kMs);  // A.ICN, the icon being edited
  Check([&] { EXPECT_TRUE(Hm().ScreenHasText("A.ICN is OPEN !!")); });
  Wait(3'000 * kMs);
  Check([&] { EXPECT_TRUE(ExistsOnD("ICONS/A.ICN")); });
  OptionsItem(3);
  ClickLine(7, 12, 2, 600 * kMs);
  Check([&] { EXPECT_TRUE(TextAt("Delete: B.ICN ?", 90, 127, 8, 15)); });
  Key("Esc", 2'000 * kMs);
  Check([&] { EXPECT_TRUE(ExistsOnD("ICONS/B.ICN")); });
  OptionsItem(3);
  ClickLine(7, 12, 2, 600 * kMs);
  Click(280, 135, 0, 2'000 * kMs);  // OK
  Check([&] {
    EXPECT_FALSE(ExistsOnD("ICONS/B.ICN"));
    EXPECT_TRUE(PathBarShows("D:\\ICONS\\A.ICN"));
  });
  // A read-only icon stays, and TX_ICON says why and goes on.
  Check([&] { MakeReadOnly(OnD("ICONS/C.ICN")); });
  OptionsItem(3);
  ClickLine(7, 12, 2, 600 * kMs);
  Key("Enter", 1'000 * kMs);
  Check([&] { EXPECT_TRUE(RedBoxSays("File is marked READ ONLY!")); });
  Wait(3'000 * kMs);
  Check([&] {
    EXPECT_TRUE(ExistsOnD("ICONS/C.ICN"));
    EXPECT_TRUE(ShowsPicture(Numbered(1)));
  });
  LeaveToShell();
}

TEST_F(IconOptionsScenario, RenameRefusesAnExistingNameThenRenamesAndEditsTheRenamedIcon) {
  StartFromShellMenu();
  OptionsItem(4);
  ClickLine(7, 12, 2, 800 * kMs);  // B.ICN
  Key("Right", 300 * kMs);         // the cursor off the first cell
  Check([&] { EXPECT_EQ(Cells(9, 22, 1, 1, 7), "B"); });
  Key("Alt-C", 300 * kMs);
  Type("c");
  Key("Enter", 600 * kMs);
  Check([&] { EXPECT_TRUE(RedBoxSays("File Already Exists !!", 103, 132)); });
  Wait(2'500 * kMs);
  // The dialog again, the field holding the chosen name.
  Key("Right", 300 * kMs);
  Check([&] { EXPECT_EQ(Cells(9, 22, 2, 1, 7), "B "); });
  Key("Alt-C", 300 * kMs);
  Type("tree");
  Key("Enter", 2'000 * kMs);
  Check([&] {
    EXPECT_FALSE(ExistsOnD("ICONS/B.ICN"));
    EXPECT_EQ(ReadOnD("ICONS/TREE.ICN"), IconBytes(Numbered(2)));
    EXPECT_TRUE(PathBarShows("D:\\ICONS\\TREE.ICN"));
    EXPECT_TRUE(ShowsPicture(Numbered(2)));
  });
  Key("Esc", 1'000 * kMs);
  Boot();
  EXPECT_EQ(ShellFile("TALVEX.LST"), "TREE.ICN\r\n");
}

TEST_F(IconOptionsScenario, AFailedRenameKeepsTheOldNameAndSaysWhy) {
  dWriteProtected_ = true;
  StartFromShellMenu();
  OptionsItem(4);
  ClickLine(7, 12, 3, 800 * kMs);  // C.ICN
  Key("Alt-C", 300 * kMs);
  Type("tree");
  Key("Enter", 800 * kMs);
  Check([&] { EXPECT_TRUE(RedBoxSays("Disk Write Protected !")); });
  Wait(3'000 * kMs);
  Check([&] {
    EXPECT_TRUE(ExistsOnD("ICONS/C.ICN"));
    EXPECT_FALSE(ExistsOnD("ICONS/TREE.ICN"));
    EXPECT_TRUE(PathBarShows("D:\\ICONS\\C.ICN"));
  });
  LeaveToShell();
}

TEST_F(IconOptionsScenario, MoveCopiesDeletesTheSourceAsksBeforeReplacingAndKeepsTheEditedIcon) {
  d_->Write("OTHER/C.ICN", IconBytes(Numbered(7)));
  StartFromShellMenu();
  // B to D:\OTHER: the drives, then the tree D:\, D:\ICONS, D:\OTHER.
  OptionsItem(5);
  ClickLine(7, 12, 2, 800 * kMs);
  Check([&] {
    EXPECT_EQ(Cells(7, 13, 7, 15, 4), "C Drive");
    EXPECT_EQ(Cells(8, 13, 7), "D Drive");
  });
  ClickLine(7, 12, 2, 1'500 * kMs);
  Check([&] {
    EXPECT_EQ(Cells(9, 31, 16, 15, 4), "D:\\             ");
    EXPECT_EQ(Cells(10, 31, 8), "D:\\ICONS");
    EXPECT_EQ(Cells(11, 31, 8), "D:\\OTHER");
  });
  ClickLine(9, 30, 3, 2'000 * kMs);
  Check([&] {
    EXPECT_FALSE(ExistsOnD("ICONS/B.ICN"));
    EXPECT_EQ(ReadOnD("OTHER/B.ICN"), IconBytes(Numbered(2)));
    EXPECT_TRUE(PathBarShows("D:\\ICONS\\A.ICN"));
  });
  // C onto the C.ICN there: Esc keeps both, OK replaces it.
  for (const bool replace : {false, true}) {
    MoveOnD(2, 3, 1'000 * kMs);  // C.ICN, now the second
    Check([&] { EXPECT_TRUE(TextAt("Replace C.ICN ?", 90, 127, 8, 15)); });
    Key(replace ? "Enter" : "Esc", 2'000 * kMs);
    Check([&, replace] {
      EXPECT_EQ(ExistsOnD("ICONS/C.ICN"), !replace);
      EXPECT_EQ(ReadOnD("OTHER/C.ICN"), IconBytes(Numbered(replace ? 3 : 7)));
      EXPECT_FALSE(ExistsOnD("OTHER/C.$$$"));
    });
  }
  LeaveToShell();
}

// A move that fails, at the copy (a full disk) or when the copy is to take
// the old file's place (a read-only one), leaves both files as they were.
TEST_F(IconOptionsScenario, AFailedMoveLeavesTheOldFileAndTheSourceIntact) {
  const std::string old = IconBytes(Numbered(7));
  d_->Write("OTHER/B.ICN", old);
  d_->Write("OTHER/C.ICN", old);
  std::filesystem::permissions(OnD("OTHER/C.ICN"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  dQuotaBytes_ = 1u << 20;
  StartFromShellMenu();
  struct Case {
    const char* what;
    int line;  // of the icon in the list
    const char* message;
  };
  for (const Case c :
       {Case{"read-only target", 3, "File is marked READ ONLY!"}, Case{"disk full", 2, "Disk Full !!"}}) {
    // A file of the host's takes all of D:'s room while the machine runs.
    if (std::string_view(c.message) == "Disk Full !!")
      pc_->At(at_, [&](machine::Machine&) { d_->Write("FULL.DAT", std::string(*dQuotaBytes_, 'f')); });
    MoveOnD(c.line, 3, 1'000 * kMs);
    Key("Enter", 300 * kMs);  // Replace ?
    Check([&, c] {
      EXPECT_TRUE(RedBoxSays(c.message)) << c.what;
      EXPECT_EQ(ReadOnD("OTHER/B.ICN"), old) << c.what;
      EXPECT_EQ(ReadOnD("OTHER/C.ICN"), old) << c.what;
      EXPECT_EQ(ReadOnD("ICONS/B.ICN"), IconBytes(Numbered(2))) << c.what;
      EXPECT_EQ(ReadOnD("ICONS/C.ICN"), IconBytes(Numbered(3))) << c.what;
      EXPECT_FALSE(ExistsOnD("OTHER/B.$$$")) << c.what;
      EXPECT_FALSE(ExistsOnD("OTHER/C.$$$")) << c.what;
    });
    Wait(3'000 * kMs);
  }
  LeaveToShell();
}

TEST_F(IconOptionsScenario, MoveToTheDirectoryItIsInSpelledOtherwiseCopiesAndDeletesNothing) {
  SetEditPath("d", "\\icons");
  StartFromShellMenu();
  MoveOnD(2, 2, 2'000 * kMs);
  Check([&] {
    EXPECT_EQ(ReadOnD("ICONS/B.ICN"), IconBytes(Numbered(2)));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(OnD("ICONS")), {}), 3);
  });
  LeaveToShell();
}

TEST_F(IconOptionsScenario, NewPathFromTheTreeWritesEditPathAndLastPathThenOffersTheRecentOnes) {
  d_->Write("OTHER/A.ICN", IconBytes(Numbered(5)));
  StartFromShellMenu();
  OptionsItem(6);
  ClickLine(7, 12, 2, 1'500 * kMs);  // D Drive
  ClickLine(9, 30, 3, 2'000 * kMs);  // D:\OTHER
  Check([&] {
    EXPECT_EQ(ShellFile("EDITPATH.IFO"), "D\r\n\\OTHER\r\n");
    EXPECT_EQ(ShellFile("LASTPATH.DAT"), "D:\\OTHER\\\r\n");
    EXPECT_TRUE(PathBarShows("D:\\OTHER\\A.ICN"));
    EXPECT_TRUE(ShowsPicture(Numbered(5)));
  });
  // The root of C: holds no icon: it is not added.
  OptionsItem(6);
  Check([&] {
    EXPECT_EQ(Cells(9, 31, 17, 15, 4), "D:\\OTHER\\        ");
    EXPECT_EQ(Cells(10, 31, 17), "Select A New Path");
  });
  ClickLine(9, 30, 2, 1'500 * kMs);
  ClickLine(7, 12, 1, 2'000 * kMs);  // C Drive
  ClickLine(9, 30, 1, 2'000 * kMs);  // C:\, the first of the sorted tree
  Check([&] {
    EXPECT_EQ(ShellFile("EDITPATH.IFO"), "C\r\n\r\n");
    EXPECT_EQ(ShellFile("LASTPATH.DAT"), "D:\\OTHER\\\r\n");
    EXPECT_TRUE(PathBarShows("C:\\A.ICN"));
  });
  // No A.ICN there: the question first. A recent path writes EDITPATH.IFO
  // and leaves LASTPATH.DAT.
  Click(75, 45, 0, 1'000 * kMs);
  Check([&] { EXPECT_TRUE(TextAt("Save Changes ?", 100, 121, 9, 15, 2)); });
  Key("Esc", 1'000 * kMs);
  ClickLine(7, 12, 6);
  ClickLine(9, 30, 1, 2'000 * kMs);
  Check([&] {
    EXPECT_EQ(ShellFile("EDITPATH.IFO"), "D\r\n\\OTHER\r\n");
    EXPECT_EQ(ShellFile("LASTPATH.DAT"), "D:\\OTHER\\\r\n");
    EXPECT_TRUE(ShowsPicture(Numbered(5)));
  });
  LeaveToShell();
}

TEST_F(IconOptionsScenario, FiveRecentPathsShowSixItemsAndANewOneKeepsThoseOfTheFirstThreeWithIcons) {
  PutShellFile("LASTPATH.DAT", "D:\\GONE\\\r\nC:\\TALVEX\\\r\nD:\\OTHER\\\r\nD:\\ICONS\\\r\nC:\\\r\n");
  d_->Write("NEW/Z.ICN", IconBytes(Numbered(5)));
  StartFromShellMenu();
  OptionsItem(6);
  Check([&] {
    EXPECT_EQ(Cells(9, 31, 17, 15, 4), "D:\\GONE\\         ");
    EXPECT_EQ(Cells(13, 31, 17), "C:\\              ");
    EXPECT_EQ(Cells(14, 31, 17), "Select A New Path");
  });
  ClickLine(9, 30, 6, 1'500 * kMs);
  ClickLine(7, 12, 2, 2'000 * kMs);  // D Drive
  ClickLine(9, 30, 3, 2'000 * kMs);  // D:\NEW, after D:\ and D:\ICONS
  Check([&] {
    // D:\ICONS, the fourth line, is no longer looked at; D:\OTHER holds none.
    EXPECT_EQ(ShellFile("LASTPATH.DAT"), "D:\\NEW\\\r\nC:\\TALVEX\\\r\n");
    EXPECT_EQ(ShellFile("EDITPATH.IFO"), "D\r\n\\NEW\r\n");
  });
  Key("Esc", 1'000 * kMs);
  Key("Esc", 1'000 * kMs);  // A.ICN is not in D:\NEW: no to the question
  Boot();
  EXPECT_EQ(shell_.starts, 2);
}

TEST_F(IconOptionsScenario, ALongRecentPathIsCutOnTheScreenOnly) {
  const std::string longDir = "\\" + std::string(66, 'L');  // 70 characters with D: and the backslash
  PutShellFile("LASTPATH.DAT", "D:" + longDir + "\\\r\nD:\\ICONS\\\r\n");
  StartFromShellMenu();
  OptionsItem(6);
  Check([&] {
    // Wider than 30: column 15.
    EXPECT_EQ(Cells(9, 16, 56, 15, 4), ("D:" + longDir).substr(0, 56));
    EXPECT_EQ(Cells(10, 16, 10), "D:\\ICONS\\ ");
  });
  ClickLine(9, 15, 1, 2'000 * kMs);
  Check([&] {
    EXPECT_EQ(ShellFile("EDITPATH.IFO"), "D\r\n" + longDir + "\r\n");
    EXPECT_TRUE(PathBarShows(("D:" + longDir).substr(0, 40)));
  });
  Key("Esc", 1'000 * kMs);
  LeaveToShell();
}

TEST_F(IconOptionsScenario, ANewUserMakesAnIconInANewDirectoryPicksItMovesItAndDeletesIt) {
  d_->Write("ART/NOTE.TXT", "x");
  StartFromShellMenu();
  // New Path: D:, then D:\ART (the tree D:\, D:\ART, D:\ICONS, D:\OTHER).
  OptionsItem(6);
  ClickLine(7, 12, 2, 1'500 * kMs);
  ClickLine(9, 30, 2, 2'000 * kMs);
  Check([&] { EXPECT_TRUE(PathBarShows("D:\\ART\\A.ICN")); });
  // Create STAR: the question comes first, since A.ICN is not in D:\ART.
  Click(75, 45, 0, 1'000 * kMs);
  Key("Esc", 1'000 * kMs);
  ClickLine(7, 12, 2);
  Type("star");
  Key("Enter", 2'000 * kMs);
  PickColour(12);
  Click(CellMiddleX(3), CellMiddleY(3));
  Key("S", 1'000 * kMs);
  Check([&] { EXPECT_TRUE(ExistsOnD("ART/STAR.ICN")); });
  // The picture list shows it alone; a click loads it.
  Key("F5", 2'000 * kMs);
  Click(PictureButtonX(1) + 10, PictureButtonY(1) + 10, 0, 2'000 * kMs);
  Check([&] {
    EXPECT_TRUE(PathBarShows("D:\\ART\\STAR.ICN"));
    EXPECT_EQ(CellColour(3, 3), 12);
  });
  // Move it to D:\ICONS.
  MoveOnD(1, 3, 2'000 * kMs);
  Check([&] {
    EXPECT_FALSE(ExistsOnD("ART/STAR.ICN"));
    EXPECT_TRUE(ExistsOnD("ICONS/STAR.ICN"));
  });
  // Back to D:\ICONS from the tree (the question first: STAR.ICN left D:\ART),
  // open A, then delete STAR.
  Click(75, 45, 0, 1'000 * kMs);
  Key("Esc", 1'000 * kMs);
  ClickLine(7, 12, 6);
  ClickLine(9, 30, 2, 1'500 * kMs);  // Select A New Path, below the one recent path
  ClickLine(7, 12, 2, 1'500 * kMs);
  ClickLine(9, 30, 3, 2'000 * kMs);
  Check([&] { EXPECT_EQ(ShellFile("LASTPATH.DAT"), "D:\\ICONS\\\r\n"); });
  OptionsItem(1);
  ClickLine(7, 12, 1, 2'000 * kMs);  // A.ICN
  OptionsItem(3);
  ClickLine(7, 12, 4, 800 * kMs);  // STAR.ICN, after A, B and C
  Key("Enter", 2'000 * kMs);
  Check([&] {
    EXPECT_FALSE(ExistsOnD("ICONS/STAR.ICN"));
    EXPECT_TRUE(ShowsPicture(Numbered(1)));
  });
  LeaveToShell();
}

}  // namespace
}  // namespace txpc::iconutil::testing
