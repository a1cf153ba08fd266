#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "standins/dos_api.h"
#include "util/tests/util_fixture.h"
#include "util/tests/util_scenario.h"

namespace txpc::util::testing {
namespace {

// Cells of the panels and buttons: the mouse zones the user clicks.
constexpr int kSortCellX = 510, kSortCellY = 140;
constexpr int kSpecCellX = 470, kSpecCellY = 225;
constexpr int kCopyCellX = 550, kCopyCellY = 140;
constexpr int kScanCellX = 592, kScanCellY = 225;
constexpr int kToggleX = 604, kToggleY = 90;
constexpr int kTitleX = 300, kTitleY = 40;

constexpr std::string_view kWorkSpec = "C:\\WORK\\*.*\r\n";

class FileUtilityTest : public UtilScenario {
 protected:
  // The information panel's line at y: text in 0 on 7 from x 411.
  std::string Info(int y, int count) { return toolkit::testing::CellsAtPixel(*pc_, 411, y, count, 8, 0, 7); }
  std::string Name(int row) {
    std::string text = ListRow(row);
    return text.substr(0, text.find(' '));
  }
  std::vector<std::string> FileNames(int firstRow, int lastRow) {
    std::vector<std::string> names;
    for (int row = firstRow; row <= lastRow; ++row) names.push_back(Name(row));
    return names;
  }
  // "No Files Have Been Tagged !!" reaches past x 300 in yellow on the red
  // box, where the red boxes of shorter messages hold no yellow.
  bool RefusalShown() {
    for (int y = 131; y <= 160; ++y) {
      for (int x = 300; x <= 385; ++x) {
        if (pc_->PixelIndex(x, y) == 14) return true;
      }
    }
    return false;
  }
  void ExpectPickerWaiting(const std::string& step) {
    Check([this, step] { EXPECT_TRUE(PointerVisible()) << "the pointer is hidden after " << step; });
  }
};

std::string Line(std::string_view left) {
  std::string line(left);
  line.resize(40, ' ');
  return line;
}

// A file line: name, size, date and time in their columns, the bar, no tag.
std::string FileRow(std::string name, const std::string& size, std::string_view stamp) {
  name.resize(13, ' ');
  return name + std::string(8 - size.size(), ' ') + size + " " + std::string(stamp) + " \xB3 ";
}

// C:\WORK from TX_NOW.IFO: the non-file lines first (parent, drive entries,
// the subdirectories sorted), then the files in directory order, each in its
// 40 columns; the panel counts them; TX_NOW.IFO is gone.
TEST_F(FileUtilityTest, ListsTheSavedSpecLineByLine) {
  LayOutWork();
  PutText("TALVEX/TX_NOW.IFO", std::string(kWorkSpec));
  PutText("TALVEX/ZIPLIST.DAT", "x\r\n");
  Start();
  Check([this] {
    EXPECT_TRUE(pc_->ScreenHasText("C:\\WORK\\*.*"));
    EXPECT_EQ(ListRow(1, 0, 15), Line(".."));  // the cursor row
    EXPECT_EQ(ListRow(2), Line("[-A-]"));
    EXPECT_EQ(ListRow(3), Line("[-B-]"));
    EXPECT_EQ(FileNames(4, 6), (std::vector<std::string>{"ARCHIVE", "EMPTY", "SUB"}));
    EXPECT_EQ(ListRow(7), FileRow("zeta.txt", "120", "12-31-93 11:59p"));
    EXPECT_EQ(ListRow(8), FileRow("alpha.dat", "0", "01-01-00 12:05a"));
    EXPECT_EQ(ListRow(9), FileRow("readme", "45", "03-07-94 12:30p"));
    EXPECT_EQ(FileNames(10, 12), (std::vector<std::string>{"mid.c", "locked.txt", "secret.sys"}));
    EXPECT_EQ(Info(257, 20), " Disk Label: FIXTURE");
    EXPECT_EQ(Info(273, 23), "       Sort: Not Sorted");
    EXPECT_EQ(Info(289, 16), "Directories:   3");
    EXPECT_EQ(Info(305, 16), "Total Files:   6");
    EXPECT_EQ(Info(322, 24), " Total Size:        3292");
    EXPECT_EQ(Info(353, 16), "     Tagged:   0");
    EXPECT_FALSE(std::filesystem::exists(C("TALVEX/TX_NOW.IFO")));
    EXPECT_FALSE(std::filesystem::exists(C("TALVEX/ZIPLIST.DAT")));
  });
  ExpectPickerWaiting("the start");
  // Into SUB, then the empty directory by way of "..".
  Keys({"Down", "Down", "Down", "Down", "Down", "Enter"});
  Check([this] {
    EXPECT_TRUE(pc_->ScreenHasText("C:\\WORK\\SUB\\*.*"));
    EXPECT_EQ(Info(289, 16), "Directories:   0");
    EXPECT_EQ(Info(305, 16), "Total Files:   1");
    EXPECT_EQ(ListRow(4), FileRow("inner.txt", "5", "01-02-94 08:00a"));
  });
  Key("Enter");
  Keys({"Down", "Down", "Down", "Down", "Enter"});
  Check([this] {
    EXPECT_TRUE(pc_->ScreenHasText("C:\\WORK\\EMPTY\\*.*"));
    EXPECT_EQ(Info(305, 16), "Total Files:   0");
  });
  ExpectPickerWaiting("a change of directory");
  Boot();
}

// Enter tags the line and moves on, Enter on a tagged line untags it, "+"
// tags every file and "-" none; a 0-byte file counts 1 in the tagged size.
// A command that needs tags refuses without them.
TEST_F(FileUtilityTest, TagsWithEnterPlusAndMinus) {
  LayOutWork();
  PutText("TALVEX/TX_NOW.IFO", std::string(kWorkSpec));
  Start();
  Keys({"Down", "Down", "Down", "Down", "Down", "Down", "Enter", "Enter"});
  Check([this] {
    EXPECT_EQ(ListRow(7).substr(38), "\xB3\xFB");
    EXPECT_EQ(ListRow(8).substr(38), "\xB3\xFB");
    EXPECT_EQ(ListRow(9, 0, 15).substr(38), "\xB3 ");  // the cursor moved on
    EXPECT_EQ(Info(353, 16), "     Tagged:   2");
    EXPECT_EQ(Info(368, 24), "Tagged Size:         121");
  });
  Keys({"Up", "Enter"});
  Check([this] {
    EXPECT_EQ(ListRow(8).substr(38), "\xB3 ");
    EXPECT_EQ(Info(353, 16), "     Tagged:   1");
    EXPECT_EQ(Info(368, 24), "Tagged Size:         120");
  });
  // The cursor stays on row 9 from here on.
  const auto TagOf = [this](int row) { return (row == 9 ? ListRow(row, 0, 15) : ListRow(row)).back(); };
  Key("+");
  Check([this, TagOf] {
    for (int row = 7; row <= 12; ++row) EXPECT_EQ(TagOf(row), '\xFB') << row;
    EXPECT_EQ(ListRow(6).back(), ' ');
    EXPECT_EQ(Info(353, 16), "     Tagged:   6");
    EXPECT_EQ(Info(368, 24), "Tagged Size:        3293");
  });
  Key("-");
  Check([this, TagOf] {
    for (int row = 7; row <= 12; ++row) EXPECT_EQ(TagOf(row), ' ') << row;
    EXPECT_EQ(Info(353, 16), "     Tagged:   0");
    EXPECT_EQ(Info(368, 24), "Tagged Size:           0");
  });
  // Copy needs tags: the red refusal over the list, then the list again.
  Click(kCopyCellX, kCopyCellY, 0, 300 * kMs);
  Check([this] {
    EXPECT_EQ(pc_->PixelIndex(200, 121), 4);
    EXPECT_TRUE(RefusalShown());
  });
  Wait(3'000 * kMs);
  Check([this] { EXPECT_EQ(Name(7), "zeta.txt"); });
  ExpectPickerWaiting("the refusal");
  // The virus scan runs with or without tags: no refusal.
  Click(kScanCellX, kScanCellY, 0, 300 * kMs);
  Check([this] { EXPECT_FALSE(RefusalShown()); });
  Wait(3'000 * kMs);
  ExpectPickerWaiting("the virus scan");
  Boot();
}

// Each sort mode of the "Sort By" menu orders the file lines (equal sizes in
// reverse directory order) and is kept in FILESORT.IFO in the home directory.
TEST_F(FileUtilityTest, SortsByEachModeAndKeepsTheMode) {
  struct Case {
    int item;
    std::string_view shown;
    std::vector<std::string> order;
  };
  const std::vector<Case> cases = {
      {1, "Filename  ", {"alpha.dat", "locked.txt", "mid.c", "readme", "secret.sys", "zeta.txt"}},
      {2, "Extension ", {"readme", "mid.c", "alpha.dat", "secret.sys", "locked.txt", "zeta.txt"}},
      {3, "File Size ", {"alpha.dat", "secret.sys", "readme", "locked.txt", "zeta.txt", "mid.c"}},
      {4, "File Date ", {"alpha.dat", "secret.sys", "zeta.txt", "readme", "locked.txt", "mid.c"}},
  };
  LayOutWork();
  PutText("TALVEX/TX_NOW.IFO", std::string(kWorkSpec));
  PutText("TALVEX/FILESORT.IFO", " 9 \r\n");  // no sort mode: not sorted
  Start();
  Check([this] { EXPECT_EQ(Info(273, 23), "       Sort: Not Sorted"); });
  for (const Case& c : cases) {
    Click(kSortCellX, kSortCellY);
    for (int i = 1; i < c.item; ++i) Key("Down");
    Key("Enter", 800 * kMs);
    Check([this, c] {
      EXPECT_EQ(FileNames(7, 12), c.order) << c.item;
      EXPECT_EQ(Info(273, 23), "       Sort: " + std::string(c.shown)) << c.item;
      EXPECT_EQ(HostFile("TALVEX/FILESORT.IFO"), " " + std::to_string(c.item) + " \r\n");
    });
    ExpectPickerWaiting("the sort menu");
  }
  Boot();
}

// After a command the loop repaints the list area alone or the whole window,
// by the command's class; a mark on the window's margin shows which: only a
// full redraw paints over it. With nothing tagged, the commands that need
// tags refuse with "No Files Have Been Tagged !!". Every code of the table.
TEST_F(FileUtilityTest, RepaintsByTheCommandsClass) {
  // kUnseen: a dialog, or a long message of the command's own, covers the refusal's place.
  enum Tags { kNeedsTags, kNoTags, kUnseen };
  struct Case {
    std::string_view tool;
    int x, y;
    std::string_view finish;  // the key that ends the command, if it waits for one
    bool full;
    Tags tags;
  };
  const std::vector<Case> cases = {
      {"directory menu", 428, 140, "Esc", true, kNoTags},
      {"zip", 470, 140, "", true, kNeedsTags},
      {"sort", kSortCellX, kSortCellY, "Esc", false, kUnseen},
      {"copy", kCopyCellX, kCopyCellY, "", false, kNeedsTags},
      {"erase", 428, 186, "", false, kNeedsTags},
      {"rename", 470, 186, "", true, kNeedsTags},
      {"view", 510, 186, "", true, kNeedsTags},
      {"attributes", 550, 186, "", false, kNeedsTags},
      {"run", 428, 225, "", false, kNeedsTags},
      {"file spec", kSpecCellX, kSpecCellY, "Esc", false, kUnseen},
      {"format", 510, 225, "Esc", true, kNoTags},
      {"capacity", 550, 225, "Esc", true, kNoTags},
      {"edit", 592, 140, "", true, kUnseen},  // ".NUL has not been assigned an Editor !"
      {"volume label", 592, 186, "Esc", true, kNoTags},
      {"virus scan", kScanCellX, kScanCellY, "Esc", true, kUnseen},  // its menu
  };
  constexpr uint8_t kMarkColour = 14;
  Start();
  for (const Case& c : cases) {
    Move(c.x, c.y, 300 * kMs);
    Check([this] { UtilPc::Mark(pc_->Machine(), 0, 240, kMarkColour); });
    Click(c.x, c.y, 0, 800 * kMs);
    if (c.tags != kUnseen) Check([this, c] { EXPECT_EQ(RefusalShown(), c.tags == kNeedsTags) << c.tool; });
    if (!c.finish.empty()) Key(c.finish);
    Wait(3'000 * kMs);
    Check([this, c] { EXPECT_EQ(pc_->PixelIndex(4, 240) != kMarkColour, c.full) << c.tool; });
    ExpectPickerWaiting(std::string(c.tool));
  }
  // Help (F10): the whole window.
  Check([this] { UtilPc::Mark(pc_->Machine(), 0, 240, kMarkColour); });
  Key("F10", 1'500 * kMs);
  Key("Esc", 3'000 * kMs);
  Check([this] { EXPECT_NE(pc_->PixelIndex(4, 240), 14) << "help"; });
  ExpectPickerWaiting("help");
  Boot();
}

// A command sets the arrow; back over the tools the pointer is the ring again.
TEST_F(FileUtilityTest, TheRingComesBackOverTheToolsAfterACommand) {
  Start();
  PointerSpy spy(pc_->Machine());
  Move(kSortCellX, kSortCellY, 500 * kMs);
  Click(kSortCellX, kSortCellY, 0, 800 * kMs);
  Key("Esc", 800 * kMs);
  Boot();
  std::vector<int> kinds;
  for (const PointerSpy::Change& change : spy.Changes()) kinds.push_back(change.kind);
  ASSERT_GE(kinds.size(), 3u);
  EXPECT_EQ(std::vector<int>(kinds.end() - 3, kinds.end()),
            (std::vector<int>{toolkit::kPointerRing, toolkit::kPointerArrow, toolkit::kPointerRing}));
}

// The status line's pixels, (17, 419)-(622, 448).
std::vector<uint8_t> StatusLinePixels(machine::HeadlessMachine& pc) {
  std::vector<uint8_t> pixels;
  for (int y = 419; y <= 448; ++y) {
    for (int x = 17; x <= 622; ++x) pixels.push_back(pc.PixelIndex(x, y));
  }
  return pixels;
}

// A tool's description does not outstay the tool: once the command is over,
// the pointer over the list brings the default text back.
TEST_F(FileUtilityTest, TheDefaultTextComesBackAfterACommandFromTheTools) {
  Start();
  std::vector<uint8_t> defaultText;
  std::vector<uint8_t> sortText;
  Move(kSortCellX, kSortCellY, 300 * kMs);
  Check([&] { sortText = StatusLinePixels(*pc_); });
  Move(300, 300, 300 * kMs);
  Check([&] { defaultText = StatusLinePixels(*pc_); });
  Move(kSortCellX, kSortCellY, 300 * kMs);
  Click(kSortCellX, kSortCellY, 0, 800 * kMs);
  Move(300, 300, 300 * kMs);  // the menu is open: the picker does not see this
  Key("Esc", 1'000 * kMs);
  Check([&] {
    EXPECT_NE(defaultText, sortText);
    EXPECT_TRUE(StatusLinePixels(*pc_) == defaultText) << "the sort tool's text is still shown";
  });
  Boot();
}

// A drive entry whose drive has no disk: the red banner, then the same list.
// One whose drive is ready lists that drive's current directory.
TEST_F(FileUtilityTest, DriveEntriesChangeDriveWhenItIsReady) {
  TempDir d;
  d.Write("ON_D.TXT", "12345");
  machine::DriveConfig drive;
  drive.letter = 'D';
  drive.hostRoot = d.Path();
  config_.drives.push_back(drive);
  LayOutWork();
  PutText("TALVEX/TX_NOW.IFO", std::string(kWorkSpec));
  Start();
  Check([this] { EXPECT_EQ(ListRow(4), Line("[-D-]")); });
  Keys({"Down"});
  Key("Enter", 1'000 * kMs);
  Check([this] { EXPECT_EQ(pc_->PixelIndex(40, 100), 4); });
  Wait(4'000 * kMs);
  Check([this] {
    EXPECT_TRUE(pc_->ScreenHasText("C:\\WORK\\*.*"));
    EXPECT_EQ(Name(8), "zeta.txt");
  });
  ExpectPickerWaiting("the drive test");
  Keys({"Down", "Down", "Down", "Enter"});
  Check([this] {
    EXPECT_TRUE(pc_->ScreenHasText("D:\\*.*"));
    EXPECT_EQ(ListRow(1, 0, 15), Line("[-A-]"));
    EXPECT_EQ(FileNames(2, 4), (std::vector<std::string>{"[-B-]", "[-C-]", "on_d.txt"}));
    EXPECT_EQ(Info(305, 16), "Total Files:   1");
  });
  Boot();
}

// The file spec dialog: Esc (a click outside the panel) keeps the spec; a new
// mask, typed in lower case, lists the matching files under the upper-cased spec.
TEST_F(FileUtilityTest, FileSpecDialogChangesTheMask) {
  LayOutWork();
  PutText("TALVEX/TX_NOW.IFO", std::string(kWorkSpec));
  Start();
  Click(kSpecCellX, kSpecCellY);
  Check([this] {
    for (int x = 80; x <= 100; ++x) EXPECT_EQ(pc_->PixelIndex(x, 276), 7) << x;  // the dialog's face
  });
  Click(200, 350);
  Check([this] {
    EXPECT_TRUE(pc_->ScreenHasText("C:\\WORK\\*.*"));
    EXPECT_EQ(Name(7), "zeta.txt");
  });
  ExpectPickerWaiting("the dialog's Esc");
  Click(kSpecCellX, kSpecCellY);
  Key("Alt-C");
  Type("*.txt");
  Key("Enter", 800 * kMs);
  Check([this] {
    EXPECT_TRUE(pc_->ScreenHasText("C:\\WORK\\*.TXT"));
    EXPECT_EQ(Info(305, 16), "Total Files:   2");
    EXPECT_EQ(FileNames(7, 8), (std::vector<std::string>{"zeta.txt", "locked.txt"}));
  });
  ExpectPickerWaiting("the dialog's Enter");
  Boot();
}

std::vector<std::string> ExitScreen() {
  std::vector<std::string> rows(25);
  const std::string shade = "\xB0\xB1\xB2\xB1";
  rows[0] = rows[24] = std::string(80, '-');
  for (int row = 1; row < 24; ++row) {
    for (int col = 0; col < 80; ++col) rows[row] += shade[col % 4];
  }
  const auto put = [&rows](int row, int col, const std::string& text) {
    rows[row - 1].replace(col - 1, text.size(), text);
  };
  put(10, 22, " \xC9" + std::string(33, '\xCD') + "\xBB ");
  for (int row = 11; row <= 13; ++row) put(row, 22, " \xBA" + std::string(33, ' ') + "\xBA ");
  put(14, 22, " \xC8" + std::string(33, '\xCD') + "\xBC ");
  put(12, 27, "Working.     Please WAIT !!");
  return rows;
}

constexpr std::string_view kLastRead =
    "Talvex SHELL\r\nTX000123.TXN\r\nC:\\TALVEX\\\r\nTX_WORD.EXE\r\n 4 \r\n 9 \r\n";

// Esc, Tab and the title bar leave for the shell from a listing elsewhere
// (another drive, another directory): home first, the exit screen, TALVEX.EXE
// in TX_UTIL's place; only Tab and the title bar rewrite LASTREAD.DAT.
TEST_F(FileUtilityTest, LeavesForTheShellFromHome) {
  struct Case {
    std::string_view how;
    std::string_view spec;
    bool rewritesLastRead;
  };
  TempDir d;
  machine::DriveConfig drive;
  drive.letter = 'D';
  drive.hostRoot = d.Path();
  config_.drives.push_back(drive);
  LayOutWork();
  for (const Case c :
       {Case{"Esc", "D:\\*.*\r\n", false}, Case{"Tab", kWorkSpec, true}, Case{"title", kWorkSpec, true}}) {
    SCOPED_TRACE(c.how);
    PutText("TALVEX/TX_NOW.IFO", std::string(c.spec));
    PutText("TALVEX/LASTREAD.DAT", std::string(kLastRead));
    shell_ = {};
    installed_.clear();
    at_ = 1'500 * kMs;
    WatchShell();
    Start();
    Check([this, c] { EXPECT_TRUE(pc_->ScreenHasText(c.spec.substr(0, c.spec.size() - 2))); });
    if (c.how == "title") {
      Click(kTitleX, kTitleY);
    } else {
      Key(c.how);
    }
    Boot();
    EXPECT_EQ(shell_.starts, 1);
    EXPECT_EQ(shell_.place, "C:\\TALVEX");
    EXPECT_EQ(shell_.screen, ExitScreen());
    EXPECT_EQ(HostFile("TALVEX/LASTREAD.DAT"),
              c.rewritesLastRead
                  ? "Talvex SHELL\r\nTX000000.TXN\r\nC:\\TALVEX\\\r\nTX_WORD.EXE\r\n 0 \r\n 0 \r\n"
                  : std::string(kLastRead));
  }
}

// Home at the root of a drive: leaving from a subdirectory of that drive
// still finds TALVEX.EXE there.
TEST_F(FileUtilityTest, ReturnsToAHomeAtTheRoot) {
  TempDir d;
  std::filesystem::copy(C("TALVEX"), d.Path(), std::filesystem::copy_options::recursive);
  std::filesystem::create_directories(d.Path() / "SUB");
  d.Write("TX_NOW.IFO", "D:\\SUB\\*.*\r\n");
  machine::DriveConfig drive;
  drive.letter = 'D';
  drive.hostRoot = d.Path();
  config_.drives.push_back(drive);
  PutText("AUTOEXEC.BAT", "D:\r\nTX_UTIL\r\n");
  WatchShell();
  Start();
  Check([this] { EXPECT_TRUE(pc_->ScreenHasText("D:\\SUB\\*.*")); });
  Key("Esc");
  Boot();
  EXPECT_EQ(shell_.starts, 1);
  EXPECT_EQ(shell_.place, "D:\\");
}

TEST_F(FileUtilityTest, SaysSoWhenTheShellIsMissing) {
  std::filesystem::remove(C("TALVEX/TALVEX.EXE"));
  Start();
  Key("Esc");
  Check([this] { EXPECT_TRUE(pc_->ScreenHasText("Can't find TALVEX.EXE file !!")); });
  Boot();
}

// A right click on the toggle runs TX_SETUP with the home path (no "*" on the
// user page); UTOOLS.DAT is then read again and the window drawn anew: its
// first tool's icon is looked for. A left click goes back to the built-in
// page and deletes UTOOLS.PAG, another writes it again.
TEST_F(FileUtilityTest, RightClickOnTheToggleRunsSetupThenRereadsTheTools) {
  PutText("TALVEX/UTOOLS.PAG", "TOOLS\r\n");
  std::vector<std::string> setupTails;
  Install("TX_SETUP", [&](machine::Machine& machine) {
    setupTails.push_back(standins::DosApi(machine).CommandTail());
    PutText("TALVEX/UTOOLS.DAT", "\"NOICON.ICN\",\"Count, then list\",\"DIR\"\r\n");
  });
  Start();
  Check([this] {
    EXPECT_EQ(HostFile("TALVEX/UTOOLS.DAT"), [] {
      std::string empty;
      for (int k = 0; k < 15; ++k) empty += "\"\",\"\",\"\"\r\n";
      return empty;
    }());
    EXPECT_EQ(pc_->PixelIndex(593, 90), 12);  // the red toggle: user tools
  });
  Click(kToggleX, kToggleY, 1, 1'000 * kMs);
  Check([this] { EXPECT_TRUE(pc_->ScreenHasText("Can't Find: NOICON.ICN")); });
  Wait(3'000 * kMs);
  ExpectPickerWaiting("TX_SETUP");
  Click(kToggleX, kToggleY);
  Check([this] {
    EXPECT_EQ(pc_->PixelIndex(593, 90), 11);
    EXPECT_FALSE(std::filesystem::exists(C("TALVEX/UTOOLS.PAG")));
  });
  Click(kToggleX, kToggleY);
  Check([this] {
    EXPECT_EQ(pc_->PixelIndex(593, 90), 12);
    EXPECT_EQ(HostFile("TALVEX/UTOOLS.PAG"), "TOOLS\r\n");
  });
  Boot();
  EXPECT_EQ(setupTails, std::vector<std::string>{" C:\\TALVEX\\"});
}

// On the user tools page a cell runs its UTOOLS.DAT command line through
// APP_RUN.BAT, also where the built-in tool needs tags (the ZIP cell, with
// none tagged); an empty command line only redraws the window, the free
// space with it. A cell's record is 5 (row - 1) + column. The sort mode of
// FILESORT.IFO holds from the start and after the batch starts TX_UTIL again.
TEST_F(FileUtilityTest, UserToolsPageRunsTheCellsCommandLines) {
  PutText("TALVEX/UTOOLS.PAG", "TOOLS\r\n");
  std::string tools = "\"\",\"\",\"\"\r\n\"\",\"Greeting\",\"ECHO HELLO\"\r\n";
  for (int k = 3; k <= 15; ++k) tools += "\"\",\"\",\"ECHO TOOL" + std::to_string(k) + "\"\r\n";
  PutText("TALVEX/UTOOLS.DAT", tools);
  PutText("TALVEX/FILESORT.IFO", " 3 \r\n");
  Start();
  Check([this] { EXPECT_EQ(Info(273, 23), "       Sort: File Size "); });
  Click(428, 140, 0, 1'000 * kMs);
  Check([this] {
    EXPECT_FALSE(std::filesystem::exists(C("TALVEX/APP_RUN.BAT")));
    EXPECT_EQ(Info(338, 12), "       Free:");
    EXPECT_NE(Info(338, 24).substr(12), std::string(12, ' '));
  });
  ExpectPickerWaiting("an empty user tool");
  Click(470, 140, 0, 2'000 * kMs);
  Check([this] {
    EXPECT_NE(HostFile("TALVEX/APP_RUN.BAT").find("\r\nECHO HELLO\r\n"), std::string::npos);
    // Started again by the batch's last line, which took back the saved listing.
    EXPECT_FALSE(std::filesystem::exists(C("TALVEX/TX_NOW.IFO")));
    EXPECT_TRUE(pc_->ScreenHasText(" Disk Label: "));
    EXPECT_EQ(Info(273, 23), "       Sort: File Size ");
  });
  // Row 2, column 1 is record 6; row 3, column 4 record 14.
  Click(428, 186, 0, 2'000 * kMs);
  Check([this] { EXPECT_NE(HostFile("TALVEX/APP_RUN.BAT").find("\r\nECHO TOOL6\r\n"), std::string::npos); });
  Click(550, 225, 0, 2'000 * kMs);
  Check([this] { EXPECT_NE(HostFile("TALVEX/APP_RUN.BAT").find("\r\nECHO TOOL14\r\n"), std::string::npos); });
  Boot();
}

// Without TALVEX.VER TX_UTIL stops before any graphics; ALT_UTIL.DAT has been
// made and TX_NOW.IFO and ZIPLIST.DAT deleted by then, UTOOLS.DAT not yet.
TEST_F(FileUtilityTest, StopsOutsideTheShell) {
  std::filesystem::remove(C("TALVEX/TALVEX.VER"));
  PutText("TALVEX/TX_NOW.IFO", std::string(kWorkSpec));
  PutText("TALVEX/ZIPLIST.DAT", "x\r\n");
  Start();
  Check([this] {
    EXPECT_TRUE(pc_->ScreenHasText("This application may only be executed from within Talvex SHELL."));
    EXPECT_TRUE(pc_->ScreenHasText("Program Abort !!"));
  });
  Boot();
  EXPECT_TRUE(std::filesystem::exists(C("TALVEX/ALT_UTIL.DAT")));
  EXPECT_FALSE(std::filesystem::exists(C("TALVEX/TX_NOW.IFO")));
  EXPECT_FALSE(std::filesystem::exists(C("TALVEX/ZIPLIST.DAT")));
  EXPECT_FALSE(std::filesystem::exists(C("TALVEX/UTOOLS.DAT")));
}

TEST_F(FileUtilityTest, StopsWithoutItsSystemFont) {
  std::filesystem::remove(C("TALVEX/TALVEX2.FNT"));
  Start();
  Check([this] {
    EXPECT_TRUE(pc_->ScreenHasText("File not found"));
    EXPECT_TRUE(pc_->ScreenHasText("Hit any key to return to system"));
  });
  Boot();
}

// The window at its coordinates on a blue background; F10 opens the help
// viewer over it and Esc there brings the window back.
TEST_F(FileUtilityTest, DrawsTheWindowAndShowsHelp) {
  PutText("TALVEX/TALVEX.COL", " 1 \r\n");
  Start();
  Check([this] {
    EXPECT_EQ(pc_->PixelIndex(0, 0), 7);
    EXPECT_EQ(pc_->PixelIndex(1, 1), 1);
    EXPECT_EQ(pc_->PixelIndex(10, 18), 0);
    EXPECT_EQ(pc_->PixelIndex(11, 200), 15);
    EXPECT_EQ(pc_->PixelIndex(628, 200), 8);
    for (const int y : {26, 44, 62}) EXPECT_EQ(pc_->PixelIndex(70, y), 1) << y;
    for (const int y : {27, 45, 61}) EXPECT_EQ(pc_->PixelIndex(70, y), 8) << y;
    EXPECT_EQ(pc_->PixelIndex(300, 417), 0);
    EXPECT_EQ(pc_->PixelIndex(500, 385), 0);
    // The exit and help icons and the fifteen tools: raised 42x42 panels.
    std::vector<std::pair<int, int>> icons = {{21, 29}, {589, 29}};
    for (const int y : {127, 168, 209}) {
      for (int column = 0; column < 5; ++column) icons.emplace_back(413 + 41 * column, y);
    }
    for (const auto& [x, y] : icons) {
      EXPECT_EQ(pc_->PixelIndex(x - 6, y - 6), 0) << x << "," << y;
      EXPECT_EQ(pc_->PixelIndex(x - 5, y + 20), 15) << x << "," << y;
      EXPECT_EQ(pc_->PixelIndex(x + 34, y + 20), 8) << x << "," << y;
    }
    EXPECT_EQ(pc_->PixelIndex(593, 90), 11);  // the built-in tools
    EXPECT_TRUE(pc_->ScreenHasText("C:\\TALVEX\\*.*"));
    EXPECT_EQ(Info(289, 16), "Directories:   0");
  });
  Key("F10", 1'000 * kMs);
  Check([this] { EXPECT_EQ(pc_->PixelIndex(300, 417), 7); });
  Key("Esc", 1'000 * kMs);
  Check([this] { EXPECT_EQ(pc_->PixelIndex(300, 417), 0); });
  ExpectPickerWaiting("help");
  Boot();
}

}  // namespace
}  // namespace txpc::util::testing

namespace txpc::util::testing {
namespace {

// A disk too full for ALT_UTIL.DAT: TX_UTIL ends with the runtime's error
// and leaves no part of the file; the next start, with room, makes it whole
// and a viewer is assigned.
TEST_F(FileUtilityTest, ADiskTooFullForAltUtilLeavesNoPartOfIt) {
  std::filesystem::remove(C("TALVEX/ALT_UTIL.DAT"));
  config_.drives[0].quotaBytes = 50;
  Start();
  Check([this] { EXPECT_TRUE(pc_->ScreenHasText("Disk full")); });
  Boot();
  EXPECT_FALSE(std::filesystem::exists(C("TALVEX/ALT_UTIL.DAT")));
  EXPECT_FALSE(std::filesystem::exists(C("TALVEX/ALT_UTIL.$$$")));
  config_.drives[0].quotaBytes = 1 << 20;
  at_ = 1'500 * kMs;
  Start();
  Check([this] { EXPECT_TRUE(pc_->ScreenHasText(" Disk Label: ")); });
  Boot();
  EXPECT_EQ(HostFile("TALVEX/ALT_UTIL.DAT").substr(0, 34), "\"TX_WORD\",\".TXT.DOC.1ST.BAT.SYS\"\r\n");
  EXPECT_EQ(HostFile("TALVEX/ALT_UTIL.DAT").size(), 124u);  // the ten records
}

}  // namespace
}  // namespace txpc::util::testing
