/*
 * Checks the viewer's text helpers and its direct writes to the colour text screen. The string
 * tests compare plain results; the screen tests place the cursor through the BIOS, print, and read
 * the cells back from video memory at B800h. The print routines start at the BIOS cursor and
 * record the adapter they find in video_, which is new for each test.
 */
#include "viewer/text_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/testing/toolkit_fixture.h"
#include "viewer/paging_viewer.h"

namespace txpc::viewer {
namespace {

using toolkit::testing::ToolkitPc;

class TextScreenTest : public ::testing::Test {
 protected:
  void SetCursor(int row, int column) {
    machine::Regs regs;
    regs.ax = 0x0200;  // INT 10h AH=02h: cursor of page 0
    // The BIOS counts from 0 and takes the row in DH and the column in DL, hence the 1 taken off
    // both.
    regs.dx = static_cast<uint16_t>(((row - 1) << 8) | (column - 1));
    pc_.Machine().Int(0x10, regs);
  }
  // count cells from row and column (1-based): characters, or attributes.
  std::string Cells(int row, int column, int count, bool attributes = false) {
    std::string cells;
    for (int i = 0; i < count; ++i) {
      // A cell is two bytes, the character and then its attribute: row 2, column 1 is at 160 and
      // its attribute at 161.
      const auto off = static_cast<uint16_t>(((row - 1) * 80 + column - 1 + i) * 2 + (attributes ? 1 : 0));
      cells.push_back(static_cast<char>(pc_.Machine().Peek8(0xB800, off)));
    }
    return cells;
  }

  ToolkitPc pc_;
  VideoState video_;
};

TEST_F(TextScreenTest, AttributesAndColourPairsConvert) {
  struct Case {
    int16_t foreground, background, attribute;
  };
  // A foreground of 16 or more sets bit 7: 17 on 1 is 128 + 1 * 16 + 1 = 145.
  for (const Case c : {Case{17, 1, 145}, Case{0, 3, 0x30}, Case{15, 7, 0x7F}, Case{31, 0, 0x8F}}) {
    SCOPED_TRACE(c.attribute);
    EXPECT_EQ(MakeAttr(c.foreground, c.background), c.attribute);
    int16_t foreground = -1, background = -1;
    SplitAttr(c.attribute, foreground, background);
    EXPECT_EQ(foreground, c.foreground);
    EXPECT_EQ(background, c.background);
  }
}

TEST_F(TextScreenTest, CountMatchesIsExactNonOverlappingAndWild) {
  struct Case {
    const char* text;
    const char* pattern;
    int16_t count;
  };
  // A match uses up its characters: in "a?a?a" the first takes three and leaves "?a", too short
  // for another. The ? in a pattern stands for any one character, and an empty pattern counts 0
  // instead of matching everywhere.
  for (const Case c : {Case{"a?a?a", "a?a", 1}, Case{"aaaa", "aa", 2}, Case{"no tabs here", "\t", 0},
                       Case{"a\tb\tc", "\t", 2}, Case{"ABC", "abc", 0}, Case{"xyz", "?", 3}, Case{"", "a", 0},
                       Case{"abc", "", 0}, Case{"ab", "abc", 0}}) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
    EXPECT_EQ(CountMatches(c.text, c.pattern), c.count);
  }
}

TEST_F(TextScreenTest, LinePreparationExpandsTabsAndFilters) {
  EXPECT_EQ(ExpandTabs("ab\tc", 8), "ab      c");
  EXPECT_EQ(ExpandTabs("\t", 8).size(), 8u);
  // Eight characters end just before the stop at position 9, so the tab already stands on a stop
  // and gives eight blanks, not none.
  EXPECT_EQ(ExpandTabs("12345678\tx", 8), "12345678        x");
  // The lengths are given because the text holds a zero byte, which would otherwise end it; that
  // byte takes up a column like any other.
  EXPECT_EQ(ExpandTabs(std::string("a\0\tb", 4), 4), std::string("a\0  b", 5));
  EXPECT_EQ(ExpandTabs("plain", 8), "plain");

  std::string line = "\xE1\x01z";
  StripHighBits(line);
  EXPECT_EQ(line, "a\x01z");
  ReplaceControlChars(line, "");
  EXPECT_EQ(line, "a z");
  line = "\x1b\x7f";
  // Only the first character of the replacement is used, and 7Fh does not count as a control
  // character.
  ReplaceControlChars(line, "#*");
  EXPECT_EQ(line, "#\x7f");
  line = "\t\x81";
  PrepareViewLine(line, -1);
  // The tab gives eight blanks; 81h becomes 01h without bit 7 and then a blank. Filtering before
  // the bit is cleared would let that 01h through.
  EXPECT_EQ(line, std::string(8, ' ') + " ");
}

TEST_F(TextScreenTest, FastPrintLinesFillsRowsFromTheCursor) {
  const std::vector<std::string> lines = {std::string(80, 'a'), "short", "0123456789"};
  SetCursor(2, 1);
  // Starting at column 81 lies past even the 80-character line, so the rows come out blank, yet in
  // the new attribute.
  FastPrintLines(pc_.Ctx(), video_, lines, 3, 81, 80, 0x30);
  EXPECT_EQ(Cells(2, 1, 80), std::string(80, ' '));
  EXPECT_EQ(Cells(4, 1, 80, true), std::string(80, '\x30'));

  SetCursor(10, 5);
  // Six columns from the third on: "short" leaves "ort" and is filled up with blanks, so nothing
  // old stays at the end of the row.
  FastPrintLines(pc_.Ctx(), video_, lines, 3, 3, 6, 0x1E);
  EXPECT_EQ(Cells(10, 5, 6), "aaaaaa");
  EXPECT_EQ(Cells(11, 5, 6), "ort   ");
  EXPECT_EQ(Cells(12, 5, 6), "234567");
  EXPECT_EQ(Cells(12, 5, 6, true), std::string(6, '\x1E'));

  // FFh writes the characters and keeps the attributes on screen.
  FastPrintLines(pc_.Ctx(), video_, lines, 1, 1, 6, kKeepAttributes);
  EXPECT_EQ(Cells(10, 5, 6, true), std::string(6, '\x1E'));
  EXPECT_EQ(video_.adapterType, 7);  // the VGA's display combination code 8, less 1
  EXPECT_EQ(video_.cgaStatusPort, 0);
}

TEST_F(TextScreenTest, PrintAtCursorRunsIntoTheNextRowAndLeavesTheCursor) {
  SetCursor(3, 78);
  PrintAtCursor(pc_.Ctx(), video_, "wxyz", 0x4F);
  EXPECT_EQ(Cells(3, 78, 3), "wxy");
  EXPECT_EQ(Cells(4, 1, 1), "z");
  EXPECT_EQ(Cells(4, 1, 1, true), "\x4F");
  machine::Regs regs;
  regs.ax = 0x0300;  // INT 10h AH=03h: cursor of page 0
  pc_.Machine().Int(0x10, regs);
  // Row 2 and column 77 counted from 0, which is still row 3, column 78.
  EXPECT_EQ(regs.dx, 0x024D);
}

// A plain CGA's video BIOS knows neither the display combination (1A00h) nor
// the EGA information (12h): the viewer then waits for the retrace before
// every store, and the cells come out the same.
TEST_F(TextScreenTest, APlainCgaWritesTheSameCellsInTheRetrace) {
  machine::Machine& pc = pc_.Machine();
  const machine::FarPtr vga = pc.Interrupts().Vector(0x10);
  // Returning with the registers untouched is how a BIOS without the function looks to its caller;
  // other calls go on to the saved vector.
  machine::ServiceHandle cga = pc.Interrupts().Install([&pc, vga](machine::Regs& regs) {
    if (regs.ax == 0x1A00 || regs.Ah() == 0x12) return;
    pc.Interrupts().CallAt(vga, regs);
  });
  pc.Interrupts().SetVector(0x10, cga.Address());
  SetCursor(5, 10);
  const std::vector<std::string> lines = {"snow-free"};
  FastPrintLines(pc_.Ctx(), video_, lines, 1, 1, 9, 0x1F);
  PrintAtCursor(pc_.Ctx(), video_, "ok", kKeepAttributes);
  EXPECT_EQ(video_.adapterType, 3);
  EXPECT_EQ(video_.cgaStatusPort, 0x3DA);
  // FastPrintLines has left the cursor at column 10, so "ok" replaces the first two letters.
  EXPECT_EQ(Cells(5, 10, 9), "okow-free");
  EXPECT_EQ(Cells(5, 10, 9, true), std::string(9, '\x1F'));
  EXPECT_TRUE(pc.InterruptsEnabled());
  // Done before cga goes out of scope, so INT 10h does not keep pointing at its handler.
  pc.Interrupts().SetVector(0x10, vga);
}

}  // namespace
}  // namespace txpc::viewer
