/*
 * Checks the runtime's screen output and key reads against what the machine really holds: text
 * rows, video memory, BIOS data and single pixels. A test runs a body through RunProgram or
 * RunGraphics, looks at passing states inside it, and at the final screen through pc_ afterwards.
 * Screen positions given to the runtime count from 1, while text rows, memory offsets and pixels
 * count from 0, so the expected values are shifted by one. The error test builds its own machines
 * because it needs a new one for each video mode.
 */
#include <gtest/gtest.h>

#include <string>

#include "machine/bios/keys.h"
#include "machine/vga/rom_fonts.h"
#include "runtime/keyboard.h"
#include "runtime/tests/runtime_test_support.h"

namespace txpc::runtime::testing {
namespace {

using ScreenTest = RuntimeTest;

// Text rows come padded with blanks to the screen width; a blank row becomes "".
std::string Trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

TEST_F(ScreenTest, PrintWritesCharactersWithTheColourAttributeAndMovesTheCursor) {
  RunProgram([&](Runtime& rt) {
    rt.Screen().SetMode(machine::VideoMode::kText80x25);
    rt.Screen().Color(14, 1);
    rt.Screen().Locate(3, 5);
    rt.Screen().Print("AB");
    EXPECT_EQ(rt.Screen().CsrLin(), 3);
    EXPECT_EQ(rt.Screen().Pos(), 7);
    // Row 3, column 5 is cell 2 * 80 + 4 = 164. A cell takes two bytes, character then attribute,
    // so the attribute is at 329. Background 1 in the high half and colour 14 in the low half give
    // 0x1E.
    EXPECT_EQ(rt.Machine().Peek8(0xB800, (2 * 80 + 4) * 2 + 1), 0x1E);
    EXPECT_EQ(rt.Machine().Peek8(0x0040, 0x0050), 6);  // the BIOS cursor follows
    EXPECT_EQ(rt.Machine().Peek8(0x0040, 0x0051), 2);
    rt.Screen().Color(31, 0);  // 16 and up blink
    rt.Screen().Print("C");
    // Colour 31 is 16 + 15: the 15 goes into the low half and the 16 becomes the blink bit 0x80,
    // giving 0x8F.
    EXPECT_EQ(rt.Machine().Peek8(0xB800, (2 * 80 + 6) * 2 + 1), 0x8F);
  });
  EXPECT_EQ(Trimmed(pc_.TextRow(2)), "    ABC");
}

// A number is printed with a blank or minus before it and a blank after it, so 5, -5 and .5 fill
// ten columns. Print zones are 14 columns wide, which puts A, B and C in columns 1, 15 and 29.
TEST_F(ScreenTest, NumbersZonesAndLineEnds) {
  RunProgram([&](Runtime& rt) {
    rt.Screen().SetMode(machine::VideoMode::kText80x25);
    rt.Screen().PrintNumber(5);
    rt.Screen().PrintNumber(-5);
    rt.Screen().PrintNumber(0.5);
    rt.Screen().EndLine();
    rt.Screen().Print("A");
    rt.Screen().NextZone();
    rt.Screen().Print("B");
    rt.Screen().NextZone();
    rt.Screen().PrintLine("C");
    // Leaves the row as it is. The number needs eight columns and six are left, so it moves whole
    // to the next line, which is why it is expected in row 3 and not in row 2.
    rt.Screen().Locate(std::nullopt, 75);
    rt.Screen().PrintNumber(123456);  // " 123456 " does not fit in columns 75-80
    rt.Screen().EndLine();
    rt.Screen().PrintNumber(int32_t{-87654321});  // a LONG keeps all its digits
  });
  EXPECT_EQ(pc_.TextRow(0).substr(0, 10), " 5 -5  .5 ");
  EXPECT_EQ(Trimmed(pc_.TextRow(1)), "A             B             C");
  EXPECT_EQ(Trimmed(pc_.TextRow(3)), " 123456");
  EXPECT_EQ(Trimmed(pc_.TextRow(4)), "-87654321");
}

// Filling the last column of row 25 leaves the wrap pending, so a full bottom line can be shown
// without losing the top one. The screen is read inside the program because each step scrolls away
// what the one before it left.
TEST_F(ScreenTest, TheLastRowScrollsOnlyWhenALineEndOrAFurtherCharacterComes) {
  RunProgram([&](Runtime& rt) {
    rt.Screen().SetMode(machine::VideoMode::kText80x25);
    rt.Screen().PrintLine("top");
    rt.Screen().Locate(25, 1);
    rt.Screen().Print(std::string(80, 'x'));
    EXPECT_EQ(Trimmed(pc_.TextRow(0)), "top");
    EXPECT_EQ(rt.Screen().CsrLin(), 25);
    rt.Screen().Print("y");
    EXPECT_EQ(Trimmed(pc_.TextRow(0)), "");
    EXPECT_EQ(pc_.TextRow(23), std::string(80, 'x'));
    EXPECT_EQ(Trimmed(pc_.TextRow(24)), "y");
    rt.Screen().EndLine();
    EXPECT_EQ(Trimmed(pc_.TextRow(23)), "y");
  });
}

// An omitted row or column keeps its value, so switching the cursor back on leaves it at 10, 20.
TEST_F(ScreenTest, LocateChecksItsRangeAndSwitchesTheCursor) {
  RunProgram([&](Runtime& rt) {
    rt.Screen().SetMode(machine::VideoMode::kText80x25);
    EXPECT_THROW(rt.Screen().Locate(26, 1), RuntimeError);
    EXPECT_THROW(rt.Screen().Locate(1, 81), RuntimeError);
    rt.Screen().Locate(10, 20, false);
    EXPECT_EQ(rt.Machine().Peek8(0x0040, 0x0061) & 0x20, 0x20);  // cursor start line: hidden
    rt.Screen().Locate(std::nullopt, std::nullopt, true);
    EXPECT_EQ(rt.Machine().Peek8(0x0040, 0x0061) & 0x20, 0);
    EXPECT_EQ(rt.Screen().CsrLin(), 10);
    EXPECT_EQ(rt.Screen().Pos(), 20);
  });
}

TEST_F(ScreenTest, GraphicsModePrintDrawsTheBiosFontInTextCells) {
  RunGraphics([&](Runtime& rt) {
    // 480 lines divided by the 16-line font.
    EXPECT_EQ(rt.Screen().Rows(), 30);
    // A background other than black shows which pixels the text touches.
    rt.Graphics().Line(0, 0, 639, 479, 3, LineShape::kFilledBox);
    rt.Screen().Color(14);
    rt.Screen().Locate(2, 3);
    rt.Screen().Print("Hello");
    ExpectDefaultVgaRegisters(rt.Machine());
    EXPECT_THROW(rt.Screen().Color(1, 2), RuntimeError);  // no background in this mode
  });
  EXPECT_TRUE(pc_.ScreenHasText("Hello"));
  // The cell is drawn whole: glyph pixels in the colour, the rest black.
  int yellow = 0;
  int black = 0;
  // Row 2, column 3 is the 8 by 16 cell from (16, 16), the one with the "H". Its 128 pixels must
  // be either 14 or 0, with no 3 left from the box.
  for (int y = 16; y < 32; ++y) {
    for (int x = 16; x < 24; ++x) {
      yellow += pc_.PixelIndex(x, y) == 14;
      black += pc_.PixelIndex(x, y) == 0;
    }
  }
  EXPECT_GT(yellow, 10);
  EXPECT_EQ(yellow + black, 128);
  // The pixels just left and right of the word: five cells from x = 16 end at 55, so 15 and 56
  // must still have the box's colour.
  EXPECT_EQ(pc_.PixelIndex(15, 20), 3);
  EXPECT_EQ(pc_.PixelIndex(56, 20), 3);
}

TEST_F(ScreenTest, GraphicsModeScrollsByOneTextRow) {
  RunGraphics([&](Runtime& rt) {
    rt.Screen().Locate(30, 1);
    rt.Screen().Print("bottom");
    rt.Screen().EndLine();
    ExpectDefaultVgaRegisters(rt.Machine());
  });
  const auto found = pc_.FindText("bottom", machine::RomFont8x16(), 16);
  ASSERT_TRUE(found.has_value());
  // Printed in row 30 at y = 29 * 16 = 464, the word must have moved up by exactly one row to 448.
  EXPECT_EQ(found->y, 28 * 16);
}

TEST_F(ScreenTest, UnhandledErrorShowsItsTextWaitsForAKeyAndEnds) {
  for (const machine::VideoMode mode :
       {machine::VideoMode::kText80x25, machine::VideoMode::kGraphics640x480}) {
    // A machine for each mode starts the clock and the screen afresh, so the key time and the
    // searched text belong to this pass alone.
    machine::HeadlessMachine pc(FixedClockConfig());
    pc.KeyAt(2'000'000, machine::KeyStroke{machine::Key::kSpace});
    bool ranOn = false;
    machine::ExitStatus status;
    pc.Run([&](machine::Machine& machine) {
      // Running the program nested lets the harness go on after it has ended and look at the clock
      // and the keyboard. A clock of at least two seconds proves that the program waited for the
      // key.
      status = RunAsProgram(machine, [&](machine::Machine& m) {
        Runtime rt(m);
        rt.Execute([&](Runtime& r) {
          r.Screen().SetMode(mode);
          r.Screen().Print("working");
          throw RuntimeError(ErrorNumber::kFileNotFound);
        });
        ranOn = true;
      });
      EXPECT_GE(machine.Clock().NowUs(), 2'000'000u);
      EXPECT_EQ(InKey(machine), "");  // the key was taken
    });
    EXPECT_FALSE(ranOn);
    EXPECT_EQ(status.code, 53);
    EXPECT_TRUE(pc.ScreenHasText("File not found")) << "mode " << static_cast<int>(mode);
    EXPECT_TRUE(pc.ScreenHasText("Hit any key to return to system")) << "mode " << static_cast<int>(mode);
  }
}

TEST_F(ScreenTest, KeyReadsGiveNothingACharacterOrNulAndTheScanCode) {
  pc_.KeyAt(1'000'000, machine::KeyStroke{machine::Key::kA});
  pc_.KeyAt(1'000'000, machine::KeyStroke{machine::Key::kF1});
  pc_.KeyAt(3'000'000, machine::KeyStroke{machine::Key::kEnter});
  RunProgram([&](Runtime& rt) {
    EXPECT_EQ(InKey(rt.Machine()), "");
    std::string key;
    // Polls until the key due at one second arrives. F1 is due at the same moment and stays queued
    // behind it for the next read.
    while ((key = InKey(rt.Machine())).empty()) {
    }
    EXPECT_EQ(key, "a");
    // The length is given because the string starts with a NUL. The ';' is character 0x3B, the
    // scan code of F1.
    EXPECT_EQ(InKey(rt.Machine()), std::string("\0;", 2));
    EXPECT_EQ(WaitKey(rt.Machine()), "\r");
    EXPECT_GE(rt.Machine().Clock().NowUs(), 3'000'000u);
    rt.Screen().Print("\a");  // the bell is a beep, not a character
    EXPECT_EQ(rt.Screen().Pos(), 1);
  });
  EXPECT_EQ(pc_.Beeps(), 1);
}

}  // namespace
}  // namespace txpc::runtime::testing
