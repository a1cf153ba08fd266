/*
 * Checks small string helpers, a backward search with wildcards, the shifting of array elements,
 * and the copying of text rows to and from the PC's memory. The string and array tests need no
 * machine; the row tests write with one routine and read back with the other, so both must agree
 * on the row width. Columns, rows and search positions count from 1, while the array routines
 * begin at the front of the span they are given.
 */
#include "editor/shared/string_arrays.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "editor/shared/tests/editor_fixture.h"

namespace txpc::editor {
namespace {

using testing::EditorPc;
using namespace std::string_literals;

TEST(StringRoutinesTest, FirstCharacterLeadingBlanksAndBlankLines) {
  // -1 keeps an empty string apart from one that begins with a zero byte.
  EXPECT_EQ(FirstAsc(""), -1);
  EXPECT_EQ(FirstAsc("\0x"s), 0);
  EXPECT_EQ(FirstAsc("\xFF"), 255);
  EXPECT_EQ(FirstAsc("Ab"), 'A');

  EXPECT_EQ(CountLeadingBlanks("  a"), 2);
  // A zero byte counts as a blank: blank, zero and blank make 3 before the "x".
  EXPECT_EQ(CountLeadingBlanks(" \0 x "s), 3);
  EXPECT_EQ(CountLeadingBlanks("   "), 3);
  EXPECT_EQ(CountLeadingBlanks(""), 0);

  EXPECT_EQ(IsBlank("  \0"s), -1);
  EXPECT_EQ(IsBlank(""), -1);
  EXPECT_EQ(IsBlank("  .  "), 0);

  EXPECT_EQ(LenOf("abc"), 3);
  EXPECT_EQ(MaxInt(-3, 2), 2);
  EXPECT_EQ(MinInt(-3, 2), -3);
}

TEST(StringRoutinesTest, FindLastWild) {
  struct Case {
    int16_t start;
    const char* text;
    const char* pat;
    int16_t found;
  };
  // A start of -1 searches from the text's end, and 0 as the result means not found. The start
  // limits where a match begins, not where it ends: from 3, "xy" is found at 3 although it reaches
  // to 4.
  const Case cases[] = {
      {-1, "C:\\DOCS\\SUB\\README.TXT", "\\", 12},  // the last backslash of a path
      {5, "a b c d", " ", 4},                       // the last blank at or before column 5
      {4, "a b c d", " ", 4},
      {3, "a b c d", " ", 2},
      {1, "a b c d", " ", 0},
      {-1, "NAME.TXT", "?.", 4},  // any character followed by a full stop
      {-1, "AB.CD.E", "?.", 5},   // the last such pair
      {2, "xyxy", "xy", 1},       // an occurrence beginning after start does not count
      {3, "xyxy", "xy", 3},
      {99, "xyxy", "xy", 3},  // a search end beyond the text is the text's end
      {-1, "ab", "abc", 0},   // pattern longer than the text
      {-1, "abc", "", 0},
      {-1, "abc", "z", 0},
      {0, "abc", "a", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.pat + " from " + std::to_string(c.start));
    EXPECT_EQ(FindLastWild(c.start, c.text, c.pat), c.found);
  }
}

// The empty element 0 makes each letter's index its place in the alphabet.
std::vector<std::string> FiveLetters() { return {"", "a", "b", "c", "d", "e"}; }

TEST(StringArrayTest, InsertBringsTheLastOfTheRangeOutThroughItem) {
  std::vector<std::string> lines = FiveLetters();
  std::string item = "x";
  // n is the number of elements moved up, so n + 1 are touched: c, d, e become x, c, d, and e
  // comes out in item.
  InsertArrayItem(std::span(lines).subspan(3), item, 2);
  EXPECT_EQ(lines, (std::vector<std::string>{"", "a", "b", "x", "c", "d"}));
  EXPECT_EQ(item, "e");

  // n < 1 leaves array and item alone; n past the array's end stops at its end.
  InsertArrayItem(std::span(lines).subspan(1), item, 0);
  EXPECT_EQ(item, "e");
  // Only two elements are left from index 4, so n = 10 acts as 1: "e" goes in, "c" moves up and
  // "d" comes out.
  InsertArrayItem(std::span(lines).subspan(4), item, 10);
  EXPECT_EQ(lines, (std::vector<std::string>{"", "a", "b", "x", "e", "c"}));
  EXPECT_EQ(item, "d");
}

TEST(StringArrayTest, DeleteMovesTheFirstOfTheRangeToItsEnd) {
  std::vector<std::string> lines = FiveLetters();
  // Here too n + 1 elements take part: b, c, d, e become c, d, e, b. The deleted text stays at the
  // end of the range.
  DeleteArrayItem(std::span(lines).subspan(2), 3);
  EXPECT_EQ(lines, (std::vector<std::string>{"", "a", "c", "d", "e", "b"}));

  DeleteArrayItem(std::span(lines).subspan(1), -1);
  // The span holds one element, so there is nothing to move it past.
  DeleteArrayItem(std::span(lines).subspan(5), 1);
  EXPECT_EQ(lines, (std::vector<std::string>{"", "a", "c", "d", "e", "b"}));
}

TEST(StringArrayTest, ElementsMoveWithoutTheirTextBeingCopied) {
  // 200 characters do not fit inside the string object itself, so the text has its own memory,
  // whose address can be followed.
  std::vector<std::string> lines = {std::string(200, 'p'), "q", "r"};
  const char* text = lines[0].data();
  DeleteArrayItem(lines, 2);
  EXPECT_EQ(lines[2].data(), text);
}

TEST(BufferLinesTest, RowsOfAFixedWidthFromAStartColumn) {
  EditorPc pc;
  constexpr uint16_t kSeg = 0x3000;
  constexpr uint16_t kOff = 0x0010;
  for (uint16_t i = 0; i < 12; ++i) pc.Machine().Poke8(kSeg, kOff + i, '#');
  const std::array<std::string, 2> lines = {"abcdef", "gh"};
  // Two rows of width 4 from column 3: "abcdef" gives "cdef", and "gh" ends before column 3 and
  // gives four blanks. That is 8 bytes, and the "#" after them must stay.
  CopyLinesToBuffer(pc.Ctx(), lines, 2, 3, 4, kSeg, kOff);

  std::string bytes;
  for (uint16_t i = 0; i < 10; ++i) bytes.push_back(static_cast<char>(pc.Machine().Peek8(kSeg, kOff + i)));
  EXPECT_EQ(bytes, "cdef    ##");  // exactly n times width bytes are written

  std::string row(4, '?');
  GetBufferLine(pc.Ctx(), row, 2, kSeg, kOff);
  EXPECT_EQ(row, "    ");
  GetBufferLine(pc.Ctx(), row, 1, kSeg, kOff);
  EXPECT_EQ(row, "cdef");
  std::string wide(2, '?');
  // With a width of 2, row 2 starts at byte 2 of the same buffer, in the middle of "cdef".
  GetBufferLine(pc.Ctx(), wide, 2, kSeg, kOff);  // the row width is dest's length
  EXPECT_EQ(wide, "ef");
}

TEST(BufferLinesTest, ShortLinesPadAndLongOnesAreCut) {
  EditorPc pc;
  constexpr uint16_t kSeg = 0x3000;
  const std::array<std::string, 3> lines = {"12345678", "", "ab"};
  CopyLinesToBuffer(pc.Ctx(), lines, 3, 1, 5, kSeg, 0);
  // One string serves the three reads, so each must overwrite the whole of the row before it.
  std::string row(5, '?');
  const char* expected[] = {"12345", "     ", "ab   "};
  for (int16_t index = 1; index <= 3; ++index) {
    GetBufferLine(pc.Ctx(), row, index, kSeg, 0);
    EXPECT_EQ(row, expected[index - 1]) << "row " << index;
  }
}

}  // namespace
}  // namespace txpc::editor
