// The editing core's guards: the 666-line end of the array, the string space,
// the ranges it keeps its settings in, the changed flag and the trimming of
// the line last edited.

#include <gtest/gtest.h>

#include <string>

#include "editor/tests/qedit_fixture.h"

namespace txpc::editor::testing {
namespace {

void FillArray(TextLines& lines) {
  for (int k = 1; k <= kLastTextLine; ++k) lines[static_cast<size_t>(k)] = "x" + std::to_string(k);
}

TEST_F(QEditTest, NoLineIsPushedOffTheEndOfTheArray) {
  FillArray(lines_);
  ed_.cursorLine = 600;
  ed_.firstLine = 590;
  const uint64_t t = Keys(300 * kMs, {"Ctrl-N", "Enter"});
  Edit(t + 100 * kMs);
  EXPECT_EQ(lines_[600], "x600");
  EXPECT_EQ(lines_[601], "x601");
  EXPECT_EQ(lines_[666], "x666");
  EXPECT_EQ(ed_.lastLine, 666);
  EXPECT_EQ(ed_.cursorLine, 601);  // Enter only moved the cursor
  EXPECT_EQ(ed_.changed, 0);
}

TEST_F(QEditTest, EnterOnTheLastLineDoesNothing) {
  ed_.cursorLine = 666;
  Edit(Key(300 * kMs, "Enter") + 100 * kMs);
  EXPECT_EQ(ed_.cursorLine, 666);
  EXPECT_EQ(ed_.lastLine, 0);
}

TEST_F(QEditTest, CtrlNBelowTheEndMovesTheLinesDown) {
  SetNumberedLines(3);
  ed_.cursorLine = 2;
  Edit(Key(300 * kMs, "Ctrl-N") + 100 * kMs);
  EXPECT_EQ(lines_[2], "");
  EXPECT_EQ(lines_[3], "line 2");
  EXPECT_EQ(lines_[4], "line 3");
  EXPECT_EQ(ed_.lastLine, 4);
  EXPECT_EQ(RowText(Hm(), 7), "line 3");
}

// Ctrl-Y shows the cursor's row in red for a tick before the window is drawn again.
TEST_F(QEditTest, CtrlYFlashesTheRowRed) {
  SetNumberedLines(3);
  ed_.cursorLine = 2;
  bool flashed = false;
  const uint64_t t = 300 * kMs;
  Key(t, "Ctrl-Y");
  for (uint64_t at = t; at < t + 150 * kMs; at += 2 * kMs) {
    At(at, [&] { flashed = flashed || CodesAt(Hm(), 5, 2, 78, 0, 4) == std::string(78, ' '); });
  }
  Edit(t + 300 * kMs);
  EXPECT_TRUE(flashed);
  EXPECT_EQ(RowText(Hm(), 5), "line 3");
  EXPECT_EQ(ed_.lastLine, 2);
}

// Below 1,280 bytes of free string space a one-character key beeps and sets
// errorCode 1, having taken effect; extended keys are not measured.
TEST_F(QEditTest, ShortStringSpaceBeepsAfterAKey) {
  stringSpaceBytes_ = 1500;
  SetText({"ab"});
  int beepsAfterRight = -1;
  uint64_t t = Keys(300 * kMs, {"Right"});
  At(t, [&] { beepsAfterRight = Hm().Beeps(); });
  t = Type(t + 50 * kMs, "c");
  Edit(t + 100 * kMs);
  EXPECT_EQ(beepsAfterRight, 0);
  EXPECT_EQ(Hm().Beeps(), 1);
  EXPECT_EQ(ed_.errorCode, 1);
  EXPECT_EQ(lines_[1], "acb");
}

// 1,280 bytes left is enough; one byte less beeps. Held after the key: the
// two ruler rows (260 each), the line buffer (78) and the text.
class StringSpaceLeft : public QEditTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(StringSpaceLeft, BeepsBelow1280Bytes) {
  const uint32_t free = GetParam();
  stringSpaceBytes_ = 2 * 260 + 78 + 3 + free;
  SetText({"ab"});
  Edit(Type(300 * kMs, "c") + 100 * kMs);
  EXPECT_EQ(Hm().Beeps(), free < 1280 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Bytes, StringSpaceLeft, ::testing::Values(1279u, 1280u));

TEST_F(QEditTest, EnoughStringSpaceDoesNotBeep) {
  SetText({"ab"});
  Edit(Type(300 * kMs, "cd") + 100 * kMs);
  EXPECT_EQ(Hm().Beeps(), 0);
  EXPECT_EQ(ed_.errorCode, 0);
}

TEST_F(QEditTest, TheStringSpaceCountsTheText) {
  stringSpaceBytes_ = 60'000;
  for (int k = 1; k <= 600; ++k) lines_[static_cast<size_t>(k)] = std::string(98, 'a');
  Edit(Type(300 * kMs, "c") + 100 * kMs);
  EXPECT_EQ(Hm().Beeps(), 1);
}

struct EditCase {
  const char* name;
  std::vector<std::string> text;
  int line;
  int column;
  std::string_view key;
  int16_t wantLastLine;
  friend void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }
};

class EveryEditIsAChange : public QEditTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EveryEditIsAChange, SetsChanged) {
  const EditCase& c = GetParam();
  SetText(c.text);
  ed_.cursorLine = static_cast<int16_t>(c.line);
  ed_.cursorColumn = static_cast<int16_t>(c.column);
  Edit(Key(300 * kMs, c.key) + 100 * kMs);
  EXPECT_EQ(ed_.changed, -1);
  EXPECT_EQ(ed_.lastLine, c.wantLastLine);
}

INSTANTIATE_TEST_SUITE_P(Edits, EveryEditIsAChange,
                         ::testing::Values(EditCase{"BackspaceEmptyingALine", {"a"}, 1, 2, "Backspace", 1},
                                           EditCase{"CtrlYOnTheOnlyLine", {"only"}, 1, 1, "Ctrl-Y", 0},
                                           EditCase{"DeleteOfTheLastCharacter", {"a"}, 1, 1, "Del", 1}),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST_F(QEditTest, MovingTheCursorIsNoChange) {
  SetNumberedLines(5);
  Edit(Keys(300 * kMs, {"Down", "End", "Home", "PgDn", "Ctrl-PgUp"}) + 100 * kMs);
  EXPECT_EQ(ed_.changed, 0);
}

// The trailing blanks go from the line that was edited, also when the mouse
// moved the cursor away from it before the next key.
TEST_F(QEditTest, TheEditedLineLosesItsTrailingBlanks) {
  SetText({"one", "two", "three", "four"});
  ed_.cursorColumn = 4;
  uint64_t t = Type(300 * kMs, "  ");
  pc_.Click(t, 8 * 3 + 4, 16 * 5 + 8);
  t = Key(t + 200 * kMs, "Up");
  Edit(t + 100 * kMs);
  EXPECT_EQ(lines_[1], "one");
  EXPECT_EQ(ed_.cursorLine, 2);
}

TEST_F(QEditTest, TrailingBlanksStayWhileTheCursorIsOnTheLine) {
  SetText({"one"});
  ed_.cursorColumn = 4;
  Edit(Type(300 * kMs, "  ") + 100 * kMs);
  EXPECT_EQ(lines_[1], "one  ");
}

// A tab width or margin written into the state between calls is kept in
// range by the next call, not only by the first.
TEST_F(QEditTest, TabWidthIsKeptInRangeAtEveryCall) {
  int columnAfterZero = 0;
  uint64_t t = 300 * kMs;
  At(t, [&] { ed_.tabWidth = 0; });
  t = Key(t + 50 * kMs, "Tab");
  At(t, [&] {
    columnAfterZero = ed_.cursorColumn;
    ed_.tabWidth = 99;
  });
  t = Key(t + 50 * kMs, "Tab");
  Edit(t + 100 * kMs);
  EXPECT_EQ(columnAfterZero, 2);
  EXPECT_EQ(ed_.cursorColumn, 40);  // width 39 from column 2
  EXPECT_EQ(ed_.tabWidth, 39);
}

struct MarginCase {
  int16_t given;
  int16_t kept;
};

class MarginRange : public QEditTest, public ::testing::WithParamInterface<MarginCase> {};

TEST_P(MarginRange, IsNoneOr10To255) {
  ed_.margin = GetParam().given;
  Edit(300 * kMs);
  EXPECT_EQ(ed_.margin, GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Values, MarginRange,
                         ::testing::Values(MarginCase{5, 10}, MarginCase{300, 255}, MarginCase{-3, 0},
                                           MarginCase{0, 0}, MarginCase{65, 65}));

TEST_F(QEditTest, AMarginSetBetweenCallsIsKeptInRange) {
  SetText({""});
  uint64_t t = 300 * kMs;
  At(t, [&] { ed_.margin = 400; });
  t = Key(t + 50 * kMs, "Right");
  Edit(t + 100 * kMs);
  EXPECT_EQ(ed_.margin, 255);
}

}  // namespace
}  // namespace txpc::editor::testing
