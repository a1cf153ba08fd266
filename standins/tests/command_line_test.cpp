/*
 * Checks the text side of the command interpreter without a machine: cutting lines out of a batch
 * file, expanding percent signs, splitting words, pipelines and commands, reading IF, matching
 * labels and building wildcard names. Most tests walk a table of inputs and expected results and
 * print the input when a row fails. Results that may be absent are asserted before they are
 * opened, so a wrong refusal stops the test instead of reading an empty value.
 */
#include "standins/command/command_line.h"

#include <gtest/gtest.h>

#include <map>

namespace txpc::standins {
namespace {

// TakeBatchLine gets the bytes read so far and an offset, and gives the line with the offset of
// the one after it. In the first row ECHO A takes 6 bytes and CR LF 2, so the next line starts at
// 8; the second row starts there and ends at 16, the end of the bytes.
TEST(BatchLineTest, LinesEndsAndTheLastLine) {
  struct Case {
    std::string bytes;
    size_t offset;
    // True when the bytes reach the end of the file. When false, a line is held back until it is
    // certain where it ends and whether another follows, so the caller has to read more and ask
    // again.
    bool complete;
    std::optional<std::string> text;
    size_t next;
    // True when nothing is left to run after this line, which is also the case when only Ctrl-Z
    // follows.
    bool last;
  };
  const Case cases[] = {
      {"ECHO A\r\nECHO B\r\n", 0, true, "ECHO A", 8, false},
      {"ECHO A\r\nECHO B\r\n", 8, true, "ECHO B", 16, true},
      {"ECHO A\r\nTX_UTIL ", 8, true, "TX_UTIL ", 16, true},  // no CR LF on the last line
      {"A\nB", 0, true, "A", 2, false},                       // a bare LF ends a line
      {"A\rB", 0, true, "A", 2, false},                       // so does a bare CR
      {"A\r\n\x1A", 0, true, "A", 3, true},                   // Ctrl-Z ends the file
      {"A\r\n", 3, true, std::nullopt, 0, false},
      {"\x1A", 0, true, std::nullopt, 0, false},
      {"\r\nB", 0, true, "", 2, false},
      {"ECHO A\r", 0, false, std::nullopt, 0, false},    // its LF may follow
      {"ECHO A\r\n", 0, false, std::nullopt, 0, false},  // whether it is the last is not known
      {"ECHO", 0, false, std::nullopt, 0, false},
  };
  for (const Case& c : cases) {
    const auto line = TakeBatchLine(c.bytes, c.offset, c.complete);
    ASSERT_EQ(line.has_value(), c.text.has_value()) << c.bytes << " at " << c.offset;
    // The assertion above made both sides agree, so here no line was expected either, and next and
    // last of such a row are not compared.
    if (!line) continue;
    EXPECT_EQ(line->text, *c.text) << c.bytes;
    EXPECT_EQ(line->next, c.next) << c.bytes;
    EXPECT_EQ(line->last, c.last) << c.bytes;
  }
}

// Expansion is one pass from left to right: %%1 becomes %1 and is not expanded again. Missing
// arguments and unset variables become nothing, and a percent sign without a partner is dropped,
// as in 50%, which gives 50.
TEST(ExpandBatchLineTest, ArgumentsVariablesAndPercentSigns) {
  const std::vector<std::string> arguments{"RUN.BAT", "one", "two"};
  const std::map<std::string, std::string> variables{{"PATH", "C:\\DOS"}, {"TEMP", "C:\\TEMP"}};
  // The map has upper-case keys, so the name is folded before the search; %path% then finds PATH.
  const EnvironmentLookup lookup = [&](std::string_view name) -> std::optional<std::string> {
    const auto it = variables.find(UpperCase(name));
    if (it == variables.end()) return std::nullopt;
    return it->second;
  };
  const std::pair<std::string, std::string> cases[] = {
      {"ECHO %0 %1 %2", "ECHO RUN.BAT one two"},
      {"ECHO [%3]", "ECHO []"},
      {"PATH %PATH%;C:\\X", "PATH C:\\DOS;C:\\X"},
      {"ECHO %path%", "ECHO C:\\DOS"},
      {"ECHO %NOSUCH%.", "ECHO ."},
      {"ECHO 100%%", "ECHO 100%"},
      {"ECHO 50%", "ECHO 50"},
      {"ECHO %%1", "ECHO %1"},
      {"ECHO %1%2", "ECHO onetwo"},
      {"ECHO %TEMP%\\%1", "ECHO C:\\TEMP\\one"},
      {"ECHO % x", "ECHO  x"},
  };
  for (const auto& [line, expanded] : cases)
    EXPECT_EQ(ExpandBatchLine(line, arguments, lookup), expanded) << line;
}

// Runs of separators count as one and give no empty words, also at both ends of the text.
TEST(SplitWordsTest, AllSeparators) {
  EXPECT_EQ(SplitWords("  a,b;c=d\te  "), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_TRUE(SplitWords(" ,; ").empty());
}

// A redirection is cut out of the command wherever it stands, and the blanks around it stay. SORT
// < IN.TXT > OUT.TXT keeps the blank before each sign, hence two after SORT; ECHO hi>A.TXT there
// joins to ECHO hi there.
TEST(ParsePipelineTest, RedirectionsAndPipes) {
  struct Stage {
    std::string command;
    std::optional<std::string> input, output;
    bool append;
  };
  const std::pair<std::string, std::vector<Stage>> cases[] = {
      {"DIR", {{"DIR", std::nullopt, std::nullopt, false}}},
      {"DIR > LIST.TXT", {{"DIR ", std::nullopt, "LIST.TXT", false}}},
      {"DIR>>LIST.TXT", {{"DIR", std::nullopt, "LIST.TXT", true}}},
      {"SORT < IN.TXT > OUT.TXT", {{"SORT  ", "IN.TXT", "OUT.TXT", false}}},
      {"ECHO hi>A.TXT there", {{"ECHO hi there", std::nullopt, "A.TXT", false}}},
      {"DIR | SORT | MORE",
       {{"DIR ", std::nullopt, std::nullopt, false},
        {" SORT ", std::nullopt, std::nullopt, false},
        {" MORE", std::nullopt, std::nullopt, false}}},
      {"TYPE A.TXT|MORE>B",
       {{"TYPE A.TXT", std::nullopt, std::nullopt, false}, {"MORE", std::nullopt, "B", false}}},
  };
  for (const auto& [line, expected] : cases) {
    const auto stages = ParsePipeline(line);
    ASSERT_TRUE(stages.Ok()) << line;
    ASSERT_EQ(stages->size(), expected.size()) << line;
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ((*stages)[i].command, expected[i].command) << line;
      EXPECT_EQ((*stages)[i].input, expected[i].input) << line;
      EXPECT_EQ((*stages)[i].output, expected[i].output) << line;
      EXPECT_EQ((*stages)[i].append, expected[i].append) << line;
    }
  }
  // Each of these lacks a file name after its sign or a command on one side of a pipe; blanks
  // alone do not count as either.
  for (const std::string bad : {"DIR >", "DIR | ", "| MORE", "SORT <  ", "DIR || MORE"}) {
    const auto stages = ParsePipeline(bad);
    ASSERT_FALSE(stages.Ok()) << bad;
    EXPECT_EQ(stages.Error(), "Syntax error") << bad;
  }
}

// An internal name may end at a backslash, dot or slash with no blank, so CD\DOCS is CD with the
// tail \DOCS. Other names keep those characters: TX_UTIL.EXE and a full path stay whole. The tail
// keeps its leading blank.
TEST(SplitCommandTest, NamesTailsAndDrives) {
  // Knows upper-case names alone, so rows such as cd .. also prove that the name is folded before
  // it is asked for.
  const auto isInternal = [](std::string_view name) {
    return name == "CD" || name == "ECHO" || name == "DIR";
  };
  struct Case {
    std::string line, name, tail;
    bool internal;
    std::optional<char> drive;
  };
  const Case cases[] = {
      {"CD\\DOCS", "CD", "\\DOCS", true, std::nullopt},
      {"cd ..", "CD", " ..", true, std::nullopt},
      {"CD..", "CD", "..", true, std::nullopt},
      {"ECHO.", "ECHO", ".", true, std::nullopt},
      {"  echo off", "ECHO", " off", true, std::nullopt},
      {"DIR/W", "DIR", "/W", true, std::nullopt},
      {"TX_WORD readme.txt", "TX_WORD", " readme.txt", false, std::nullopt},
      {"C:\\TALVEX\\TX_SETUP C:\\TALVEX\\", "C:\\TALVEX\\TX_SETUP", " C:\\TALVEX\\", false, std::nullopt},
      {"TX_UTIL.EXE", "TX_UTIL.EXE", "", false, std::nullopt},
      {"a:", "a:", "", false, 'A'},
      {"D: ", "D:", " ", false, 'D'},
      {"ECHOES", "ECHOES", "", false, std::nullopt},
      {"FORMAT A:/Q", "FORMAT", " A:/Q", false, std::nullopt},
  };
  for (const Case& c : cases) {
    const CommandWords words = SplitCommand(c.line, isInternal);
    EXPECT_EQ(words.name, c.name) << c.line;
    EXPECT_EQ(words.tail, c.tail) << c.line;
    EXPECT_EQ(words.internal, c.internal) << c.line;
    EXPECT_EQ(words.drive, c.drive) << c.line;
  }
}

// The parts stay text: for ERRORLEVEL the left part is the number as written, for EXIST the file
// name, and right is filled by the comparison alone. Quotes belong to the compared text, which is
// what lets an empty argument be tested as ""=="".
TEST(ParseIfTest, TheThreeFormsAndNot) {
  using Kind = IfStatement::Kind;
  struct Case {
    std::string tail;
    Kind kind;
    bool negate;
    std::string left, right, command;
  };
  const Case cases[] = {
      {" ERRORLEVEL 1 GOTO END", Kind::kErrorLevel, false, "1", "", "GOTO END"},
      {" not errorlevel 2 echo low", Kind::kErrorLevel, true, "2", "", "echo low"},
      {" EXIST C:\\X.TXT DEL C:\\X.TXT", Kind::kExist, false, "C:\\X.TXT", "", "DEL C:\\X.TXT"},
      {" NOT EXIST A.BAT ECHO none", Kind::kExist, true, "A.BAT", "", "ECHO none"},
      {" \"\"==\"\" GOTO EMPTY", Kind::kEquals, false, "\"\"", "\"\"", "GOTO EMPTY"},
      {" abc==abc ECHO same", Kind::kEquals, false, "abc", "abc", "ECHO same"},
      {" NOT a == b ECHO differ", Kind::kEquals, true, "a", "b", "ECHO differ"},
  };
  for (const Case& c : cases) {
    const auto statement = ParseIf(c.tail);
    ASSERT_TRUE(statement.has_value()) << c.tail;
    EXPECT_EQ(statement->kind, c.kind) << c.tail;
    EXPECT_EQ(statement->negate, c.negate) << c.tail;
    EXPECT_EQ(statement->left, c.left) << c.tail;
    EXPECT_EQ(statement->right, c.right) << c.tail;
    EXPECT_EQ(statement->command, c.command) << c.tail;
  }
  // No statement comes back when the condition is incomplete, the level is not a number, a single
  // = is used, or no command follows.
  for (const std::string bad : {"", " ERRORLEVEL", " ERRORLEVEL x ECHO", " EXIST A.TXT", " a=b ECHO", " a==b",
                                " NOT", " ==x ECHO y"}) {
    EXPECT_FALSE(ParseIf(bad).has_value()) << bad;
  }
}

// Labels and GOTO targets are both folded to upper case and cut to 8 characters, so LONGLABELNAME
// meets its label as LONGLABE. Both must be cut alike, or long names would never match.
TEST(LabelTest, LabelsAndGotoTargets) {
  EXPECT_EQ(LabelOf(":END"), "END");
  EXPECT_EQ(LabelOf("  :loop rest"), "LOOP");
  EXPECT_EQ(LabelOf(":LONGLABELNAME"), "LONGLABE");
  EXPECT_EQ(LabelOf("ECHO :X"), std::nullopt);
  EXPECT_EQ(GotoTarget(" end"), "END");
  EXPECT_EQ(GotoTarget(" :End x"), "END");
  EXPECT_EQ(GotoTarget(" longlabelname"), "LONGLABE");
}

TEST(WildcardNameTest, TargetsOfCopyAndRen) {
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"*.BAK", "README.TXT", "README.BAK"},
      {"*.*", "README.TXT", "README.TXT"},
      {"A?.*", "XYZ.C", "AY.C"},
      {"NEW.TXT", "OLD.DOC", "NEW.TXT"},
      {"*", "README.TXT", "README"},
      {"???.T?T", "LONGNAME.DOC", "LON.TOT"},
  };
  for (const auto& [pattern, name, out] : cases) EXPECT_EQ(ApplyWildcardName(pattern, name), out) << pattern;
  EXPECT_TRUE(HasWildcards("*.TXT"));
  EXPECT_FALSE(HasWildcards("A.TXT"));
}

}  // namespace
}  // namespace txpc::standins
