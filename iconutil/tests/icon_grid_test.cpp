// IconGrid: pixels as two digits, read past blanks and up to the first other
// character; MidRef's bounds.

#include "iconutil/icon_grid.h"

#include <gtest/gtest.h>

#include <string>

namespace txpc::iconutil {
namespace {

// Checks how a grid keeps its picture as text, two digits to a pixel, and how the helpers cut out
// and read such digits. Columns and rows count from 1; row 0 exists too and stays all NULs, which
// read as colour 0.
TEST(IconGrid, AFreshGridReadsAsColourZeroAndPixelsKeepTheirTwoDigits) {
  IconGrid grid;
  EXPECT_EQ(grid.Pixel(1, 1), 0);
  EXPECT_EQ(grid.Pixel(32, 32), 0);
  grid.SetPixel(1, 1, 7);
  grid.SetPixel(32, 32, 15);
  grid.SetPixel(2, 1, 10);
  EXPECT_EQ(grid.Row(1).substr(0, 4), "0710");
  // Column 32 starts at offset (32 - 1) * 2 = 62.
  EXPECT_EQ(grid.Row(32).substr(62, 2), "15");
  EXPECT_EQ(grid.Pixel(1, 1), 7);
  EXPECT_EQ(grid.Pixel(2, 1), 10);
  EXPECT_EQ(grid.Pixel(32, 32), 15);
  EXPECT_EQ(grid.Row(0), std::string(64, '\0'));
}

TEST(IconGrid, CellValuesSkipLeadingBlanksAndStopAtTheFirstOtherCharacter) {
  struct Case {
    std::string digits;
    int value;
  };
  for (const Case& c : {Case{"12", 12}, Case{" 9", 9}, Case{"9 ", 9}, Case{std::string(2, '\0'), 0},
                        Case{"x1", 0}, Case{"", 0}}) {
    EXPECT_EQ(CellValue(c.digits), c.value) << '"' << c.digits << '"';
  }
}

TEST(IconGrid, MidRefTakesAtMostLengthCharactersFromAOneBasedStart) {
  const std::string text = "0012";
  EXPECT_EQ(MidRef(text, 3, 2), "12");
  // A start of 0 counts as 1.
  EXPECT_EQ(MidRef(text, 0, 2), "00");
  EXPECT_EQ(MidRef(text, 4, 2), "2");
  EXPECT_EQ(MidRef(text, 5, 2), "");
  EXPECT_EQ(MidRef(text, 1, 0), "");
  // The result points into the text itself, so it is valid only as long as that text.
  EXPECT_EQ(MidRef(text, 2, 2).data(), text.data() + 1);
}

}  // namespace
}  // namespace txpc::iconutil
