// The drive, directory and file pick list by keys and clicks: its entries,
// its window's place, the page moves at its own bounds, the held button's
// pace on the machine clock, a pick, a cancel and a drive that is not ready.

#include "editor/pick_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "machine/vga/rom_fonts.h"
#include "toolkit/mouse.h"
#include "toolkit/testing/modal_fixture.h"
#include "toolkit/testing/screen_cells.h"

namespace txpc::editor::testing {
namespace {

using toolkit::testing::CellsAt;
using toolkit::testing::kMs;
using toolkit::testing::ModalPc;

struct Pick {
  std::string choice = "unchanged";
  int16_t status = -1;
  int16_t col = 30;
  int16_t maxRow = 21;
  int16_t width = 15;
};

// C: with A: and D: beside it (no B:).
class PickListTest : public ::testing::Test {
 protected:
  PickListTest()
      : pc_(ModalPc::kMonday7March1994, [](machine::MachineConfig& config, const std::filesystem::path& dir) {
          for (const char letter : {'A', 'D'}) {
            machine::DriveConfig drive;
            drive.letter = letter;
            drive.hostRoot = dir / std::string(1, letter);
            std::filesystem::create_directories(drive.hostRoot);
            config.drives.push_back(drive);
          }
        }) {}

  Pick Run(int16_t mode, const std::string& dir, Pick pick) {
    pc_.Run([&](toolkit::ProgramContext& program) {
      EditorContext ctx{program, {}, ""};
      toolkit::MouseShow(ctx);
      PickList(ctx, dir, pick.choice, mode, pick.status, 8, pick.col, pick.maxRow, pick.width);
    });
    return pick;
  }
  void Directories(int count) {
    for (int i = 1; i <= count; ++i) {
      const std::string name = (i < 10 ? "D0" : "D") + std::to_string(i);
      std::filesystem::create_directories(pc_.Host(name));
    }
  }
  // The visible line r as shown at column col + 1, in either colour pair.
  std::string Line(int r, int col, int width) {
    const std::string plain = CellsAt(pc_.Hm(), 7 + r, col + 1, width, 7, 8);
    return plain.find('?') == std::string::npos ? plain : CellsAt(pc_.Hm(), 7 + r, col + 1, width, 15, 4);
  }
  // "x,y" of the heading, found in the BIOS font's glyphs without their last
  // row (the first line covers it), and whether it is light cyan on black.
  std::string Heading(std::string_view text) {
    const auto rom = machine::RomFont8x16();
    std::vector<uint8_t> font;
    for (size_t glyph = 0; glyph < 256; ++glyph)
      font.insert(font.end(), rom.begin() + glyph * 16, rom.begin() + glyph * 16 + 15);
    const std::optional<machine::TextMatch> match = pc_.Hm().FindText(text, font, 15);
    if (!match) return "none";
    int cyan = 0;
    int other = 0;
    for (int y = match->y; y < match->y + 15; ++y) {
      for (int x = match->x; x < match->x + 8 * static_cast<int>(text.size()); ++x) {
        const int colour = pc_.Hm().PixelIndex(x, y);
        cyan += colour == 11 ? 1 : 0;
        other += colour != 11 && colour != 0 ? 1 : 0;
      }
    }
    return std::to_string(match->x) + "," + std::to_string(match->y) +
           (cyan > 0 && other == 0 ? " in 11 on 0" : "");
  }
  // The highlighted visible line, 0 for none.
  int LitLine(int lines, int col) {
    for (int r = 1; r <= lines; ++r) {
      if (CellsAt(pc_.Hm(), 7 + r, col + 1, 1, 15, 4) != "?") return r;
    }
    return 0;
  }

  ModalPc pc_;
};

TEST_F(PickListTest, TheDriveListNamesEachDriveThereIs) {
  std::vector<std::string> lines;
  pc_.Hm().At(100 * kMs, [&](machine::Machine&) {
    for (int r = 1; r <= 4; ++r) lines.push_back(Line(r, 30, 7));
  });
  std::string heading;
  pc_.Hm().At(100 * kMs, [&](machine::Machine&) { heading = Heading(" Drive "); });
  pc_.Keys(200 * kMs, {"Down", "Down", "Down", "Enter"}, 50 * kMs);
  const Pick pick = Run(kPickDrives, "", Pick{.width = 7});
  EXPECT_EQ(heading, "240,97 in 11 on 0");
  EXPECT_EQ(lines, (std::vector<std::string>{"A Drive", "C Drive", "D Drive", "???????"}));
  EXPECT_EQ(pick.status, 1);
  EXPECT_EQ(pick.choice, "D");  // the last line stays lit at the list's end
}

// Seven levels of eight-letter names: paths of up to 65 characters.
TEST_F(PickListTest, ALongPathWidensAndMovesTheListAndIsEnteredWhole) {
  std::string path;
  std::filesystem::path host = pc_.Host();
  for (int level = 1; level <= 7; ++level) {
    path += "\\LEVEL00" + std::to_string(level);
    host /= "LEVEL00" + std::to_string(level);
  }
  std::filesystem::create_directories(host);
  std::string last;
  pc_.Hm().At(100 * kMs, [&](machine::Machine&) { last = Line(8, 15, 56); });
  pc_.Keys(200 * kMs, {"End", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Enter"}, 50 * kMs);
  const Pick pick = Run(kPickDirectories, "C:", Pick{});
  EXPECT_EQ(pick.status, 1);
  EXPECT_EQ(pick.col, 15);
  EXPECT_EQ(pick.maxRow, 18);
  EXPECT_EQ(pick.width, 56);
  EXPECT_EQ(last, ("C:" + path).substr(0, 56));
  EXPECT_EQ(pick.choice, path.substr(1));
}

// A longest path of 30 characters keeps the list at column 30 down to row
// 21; one of 31 moves it to column 15 and stops it above row 18.
TEST_F(PickListTest, ThirtyOneCharactersMoveTheList) {
  struct Case {
    const char* path;  // below C:\, 27 or 28 characters
    Pick want;
  };
  for (const Case& c : {Case{"ABCDEFGH/ABCDEFGH/ABCDEFG/A", Pick{"", 0, 30, 21, 30}},
                        Case{"ABCDEFGH/ABCDEFGH/ABCDEFGH/A", Pick{"", 0, 15, 18, 31}}}) {
    SCOPED_TRACE(c.path);
    std::filesystem::create_directories(pc_.Host(c.path));
    pc_.Key(pc_.Machine().Clock().NowUs() + 200 * kMs, "Escape");
    const Pick pick = Run(kPickDirectories, "C:", Pick{});
    EXPECT_EQ(pick.col, c.want.col);
    EXPECT_EQ(pick.maxRow, c.want.maxRow);
    EXPECT_EQ(pick.width, c.want.width);
  }
}

TEST_F(PickListTest, TheRootIsPickedAsAnEmptyPathAndANarrowListKeepsItsPlace) {
  std::filesystem::create_directories(pc_.Host("DOCS"));
  bool heading = false;
  pc_.Hm().At(100 * kMs, [&](machine::Machine&) { heading = pc_.Hm().ScreenHasText(" Directory List "); });
  pc_.Key(200 * kMs, "Enter");
  const Pick pick = Run(kPickDirectories, "C:", Pick{});
  EXPECT_EQ(pick.status, 1);
  EXPECT_EQ(pick.choice, "");
  EXPECT_EQ(pick.col, 30);
  EXPECT_EQ(pick.width, 16);
  EXPECT_TRUE(heading);
}

struct PageCase {
  const char* name;
  int directories;  // the list has one line more: the root
  std::vector<std::string_view> keys;
  std::string want;
  friend void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }
};

class PageMoves : public PickListTest, public ::testing::WithParamInterface<PageCase> {};

// Row 8 to 21: a page of 13 lines.
TEST_P(PageMoves, PickTheEntry) {
  const PageCase& c = GetParam();
  Directories(c.directories);
  std::vector<std::string_view> keys = c.keys;
  keys.push_back("Enter");
  pc_.Keys(200 * kMs, keys, 50 * kMs);
  const Pick pick = Run(kPickDirectories, "C:", Pick{});
  EXPECT_EQ(pick.status, 1);
  EXPECT_EQ(pick.choice, c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PageMoves,
    ::testing::Values(PageCase{"PageDownGoesAWholePage", 30, {"PgDn"}, "D13"},
                      PageCase{"PageDownAtTheEndShowsTheLastPage", 30, {"PgDn", "PgDn"}, "D30"},
                      PageCase{"PageUpAtTheStartGoesToTheFirstLine", 30, {"Down", "Down", "PgUp"}, ""},
                      PageCase{"PageUpInTheMiddleKeepsTheLine", 30, {"PgDn", "Down", "PgUp"}, "D01"},
                      // 14 + 13 reaches the last line but not past it: a whole page.
                      PageCase{"PageDownOntoTheLastLineGoesAWholePage", 26, {"PgDn"}, "D13"},
                      PageCase{"LineUpAtTheTopStays", 30, {"Up", "Down"}, "D01"},
                      PageCase{"LineDownScrollsAtThePageEnd", 30, {"PgDn", "Down", "Down"}, "D15"},
                      PageCase{"LineDownStopsAtTheEnd", 2, {"Down", "Down", "Down", "Down"}, "D02"},
                      // A list as long as the page pages by keys, without page buttons.
                      PageCase{"AFullPagePagesByKeys", 12, {"PgDn"}, "D12"},
                      PageCase{"AShorterListDoesNotPage", 11, {"PgDn"}, ""}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return info.param.name; });

// The button column reaches down to y 16 * row + 76 with the page buttons,
// else to 16 * row + 24; the window to 16 * lastRow - 9 (row 21 here). The
// dark line above a box's bottom edge shows where it ends.
TEST_F(PickListTest, PageButtonsOnlyWhenTheListScrolls) {
  for (const int directories : {12, 13}) {
    SCOPED_TRACE(directories);
    Directories(directories);
    int faceCells = 0;
    int columnDarkEnd = 0;
    int windowDarkEnd = 0;
    const uint64_t start = pc_.Machine().Clock().NowUs();
    pc_.Hm().At(start + 100 * kMs, [&](machine::Machine&) {
      for (int y = 173; y < 200; ++y) {
        for (int x = 203; x < 230; ++x) faceCells += pc_.Hm().PixelIndex(x, y) == 3 ? 1 : 0;
      }
      for (int y = 140; y < 400; ++y) {
        if (pc_.Hm().PixelIndex(216, y) == 8) columnDarkEnd = y;
        if (pc_.Hm().PixelIndex(300, y) == 8) windowDarkEnd = y;
      }
    });
    pc_.Key(start + 200 * kMs, "Escape");
    Run(kPickDirectories, "C:", Pick{});
    EXPECT_EQ(faceCells > 0, directories == 13);
    EXPECT_EQ(columnDarkEnd, directories == 13 ? 128 + 75 : 128 + 23);
    EXPECT_EQ(windowDarkEnd, 16 * 21 - 10);
  }
}

// The button column at column 30, row 8: x 203 to 229; line up from y 95,
// line down from 121, page up from 147, page down from 173.
TEST_F(PickListTest, ButtonsMoveTheHighlight) {
  Directories(30);
  // A button's first step waits 5 ticks, and the keys typed meanwhile are lost.
  pc_.Click(200 * kMs, 216, 186, 3 * kMs);  // page down: D13 on the first line
  pc_.Click(600 * kMs, 216, 134, 3 * kMs);  // line down
  pc_.Click(1000 * kMs, 216, 134, 3 * kMs);
  pc_.Click(1400 * kMs, 216, 108, 3 * kMs);  // line up
  pc_.Key(1800 * kMs, "Enter");
  EXPECT_EQ(Run(kPickDirectories, "C:", Pick{}).choice, "D14");
}

TEST_F(PickListTest, AHeldButtonWaitsTwiceThenRunsOn) {
  Directories(30);
  std::vector<int> lit;
  for (const uint64_t at : {190, 400, 500, 700, 2000}) {
    pc_.Hm().At((200 + at) * kMs, [&](machine::Machine&) { lit.push_back(LitLine(13, 30)); });
  }
  pc_.Move(200 * kMs, 216, 134);
  pc_.Button(200 * kMs, true);
  pc_.Button(2100 * kMs, false);
  pc_.Key(2300 * kMs, "Enter");
  const Pick pick = Run(kPickDirectories, "C:", Pick{});
  // 5 ticks before the first step, 5 more before the second, then a step a pass.
  EXPECT_EQ(lit, (std::vector<int>{1, 2, 2, 13, 13}));
  EXPECT_EQ(pick.choice, "D30");
}

TEST_F(PickListTest, AClickOnALinePicksItAndOneOutsideCancels) {
  Directories(5);
  pc_.Click(200 * kMs, 260, 16 * 9 + 8);  // the third line, on row 10
  EXPECT_EQ(Run(kPickDirectories, "C:", Pick{}).choice, "D02");
  pc_.Click(pc_.Machine().Clock().NowUs() + 200 * kMs, 600, 400);
  const Pick cancelled = Run(kPickDirectories, "C:", Pick{});
  EXPECT_EQ(cancelled.status, 0);
  EXPECT_EQ(cancelled.choice, "unchanged");
}

struct ClickCase {
  const char* name;
  int x, y;
  int16_t wantStatus;
  std::string want;  // D01 when the click did nothing (Down came first)
  friend void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }
};

class ClickAreas : public PickListTest, public ::testing::WithParamInterface<ClickCase> {};

// Six lines at column 30, row 8, 16 wide: the lines from x 236 to 372 and
// y 112 to 207, the window's outside left of 198, right of 376, above 90 and
// below 213; line up at 204-228 by 96-120, line down by 122-146.
TEST_P(ClickAreas, ActAtTheirBounds) {
  const ClickCase& c = GetParam();
  Directories(5);
  pc_.Key(100 * kMs, "Down");
  pc_.Click(300 * kMs, c.x, c.y);
  pc_.Key(900 * kMs, "Enter");
  const Pick pick = Run(kPickDirectories, "C:", Pick{});
  EXPECT_EQ(pick.status, c.wantStatus);
  EXPECT_EQ(pick.choice, c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, ClickAreas,
    ::testing::Values(
        ClickCase{"LinesLeftEdge", 236, 150, 1, "D02"}, ClickCase{"LeftOfTheLines", 235, 150, 1, "D01"},
        ClickCase{"LinesRightEdge", 372, 150, 1, "D02"}, ClickCase{"RightOfTheLines", 373, 150, 1, "D01"},
        ClickCase{"TheWindowsRightEdge", 376, 150, 1, "D01"},
        ClickCase{"RightOfTheWindow", 377, 150, 0, "unchanged"}, ClickCase{"TheFirstLine", 300, 112, 1, ""},
        ClickCase{"AboveTheLines", 300, 111, 1, "D01"}, ClickCase{"TheLastLine", 300, 207, 1, "D05"},
        ClickCase{"BelowTheLines", 300, 208, 1, "D01"}, ClickCase{"TheWindowsBottomEdge", 300, 213, 1, "D01"},
        ClickCase{"BelowTheWindow", 300, 214, 0, "unchanged"},
        ClickCase{"TheWindowsTopEdge", 300, 90, 1, "D01"},
        ClickCase{"AboveTheWindow", 300, 89, 0, "unchanged"},
        ClickCase{"TheButtonColumnsLeftEdge", 198, 150, 1, "D01"},
        ClickCase{"LeftOfTheWindow", 197, 150, 0, "unchanged"}, ClickCase{"LineUp", 204, 96, 1, ""},
        ClickCase{"AboveLineUp", 216, 95, 1, "D01"}, ClickCase{"BetweenTheLineButtons", 216, 121, 1, "D01"},
        ClickCase{"LineDown", 228, 146, 1, "D02"}, ClickCase{"RightOfLineDown", 229, 140, 1, "D01"},
        ClickCase{"BelowLineDown", 216, 147, 1, "D01"}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return info.param.name; });

TEST_F(PickListTest, EscCancelsAndADriveThatIsNotReadyShowsNothing) {
  pc_.Key(200 * kMs, "Escape");
  EXPECT_EQ(Run(kPickDirectories, "C:", Pick{}).status, 0);
  const uint64_t before = pc_.Machine().Clock().NowUs();
  const Pick missing = Run(kPickDirectories, "Q:", Pick{});
  EXPECT_EQ(missing.status, 0);
  EXPECT_EQ(missing.choice, "unchanged");
  EXPECT_LT(pc_.Machine().Clock().NowUs() - before, 100 * kMs);
}

class FileListTest : public PickListTest {
 protected:
  FileListTest() {
    std::filesystem::create_directories(pc_.Host("DOCS"));
    for (const char* name : {"A.TXT", "B.TXT", "NOTE.DOC"})
      toolkit::testing::WriteHostFile(pc_.Host("DOCS") / name, "x\r\n");
  }
  Pick Files(const std::vector<std::string_view>& keys) {
    pc_.Keys(200 * kMs, keys, 100 * kMs);
    return Run(kPickFiles, "C:\\DOCS", Pick{.col = 25, .width = 12});
  }
};

TEST_F(FileListTest, PicksAPaddedName) {
  std::string heading;
  pc_.Hm().At(250 * kMs, [&](machine::Machine&) { heading = Heading(" File List  "); });
  const Pick pick = Files({"Enter", "Down", "Enter"});
  EXPECT_EQ(heading, "200,97 in 11 on 0");
  EXPECT_EQ(pick.status, 1);
  EXPECT_EQ(pick.choice, "B.TXT       ");
}

TEST_F(FileListTest, TheMaskIsEditedFirst) {
  const Pick pick = Files({"*", ".", "D", "O", "C", "Enter", "Enter"});
  EXPECT_EQ(pick.choice, "NOTE.DOC    ");
}

TEST_F(FileListTest, NoMatchGoesBackWithNothingPicked) {
  const Pick pick = Files({"*", ".", "X", "Y", "Z", "Enter"});
  EXPECT_EQ(pick.status, 0);
  EXPECT_EQ(pick.choice, "unchanged");
}

}  // namespace
}  // namespace txpc::editor::testing
