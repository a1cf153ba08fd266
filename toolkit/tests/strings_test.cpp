/*
 * Pins the exact results of the toolkit's text, number, time, path and date helpers by calling
 * them with literal inputs. The larger tests keep their inputs in a table local to the test and
 * stream the input into the failure message, so that a failing row can be told from its
 * neighbours. The checks are EXPECT_EQ, so the rows after a failing one still run, and no test
 * hands state to another.
 */
#include "toolkit/strings.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace txpc::toolkit {
namespace {

using namespace std::string_literals;

TEST(StripBlanksTest, DropsBlanksAndNulsAtBothEnds) {
  // The s suffix keeps the NULs inside the text; a plain literal would end at the first one and
  // leave a single blank.
  EXPECT_EQ(StripBlanks(" \0 \0"s), "");
  EXPECT_EQ(StripBlanks("  a b  "), "a b");
  EXPECT_EQ(StripBlanks("\0x\0"s), "x");
  EXPECT_EQ(StripBlanks(""), "");
}

TEST(UpperCaseInPlaceTest, FoldsOnlyAtoZ) {
  // "{" is the character right after "z", so it catches a range one too wide; the two bytes above
  // 7Fh must come back unchanged.
  std::string s = "abz AZ {}\x82\xE1";
  UpperCaseInPlace(s);
  EXPECT_EQ(s, "ABZ AZ {}\x82\xE1");
}

TEST(FindAnyCharTest, Cases) {
  struct Case {
    int start;
    std::string text, set;
    int want;
  };
  // Positions count from 1 and 0 means not found. Starting at 3, "A" skips the "a" at 1 and
  // matches the one at 4, whatever its case. A start of 0 or past the end finds nothing.
  const std::vector<Case> cases = {
      {3, "abcabc", "A", 4}, {7, "abcabc", "A", 0}, {1, "abcabc", "xC", 3}, {0, "abc", "a", 0},
      {1, "", "a", 0},       {1, "abc", "", 0},     {6, "abcabc", "c", 6},  {1, "A.B", ".", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindAnyChar(c.start, c.text, c.set), c.want)
        << c.start << " '" << c.text << "' '" << c.set << "'";
  }
}

TEST(ValLongTest, Cases) {
  struct Case {
    std::string text;
    int32_t want;
  };
  // Blanks are skipped even between digits, and the first other character ends the number.
  // Overflow wraps at 32 bits instead of stopping at the limit: 4294967297 is 2^32 + 1 and gives
  // 1.
  const std::vector<Case> cases = {
      {" -1 234x", -1234},
      {"+", 0},
      {"12-3", 12},
      {"", 0},
      {"   ", 0},
      {"+17", 17},
      {"2147483647", INT32_MAX},
      {"2147483648", INT32_MIN},
      {"4294967297", 1},
      {"-2147483648", INT32_MIN},
      {"x5", 0},
      {" 1 2 3 ", 123},
  };
  for (const Case& c : cases) EXPECT_EQ(ValLong(c.text), c.want) << "'" << c.text << "'";
}

TEST(TimeToSecondsTest, PairsWithOrWithoutColons) {
  EXPECT_EQ(TimeToSeconds("000100"), 60);
  EXPECT_EQ(TimeToSeconds("00:01:00"), 60);
  EXPECT_EQ(TimeToSeconds("23:59:59"), 86'400 - 1);
  EXPECT_EQ(TimeToSeconds("12:3456"), 12 * 3600 + 34 * 60 + 56);
}

TEST(IsValidPathTest, Cases) {
  struct Case {
    std::string name;
    bool want;
  };
  // The limit is on the whole name: 64 characters and a NUL fill the toolkit's 65-byte path
  // buffer. A backslash may lead but not end a name.
  const std::vector<Case> cases = {
      {"C:\\DOS\\FILE.TXT", true},
      {"z:\\A", true},
      {"Z:\\A", true},
      {"FILE", true},
      {"A.B\\C.D", true},
      {"VERYLONGNAME.EXTENSION", true},  // component lengths are not limited
      {"C:", false},
      {"C:\\", false},
      {".\\A", false},
      {"A..B", false},
      {"A.B.C", false},
      {"A\\\\B", false},
      {"1:\\A", false},
      {"", false},
      {std::string(64, 'A'), true},
      {std::string(65, 'A'), false},
      {"A B", false},
      {"A\tB", false},
      {"A\"B", false},
      {"A/B", false},
      {"A*", false},
      {"A?", false},
      {"A|B", false},
      {"A<B", false},
      {"A>B", false},
      {"A+B", false},
      {"A=B", false},
      {"A;B", false},
      {"A,B", false},
      {"A[B]", false},
      {"C:.A", false},
      {"A\\.B", false},
      {"AB:C", false},
      {"C:A", true},
      {"\\A", true},
      {"A\\", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidPath(c.name), c.want) << "'" << c.name << "'";
}

TEST(DayOfWeekTest, Cases) {
  struct Case {
    std::string date;
    int want;
  };
  // Sunday is 1 and Saturday 7; 0 marks a date that is refused.
  const std::vector<Case> cases = {
      {"01-01-1995", 1},                         // a Sunday
      {"12/25/99", 7},                           // a Saturday
      {"01-01-05", 0},                           // two digits always mean 19yy, before 1980
      {"01-01-80", 3},                           // DOS's first day, a Tuesday
      {"12-31-2099", 5},     {"01-01-2100", 7},  // any century but 19 reads as 20: 2000, a Saturday
      {"12-31-1979", 0},     {"02-29-1996", 5}, {"02-29-1995", 0}, {"02-29-2000", 3},
      {"04-31-1990", 0},     {"13-01-1990", 0}, {"00-01-1990", 0}, {"01-00-1990", 0},
      {"--01//01--1995", 1}, {"1-1-1995", 1},   {"01-01-2005", 7}, {"01-01", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DayOfWeek(c.date), c.want) << c.date;
}

TEST(LongToStrTest, Cases) {
  EXPECT_EQ(LongToStr(0), "0");
  EXPECT_EQ(LongToStr(-5), "-5");
  EXPECT_EQ(LongToStr(1234567890), "1234567890");
  // INT32_MIN has no positive counterpart in 32 bits, so a conversion that negates first would
  // fail here.
  EXPECT_EQ(LongToStr(INT32_MIN), "-2147483648");
  EXPECT_EQ(LongToStr(INT32_MAX), "2147483647");
  EXPECT_EQ(IntToStr(-32768), "-32768");
  EXPECT_EQ(IntToStr(7), "7");
}

}  // namespace
}  // namespace txpc::toolkit
