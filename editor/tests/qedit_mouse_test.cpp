// The mouse on the editor window: clicks in the text and on the top bar, the
// drag modes, and the repeats of a held button on the machine clock.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/tests/qedit_fixture.h"

namespace txpc::editor::testing {
namespace {

constexpr int kFg = 3;
constexpr int kBg = 8;

int CellX(int col) { return 8 * (col - 1) + 4; }
int CellY(int row) { return 16 * (row - 1) + 8; }

// The line shown on the window's top row, read from the screen.
int TopLine(machine::HeadlessMachine& hm) {
  const std::string row = RowText(hm, 4);
  return row.rfind("line ", 0) == 0 ? std::stoi(row.substr(5)) : 0;
}

class MouseTest : public QEditTest {
 protected:
  void Press(uint64_t atUs, int row, int col) {
    pc_.Move(atUs, CellX(col), CellY(row));
    pc_.Button(atUs, true);
  }
  void MoveTo(uint64_t atUs, int row, int col) { pc_.Move(atUs, CellX(col), CellY(row)); }
  void Release(uint64_t atUs) { pc_.Button(atUs, false); }
  // Pressed at 0.3 s, moved at 0.4 s, read at 0.5 s while the button is
  // still down, released at 0.55 s; the editor runs to 0.7 s.
  void DragAndRead(int fromRow, int fromCol, int toRow, int toCol, const std::function<void()>& read) {
    Press(300 * kMs, fromRow, fromCol);
    MoveTo(400 * kMs, toRow, toCol);
    At(500 * kMs, read);
    Release(550 * kMs);
    Edit(700 * kMs);
  }
};

TEST_F(MouseTest, AClickPutsTheCursorOnTheCell) {
  SetNumberedLines(10);
  Press(300 * kMs, 8, 6);
  Release(360 * kMs);
  std::string lineNumber;
  At(450 * kMs, [&] { lineNumber = CodesAt(Hm(), 29, 2, 4, 0, kBg); });
  Edit(500 * kMs);
  EXPECT_EQ(ed_.cursorLine, 5);
  EXPECT_EQ(ed_.cursorColumn, 5);
  EXPECT_EQ(lineNumber, "   5");
}

TEST_F(MouseTest, TextDragMovesTheCursorWithThePointer) {
  SetNumberedLines(10);
  Press(300 * kMs, 6, 3);
  MoveTo(400 * kMs, 9, 10);
  Release(500 * kMs);
  Edit(600 * kMs);
  EXPECT_EQ(ed_.cursorLine, 6);
  EXPECT_EQ(ed_.cursorColumn, 9);
}

TEST_F(MouseTest, TopBarButtonsComeBackAsTheirKeys) {
  pc_.Click(300 * kMs, 530, 15);
  pc_.Click(500 * kMs, 600, 15);
  pc_.Click(700 * kMs, 20, 15);
  Edit(2000 * kMs);
  EXPECT_EQ(returnedKeys_, (std::vector<std::string>{kF1Key, kF2Key}));
  EXPECT_EQ(pendingKey_, kEscKey);
}

// Dragged onto the ruler row, the window scrolls up a line every 0.05 s of
// the clock: once a tick of the BIOS count it reads.
TEST_F(MouseTest, DragOntoTheRulerScrollsUpEvery005Seconds) {
  SetNumberedLines(100);
  ed_.firstLine = 60;
  ed_.cursorLine = 60;
  int atStart = 0;
  int later = 0;
  // Right of the text, so that the marking's box leaves the line numbers readable.
  Press(300 * kMs, 8, 60);
  MoveTo(350 * kMs, 3, 60);
  At(400 * kMs, [&] { atStart = TopLine(Hm()); });
  At(950 * kMs, [&] { later = TopLine(Hm()); });
  Release(1000 * kMs);
  Edit(1200 * kMs);
  EXPECT_GE(atStart, 57);
  EXPECT_LE(atStart, 59);
  EXPECT_GE(atStart - later, 9);  // 0.55 s: ten ticks
  EXPECT_LE(atStart - later, 11);
}

TEST_F(MouseTest, DragOntoTheBottomRowScrollsDown) {
  SetNumberedLines(100);
  Press(300 * kMs, 8, 5);
  MoveTo(350 * kMs, 29, 5);
  Release(900 * kMs);
  Edit(1100 * kMs);
  EXPECT_GE(ed_.firstLine, 9);
  EXPECT_LE(ed_.firstLine, 12);
}

// The down arrow acts on the first poll of the press, again after 0.3 s and
// then every 0.05 s.
TEST_F(MouseTest, ScrollBarArrowRepeatsAfter03AndThenEvery005Seconds) {
  SetNumberedLines(100);
  int first = 0;
  int beforeDelay = 0;
  int afterDelay = 0;
  int later = 0;
  Press(300 * kMs, 28, 80);
  At(330 * kMs, [&] { first = TopLine(Hm()); });
  At(560 * kMs, [&] { beforeDelay = TopLine(Hm()); });
  At(700 * kMs, [&] { afterDelay = TopLine(Hm()); });
  At(1300 * kMs, [&] { later = TopLine(Hm()); });
  Release(1310 * kMs);
  Edit(1500 * kMs);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(beforeDelay, 2);
  EXPECT_GE(afterDelay, 3);
  EXPECT_LE(afterDelay, 5);
  EXPECT_GE(later - afterDelay, 10);  // 0.6 s at one line a tick
  EXPECT_LE(later - afterDelay, 12);
}

TEST_F(MouseTest, UpArrowStopsAtTheFirstLine) {
  SetNumberedLines(100);
  ed_.firstLine = 3;
  ed_.cursorLine = 3;
  Press(300 * kMs, 4, 80);
  Release(1300 * kMs);
  Edit(1500 * kMs);
  EXPECT_EQ(ed_.firstLine, 1);
  EXPECT_EQ(TopLine(Hm()), 1);
}

TEST_F(MouseTest, AClickBelowTheThumbPagesDown) {
  SetNumberedLines(100);
  Press(300 * kMs, 15, 80);
  Release(330 * kMs);
  Edit(600 * kMs);
  EXPECT_EQ(ed_.firstLine, 26);
  EXPECT_EQ(TopLine(Hm()), 26);
}

TEST_F(MouseTest, AClickRightOfTheHorizontalThumbPagesRight) {
  SetText({std::string(200, 'a') + "end"});
  Press(300 * kMs, 29, 40);
  Release(330 * kMs);
  Edit(600 * kMs);
  EXPECT_EQ(ed_.firstColumn, 79);
  EXPECT_EQ(ed_.cursorColumn, 79);
}

TEST_F(MouseTest, VerticalThumbDragMovesThroughTheText) {
  SetNumberedLines(100);
  std::string lineNumber;
  DragAndRead(5, 80, 16, 80, [&] { lineNumber = CodesAt(Hm(), 29, 2, 4, 0, kBg); });
  EXPECT_EQ(ed_.cursorLine, 51);  // (16 - 4 - 1) * 100 / 22 + 1
  EXPECT_EQ(TopLine(Hm()), 51);
  EXPECT_EQ(lineNumber, "  51");
}

TEST_F(MouseTest, HorizontalThumbDragMovesAlongTheLine) {
  SetText({std::string(250, 'a')});
  std::string columnNumber;
  DragAndRead(29, 11, 29, 45, [&] { columnNumber = CodesAt(Hm(), 29, 7, 3, 0, kBg); });
  EXPECT_EQ(columnNumber, "129");  // (45 - 2 - 9) * 256 / 68 + 1
  EXPECT_EQ(ed_.firstColumn, 129);
}

TEST_F(MouseTest, HorizontalThumbDraggedToTheEndStaysInTheLine) {
  std::string columnNumber;
  DragAndRead(29, 11, 29, 79, [&] { columnNumber = CodesAt(Hm(), 29, 7, 3, 0, kBg); });
  EXPECT_EQ(columnNumber, "256");
  EXPECT_EQ(ed_.cursorColumn, 256);
}

TEST_F(MouseTest, MarginMarkerDragSetsTheMargin) {
  SetText({"some text"});
  ed_.margin = 60;
  int marker = -1;
  DragAndRead(3, 61, 3, 30, [&] { marker = CodeAt(Hm(), 3, 30, 0, 1); });
  EXPECT_EQ(ed_.margin, 29);
  EXPECT_EQ(marker, 17);
  EXPECT_EQ(ed_.changed, -1);
}

struct MarginDrag {
  const char* name;
  int16_t margin;
  int16_t firstColumn;
  int fromCol;
  int toCol;
  int16_t wantMargin;
  int wantMarkerCol;
  friend void PrintTo(const MarginDrag& c, std::ostream* os) { *os << c.name; }
};

class MarginDragRange : public MouseTest, public ::testing::WithParamInterface<MarginDrag> {};

TEST_P(MarginDragRange, KeepsTheMarginWithin10To255) {
  const MarginDrag& c = GetParam();
  ed_.margin = c.margin;
  ed_.firstColumn = c.firstColumn;
  ed_.cursorColumn = c.firstColumn;
  int marker = -1;
  DragAndRead(3, c.fromCol, 3, c.toCol, [&] { marker = CodeAt(Hm(), 3, c.wantMarkerCol, 0, 1); });
  EXPECT_EQ(ed_.margin, c.wantMargin);
  EXPECT_EQ(marker, 17);
}

INSTANTIATE_TEST_SUITE_P(Ends, MarginDragRange,
                         ::testing::Values(MarginDrag{"PastTheWidest", 230, 200, 32, 79, 255, 57},
                                           MarginDrag{"BelowTheNarrowest", 30, 1, 31, 3, 10, 11}),
                         [](const ::testing::TestParamInfo<MarginDrag>& info) { return info.param.name; });

TEST_F(MouseTest, APressOnTheNumbersDoesNothing) {
  SetNumberedLines(10);
  ed_.cursorLine = 4;
  Press(300 * kMs, 29, 3);
  Release(320 * kMs);
  Edit(500 * kMs);
  EXPECT_EQ(ed_.cursorLine, 4);
  EXPECT_EQ(ed_.firstColumn, 1);
  EXPECT_EQ(CodeAt(Hm(), 3, 2, kFg, kBg), 194);
}

}  // namespace
}  // namespace txpc::editor::testing
