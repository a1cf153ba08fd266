// INT 10h as programs call it, checked through the BIOS data area, the vectors,
// the ROM bytes and the screen memory.

#include <gtest/gtest.h>

#include <string>

#include "machine/tests/vga_test_support.h"
#include "machine/vga/rom_fonts.h"

namespace txpc::machine {
namespace {

using testing::FixedClockConfig;

// Issues INT 10h with AH as the function and AL as its argument, and returns the registers as the
// BIOS left them. Omitted registers go in as 0, which for BH means page 0.
Regs Call(Machine& machine, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  Regs regs;
  regs.ax = ax;
  regs.bx = bx;
  regs.cx = cx;
  regs.dx = dx;
  machine.Int(0x10, regs);
  return regs;
}

// Compares through the machine's address space, so it checks that the table is mapped at that
// address and not just that it exists. Offsets wrap within the segment, and an empty span matches
// anywhere.
bool RomHolds(Machine& machine, FarPtr at, std::span<const uint8_t> bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (machine.Peek8(at.seg, static_cast<uint16_t>(at.off + i)) != bytes[i]) return false;
  }
  return true;
}

// Reads page 0 of text memory, taking the even bytes and skipping the attributes. The row stride
// stays 80 even when fewer columns are asked for.
std::string TextRow(Machine& machine, int row, int columns = 80) {
  std::string text;
  for (int col = 0; col < columns; ++col)
    text += static_cast<char>(machine.Peek8(0xB800, (row * 80 + col) * 2));
  return text;
}

TEST(VideoBiosTest, PowerOnLeavesColourTextMode) {
  Machine machine(FixedClockConfig());
  // In the data area, 49h is the mode, 4Ah the columns, 4Ch the page size, 60h the cursor shape,
  // 63h the CRTC port, 84h the last row and 85h the character height.
  EXPECT_EQ(machine.Peek8(0x40, 0x49), 0x03);
  EXPECT_EQ(machine.Peek16(0x40, 0x4A), 80);
  EXPECT_EQ(machine.Peek16(0x40, 0x4C), 0x1000);
  EXPECT_EQ(machine.Peek16(0x40, 0x60), 0x0607);
  EXPECT_EQ(machine.Peek16(0x40, 0x63), 0x3D4);
  EXPECT_EQ(machine.Peek8(0x40, 0x84), 24);
  EXPECT_EQ(machine.Peek16(0x40, 0x85), 16);
  EXPECT_EQ(machine.Peek16(0xB800, 0), 0x0720);
  EXPECT_FALSE(machine.Vga().GraphicsMode());
  const Regs mode = Call(machine, 0x0F00);
  // AH holds the column count, 50h = 80, and AL the mode.
  EXPECT_EQ(mode.ax, 0x5003);
  EXPECT_EQ(mode.Bh(), 0);
}

TEST(VideoBiosTest, Mode12hSetsTheDataAreaAndTheFontVector) {
  Machine machine(FixedClockConfig());
  // Puts the cursor at row 10, column 5 first, so that the 0 read back later proves the mode set
  // homed it.
  machine.Poke16(0x40, 0x50, 0x0A05);
  Call(machine, 0x0012);
  EXPECT_EQ(machine.Peek8(0x40, 0x49), 0x12);
  EXPECT_EQ(machine.Peek16(0x40, 0x4A), 80);
  EXPECT_EQ(machine.Peek16(0x40, 0x4E), 0);
  EXPECT_EQ(machine.Peek16(0x40, 0x50), 0);
  EXPECT_EQ(machine.Peek8(0x40, 0x62), 0);
  // 480 lines / 16 per character = 30 rows, stored as the last row number.
  EXPECT_EQ(machine.Peek8(0x40, 0x84), 29);
  EXPECT_EQ(machine.Peek16(0x40, 0x85), 16);
  EXPECT_TRUE(machine.Vga().GraphicsMode());
  // Vector 43h, at 43h * 4 = 10Ch, points to the graphics font; the offset word comes before the
  // segment word.
  const FarPtr font{machine.Peek16(0, 0x10E), machine.Peek16(0, 0x10C)};
  EXPECT_TRUE(RomHolds(machine, font, RomFont8x16()));
  EXPECT_EQ(Call(machine, 0x0F00).ax, 0x5012);
}

TEST(VideoBiosTest, ModeSetClearsMemoryUnlessBit7IsSet) {
  Machine machine(FixedClockConfig());
  Call(machine, 0x0012);
  machine.Poke8(0xA000, 500, 0xFF);
  Call(machine, 0x0092);
  EXPECT_EQ(machine.Vga().PixelIndex(8 * (500 % 80), 500 / 80), 15);
  EXPECT_EQ(Call(machine, 0x0F00).Al(), 0x92) << "bit 7 tells the memory was kept";
  Call(machine, 0x0012);
  EXPECT_EQ(machine.Vga().PixelIndex(8 * (500 % 80), 500 / 80), 0);
  Call(machine, 0x0003);
  machine.Poke8(0xB800, 0, 'X');
  Call(machine, 0x0083);
  EXPECT_EQ(machine.Peek8(0xB800, 0), 'X');
  Call(machine, 0x0003);
  EXPECT_EQ(machine.Peek8(0xB800, 0), ' ');
}

TEST(VideoBiosTest, UnofferedModesChangeNothing) {
  Machine machine(FixedClockConfig());
  machine.Poke8(0xB800, 0, 'X');
  // Mode 13h is not offered, so the call must leave both the recorded mode and the screen alone.
  Call(machine, 0x0013);
  EXPECT_EQ(machine.Peek8(0x40, 0x49), 0x03);
  EXPECT_EQ(machine.Peek8(0xB800, 0), 'X');
}

TEST(VideoBiosTest, FontInformationNamesEachTable) {
  struct Case {
    uint8_t selector;
    std::span<const uint8_t> font;
  };
  Machine machine(FixedClockConfig());
  // Selector 1 answers with the current graphics font, which is the 8x16 table only once mode 12h
  // is set.
  Call(machine, 0x0012);
  // The 8x8 font is split at code 128, 1,024 bytes in. Selectors 3 and 4 name its halves, and
  // selector 0 follows vector 1Fh to the upper one.
  const Case cases[] = {
      {1, RomFont8x16()},
      {2, RomFont8x14()},
      {3, RomFont8x8().first(128 * 8)},
      {4, RomFont8x8().subspan(128 * 8)},
      {0, RomFont8x8().subspan(128 * 8)},
      {6, RomFont8x16()},
  };
  for (const Case& c : cases) {
    const Regs regs = Call(machine, 0x1130, static_cast<uint16_t>(c.selector << 8));
    EXPECT_TRUE(RomHolds(machine, FarPtr{regs.es, regs.bp}, c.font)) << "BH=" << int(c.selector);
    // CX and DL describe the active font and screen, so they stay at 16 lines and last row 29
    // whichever table was asked for.
    EXPECT_EQ(regs.cx, 16);
    EXPECT_EQ(regs.Dl(), 29);
  }
}

TEST(VideoBiosTest, RomFontsLieWhereTheBiosKeepsThem) {
  Machine machine(FixedClockConfig());
  EXPECT_TRUE(RomHolds(machine, kRomFont8x8LowerAt, RomFont8x8().first(128 * 8)));
  // Vector 1Fh lies at 7Ch and points to the glyphs of codes 128-255.
  const FarPtr upper{machine.Peek16(0, 0x1F * 4 + 2), machine.Peek16(0, 0x1F * 4)};
  EXPECT_TRUE(RomHolds(machine, upper, RomFont8x8().subspan(128 * 8)));
  // Outside the tables the ROM reads 0.
  EXPECT_EQ(machine.Peek8(0xF000, 0xFA6D), 0);
  // The lower half of the 8x8 font fills 1,024 bytes from FA6Eh, so this is the first byte after
  // it.
  EXPECT_EQ(machine.Peek8(0xF000, 0xFA6E + 1024), 0);
  EXPECT_EQ(machine.Peek8(0xC000, 0x0000), 0);
  EXPECT_EQ(machine.Peek8(0xC000, 0x1000 + 14 * 256), 0);
}

TEST(VideoBiosTest, FontsAreInCodePage437Order) {
  struct Case {
    std::span<const uint8_t> font;
    int height;
  };
  for (const Case& c : {Case{RomFont8x8(), 8}, Case{RomFont8x14(), 14}, Case{RomFont8x16(), 16}}) {
    // Asserted because the indexing below relies on it: a glyph starts at code * height, so DBh in
    // the 16-line font starts at 219 * 16 = 3,504.
    ASSERT_EQ(c.font.size(), 256u * c.height);
    for (int line = 0; line < c.height; ++line) {
      EXPECT_EQ(c.font[0x00 * c.height + line], 0x00) << "code 0 is blank";
      EXPECT_EQ(c.font[0xDB * c.height + line], 0xFF) << "DBh is the full block";
      EXPECT_EQ(c.font[0xB3 * c.height + line], 0x18) << "B3h is the vertical line";
    }
  }
}

TEST(VideoBiosTest, DisplayQueriesAnswerVgaColour) {
  Machine machine(FixedClockConfig());
  const Regs combination = Call(machine, 0x1A00);
  // AL returning 1Ah says that the function is supported; BL = 08h is a VGA with a colour display.
  EXPECT_EQ(combination.Al(), 0x1A);
  EXPECT_EQ(combination.Bl(), 0x08);
  // BL = 10h asks for EGA information: BH = 0 means colour, BL = 3 means 256 KB of memory.
  const Regs ega = Call(machine, 0x1200, 0x0010);
  EXPECT_EQ(ega.Bh(), 0x00);
  EXPECT_EQ(ega.Bl(), 0x03);
}

TEST(VideoBiosTest, CursorPagesAndShape) {
  Machine machine(FixedClockConfig());
  // Places the cursor of page 3, which is not displayed, at row 12, column 34. Page 0 must keep
  // its own position.
  Call(machine, 0x0200, 0x0300, 0, 0x0C22);
  // Bit 5 of the start line hides the cursor; the value must read back unchanged.
  Call(machine, 0x0100, 0, 0x2000);
  const Regs cursor = Call(machine, 0x0300, 0x0300);
  EXPECT_EQ(cursor.dx, 0x0C22);
  EXPECT_EQ(cursor.cx, 0x2000);
  EXPECT_EQ(Call(machine, 0x0300, 0x0000).dx, 0);
  Call(machine, 0x0503);
  EXPECT_EQ(machine.Peek8(0x40, 0x62), 3);
  // Pages are 1000h bytes apart, so page 3 starts at 3000h.
  EXPECT_EQ(machine.Peek16(0x40, 0x4E), 0x3000);
  EXPECT_EQ(Call(machine, 0x0F00).Bh(), 3);
}

TEST(VideoBiosTest, TeletypeWritesScrollsAndHonoursControls) {
  Machine machine(FixedClockConfig());
  machine.Poke8(0xB800, 1, 0x1E);  // the first cell's attribute stays with 0Eh
  // The backspace moves back onto 'B' without erasing it and 'C' then overwrites it. CR and LF go
  // to row 1, where "xy" leaves the cursor at column 2.
  for (char c : std::string("AB\bC\r\nxy")) Call(machine, static_cast<uint16_t>(0x0E00 | c));
  EXPECT_EQ(TextRow(machine, 0, 3), "AC ");
  EXPECT_EQ(machine.Peek8(0xB800, 1), 0x1E);
  EXPECT_EQ(TextRow(machine, 1, 3), "xy ");
  EXPECT_EQ(Call(machine, 0x0300).dx, 0x0102);
  Call(machine, 0x0200, 0, 0, 0x184F);  // bottom right
  // Writing the last cell wraps and scrolls the screen by one row, so 'Z' ends up in row 23 and
  // "xy" in row 0.
  Call(machine, 0x0E00 | 'Z');
  EXPECT_EQ(Call(machine, 0x0300).dx, 0x1800) << "wrapped onto a fresh bottom line";
  EXPECT_EQ(TextRow(machine, 23).back(), 'Z');
  EXPECT_EQ(TextRow(machine, 0, 3), "xy ");
}

TEST(VideoBiosTest, ScrollWindowAndRepeatedCharacters) {
  Machine machine(FixedClockConfig());
  Call(machine, 0x0200, 0, 0, 0x0001);
  Call(machine, 0x0900 | '1', 0x0004, 3);  // "111" in red on row 0
  Call(machine, 0x0200, 0, 0, 0x0101);
  // Function 0Ah writes characters and keeps the attributes. Like 09h it leaves the cursor where
  // it was.
  Call(machine, 0x0A00 | '2', 0, 2);
  EXPECT_EQ(TextRow(machine, 0, 5), " 111 ");
  EXPECT_EQ(machine.Peek8(0xB800, 3), 0x04);
  EXPECT_EQ(TextRow(machine, 1, 5), " 22  ");
  // CX is the upper left corner and DX the lower right, row in the high byte. Columns 2-3 of row 0
  // take "2 " from row 1, while column 1 stays put.
  Call(machine, 0x0601, 0x7000, 0x0002, 0x0103);  // rows 0-1, columns 2-3 up by one
  EXPECT_EQ(TextRow(machine, 0, 5), " 12  ");
  EXPECT_EQ(TextRow(machine, 1, 5), " 2   ");
  // Offset 165 is the attribute of row 1, column 2: the freed cells take BH.
  EXPECT_EQ(machine.Peek8(0xB800, 80 * 2 + 2 * 2 + 1), 0x70);
  Call(machine, 0x0701, 0x1F00, 0x0000, 0x0104);  // down by one
  EXPECT_EQ(TextRow(machine, 0, 5), "     ");
  EXPECT_EQ(TextRow(machine, 1, 5), " 12  ");
  Call(machine, 0x0600, 0x0700, 0x0000, 0x184F);  // AL=0 clears
  EXPECT_EQ(TextRow(machine, 1, 5), "     ");
}

TEST(VideoBiosTest, GraphicsCharactersUseTheFontVectorAndReadBack) {
  Machine machine(FixedClockConfig());
  Call(machine, 0x0012);
  Call(machine, 0x0200, 0, 0, 0x0203);  // row 2, column 3
  Call(machine, 0x0900 | 'H', 0x000C, 1);
  const std::span<const uint8_t> glyph = RomFont8x16().subspan('H' * 16, 16);
  for (int line = 0; line < 16; ++line) {
    for (int x = 0; x < 8; ++x) {
      // Cell row 2, column 3 starts at pixel (24, 32). Bit 7 of a glyph byte is the leftmost
      // pixel.
      const uint8_t expected = ((glyph[line] >> (7 - x)) & 1) ? 12 : 0;
      ASSERT_EQ(machine.Vga().PixelIndex(24 + x, 32 + line), expected) << x << "," << line;
    }
  }
  // Graphics memory holds no character codes, so the BIOS has to recognise the glyph from its
  // pixels.
  EXPECT_EQ(Call(machine, 0x0800).Al(), 'H');
  // Bit 7 of BL asks for XOR: 8Ch draws with colour 12, and 12 ^ 12 = 0.
  Call(machine, 0x0900 | 'H', 0x008C, 1);  // XOR the same glyph away
  EXPECT_EQ(machine.Vga().PixelIndex(24 + 1, 32 + 5), 0);
  for (char c : std::string("ok\r\n")) Call(machine, static_cast<uint16_t>(0x0E00 | c), 0x000F);
  EXPECT_EQ(Call(machine, 0x0300).dx, 0x0300);
}

TEST(VideoBiosTest, GraphicsTeletypeDrawsInTheColourAndScrollsAtTheBottom) {
  Machine machine(FixedClockConfig());
  Call(machine, 0x0012);
  Call(machine, 0x0200, 0, 0, 0x1D4F);  // row 29, column 79: the last cell
  Call(machine, 0x0E00 | 'W', 0x000E);  // yellow
  EXPECT_EQ(Call(machine, 0x0300).dx, 0x1D00) << "wrapped onto a fresh bottom line";
  // The screen moved up a cell row: the glyph is now in row 28.
  const std::span<const uint8_t> glyph = RomFont8x16().subspan('W' * 16, 16);
  const Vga& vga = machine.Vga();
  for (int line = 0; line < 16; ++line) {
    for (int x = 0; x < 8; ++x) {
      const uint8_t expected = ((glyph[line] >> (7 - x)) & 1) ? 14 : 0;
      // Column 79 starts at x = 632 and cell row 28 at y = 448; row 29 follows at 464.
      ASSERT_EQ(vga.PixelIndex(632 + x, 448 + line), expected) << x << "," << line;
      ASSERT_EQ(vga.PixelIndex(632 + x, 464 + line), 0) << "the new bottom line is blank";
    }
  }
}

TEST(VideoBiosTest, GraphicsScrollMovesCellRowsAndFillsWithTheColour) {
  Machine machine(FixedClockConfig());
  Call(machine, 0x0012);
  Call(machine, 0x0200, 0, 0, 0x0100);            // row 1, column 0
  Call(machine, 0x0900 | 0xDB, 0x0009, 2);        // two full blocks in light blue
  Call(machine, 0x0601, 0x0400, 0x0001, 0x1D01);  // column 1 of all rows up by one, fill red
  const Vga& vga = machine.Vga();
  // A pixel belongs to cell column x / 8 and row y / 16, so (3, 20) is column 0 of row 1.
  EXPECT_EQ(vga.PixelIndex(3, 20), 9) << "column 0 stays";
  EXPECT_EQ(vga.PixelIndex(11, 5), 9) << "the block of row 1 moved to row 0";
  EXPECT_EQ(vga.PixelIndex(11, 20), 0) << "row 1 took row 2, which was empty";
  EXPECT_EQ(vga.PixelIndex(11, 479), 4) << "the freed bottom row takes the fill colour";
  EXPECT_EQ(vga.PixelIndex(16, 5), 0) << "column 2 is outside the window";
}

}  // namespace
}  // namespace txpc::machine
