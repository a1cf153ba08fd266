// The editing core's keys on a loaded text, driven as the main program drives
// it; the outcome is the text, the cursor and the window afterwards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/tests/qedit_fixture.h"

namespace txpc::editor::testing {
namespace {

// One row of the key table: the text and cursor to start from, the keys, and the state expected
// after Esc. The rows are filled by position, so a field added in the middle shifts the meaning of
// the values behind it.
struct KeyCase {
  const char* name;
  std::vector<std::string> text;
  int line = 1;
  int column = 1;
  std::vector<std::string_view> keys;
  int wantLine = 1;
  int wantColumn = 1;
  // This follows the cursor: after Enter splits a line it is the second half, and after a join it
  // is the joined line. Other lines are not compared.
  std::string wantText;  // of the cursor's line afterwards
  // 0 inserts and 1 overwrites: "x" typed at column 2 of "abcd" gives "axbcd" with 0 and "axcd"
  // with 1.
  int16_t insertOn = 0;
  // With margin 10, Tab goes from 5 to 9 but stays at 9, because the next stop, 13, lies beyond.
  // With 30, Left and Right also cross between lines at the margin.
  int16_t margin = 0;
  // Width 4 puts the stops at columns 1, 5 and 9. Shift-Tab from 6 goes to 5, but from 5 it goes
  // on to 1.
  int16_t tabWidth = 4;
  int wantFirstLine = 1;

  // GoogleTest finds this by argument lookup and prints the case name on failure instead of the
  // raw bytes of the struct.
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

// Must stay above the table: objects in one source file are initialised in order, and the table
// copies this string while it is built.
const std::string kLong255(255, 'x');

// Many rows come in pairs around an edge. End stops two columns past a word ("Done" gives 6) but
// three past a full stop ("Done." gives 8), leaving room for the blanks before the next word.
// Joins add the same blanks: "Ends here." has 10 characters, so "next" starts at column 13. A line
// holds at most 256 characters, and a key that would exceed this leaves text and cursor as they
// were: 200 + 100 is refused.
const std::vector<KeyCase> kKeyCases = {
    {"TypingPastTheEndPads", {"abc"}, 1, 10, {"x"}, 1, 11, "abc      x"},
    {"TypingInsertsInInsertMode", {"abcd"}, 1, 2, {"x"}, 1, 3, "axbcd"},
    {"TypingOverwritesInOverwriteMode", {"abcd"}, 1, 2, {"x"}, 1, 3, "axcd", 1},
    {"BackspaceJoinsWithTwoBlanksAfterAFullStop",
     {"Ends here.", "next"},
     2,
     1,
     {"Backspace"},
     1,
     13,
     "Ends here.  next"},
    {"BackspaceJoinsWithOneBlankAfterAWord", {"one", "two"}, 2, 1, {"Backspace"}, 1, 5, "one two"},
    {"BackspaceInOverwriteModeBlanksTheCharacter", {"abcd"}, 1, 3, {"Backspace"}, 1, 2, "a cd", 1},
    {"HomeOnAnIndentedLine", {"    text"}, 1, 8, {"Home"}, 1, 5, "    text"},
    {"HomeTwiceOnAnIndentedLine", {"    text"}, 1, 8, {"Home", "Home"}, 1, 1, "    text"},
    {"EndAfterAFullStop", {"Done."}, 1, 1, {"End"}, 1, 8, "Done."},
    {"EndAfterAWord", {"Done"}, 1, 1, {"End"}, 1, 6, "Done"},
    {"EndOfAFullLineStaysInTheLine", {kLong255 + "."}, 1, 1, {"End"}, 1, 256, kLong255 + "."},
    {"ShiftTabFromColumn5", {""}, 1, 5, {"Shift-Tab"}, 1, 1, ""},
    {"ShiftTabFromColumn6", {""}, 1, 6, {"Shift-Tab"}, 1, 5, ""},
    {"ShiftTabFromColumn9", {""}, 1, 9, {"Shift-Tab"}, 1, 5, ""},
    {"ShiftTabFromColumn3", {""}, 1, 3, {"Shift-Tab"}, 1, 1, ""},
    {"ShiftTabRemovesUpToTheStopInInsertMode", {"abcdefgh"}, 1, 7, {"Shift-Tab"}, 1, 5, "abcdgh"},
    {"TabFromColumn1", {""}, 1, 1, {"Tab"}, 1, 5, ""},
    {"TabFromColumn5", {""}, 1, 5, {"Tab"}, 1, 9, ""},
    {"TabInsertsBlanksInsideTheText", {"ab"}, 1, 1, {"Tab"}, 1, 5, "    ab"},
    {"TabBeyondTheMarginDoesNothing", {""}, 1, 9, {"Tab"}, 1, 9, "", 0, 10},
    {"TabInsideTheMargin", {""}, 1, 5, {"Tab"}, 1, 9, "", 0, 10},
    {"TabNearTheLineEndNeverMovesLeft", {""}, 1, 253, {"Tab"}, 1, 253, ""},
    {"TabNeverMakesALineLongerThan256", {kLong255}, 1, 2, {"Tab"}, 1, 2, kLong255},
    {"TypingIntoAFullLineIsRefused", {std::string(256, 'y')}, 1, 3, {"x"}, 1, 3, std::string(256, 'y')},
    {"JoinLongerThan256IsRefused",
     {std::string(200, 'a'), std::string(100, 'b')},
     2,
     1,
     {"Backspace"},
     2,
     1,
     std::string(100, 'b')},
    {"EnterSplitsAndIndents", {"    abc def"}, 1, 9, {"Enter"}, 2, 5, "    def"},
    {"EnterInOverwriteModeOnlyMoves", {"    abc def", "x"}, 1, 9, {"Enter"}, 2, 5, "x", 1},
    {"DeleteJoinsTheNextLineWithoutItsIndent", {"abc", "  def"}, 1, 4, {"Del"}, 1, 4, "abcdef"},
    {"DeleteBehindTheEndPads", {"abc", "def"}, 1, 6, {"Del"}, 1, 6, "abc  def"},
    {"DeleteTakesTheCharacter", {"abcd"}, 1, 2, {"Del"}, 1, 2, "acd"},
    {"CtrlRightOnTheLastWordStopsPastTheEnd", {"one two"}, 1, 5, {"Ctrl-Right"}, 1, 8, "one two"},
    {"CtrlRightToTheNextWord", {"one two"}, 1, 1, {"Ctrl-Right"}, 1, 5, "one two"},
    {"CtrlRightAcrossTheLineEnd", {"one", "  two"}, 1, 2, {"Ctrl-Right"}, 2, 3, "  two"},
    {"CtrlLeftToTheWordStart", {"one two"}, 1, 8, {"Ctrl-Left"}, 1, 5, "one two"},
    {"CtrlLeftAcrossTheLineStart", {"one", "two"}, 2, 1, {"Ctrl-Left"}, 1, 1, "one"},
    {"LeftAtColumn1WithWrapGoesToTheMargin", {"abc", "def"}, 2, 1, {"Left"}, 1, 30, "abc", 0, 30},
    {"RightPastTheMarginGoesToTheNextLine", {"abc", "def"}, 1, 30, {"Right"}, 2, 1, "def", 0, 30},
    {"RightStopsAt255", {""}, 1, 255, {"Right"}, 1, 255, ""},
    {"CtrlEndGoesToTheWindowBottom", {"a"}, 1, 3, {"Ctrl-End"}, 25, 3, ""},
    {"CtrlHomeGoesToTheWindowTop", {"a"}, 20, 3, {"Ctrl-Home"}, 1, 3, "a"},
    {"CtrlYDeletesTheLine", {"one", "two", "three"}, 2, 1, {"Ctrl-Y"}, 2, 1, "three"},
    {"CtrlNInsertsAnEmptyLine", {"one", "two"}, 2, 2, {"Ctrl-N", "x"}, 2, 3, " x"},
    {"CtrlPTypesAControlCode", {""}, 1, 1, {"Ctrl-P", "Ctrl-G"}, 1, 2, "\x07"},
};

// Each case runs on a new fixture, so text, cursor and machine do not carry over from the row
// before.
class KeyTable : public QEditTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTable, MovesAndEdits) {
  const KeyCase& c = GetParam();
  SetText(c.text);
  ed_.cursorLine = static_cast<int16_t>(c.line);
  ed_.cursorColumn = static_cast<int16_t>(c.column);
  ed_.insertOn = c.insertOn;
  ed_.margin = c.margin;
  ed_.tabWidth = c.tabWidth;
  // The keys are queued before the machine starts; Edit adds Esc 200 ms after the time Keys
  // returns, which leaves the last key time to take effect.
  const uint64_t end = Keys(300 * kMs, c.keys);
  Edit(end + 200 * kMs);
  EXPECT_EQ(ed_.cursorLine, c.wantLine);
  EXPECT_EQ(ed_.cursorColumn, c.wantColumn);
  EXPECT_EQ(lines_[static_cast<size_t>(ed_.cursorLine)], c.wantText);
  EXPECT_EQ(ed_.firstLine, c.wantFirstLine);
}

// The case name becomes part of the test name, so it must be unique and use letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Edges, KeyTable, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(QEditTest, PgDnOn30LinesMovesTheWindowBy25) {
  SetNumberedLines(30);
  Edit(Key(300 * kMs, "PgDn") + 200 * kMs);
  EXPECT_EQ(ed_.firstLine, 26);
  EXPECT_EQ(ed_.cursorLine, 26);
  EXPECT_EQ(RowText(Hm(), 4), "line 26");
  EXPECT_EQ(RowText(Hm(), 8), "line 30");
  EXPECT_EQ(RowText(Hm(), 9), "");
}

TEST_F(QEditTest, CtrlPgDnGoesBehindTheLastLine) {
  SetNumberedLines(30);
  Edit(Key(300 * kMs, "Ctrl-PgDn") + 200 * kMs);
  EXPECT_EQ(ed_.cursorLine, 30);
  EXPECT_EQ(ed_.cursorColumn, 8);
  EXPECT_EQ(ed_.firstLine, 6);
  EXPECT_EQ(RowText(Hm(), 4), "line 6");
}

TEST_F(QEditTest, PgUpAndCtrlPgUpComeBack) {
  SetNumberedLines(100);
  ed_.firstLine = 60;
  ed_.cursorLine = 70;
  ed_.cursorColumn = 4;
  uint64_t t = Key(300 * kMs, "PgUp");
  // Looked at between the two keys, because Ctrl-PgUp replaces the picture: 60 - 25 = 35.
  At(t, [&] { EXPECT_EQ(RowText(Hm(), 4), "line 35"); });
  Edit(Key(t + 100 * kMs, "Ctrl-PgUp") + 200 * kMs);
  EXPECT_EQ(ed_.cursorLine, 1);
  EXPECT_EQ(ed_.cursorColumn, 1);
  EXPECT_EQ(RowText(Hm(), 4), "line 1");
}

// A held arrow repeats faster than the window is drawn: the second key waiting
// is taken along, and the rest of the type-ahead goes when the window moves.
TEST_F(QEditTest, HeldArrowStepsTwiceAndEmptiesTheTypeAhead) {
  SetNumberedLines(50);
  for (int i = 0; i < 4; ++i) Key(300 * kMs, "Down");
  // Esc comes well after the arrows. Dropped with the type-ahead it would not come back, and the
  // loop in Edit would not end.
  Edit(600 * kMs);
  EXPECT_EQ(ed_.cursorLine, 3);
}

TEST_F(QEditTest, OneArrowStepsOnce) {
  SetNumberedLines(50);
  Edit(Keys(300 * kMs, {"Down", "Down", "Down"}) + 100 * kMs);
  EXPECT_EQ(ed_.cursorLine, 4);
}

TEST_F(QEditTest, DownPastTheWindowScrollsByOneLine) {
  SetNumberedLines(50);
  ed_.cursorLine = 25;
  Edit(Key(300 * kMs, "Down") + 200 * kMs);
  EXPECT_EQ(ed_.firstLine, 2);
  EXPECT_EQ(RowText(Hm(), 4), "line 2");
  EXPECT_EQ(RowText(Hm(), 28), "line 26");
}

TEST_F(QEditTest, FunctionKeysAndEscComeBackUnprocessed) {
  SetText({"abc"});
  Edit(Keys(300 * kMs, {"F1", "F2"}) + 100 * kMs);
  // Edit records F1 and F2 and passes each back in with the redraw action. Esc ends the loop
  // before it is recorded, so it is seen only in pendingKey_, which the shutdown call leaves as it
  // is.
  EXPECT_EQ(returnedKeys_, (std::vector<std::string>{kF1Key, kF2Key}));
  EXPECT_EQ(pendingKey_, kEscKey);
  EXPECT_EQ(lines_[1], "abc");
  EXPECT_EQ(ed_.changed, 0);
}

TEST_F(QEditTest, InsertModeIsWrittenBack) {
  ed_.insertOn = 0;
  Edit(Key(300 * kMs, "Ins") + 200 * kMs);
  EXPECT_EQ(ed_.insertOn, 1);
}

TEST_F(QEditTest, CursorIsLightRedInInsertModeAndWhiteInOverwriteMode) {
  ed_.insertOn = 0;
  // -2 cannot come from CursorColourAt, which gives -1 for mixed pixels, so a look that did not
  // run can be told from a wrong colour.
  int before = -2;
  int after = -2;
  At(250 * kMs, [&] { before = CursorColourAt(Hm(), 4, 2); });
  const uint64_t t = Key(300 * kMs, "Ins");
  At(t + 50 * kMs, [&] { after = CursorColourAt(Hm(), 4, 2); });
  Edit(t + 200 * kMs);
  EXPECT_EQ(before, 12);
  EXPECT_EQ(after, 15);
}

// Calls the core directly instead of through Edit: with this action a single call handles the
// typing and returns at Esc, with the action value unchanged.
TEST_F(QEditTest, RunUntilEscTypesAndEnds) {
  SetText({"abc"});
  ed_.cursorColumn = 4;
  Type(300 * kMs, "de");
  Key(600 * kMs, "Escape");
  pc_.Run([&](toolkit::ProgramContext& program) {
    EditorContext ctx{program, {}, ""};
    QEdit core(ctx);
    int16_t action = kActionRunUntilEsc;
    core.Call(lines_, pendingKey_, action, ed_);
    EXPECT_EQ(action, kActionRunUntilEsc);
  });
  EXPECT_EQ(lines_[1], "abcde");
  // -1 marks the text as changed; the function key test above, which edits nothing, expects 0.
  EXPECT_EQ(ed_.changed, -1);
}

}  // namespace
}  // namespace txpc::editor::testing
