// TX_UTIL's directory menu, volume label, FORMAT's command lines and the
// capacity list, run as a user runs them.

#include "util/drive_tools.h"

#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "machine/dos/dos.h"
#include "machine/machine.h"
#include "runtime/runtime.h"
#include "standins/format/format_program.h"
#include "toolkit/key_codes.h"
#include "toolkit/testing/screen_cells.h"
#include "util/tests/file_tools_fixture.h"

namespace txpc::util::testing {
namespace {

namespace fs = std::filesystem;

// Scenes for the directory panel. Key presses, clicks and checks are put on a timetable first and
// Boot at the end of a test plays it, so whatever looks at the disk or the screen during the run
// stands inside a Check lambda.
class DirectoryMenuTest : public ToolsScenario {
 protected:
  void List(const std::string& spec) {
    LayOutWork();
    PutText("TALVEX/TX_NOW.IFO", spec + "\r\n");
  }
  // Items count from 0: make, rename, remove. They act on the directory that the list shows at
  // that moment, not on a line of the list.
  void Menu(int item) {
    Press(kDirectoryCell);
    Choose(item);
  }
};

TEST_F(DirectoryMenuTest, MakesADirectoryInTheListedOne) {
  List("C:\\WORK\\*.*");
  Start();
  Menu(0);
  Retype("fresh", 800 * kMs);
  Check([this] {
    EXPECT_TRUE(fs::is_directory(C("WORK/FRESH")));
    EXPECT_TRUE(pc_->ScreenHasText("FRESH"));
  });
  ExpectPickerWaitingAfter("the new directory");
  Boot();
}

// A path that would push the field past the panel shows its tail only.
TEST_F(DirectoryMenuTest, ALongPathShowsItsTail) {
  const std::string deep = "WORK/AAAAAAAA.AAA/BBBBBBBB.BBB/CCCCCCCC.CCC/DDDDDDDD.DDD";
  LayOutWork();
  fs::create_directories(C(deep));
  PutText("TALVEX/TX_NOW.IFO", "C:\\WORK\\AAAAAAAA.AAA\\BBBBBBBB.BBB\\CCCCCCCC.CCC\\DDDDDDDD.DDD\\*.*\r\n");
  Start();
  Menu(0);
  Check([this] {
    const std::string dirPart = "C:\\WORK\\AAAAAAAA.AAA\\BBBBBBBB.BBB\\CCCCCCCC.CCC\\DDDDDDDD.DDD\\";
    // The path with its last backslash has 60 characters. The tail of 54 drops "C:\WOR" and starts
    // at "K\AAAAAAAA.AAA", and with the three dots 57 characters are drawn. At 8 pixels each from
    // x 38 they end before 494, where the box is probed below.
    const std::string shown = "..." + dirPart.substr(dirPart.size() - 54);
    EXPECT_TRUE(SystemTextAt(*pc_, SystemFont(), shown, 38, 212 - 4, 8, false, 15));
    // The field's box follows it inside the panel.
    EXPECT_EQ(pc_->PixelIndex(8 * 57 + 38, 215), 0);
    EXPECT_EQ(pc_->PixelIndex(8 * 57 + 138, 215), 15);
  });
  Key("Esc");
  Boot();
}

TEST_F(DirectoryMenuTest, RenamesTheListedDirectory) {
  List("C:\\WORK\\SUB\\*.*");
  Start();
  Menu(1);
  Retype("INNER", 800 * kMs);
  Check([this] {
    EXPECT_TRUE(fs::exists(C("WORK/INNER/INNER.TXT")));
    EXPECT_FALSE(fs::exists(C("WORK/SUB")));
  });
  Boot();
}

TEST_F(DirectoryMenuTest, RemovesAnEmptyDirectoryAndRefusesAFullOne) {
  List("C:\\WORK\\EMPTY\\*.*");
  Start();
  Menu(2);
  Key("Enter", 1'000 * kMs);
  Check([this] { EXPECT_FALSE(fs::exists(C("WORK/EMPTY"))); });
  Wait(1'000 * kMs);
  Choose(5, 800 * kMs);  // SUB, in C:\WORK, where the list is now
  // The choice above made SUB the listed directory, so this removal is aimed at SUB, which still
  // holds INNER.TXT.
  Menu(2);
  Key("Enter", 300 * kMs);
  Check([this] {
    EXPECT_TRUE(MessageAt("Contains Sub Directories Or Files!!", 70, 131, 9));
    EXPECT_TRUE(fs::exists(C("WORK/SUB/INNER.TXT")));
  });
  Boot();
}

// The root and the shell's directory (and the ones above it) keep their names.
TEST_F(DirectoryMenuTest, RefusesTheRootAndTheShellsDirectory) {
  struct Case {
    std::string spec;
    int item;
    std::string_view message;
    int x, pitch;
  };
  const std::vector<Case> cases = {
      {"C:\\*.*", 1, "Cannot Re-Name The ROOT Directory !!", 66, 9},
      {"C:\\*.*", 2, "Cannot Remove The ROOT Directory !!", 70, 9},
      {"C:\\TALVEX\\*.*", 1, "Cannot Re-Name The Shell's Directory !!", 66, 8},
      {"C:\\TALVEX\\*.*", 2, "Cannot Remove The Shell's Directory !!", 70, 8},
  };
  for (const Case& c : cases) {
    List(c.spec);
    Start();
    Menu(c.item);
    Check([this, c] { EXPECT_TRUE(MessageAt(c.message, c.x, 131, c.pitch)) << c.message; });
    Wait(3'000 * kMs);
    Boot();
    EXPECT_TRUE(fs::exists(C("TALVEX/TX_UTIL.EXE")));
    // Each case boots anew, so the timetable starts again at 1.5 seconds; left alone, the next
    // case's steps would be set after the times used up by this one.
    at_ = 1'500 * kMs;
  }
}

TEST_F(DirectoryMenuTest, TheVolumeLabelTakesElevenCharacters) {
  List("C:\\WORK\\*.*");
  Start();
  Press(kLabelCell);
  Retype("longer label!", 800 * kMs);
  Check([this] {
    char label[32] = {};
    // getxattr gives the length or -1 and puts no zero at the end, so n must be proved positive
    // before it is cast and used as the string's length.
    const ssize_t n = ::getxattr(C().c_str(), "user.dos.label", label, sizeof label);
    ASSERT_GT(n, 0);
    const std::string stored(label, static_cast<size_t>(n));
    EXPECT_EQ(stored.substr(0, 10), "LONGER LAB");
    // Of the 13 characters typed, ten are compared exactly, and the length without trailing blanks
    // may be at most 11. For a label of blanks only, npos + 1 wraps to 0.
    EXPECT_LE(stored.find_last_not_of(' ') + 1, 11u) << stored;
  });
  Boot();
}

// FORMAT's command line for each size item, as FORMAT got it, and what it
// did to the diskette in A:.
class FormatDialogTest : public ToolsScenario {
 protected:
  FormatDialogTest() {
    Install("FORMAT", [this](machine::Machine& machine) {
      tails_.push_back(runtime::Runtime(machine).CommandTail());
      standins::FormatProgram().Run(machine);
    });
  }
  // 36h of A:, asked when the check runs.
  uint32_t TotalBytesOfA() {
    machine::Regs space;
    space.ax = 0x3600;  // INT 21h AH=36h: AX sectors a cluster, CX bytes a sector, DX clusters
    space.dx = 1;
    // DX 1 is drive A. The call overwrites AX, CX and DX with its answer; widening AX first makes
    // the product 32 bits. A 1.44M diskette gives 1 x 512 x 2847 = 1,457,664.
    pc_->Machine().Int(0x21, space);
    return uint32_t{space.ax} * space.cx * space.dx;
  }
  std::vector<std::string> tails_;
};

TEST_F(FormatDialogTest, EachSizeItemRunsItsCommandLine) {
  struct Case {
    int size;
    bool system;
    std::string_view typed;
    std::string tail;
    uint32_t totalBytes;  // 0: FORMAT refuses the size on a 1.44M drive
  };
  // 730,112 is 1426 sectors of 512 bytes and 1,457,664 is 2847: the diskette's 1440 or 2880 less
  // its boot sector, FATs and root directory. System files do not lower a total, so the /S rows
  // expect the same figures as the /U rows.
  const std::vector<Case> cases = {
      {0, false, "/F:720/V:TYPED", "A:/F:720/V:TYPED", 730'112},
      {1, true, "", "A:/S", 1'457'664},
      {2, false, "", "A:/4", 0},
      {3, true, "", "A:/N:9/T:80/S", 730'112},
      {4, false, "", "A:/U", 1'457'664},
      {5, false, "", "A:/F:360/U", 0},
      {6, false, "", "A:/F:720/U", 730'112},
  };
  LayOutWork();
  Start();
  for (const Case& c : cases) {
    // Put on the diskette at run time, since the case before may have just formatted it.
    // Afterwards the file shows which way it went: gone after a format, still there after a
    // refusal.
    Check([this] { std::ofstream(A("OLD.TXT")) << "old"; });
    Press(kFormatCell);
    Choose(0);  // A:
    Choose(c.system ? 1 : 0);
    Choose(c.size, 800 * kMs);
    if (!c.typed.empty()) {
      Type(c.typed);
      // At 120 ms a character the 14 of "/F:720/V:TYPED" get 1,680 ms, so Enter comes after the
      // text is in.
      Wait(120 * kMs * c.typed.size());
      Key("Enter", 800 * kMs);
    }
    // A refused size asks nothing, so these answers are queued only where FORMAT goes ahead.
    if (c.totalBytes != 0) {
      Key("Enter", 500 * kMs);                       // the diskette is in
      if (c.typed.empty()) Key("Enter", 500 * kMs);  // no label
      Type("N\r");
    }
    Wait(2'000 * kMs);
    Check([this, c] {
      ASSERT_FALSE(tails_.empty());
      EXPECT_EQ(tails_.back(), c.tail);
      if (c.totalBytes != 0) {
        EXPECT_FALSE(fs::exists(A("OLD.TXT"))) << c.tail;
        EXPECT_EQ(TotalBytesOfA(), c.totalBytes) << c.tail;
        EXPECT_EQ(fs::exists(A("IO.SYS")), c.system) << c.tail;
      } else {
        EXPECT_TRUE(fs::exists(A("OLD.TXT"))) << c.tail;
      }
      EXPECT_TRUE(PointerVisible()) << c.tail;
    });
  }
  Boot();
  // Looking at back() alone would not notice a size that ran FORMAT twice.
  EXPECT_EQ(tails_.size(), cases.size());
}

TEST_F(FormatDialogTest, CIsNotOfferedAndDIsRefused) {
  LayOutWork();
  std::ofstream(D("DATA.TXT")) << "data";
  Start();
  Press(kFormatCell);
  Check([this] { EXPECT_FALSE(pc_->ScreenHasText("C Drive")); });
  Choose(2);  // A:, B:, D:
  Choose(0);
  // Without system files this size adds no switch, so the tail is the bare drive.
  Choose(1, 2'000 * kMs);
  Check([this] {
    ASSERT_EQ(tails_.size(), 1u);
    EXPECT_EQ(tails_[0], "D:");
    EXPECT_EQ(toolkit::testing::ReadHostFile(D("DATA.TXT")), "data");
  });
  Boot();
}

// Up to 999,999,999 a value is printed as nine digits. The larger ones here come in megabytes of
// 1,048,576 bytes with the rest cut off: 2047.97 becomes 2047M and 953.67 becomes 953M. Both forms
// fill nine places, which keeps the line at 52 characters.
TEST(CapacityLine, NineDigitsOrWholeMegabytes) {
  EXPECT_EQ(CapacityLine('A', 1'457'664, 730'112), "Drive A Capacity: 001457664   Free Space: 000730112 ");
  EXPECT_EQ(CapacityLine('C', 999'999'999, 0), "Drive C Capacity: 999999999   Free Space: 000000000 ");
  EXPECT_EQ(CapacityLine('D', 2'147'450'880, 1'000'000'000),
            "Drive D Capacity:     2047M   Free Space:      953M ");
  EXPECT_EQ(CapacityLine('E', 0, 0).size(), 52u);
  EXPECT_EQ(CapacityLine('F', 2'147'450'880, 2'147'450'880).size(), 52u);
}

// The moves by the line after the last drawn, with 18 drives: the last page
// starts at line 5.
TEST(CapacityTopAfter, MovesByTheLineAfterTheLastDrawn) {
  struct Case {
    int16_t key, top, next, drives, want;
  };
  // A full page draws 15 lines, but the last page holds 14: 18 - 13 = 5. The wanted tops for Up
  // fit next - 16, held at 1 or above: 17 gives 1 and 19 gives 3, so Up from the last page goes
  // back two lines. The lists of 14 and 3 drives do not move.
  const Case cases[] = {
      {toolkit::kKeyDown, 1, 16, 18, 2}, {toolkit::kKeyDown, 5, 19, 18, 5}, {toolkit::kKeyUp, 2, 17, 18, 1},
      {toolkit::kKeyUp, 5, 19, 18, 3},   {toolkit::kKeyPgDn, 1, 16, 18, 5}, {toolkit::kKeyPgUp, 5, 19, 18, 1},
      {toolkit::kKeyEnd, 1, 16, 18, 5},  {toolkit::kKeyHome, 5, 19, 18, 1}, {toolkit::kKeyDown, 1, 15, 14, 1},
      {toolkit::kKeyPgDn, 1, 15, 14, 1}, {toolkit::kKeyEnd, 1, 4, 3, 1},    {toolkit::kKeyUp, 1, 16, 18, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CapacityTopAfter(c.key, c.top, c.next, c.drives), c.want)
        << "key " << c.key << " top " << c.top << " next " << c.next << " drives " << c.drives;
  }
}

// Eighteen drives: A to D, and E to R without a disk.
class CapacityTest : public ToolsScenario {
 protected:
  // E to R are 14 letters, which with the fixture's four make 18. They go into the configuration
  // before anything boots.
  CapacityTest() {
    for (char letter = 'E'; letter <= 'R'; ++letter) {
      machine::DriveConfig drive;
      drive.letter = letter;
      drive.removable = true;
      drive.mediaPresent = false;
      config_.drives.push_back(drive);
    }
  }
  // The first seven cells of a text row of the list ("Drive X").
  std::string Row(int row) { return toolkit::testing::CellsAt(*pc_, row, 9, 7, 0, 7); }
  std::string TopDrive() { return Row(7); }
  // letter and step are copied into the lambda, because it runs after this call has returned.
  void ExpectTop(char letter, const std::string& step) {
    Check([this, letter, step] { EXPECT_EQ(TopDrive(), std::string("Drive ") + letter) << step; });
  }
};

TEST_F(CapacityTest, ScrollsByEveryButtonAndKey) {
  LayOutWork();
  Start();
  Press(kCapacityCell);
  Check([this] {
    EXPECT_TRUE(pc_->ScreenHasText("Drive A Capacity: 001457664   Free Space: 001457664"));
    EXPECT_TRUE(pc_->ScreenHasText("Drive B Capacity: 000000000   Free Space: 000000000"));
    EXPECT_EQ(Row(21), "Drive O");
  });
  ExpectTop('A', "the start");
  Key("Down");
  ExpectTop('B', "Down");
  Key("End");
  ExpectTop('E', "End");
  Check([this] {
    EXPECT_EQ(Row(20), "Drive R");
    EXPECT_EQ(Row(21), "       ");  // the last page's bottom row stays empty
  });
  Key("Up");
  ExpectTop('C', "Up from the last page");
  Key("PgDn");
  ExpectTop('E', "PgDn");
  Key("Home");
  ExpectTop('A', "Home");
  Key("PgDn");
  ExpectTop('E', "PgDn");
  Key("PgUp");
  ExpectTop('A', "PgUp");
  // The buttons share one column, so y alone picks them. Each click starts from where the one
  // before left the list: Up from E, for example, reaches C just as the key did.
  const auto button = [this](int y, char top, const std::string& name) {
    Click(530, y, 0, 400 * kMs);
    ExpectTop(top, name);
  };
  button(108, 'A', "the Up button at the top");
  button(137, 'B', "the Dn button");
  button(252, 'E', "the End button");
  button(108, 'C', "the Up button");
  button(166, 'A', "the PgUp button");
  button(195, 'E', "the PgDn button");
  button(224, 'A', "the Home button");
  Click(530, 300, 0, 800 * kMs);  // Esc
  ExpectPickerWaitingAfter("the capacity list");
  Check([this] { EXPECT_FALSE(pc_->ScreenHasText("Drive A Capacity:")); });
  Boot();
}

}  // namespace
}  // namespace txpc::util::testing
