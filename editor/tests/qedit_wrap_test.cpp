// Word wrap: the re-flow at the margin when typing and at every redraw, the
// paragraph mark and the paragraph-start character, the pull-up after a
// deletion with its one-word and widened-margin rules, indented paragraphs,
// the end of the array, and the cursor and window following the overflow.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editor/tests/qedit_fixture.h"

namespace txpc::editor::testing {
namespace {

const std::string kMark = "\xFF";

TEST(JoinSpaceCountTest, TwoAfterASentenceNoneAfterABlankElseOne) {
  const std::vector<std::pair<std::string, int16_t>> cases = {
      {"", 0}, {"end ", 0}, {"end.", 2}, {"end!", 2}, {"end?", 2}, {"word", 1}, {"7", 1}, {"end" + kMark, 1},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(JoinSpaceCount(text), want) << text;
}

struct WrapCase {
  const char* name;
  int16_t margin;
  std::vector<std::string> before;
  int16_t line;    // the cursor's start
  int16_t column;  // 0: leave the cursor at line 1, column 1 and press nothing
  std::vector<std::string_view> keys;
  std::vector<std::string> after;
};

// Lines 1 to after.size() as expected, and nothing below them.
void ExpectLines(const TextLines& lines, const std::vector<std::string>& after, const char* name) {
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(lines[i + 1], after[i]) << name << " line " << i + 1;
  EXPECT_EQ(lines[after.size() + 1], "") << name;
}

// One run of the core on a machine of its own, for each case of a table.
class WrapTest : public QEditTest {
 public:
  void TestBody() override {}
  using QEditTest::ed_;
  using QEditTest::Edit;
  using QEditTest::Key;
  using QEditTest::Keys;
  using QEditTest::lines_;
  using QEditTest::menu_;
  using QEditTest::pc_;
  using QEditTest::SetText;
  using QEditTest::Type;

  void Run(const WrapCase& c) {
    SetText(c.before);
    ed_.margin = c.margin;
    ed_.cursorLine = c.line;
    ed_.cursorColumn = c.column;
    Edit(Keys(300 * kMs, c.keys) + 100 * kMs);
  }
};

TEST_F(WrapTest, TypingAndRedrawsBreakLinesAtTheMargin) {
  const std::vector<WrapCase> cases = {
      {"last word to the next line",
       20,
       {"aaaa bbbb cccc ddddd", "next line"},
       1,
       1,
       {"x"},
       {"xaaaa bbbb cccc", "ddddd next line"}},
      {"two blanks after a full stop",
       20,
       {"aaaa bbbb cccc dddd.", "next"},
       1,
       1,
       {"x"},
       {"xaaaa bbbb cccc", "dddd.  next"}},
      {"an empty next line stays",
       20,
       {"aaaa bbbb cccc ddddd", "", "z"},
       1,
       1,
       {"x"},
       {"xaaaa bbbb cccc", "ddddd", "", "z"}},
      {"an indented next line stays",
       20,
       {"aaaa bbbb cccc ddddd", "  indented"},
       1,
       1,
       {"x"},
       {"xaaaa bbbb cccc", "ddddd", "  indented"}},
      {"a paragraph start takes nothing in front",
       20,
       {"aaaa bbbb cccc ddddd", "\x14para"},
       1,
       1,
       {"x"},
       {"xaaaa bbbb cccc", "ddddd", "\x14para"}},
      {"the overflow runs on down the paragraph",
       20,
       {"aaaa bbbb cccc ddddd", "eeee ffff gggg hhhh", "iii"},
       1,
       1,
       {"x"},
       {"xaaaa bbbb cccc", "ddddd eeee ffff gggg", "hhhh iii"}},
      {"a word longer than the margin is cut",
       20,
       {"abcdefghijklmnopqrstuvwxy"},
       1,
       0,
       {},
       {"abcdefghijklmnopqrst", "uvwxy"}},
      {"an indented paragraph keeps its indent",
       20,
       {"    aaaa bbbb cccc dddd"},
       1,
       0,
       {},
       {"    aaaa bbbb cccc", "dddd"}},
      {"a mark inside breaks there and goes",
       20,
       {"aaaa bbbb cccc" + kMark + "dddd eeee ffff"},
       1,
       0,
       {},
       {"aaaa bbbb cccc", "dddd eeee ffff"}},
      {"a line that fits loses its mark", 20, {"short" + kMark, "next"}, 1, 0, {}, {"short", "next"}},
      {"blanks beyond the margin stay",
       20,
       {"aaaa bbbb cccc ddddd   "},
       1,
       0,
       {},
       {"aaaa bbbb cccc ddddd   "}},
      {"overwrite mode breaks only beyond the margin",
       20,
       {"aaaa bbbb cccc ddddd"},
       1,
       21,
       {"Ins", "e"},
       {"aaaa bbbb cccc", "ddddde"}},
      {"no wrap without a margin", 0, {"aaaa bbbb cccc ddddd"}, 1, 1, {"x"}, {"xaaaa bbbb cccc ddddd"}},
      {"a line starting with NUL takes nothing in front",
       20,
       {"aaaa bbbb cccc ddddd", std::string("\0z", 2)},
       1,
       1,
       {"x"},
       {"xaaaa bbbb cccc", "ddddd", std::string("\0z", 2)}},
      {"every paragraph at the redraw",
       20,
       {"aaaa bbbb cccc ddddd eeee", "short", "", "ffff gggg hhhh iiiii jjjj"},
       1,
       0,
       {},
       {"aaaa bbbb cccc ddddd", "eeee short", "", "ffff gggg hhhh iiiii", "jjjj"}},
  };
  for (const WrapCase& c : cases) {
    WrapTest run;
    run.Run(c);
    ExpectLines(run.lines_, c.after, c.name);
  }
}

// Blanks inserted by Tab and the joins of Backspace and Delete re-flow the
// line they make.
TEST_F(WrapTest, TabAndJoinsBreakTheLineAtTheMargin) {
  const std::vector<WrapCase> cases = {
      {"Tab", 20, {"aaaa bbbb cccc ddd"}, 1, 1, {"Tab"}, {"    aaaa bbbb cccc", "ddd"}},
      {"Backspace joining",
       20,
       {"aaaa bbbb", "cccc dddd eeee"},
       2,
       1,
       {"Backspace"},
       {"aaaa bbbb cccc dddd", "eeee"}},
      {"Delete joining",
       20,
       {"aaaa bbbb", "cccc dddd eeee"},
       1,
       11,
       {"Del"},
       {"aaaa bbbb cccc dddd", "eeee"}},
  };
  for (const WrapCase& c : cases) {
    WrapTest run;
    run.Run(c);
    ExpectLines(run.lines_, c.after, c.name);
  }
}

// A line of exactly the margin ended by Enter keeps the line below it as it
// is, however often the text is re-flowed; so do blanks typed behind its mark,
// which stay at its end as blanks beyond a break do.
TEST_F(WrapTest, AFullLineEndedByEnterLeavesTheNextLineAlone) {
  const std::string full = "aaaa bbbb cccc ddddd";
  for (const std::string& tail : {std::string(), std::string("  ")}) {
    for (const std::vector<std::string>& below :
         {std::vector<std::string>{"  indented"}, {"", "z"}, {"plain"}}) {
      WrapTest run;
      std::vector<std::string> text = {full + kMark + tail};
      text.insert(text.end(), below.begin(), below.end());
      run.SetText(text);
      run.ed_.margin = 20;
      run.Edit(run.Keys(300 * kMs, {"F2", "F2", "F1"}) + 100 * kMs);
      std::vector<std::string> after = {full + tail};
      after.insert(after.end(), below.begin(), below.end());
      const std::string name = below.front() + " behind " + std::to_string(tail.size()) + " blanks";
      ExpectLines(run.lines_, after, name.c_str());
      EXPECT_EQ(run.ed_.lastLine, static_cast<int16_t>(after.size())) << name;
    }
  }
}

TEST_F(WrapTest, EnterEndsTheLineWithTheMark) {
  SetText({"aaaa bbbb"});
  ed_.margin = 20;
  ed_.cursorColumn = 5;
  std::string first;
  const uint64_t t = Key(300 * kMs, "Enter");
  At(t, [&] { first = lines_[1]; });
  Edit(t + 100 * kMs);
  EXPECT_EQ(first, "aaaa" + kMark);
  EXPECT_EQ(lines_[2], " bbbb");
}

TEST_F(WrapTest, DeletionsPullUpOneWordOnly) {
  const std::vector<WrapCase> cases = {
      {"one word fits",
       20,
       {"aaaa bbbb cccc ddx", "ee fff gggg"},
       1,
       19,
       {"Backspace"},
       {"aaaa bbbb cccc dd ee", "fff gggg"}},
      {"two words would fit",
       20,
       {"aaaa bbbbx", "cc dd eeee"},
       1,
       11,
       {"Backspace"},
       {"aaaa bbbb", "cc dd eeee"}},
      {"a 16-character word does not fit",
       20,
       {"abcdx", "abcdefghijklmnop"},
       1,
       6,
       {"Backspace"},
       {"abcd", "abcdefghijklmnop"}},
      {"a 15-character word moves and its line goes",
       20,
       {"abcdx", "abcdefghijklmno", "zz"},
       1,
       6,
       {"Backspace"},
       {"abcd abcdefghijklmno", "zz"}},
      {"the rest of the paragraph follows",
       20,
       {"aaaa bbbb cccc ddx", "ee fff", "gggg hhhh"},
       1,
       19,
       {"Backspace"},
       {"aaaa bbbb cccc dd ee", "fff gggg hhhh"}},
      {"an indented line stops it", 20, {"abcdx", "  bb"}, 1, 6, {"Backspace"}, {"abcd", "  bb"}},
      {"Delete pulls up too",
       20,
       {"aaaa bbbb cccc ddx", "ee fff"},
       1,
       18,
       {"Del"},
       {"aaaa bbbb cccc dd ee", "fff"}},
      {"the next line's mark goes first",
       20,
       {"aaaa bbbb cccc ddx", "ee"},
       2,
       3,
       {"Enter", "Up", "Up", "End", "Left", "Left", "Del"},
       {"aaaa bbbb cccc dd ee"}},
      {"Shift-Tab pulls up too",
       20,
       {"aaaa bbbb c     dd", "ee fff"},
       1,
       17,
       {"Shift-Tab"},
       {"aaaa bbbb c dd ee", "fff"}},
  };
  for (const WrapCase& c : cases) {
    WrapTest run;
    run.Run(c);
    ExpectLines(run.lines_, c.after, c.name);
  }
}

// Action 4 after a new margin: widened, the lines below come up as far as
// they fit unless the old margin had room for more than one of their words;
// unchanged or narrowed, only one word.
TEST_F(WrapTest, ANewMarginPullsUpByTheOldMarginsRules) {
  struct MarginCase {
    int16_t from;
    int16_t to;
    std::vector<std::string> before;
    std::vector<std::string> after;
  };
  const std::vector<MarginCase> cases = {
      {10, 20, {"aaaa bbbb", "cc dd"}, {"aaaa bbbb cc dd"}},
      {20, 20, {"aaaa bbbb", "cc dd"}, {"aaaa bbbb", "cc dd"}},
      {20, 30, {"aaaa bbbb", "cc dd eeee ffff"}, {"aaaa bbbb", "cc dd eeee ffff"}},
      {20, 30, {"aaaa bbbb cccc dddd", "ee ff gggg"}, {"aaaa bbbb cccc dddd ee ff gggg"}},
      {30, 20, {"aaaa bbbb cccc", "dd ee"}, {"aaaa bbbb cccc", "dd ee"}},
      {30, 20, {"aaaa bbbb cccc", "ddddd eeee"}, {"aaaa bbbb cccc ddddd", "eeee"}},
      {30, 20, {"aaaa bbbb cccc dddd eeee", "ff"}, {"aaaa bbbb cccc dddd", "eeee ff"}},
  };
  for (const MarginCase& c : cases) {
    WrapTest run;
    run.SetText(c.before);
    run.ed_.margin = c.from;
    run.menu_ = [&run, to = c.to] {
      run.ed_.margin = to;
      return int16_t{kActionRedrawParagraph};
    };
    run.Edit(run.Key(300 * kMs, "F1") + 100 * kMs);
    ExpectLines(run.lines_, c.after, (std::to_string(c.from) + " to " + std::to_string(c.to)).c_str());
  }
}

// Dragging the margin marker re-flows the whole text to the new margin but
// leaves the old margin as it was, so that the next pull-up still sees the
// margin as just widened.
TEST_F(WrapTest, TheMarginMarkersDragReflowsAndKeepsTheOldMargin) {
  const auto drag = [](WrapTest& run, int fromCol, int toCol) {
    run.pc_.Move(300 * kMs, 8 * (fromCol - 1) + 4, 16 * 2 + 8);  // the ruler row
    run.pc_.Button(300 * kMs, true);
    run.pc_.Move(400 * kMs, 8 * (toCol - 1) + 4, 16 * 2 + 8);
    run.pc_.Button(500 * kMs, false);
  };
  WrapTest narrowed;
  narrowed.SetText({"aaaa bbbb cccc ddddd eeee ffff", "", "gggg hhhh iiii jjjjj kkkk"});
  narrowed.ed_.margin = 40;
  drag(narrowed, 41, 21);  // from column 40 to 20
  narrowed.Edit(700 * kMs);
  EXPECT_EQ(narrowed.ed_.margin, 20);
  ExpectLines(narrowed.lines_, {"aaaa bbbb cccc ddddd", "eeee ffff", "", "gggg hhhh iiii jjjjj", "kkkk"},
              "narrowed");

  WrapTest widened;
  widened.SetText({"aaaa bbbb cccc dddx", "ee ff gggg"});
  widened.ed_.margin = 20;
  widened.ed_.cursorColumn = 20;
  drag(widened, 21, 31);  // from column 20 to 30
  widened.Edit(widened.Key(700 * kMs, "Backspace") + 100 * kMs);
  EXPECT_EQ(widened.ed_.margin, 30);
  ExpectLines(widened.lines_, {"aaaa bbbb cccc ddd ee ff gggg"}, "widened");

  // A line already longer than the old margin: under it not even one word
  // had room, so the words that fit the new margin come up.
  WrapTest longer;
  longer.SetText({"aaaa bbbb cccc ddddd", "ee ff gggg hh"});
  longer.ed_.margin = 20;
  longer.ed_.cursorColumn = 21;
  drag(longer, 21, 31);
  longer.Edit(longer.Keys(700 * kMs, {"x", "y", "Backspace"}) + 100 * kMs);
  ExpectLines(longer.lines_, {"aaaa bbbb cccc dddddx ee ff", "gggg hh"}, "longer");
}

// At the end of the array the overflow goes in front of line 666 but no line
// is added behind it: errorCode 2, the line stays too long, nothing is lost.
TEST_F(WrapTest, TheArraysEndStopsTheReflowWithErrorTwo) {
  struct EndCase {
    std::string line666;
    std::string want665;
    std::string want666;
    int16_t errorCode;
  };
  const std::vector<EndCase> cases = {
      {"zz", "xaaaa bbbb cccc", "ddddd zz", 0},
      {"  indented", "xaaaa bbbb cccc ddddd", "  indented", 2},
      {"zzzz zzzz zzzz zzzz", "xaaaa bbbb cccc", "ddddd zzzz zzzz zzzz zzzz", 2},
  };
  for (const EndCase& c : cases) {
    WrapTest run;
    for (int k = 1; k <= kLastTextLine; ++k) run.lines_[static_cast<size_t>(k)] = "x" + std::to_string(k);
    run.lines_[665] = "aaaa bbbb cccc ddddd";
    run.lines_[666] = c.line666;
    run.ed_.margin = 20;
    run.ed_.cursorLine = 665;
    run.ed_.firstLine = 650;
    run.Edit(run.Type(300 * kMs, "x") + 100 * kMs);
    EXPECT_EQ(run.lines_[665], c.want665) << c.line666;
    EXPECT_EQ(run.lines_[666], c.want666) << c.line666;
    EXPECT_EQ(run.lines_[664], "x664") << c.line666;
    EXPECT_EQ(run.ed_.errorCode, c.errorCode) << c.line666;
  }
}

// Typing on past the margin: the cursor goes down with the word it is in
// and the typing goes on there.
TEST_F(WrapTest, TheCursorFollowsTheOverflow) {
  SetText({"aaaa bbbb cccc ddddd"});
  ed_.margin = 20;
  ed_.cursorColumn = 21;
  Edit(Type(300 * kMs, "ef") + 100 * kMs);
  EXPECT_EQ(lines_[1], "aaaa bbbb cccc");
  EXPECT_EQ(lines_[2], "dddddef");
  EXPECT_EQ(ed_.cursorLine, 2);
  EXPECT_EQ(ed_.cursorColumn, 8);
  EXPECT_EQ(RowText(Hm(), 4), "aaaa bbbb cccc");
  EXPECT_EQ(RowText(Hm(), 5), "dddddef");
}

// An overflow that puts the cursor at column 78 of its new line leaves the
// window at column 1, so the cursor stays in it.
TEST_F(WrapTest, TheWindowKeepsTheCursorAfterTheOverflow) {
  SetText({"a " + std::string(77, 'b')});
  ed_.margin = 79;
  ed_.cursorColumn = 80;
  Edit(Type(300 * kMs, "c") + 100 * kMs);
  EXPECT_EQ(lines_[2], std::string(77, 'b') + "c");
  EXPECT_EQ(ed_.cursorLine, 2);
  EXPECT_EQ(ed_.cursorColumn, 79);
  EXPECT_EQ(ed_.firstColumn, 2);
  EXPECT_EQ(RowText(Hm(), 5), std::string(76, 'b') + "c");
}

}  // namespace
}  // namespace txpc::editor::testing
