/*
 * Runs the paging viewer on generated files and compares the 23 page rows with the lines that
 * should be there. A test first writes its file and sets keys and screen shots at points of
 * simulated time, then calls View, during which they take place; the shots may be read only after
 * it returns. Esc is the last key, as it ends the viewer. The expected top lines follow from the
 * page height: the last page of n lines starts at line n - 22.
 */
#include "viewer/paging_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "viewer/tests/viewer_fixture.h"

namespace txpc::viewer {
namespace {

using testing::kMs;
using testing::NumberedLines;
using testing::NumberedPage;
using testing::ViewerTest;

using PagingViewerTest = ViewerTest;

TEST_F(PagingViewerTest, AShortFileShowsItsLinesAndTheKeysDownThereDoNothing) {
  Write("TEN.TXT", NumberedLines(1, 10));
  const auto& first = ShotAt(200 * kMs);
  Key(300 * kMs, "Down");
  Key(400 * kMs, "PgDn");
  Key(500 * kMs, "End");
  Key(600 * kMs, "PgUp");
  const auto& after = ShotAt(800 * kMs);
  Key(900 * kMs, "Esc");
  ASSERT_TRUE(View("TEN.TXT"));
  EXPECT_EQ(first.Page(), NumberedPage(1, 10));
  EXPECT_EQ(after.Page(), NumberedPage(1, 10));
}

TEST_F(PagingViewerTest, PagesAFileLargerThanTheTextStorageThroughTheIndex) {
  // 1,000 lines of 70 characters: more than the string space holds at once.
  std::string text;
  // Each line takes 72 bytes with its CR LF, 72,000 in all.
  for (int k = 1; k <= 1000; ++k) {
    std::string line = "line " + std::to_string(k);
    text += line + std::string(70 - line.size(), '.') + "\r\n";
  }
  Write("BIG.TXT", text);
  auto page = [](int top) {
    std::vector<std::string> rows;
    for (int k = top; k < top + 23; ++k) {
      const std::string line = "line " + std::to_string(k);
      rows.push_back(line + std::string(70 - line.size(), '.'));
    }
    return rows;
  };
  uint64_t t = 200 * kMs;
  // Each key with the line expected on top after it. A page moves by 23, so 1 gives 24 and then
  // 47; the last page starts at 1000 - 22 = 978, and PgUp from there gives 955. Keys at either end
  // leave the top where it is.
  std::vector<std::pair<std::string, int>> steps = {
      {"PgDn", 24},  {"PgDn", 47}, {"PgUp", 24}, {"PgUp", 1},  {"PgUp", 1},   {"Down", 2},
      {"Down", 3},   {"Up", 2},    {"Up", 1},    {"Up", 1},    {"End", 978},  {"PgUp", 955},
      {"PgDn", 978}, {"Up", 977},  {"Home", 1},  {"End", 978}, {"Down", 978},
  };
  std::vector<const testing::TextShot*> shots;
  for (const auto& [key, top] : steps) {
    Key(t, key);
    // The shot falls midway between two keys, so it shows the effect of this one alone.
    shots.push_back(&ShotAt(t + 150 * kMs));
    t += 300 * kMs;
  }
  Key(t, "Esc");
  ASSERT_TRUE(View("BIG.TXT"));
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1) + ": " + steps[i].first);
    EXPECT_EQ(shots[i]->Page(), page(steps[i].second));
  }
}

// A mark put into the page's first cell shows whether the viewer drew the page again.
TEST_F(PagingViewerTest, OnlyExtendedKeysRedraw) {
  Write("FEW.TXT", NumberedLines(1, 5));
  auto mark = [this](uint64_t atUs) {
    // Offset 160 is row 2, column 1: one row of 80 cells at two bytes each comes before it.
    run_.Hm().At(atUs, [](machine::Machine& pc) { pc.Poke8(0xB800, 160, '#'); });
  };
  mark(200 * kMs);
  // Neither an unused letter nor Enter draws the page, so the mark survives both; F1 moves nothing
  // but still wipes it out.
  Key(300 * kMs, "A");
  Key(400 * kMs, "Enter");
  const auto& kept = ShotAt(600 * kMs);
  Key(700 * kMs, "F1");
  const auto& redrawn = ShotAt(900 * kMs);
  Key(1000 * kMs, "Esc");
  ASSERT_TRUE(View("FEW.TXT"));
  EXPECT_EQ(kept.Page()[0], "#ine 1");
  EXPECT_EQ(redrawn.Page(), NumberedPage(1, 5));
}

TEST_F(PagingViewerTest, PageDownBeforeTheLastPageShowsAFullLastPage) {
  Write("THIRTY.TXT", NumberedLines(1, 30));
  Key(200 * kMs, "PgDn");
  const auto& last = ShotAt(400 * kMs);
  Key(500 * kMs, "PgDn");
  const auto& again = ShotAt(700 * kMs);
  Key(800 * kMs, "Esc");
  ASSERT_TRUE(View("THIRTY.TXT"));
  EXPECT_EQ(last.Page(), NumberedPage(8));
  EXPECT_EQ(again.Page(), NumberedPage(8));
}

TEST_F(PagingViewerTest, LineEndsOfEveryKindShowTheSameLines) {
  for (const std::string eol : {"\r\n", "\n", "\r"}) {
    // Tells the three line ends apart in a failure message: 210 for CR LF, 110 for LF, 113 for CR.
    SCOPED_TRACE(static_cast<int>(eol.size()) * 100 + eol.back());
    Write("ENDS.TXT", NumberedLines(1, 40, eol));
    const uint64_t t = run_.Hm().Machine().Clock().NowUs();  // each run goes on from the last one's time
    Key(t + 200 * kMs, "PgDn");
    const auto& second = ShotAt(t + 400 * kMs);
    Key(t + 500 * kMs, "Up");
    const auto& up = ShotAt(t + 700 * kMs);
    Key(t + 800 * kMs, "End");
    const auto& end = ShotAt(t + 1000 * kMs);
    Key(t + 1100 * kMs, "Home");
    const auto& home = ShotAt(t + 1300 * kMs);
    Key(t + 1400 * kMs, "Esc");
    ASSERT_TRUE(View("ENDS.TXT"));
    EXPECT_EQ(second.Page(), NumberedPage(18));
    EXPECT_EQ(up.Page(), NumberedPage(17));
    EXPECT_EQ(end.Page(), NumberedPage(18));
    EXPECT_EQ(home.Page(), NumberedPage(1));
  }
}

TEST_F(PagingViewerTest, SidewaysScrollStopsPastTheLongestLine) {
  std::string wide;
  for (int k = 0; k < 300; ++k) wide.push_back(static_cast<char>('A' + k % 26));
  Write("WIDE.TXT", "short\r\n" + wide + "\r\n");
  uint64_t t = Keys(200 * kMs, "Right", 3);
  const auto& three = ShotAt(t + 100 * kMs);
  // With the three before, 308 presses, but the first column shown stops at 301, one past the 300
  // characters. That is why a single Left brings the last character back; without the stop eight
  // would be needed.
  t = Keys(t + 200 * kMs, "Right", 305);
  const auto& beyond = ShotAt(t + 100 * kMs);
  Key(t + 200 * kMs, "Left");
  const auto& back = ShotAt(t + 400 * kMs);
  Key(t + 500 * kMs, "Ctrl-Left");
  const auto& home = ShotAt(t + 700 * kMs);
  Key(t + 800 * kMs, "Left");
  const auto& stays = ShotAt(t + 1000 * kMs);
  Key(t + 1100 * kMs, "Esc");
  ASSERT_TRUE(View("WIDE.TXT"));
  EXPECT_EQ(three.Page()[0], "rt");
  EXPECT_EQ(three.Page()[1], wide.substr(3, 80));
  EXPECT_EQ(beyond.Page()[1], "");
  EXPECT_EQ(back.Page()[1], wide.substr(299));
  EXPECT_EQ(home.Page()[1], wide.substr(0, 80));
  EXPECT_EQ(stays.Page()[1], wide.substr(0, 80));
}

TEST_F(PagingViewerTest, TabsReachTheNextStopAndLongLinesAreJoined) {
  // 200 characters do not fit the 82-byte read buffer, so the line is joined from pieces; if they
  // were shown as separate lines, "after" would not be on the third row.
  std::string longLine;
  for (int k = 0; k < 200; ++k) longLine.push_back(static_cast<char>('0' + k % 10));
  Write("MIXED.TXT", "ab\tc\r\n" + longLine + "\r\nafter\r\n");
  const uint64_t t = Keys(200 * kMs, "Right", 100);
  const auto& shifted = ShotAt(t + 100 * kMs);
  Key(t + 200 * kMs, "Esc");
  // Asked for after the keys but set before the first of them at 200 ms: the time counts, not the
  // order of the calls.
  const auto& first = ShotAt(150 * kMs);
  ASSERT_TRUE(View("MIXED.TXT"));
  EXPECT_EQ(first.Page()[0], "ab      c");
  EXPECT_EQ(first.Page()[0].find('c'), 8u);  // column 9
  EXPECT_EQ(first.Page()[1], longLine.substr(0, 80));
  EXPECT_EQ(first.Page()[2], "after");
  EXPECT_EQ(shifted.Page()[1], longLine.substr(100, 80));
}

TEST_F(PagingViewerTest, EndStopsAtTheLastIndexedLine) {
  Write("HUGE.TXT", NumberedLines(1, 16400, "\n"));
  Key(200 * kMs, "End");
  const auto& end = ShotAt(500 * kMs);
  Key(600 * kMs, "Down");
  Key(700 * kMs, "PgDn");
  const auto& still = ShotAt(900 * kMs);
  Key(1000 * kMs, "Esc");
  ASSERT_TRUE(View("HUGE.TXT"));
  EXPECT_EQ(end.Page(), NumberedPage(16361));
  EXPECT_EQ(still.Page(), NumberedPage(16361));
}

// A line of count times one character, too long to hold: the viewer ends by
// itself with the screen cleared; the Esc comes only for one that went on.
class TooLongLineTest : public ViewerTest, public ::testing::WithParamInterface<std::pair<char, int>> {};

TEST_P(TooLongLineTest, EndsTheViewer) {
  const auto [character, count] = GetParam();
  // The short first line is fine by itself; the second one is the line that cannot be held. A tab
  // counts for up to eight columns, so 4,100 of them make 32,800 characters, over the limit of
  // 32,766.
  Write("ONELINE.TXT", "short\r\n" + std::string(static_cast<size_t>(count), character) + "\r\n");
  Key(2000 * kMs, "Esc");
  ASSERT_TRUE(View("ONELINE.TXT"));
  // An end before 1,000 ms cannot come from the Esc at 2,000 ms.
  EXPECT_LT(run_.Hm().Machine().Clock().NowUs(), 1000 * kMs);
  EXPECT_EQ(Screen().chars[1], std::string(80, ' '));
}

INSTANTIATE_TEST_SUITE_P(MoreThanTheTextStorage, TooLongLineTest, ::testing::Values(std::pair{'w', 70'000}));
// The length and the column past it are 16-bit numbers, also for tabs expanded.
INSTANTIATE_TEST_SUITE_P(MoreThanA16BitLength, TooLongLineTest,
                         ::testing::Values(std::pair{'w', 40'000}, std::pair{'\t', 4'100}));

TEST_F(PagingViewerTest, AReadOnlyFileOpens) {
  Write("LOCKED.TXT", NumberedLines(1, 3));
  run_.Hm().Run([](machine::Machine& pc) {
    machine::Regs regs;
    regs.ax = 0x4301;  // INT 21h AX=4301h: set attributes CX of the ASCIIZ name at DS:DX
    regs.cx = 0x01;
    regs.ds = txpc::machine::testing::kScratchSegment;
    // The length of 14 takes in the zero byte that ends the 13-character name, which DOS needs.
    txpc::machine::testing::PutBytes(pc, regs.ds, 0, std::string("C:\\LOCKED.TXT", 14));
    pc.Int(0x21, regs);
    EXPECT_FALSE(regs.Carry());
  });
  const auto& shown = ShotAt(200 * kMs);
  Key(300 * kMs, "Esc");
  ASSERT_TRUE(View("locked.txt"));
  EXPECT_EQ(shown.Page(), NumberedPage(1, 3));
}

}  // namespace
}  // namespace txpc::viewer
