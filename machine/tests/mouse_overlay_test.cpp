/*
 * Drives the mouse driver through interrupt 33h and checks how its pointer appears in rendered
 * frames. A test sets up the screen and pointer by driver calls, renders a frame with the pointer
 * shown, and compares pixels with DAC colours or with a second frame. That second frame comes from
 * the same machine with the pointer hidden, so the pointer must exist in the rendering alone and
 * leave video memory as it was.
 */
#include <gtest/gtest.h>

#include <array>

#include "machine/frame.h"
#include "machine/machine.h"
#include "machine/mouse/mouse.h"
#include "machine/tests/vga_test_support.h"
#include "machine/vga/vga.h"

namespace txpc::machine {
namespace {

using testing::FixedClockConfig;
using testing::Gc;
using testing::SetMode;

Regs MouseCall(Machine& machine, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0,
               uint16_t es = 0) {
  Regs regs;
  regs.ax = ax;
  regs.bx = bx;
  regs.cx = cx;
  regs.dx = dx;
  regs.es = es;
  machine.Int(0x33, regs);
  return regs;
}

uint32_t At(const Frame& frame, int x, int y) { return frame.rgba[static_cast<size_t>(y) * frame.width + x]; }

// Fills the whole graphics screen with one colour through set/reset.
void FillScreen(Machine& machine, uint8_t colour) {
  // Register 0 holds the colour and register 1 selects the planes that take it. With all four
  // enabled, the zero written by the processor is ignored and each byte written sets eight pixels
  // to the colour.
  Gc(machine, 0, colour);
  Gc(machine, 1, 0x0F);
  for (uint32_t offset = 0; offset < 80 * 480; ++offset)
    machine.Poke8(0xA000, static_cast<uint16_t>(offset), 0);
  // Turning set/reset off again lets later writes take their data from the processor.
  Gc(machine, 1, 0);
}

TEST(MouseOverlayTest, GraphicsPointerMasksAndHotSpotReachTheFrameOnly) {
  Machine machine(FixedClockConfig());
  SetMode(machine, 0x12);
  MouseCall(machine, 0x0000);
  FillScreen(machine, 1);
  // Row 0 shows the four mask cases from the left: black, white, screen, inverted.
  std::array<uint16_t, 32> block{};
  // Words 0 to 15 are the AND mask and 16 to 31 the XOR mask, with the top bit leftmost. 0x3FFF
  // clears the AND bits of the first two pixels, and 0x5000 sets the XOR bits of the second and
  // fourth.
  block.fill(0xFFFF);
  for (int row = 16; row < 32; ++row) block[row] = 0;
  block[0] = 0x3FFF;
  block[16] = 0x5000;
  for (int i = 0; i < 32; ++i) machine.Poke16(0x2000, static_cast<uint16_t>(2 * i), block[i]);
  MouseCall(machine, 0x0009, 3, 2, 0x0000, 0x2000);
  // With the hot spot at 3,2, position 100,50 puts the top left corner of the pointer at 97,48.
  MouseCall(machine, 0x0004, 0, 100, 50);

  Frame hidden;
  machine.RenderFrame(hidden);
  MouseCall(machine, 0x0001);
  Frame shown;
  machine.RenderFrame(shown);

  const Dac& dac = machine.Vga().ColourDac();
  EXPECT_EQ(At(shown, 97, 48), dac.PixelRgba(0)) << "AND 0, XOR 0: black";
  EXPECT_EQ(At(shown, 98, 48), dac.PixelRgba(15)) << "AND 0, XOR 1: white";
  EXPECT_EQ(At(shown, 99, 48), dac.PixelRgba(1)) << "AND 1, XOR 0: the screen";
  // Inverting flips all four bits of the colour index: 1 XOR 15 is 14.
  EXPECT_EQ(At(shown, 100, 48), dac.PixelRgba(14)) << "AND 1, XOR 1: the screen inverted";
  int changed = 0;
  for (size_t i = 0; i < shown.rgba.size(); ++i) changed += shown.rgba[i] != hidden.rgba[i];
  EXPECT_EQ(changed, 3) << "the transparent part leaves the screen as it is";
  for (int x = 97; x <= 100; ++x) EXPECT_EQ(machine.Vga().PixelIndex(x, 48), 1) << "video memory untouched";
}

TEST(MouseOverlayTest, DefaultArrowHasItsTipAtThePositionAndClipsAtTheEdges) {
  Machine machine(FixedClockConfig());
  SetMode(machine, 0x12);
  MouseCall(machine, 0x0000);
  MouseCall(machine, 0x0001);
  const Dac& dac = machine.Vga().ColourDac();
  // At 639,479 only the tip pixel fits on the screen, so the rest of the arrow has to be clipped.
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{639, 479}, std::pair{320, 240}}) {
    machine.MouseDriver()->HostMove(x, y);
    MouseCall(machine, 0x0003);
    Frame frame;
    machine.RenderFrame(frame);
    EXPECT_EQ(At(frame, x, y), dac.PixelRgba(0)) << "the black outline at the tip, " << x << "," << y;
  }
}

TEST(MouseOverlayTest, TextPointerMasksChangeTheRenderedCellNotVideoMemory) {
  struct Case {
    uint16_t screenMask, cursorMask;
    uint16_t shownCell;
  };
  // 'A' yellow on blue under the pointer.
  const uint16_t cell = 0x1E41;
  // The shown cell is (cell AND screen mask) XOR cursor mask. In the first case 0x1E41 AND 0x77FF
  // is 0x1641, and XOR 0x7700 makes it 0x6141.
  for (const Case& c : {Case{0x77FF, 0x7700, 0x6141},     // both colours inverted, bright bit cleared
                        Case{0x00FF, 0x4F00, 0x4F41},     // white on red, character kept
                        Case{0x0000, 0x0718, 0x0718},     // an arrow character
                        Case{0xFFFF, 0x0000, 0x1E41}}) {  // no change
    Machine machine(FixedClockConfig());
    machine.Poke16(0xB800, (5 * 80 + 10) * 2, cell);
    MouseCall(machine, 0x0000);
    MouseCall(machine, 0x000A, 0, c.screenMask, c.cursorMask);
    MouseCall(machine, 0x0004, 0, 80, 40);  // column 10, row 5
    MouseCall(machine, 0x0001);
    Frame withPointer;
    machine.RenderFrame(withPointer);
    EXPECT_EQ(machine.Peek16(0xB800, (5 * 80 + 10) * 2), cell) << "video memory holds what the program wrote";

    // The expected picture comes from the ordinary text path: the pointer is hidden and the masked
    // cell is really written.
    MouseCall(machine, 0x0002);
    machine.Poke16(0xB800, (5 * 80 + 10) * 2, c.shownCell);
    Frame expected;
    machine.RenderFrame(expected);
    EXPECT_TRUE(withPointer.rgba == expected.rgba)
        << std::hex << "masks " << c.screenMask << "/" << c.cursorMask;
  }
}

TEST(MouseOverlayTest, ResetInstallsTheInvertingTextPointerUnderTheCursor) {
  Machine machine(FixedClockConfig());
  machine.Poke16(0xB800, 2, 0x1E41);
  MouseCall(machine, 0x0000);
  MouseCall(machine, 0x0004, 0, 8, 0);
  MouseCall(machine, 0x0001);
  Frame withPointer;
  machine.RenderFrame(withPointer);
  MouseCall(machine, 0x0002);
  machine.Poke16(0xB800, 2, 0x6141);
  Frame expected;
  machine.RenderFrame(expected);
  EXPECT_TRUE(withPointer.rgba == expected.rgba);

  // The BIOS cursor (row 0, column 0) stays drawn over the pointer's cell.
  machine.Poke16(0xB800, 2, 0x1E41);
  // The low byte is the column and the high byte the row, so this moves the BIOS cursor to column
  // 1, under the pointer.
  machine.Poke16(0x40, 0x50, 0x0001);
  MouseCall(machine, 0x0001);
  machine.RenderFrame(withPointer);
  const uint32_t yellow = machine.Vga().ColourDac().PixelRgba(14);
  // Yellow is the foreground of the stored cell 0x1E41, while the inverted cell would have a blue
  // one. The cursor therefore keeps the colour of the cell in memory.
  EXPECT_EQ(At(withPointer, 8, 13), yellow);
  EXPECT_EQ(At(withPointer, 15, 14), yellow);
}

}  // namespace
}  // namespace txpc::machine
