// The editor window on the screen: the frame, ruler, scroll bars, numbers and
// thumbs at their cells, the text as glyphs of every code, and drawing that
// touches only what changed.

#include <gtest/gtest.h>

#include <string>

#include "editor/tests/qedit_fixture.h"
#include "runtime/graphics.h"

namespace txpc::editor::testing {
namespace {

// Both must equal textColour_ and backgroundColour_ in the fixture, which Edit copies into the
// settings. The text itself is drawn in 7 on 0, from the fixture's ed_.colour.
constexpr int kFg = 3;  // the text colour of the settings
constexpr int kBg = 8;  // the background colour

// One screen cell, counted from 1, with the glyph and the exact colours it must have. Arrows and
// thumbs swap the two colours, so the right glyph in the wrong pair still fails.
struct FrameCell {
  int row;
  int col;
  int code;
  int fg;
  int bg;
};

TEST_F(QEditTest, FrameRulerScrollBarsAndNumbersAtTheirCells) {
  SetNumberedLines(3);
  std::vector<int> seen;
  const std::vector<FrameCell> cells = {
      {3, 1, 218, kFg, 0},    {3, 80, 191, kFg, 0},   {4, 1, 179, kFg, 0},    {28, 1, 179, kFg, 0},
      {4, 80, 24, kBg, kFg},  {5, 80, 8, kBg, kFg},   {6, 80, 176, kFg, 0},   {27, 80, 176, kFg, 0},
      {28, 80, 25, kBg, kFg}, {29, 1, 192, kFg, 0},   {29, 6, ':', kFg, kBg}, {29, 10, 27, kBg, kFg},
      {29, 11, 8, kBg, kFg},  {29, 12, 176, kFg, 0},  {29, 78, 176, kFg, 0},  {29, 79, 26, kBg, kFg},
      {29, 80, 217, kFg, 0},  {3, 11, '1', kFg, kBg}, {3, 21, '2', kFg, kBg}, {3, 6, 197, kFg, kBg},
      {3, 2, 194, kFg, kBg},
  };
  std::string lineNumber;
  std::string columnNumber;
  std::string ruler;
  // The look is only queued here and runs inside Edit, so the variables it fills by reference must
  // outlive that call.
  At(300 * kMs, [&] {
    for (const FrameCell& c : cells) seen.push_back(CodeAt(Hm(), c.row, c.col, c.fg, c.bg));
    lineNumber = CodesAt(Hm(), 29, 2, 4, 0, kBg);
    columnNumber = CodesAt(Hm(), 29, 7, 3, 0, kBg);
    ruler = CodesAt(Hm(), 3, 2, 20, kFg, kBg);
  });
  Edit(400 * kMs);
  // Stops the test if the queued look did not fill seen, because the loop below indexes it by the
  // size of cells.
  ASSERT_EQ(seen.size(), cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(cells[i].row) + " column " + std::to_string(cells[i].col));
    EXPECT_EQ(seen[i], cells[i].code);
  }
  EXPECT_EQ(lineNumber, "   1");
  EXPECT_EQ(columnNumber, "  1");
  // Text columns 1 to 20: a 194 tick in each, except 197 at 5 and 15 and a digit at 10 and 20. The
  // literal is split before the digits because a hex escape would otherwise swallow them.
  EXPECT_EQ(ruler,
            "\xC2\xC2\xC2\xC2\xC5\xC2\xC2\xC2\xC2"
            "1\xC2\xC2\xC2\xC2\xC5\xC2\xC2\xC2\xC2"
            "2");
}

TEST_F(QEditTest, NumbersAndThumbsFollowTheCursor) {
  SetNumberedLines(100);
  std::string lineNumber;
  std::string columnNumber;
  int oldThumb = -1;
  int newThumb = -1;
  int hThumb = -1;
  uint64_t t = Keys(300 * kMs, {"Ctrl-PgDn"});
  t = Keys(t, {"Home", "End", "Right", "Right"});
  At(t + 100 * kMs, [&] {
    lineNumber = CodesAt(Hm(), 29, 2, 4, 0, kBg);
    columnNumber = CodesAt(Hm(), 29, 7, 3, 0, kBg);
    oldThumb = CodeAt(Hm(), 5, 80, kFg, 0);
    newThumb = CodeAt(Hm(), 4 + 22 + 1, 80, kBg, kFg);  // v = 100 * 22 / 100
    // The track has 68 cells from screen column 11 on. Column 12 gives 68 * 12 / 256 = 3 in whole
    // numbers, so the thumb is at 2 + 3 + 9 = 14.
    hThumb = CodeAt(Hm(), 29, 2 + 68 * 12 / 256 + 9, kBg, kFg);
  });
  Edit(t + 200 * kMs);
  EXPECT_EQ(lineNumber, " 100");
  EXPECT_EQ(columnNumber, " 12");
  EXPECT_EQ(oldThumb, 176);
  EXPECT_EQ(newThumb, 8);
  EXPECT_EQ(hThumb, 8);
}

TEST_F(QEditTest, MarginMarkersOnTheRuler) {
  ed_.margin = 40;
  Edit(400 * kMs);
  EXPECT_EQ(CodeAt(Hm(), 3, 2, kFg, kBg), 16);   // over text column 1
  EXPECT_EQ(CodeAt(Hm(), 3, 41, kFg, kBg), 17);  // over text column 40, in place of its digit
  // Text column 30 is at screen column 31, since the window's text begins at column 2. Its digit
  // shows that only the marked cells lose their ruler sign.
  EXPECT_EQ(CodeAt(Hm(), 3, 31, kFg, kBg), '3');
}

TEST_F(QEditTest, EveryCodeShowsAsItsGlyph) {
  std::string all;
  // Codes 1 to 77 fill 77 of the window's 78 columns, so the line fits without sideways scrolling.
  for (int code = 1; code < 78; ++code) all.push_back(static_cast<char>(code));
  SetText({all, "\t|\x0C|\x1B|\x0D|\x0A|"});
  Edit(400 * kMs);
  EXPECT_EQ(CodesAt(Hm(), 4, 2, 77), all);
  EXPECT_EQ(CodesAt(Hm(), 5, 2, 10), "\t|\x0C|\x1B|\x0D|\x0A|");
}

TEST_F(QEditTest, ACodeTypedAfterCtrlPShowsAsItsGlyph) {
  SetText({"ab"});
  ed_.cursorColumn = 3;
  std::string shown;
  // Ctrl-P makes the next key go into the text as its code. A plain Tab would insert blanks up to
  // the next stop instead.
  const uint64_t t = Keys(300 * kMs, {"Ctrl-P", "Ctrl-L", "Ctrl-P", "Tab", "c"});
  At(t + 50 * kMs, [&] { shown = CodesAt(Hm(), 4, 2, 5); });
  Edit(t + 100 * kMs);
  EXPECT_EQ(lines_[1], "ab\x0C\tc");
  EXPECT_EQ(shown, "ab\x0C\tc");
}

// Garbage put on the screen shows what a step draws: only the cells it means to.
TEST_F(QEditTest, CursorMovesDrawOnlyTheCursorLine) {
  SetNumberedLines(30);
  int garbage = -1;
  uint64_t t = 300 * kMs;
  At(t, [&] { toolkit::PrintGraphTextAt(pc_.Running(), "#", 10, 40, 14, 1); });
  t = Keys(t + 50 * kMs, {"Down", "Right", "Right", "Down", "Up", "End"});
  At(t, [&] { garbage = CodeAt(Hm(), 10, 40, 14, 1); });
  Edit(t + 100 * kMs);
  EXPECT_EQ(garbage, '#');
}

TEST_F(QEditTest, TypingDrawsOnlyTheRestOfTheLine) {
  SetText({"abcdefgh", "second"});
  ed_.cursorColumn = 3;
  int before = -1;
  int after = -1;
  int below = -1;
  uint64_t t = 300 * kMs;
  At(t, [&] {
    toolkit::PrintGraphTextAt(pc_.Running(), "#", 4, 2, 14, 1);
    toolkit::PrintGraphTextAt(pc_.Running(), "#", 4, 8, 14, 1);
    toolkit::PrintGraphTextAt(pc_.Running(), "#", 5, 4, 14, 1);
  });
  t = Type(t + 50 * kMs, "X");
  At(t, [&] {
    before = CodeAt(Hm(), 4, 2, 14, 1);
    // Text column 7 is at screen column 8. After the insertion it holds 'f' in the text colours 7
    // on 0, while the garbage was 14 on 1.
    after = CodeAt(Hm(), 4, 8, 7, 0);
    below = CodeAt(Hm(), 5, 4, 14, 1);
  });
  Edit(t + 100 * kMs);
  EXPECT_EQ(lines_[1], "abXcdefgh");
  EXPECT_EQ(before, '#');  // left of the cursor: untouched
  EXPECT_EQ(after, 'f');   // the rest of the line: drawn
  EXPECT_EQ(below, '#');
}

TEST_F(QEditTest, OverwriteDrawsOnlyTheTypedCharacter) {
  SetText({"abcdefgh"});
  ed_.cursorColumn = 3;
  // 1 is overwrite mode and 0 is insert mode. Nothing behind the typed character shifts, so the
  // garbage over the 'e' at text column 5 must survive.
  ed_.insertOn = 1;
  int after = -1;
  uint64_t t = 300 * kMs;
  At(t, [&] { toolkit::PrintGraphTextAt(pc_.Running(), "#", 4, 6, 14, 1); });
  t = Type(t + 50 * kMs, "X");
  At(t, [&] { after = CodeAt(Hm(), 4, 6, 14, 1); });
  Edit(t + 100 * kMs);
  EXPECT_EQ(lines_[1], "abXdefgh");
  EXPECT_EQ(after, '#');
}

TEST_F(QEditTest, ScrollingDrawsTheWholeWindow) {
  SetNumberedLines(60);
  ed_.cursorLine = 25;
  int garbage = -1;
  uint64_t t = 300 * kMs;
  At(t, [&] { toolkit::PrintGraphTextAt(pc_.Running(), "#", 10, 40, 14, 1); });
  t = Keys(t + 50 * kMs, {"Down"});
  At(t, [&] { garbage = CodeAt(Hm(), 10, 40, 14, 1); });
  Edit(t + 100 * kMs);
  EXPECT_EQ(garbage, -1);
  EXPECT_EQ(RowText(Hm(), 10), "line 8");
}

// The frame's numbers are drawn only when they change.
TEST_F(QEditTest, UnchangedNumbersAreNotDrawnAgain) {
  SetText({"abcdefgh"});
  int lineField = -1;
  int columnField = -1;
  uint64_t t = 300 * kMs;
  At(t, [&] {
    toolkit::PrintGraphTextAt(pc_.Running(), "#", 29, 2, 14, 1);
    toolkit::PrintGraphTextAt(pc_.Running(), "#", 29, 7, 14, 1);
  });
  t = Keys(t + 50 * kMs, {"Right"});
  At(t, [&] {
    lineField = CodeAt(Hm(), 29, 2, 14, 1);
    // Moving to column 2 redraws the three-cell field as "  2", so its first cell turns from
    // garbage into a padding blank. The line number stays 1 and its field is left alone.
    columnField = CodeAt(Hm(), 29, 7, 0, kBg);
  });
  Edit(t + 100 * kMs);
  EXPECT_EQ(lineField, '#');
  EXPECT_EQ(columnField, ' ');
}

TEST_F(QEditTest, WithoutTheFrameOnlyTheTextIsDrawn) {
  ed_.frameOn = 0;
  SetText({"only text"});
  Edit(400 * kMs);
  EXPECT_EQ(RowText(Hm(), 4), "only text");
  // A blank has no foreground pixels, so these checks really ask for background 0 at places where
  // the frame would have a corner, an arrow and the colon.
  EXPECT_EQ(CodeAt(Hm(), 3, 1, kFg, 0), 32);
  EXPECT_EQ(CodeAt(Hm(), 4, 80, kFg, 0), 32);
  EXPECT_EQ(CodeAt(Hm(), 29, 6, kFg, 0), 32);
}

}  // namespace
}  // namespace txpc::editor::testing
