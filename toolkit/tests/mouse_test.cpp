/*
 * Tests the mouse routines at their border with the INT 33h driver. An InterruptSpy records the
 * calls that reach the driver, a substitute handler supplies chosen register values, and the
 * driver's own state or a rendered frame shows the effect. MouseReset has to succeed first: until
 * then the other routines make no driver call. The spy is installed after the reset where only
 * later calls are to be counted.
 */
#include "toolkit/mouse.h"

#include <gtest/gtest.h>

#include <vector>

#include "machine/frame.h"
#include "machine/mouse/mouse.h"
#include "toolkit/testing/toolkit_fixture.h"

namespace txpc::toolkit {
namespace {

using testing::InterruptSpy;
using testing::ToolkitPc;

TEST(MouseTest, WithoutADriverEveryCallDoesNothing) {
  ToolkitPc pc(testing::StandardDrives(), 5, /*mouse=*/false);
  EXPECT_FALSE(MouseReset(pc.Ctx()));
  EXPECT_EQ(pc.Kit().MousePresent(), 0);
  InterruptSpy spy(pc.Machine(), 0x33);
  MouseShow(pc.Ctx());
  MouseHide(pc.Ctx());
  const MouseState state = MouseGetState(pc.Ctx());
  EXPECT_EQ(state.x, 0);
  EXPECT_EQ(state.y, 0);
  EXPECT_EQ(state.buttons, 0);
  PointerMaskBlock shape{};
  SetPointerShape(pc.Ctx(), shape, kPointerArrow);
  // The caller's mask block is filled even with no driver to receive it.
  EXPECT_EQ(shape, BuildPointerMasks(kPointerArrow));
  MouseSetTextCursor(pc.Ctx(), -2, -2);
  EXPECT_TRUE(spy.Requests().empty());
}

// Here a driver is present, but without a reset the routines do not call it, and the state reads
// as zero.
TEST(MouseTest, NothingReachesTheDriverBeforeReset) {
  ToolkitPc pc;
  InterruptSpy spy(pc.Machine(), 0x33);
  MouseShow(pc.Ctx());
  EXPECT_EQ(MouseGetState(pc.Ctx()).x, 0);
  EXPECT_TRUE(spy.Requests().empty());
}

TEST(MouseTest, ShowAndHideCountAtTheDriver) {
  ToolkitPc pc;
  ASSERT_TRUE(MouseReset(pc.Ctx()));
  const machine::Mouse& driver = *pc.Machine().MouseDriver();
  EXPECT_FALSE(driver.PointerVisible());
  MouseShow(pc.Ctx());
  EXPECT_TRUE(driver.PointerVisible());
  // The driver counts hides against shows: after two hides one show is not enough, and the second
  // brings the pointer back. A further show leaves it visible.
  MouseHide(pc.Ctx());
  MouseHide(pc.Ctx());
  MouseShow(pc.Ctx());
  EXPECT_FALSE(driver.PointerVisible());
  MouseShow(pc.Ctx());
  MouseShow(pc.Ctx());
  EXPECT_TRUE(driver.PointerVisible());
}

TEST(MouseTest, StateKeepsTheLowThreeButtonBits) {
  ToolkitPc pc;
  ASSERT_TRUE(MouseReset(pc.Ctx()));
  machine::ServiceHandle fake = pc.Machine().Interrupts().Install([](machine::Regs& regs) {
    if (regs.ax == 3) {
      // 0x00FD is 1111 1101 in binary; its low three bits are 101, so the buttons read as 5.
      regs.bx = 0x00FD;
      regs.cx = 320;
      regs.dx = 479;
    }
  });
  pc.Machine().Interrupts().SetVector(0x33, fake.Address());
  const MouseState state = MouseGetState(pc.Ctx());
  EXPECT_EQ(state.x, 320);
  EXPECT_EQ(state.y, 479);
  EXPECT_EQ(state.buttons, 5);
}

TEST(MouseTest, GraphicsPointerTakesSixtyFourBytes) {
  ToolkitPc pc;
  ASSERT_TRUE(MouseReset(pc.Ctx()));
  InterruptSpy spy(pc.Machine(), 0x33);
  // The driver reads 64 bytes, two 16 by 16 masks of 32 bytes each. With 63 it would read past the
  // end, so the call is not made.
  const std::vector<uint8_t> shortShape(63, 0);
  MouseSetGraphCursor(pc.Ctx(), 1, 2, shortShape);
  EXPECT_TRUE(spy.Requests().empty());

  PointerMaskBlock shape{};
  SetPointerShape(pc.Ctx(), shape, kPointerCross);
  ASSERT_EQ(spy.Requests().size(), 1u);
  const machine::Regs& call = spy.Requests()[0].in;
  EXPECT_EQ(call.ax, 9);
  EXPECT_EQ(call.bx, 8);  // the cross's centre sits at the mouse position
  EXPECT_EQ(call.cx, 8);
  PointerMaskBlock given{};
  // ES:DX is an address in the machine's memory, so the masks are read back from there byte by
  // byte.
  for (uint16_t i = 0; i < given.size(); ++i) given[i] = pc.Machine().Peek8(call.es, call.dx + i);
  EXPECT_EQ(given, BuildPointerMasks(kPointerCross));
  EXPECT_EQ(shape, given);
}

TEST(MouseTest, TextPointerMasks) {
  ToolkitPc pc;
  ASSERT_TRUE(MouseReset(pc.Ctx()));
  InterruptSpy spy(pc.Machine(), 0x33);
  MouseSetTextCursor(pc.Ctx(), -2, -2);
  MouseSetTextCursor(pc.Ctx(), 14, 9);
  ASSERT_EQ(spy.Requests().size(), 2u);
  // CX is ANDed with the screen cell and DX is then XORed into it. For -2, -2 the character stays
  // and the colour bits are inverted. For 14, 9 CX keeps only the character and DX sets attribute
  // 0x1E: foreground 14 on background 1, as 9 loses its top bit.
  const machine::Regs& invert = spy.Requests()[0].in;
  EXPECT_EQ(invert.ax, 0x0A);
  EXPECT_EQ(invert.bx, 0);
  EXPECT_EQ(invert.cx, 0x77FF);
  EXPECT_EQ(invert.dx, 0x7700);
  EXPECT_EQ(spy.Requests()[1].in.cx, 0x00FF);
  EXPECT_EQ(spy.Requests()[1].in.dx, 0x1E00);
}

}  // namespace
}  // namespace txpc::toolkit

namespace txpc::toolkit {
namespace {

// What the user sees of the pointer: the rendered frame around the mouse position.
TEST(MouseTest, CrossPointerIsCentredOnTheMousePosition) {
  ToolkitPc pc;
  machine::Regs mode;
  mode.ax = 0x0012;  // INT 10h: 640x480, 16 colours, black
  pc.Machine().Int(0x10, mode);
  ASSERT_TRUE(MouseReset(pc.Ctx()));
  PointerMaskBlock shape{};
  SetPointerShape(pc.Ctx(), shape, kPointerCross);
  MouseShow(pc.Ctx());
  pc.Machine().MouseDriver()->HostMove(100, 200);
  (void)MouseGetState(pc.Ctx());  // a delivery point: the move arrives
  machine::Frame frame;
  pc.Machine().RenderFrame(frame);
  // The mask drops the top byte of the pixel, so only the three colour bytes are compared.
  auto white = [&](int x, int y) { return (frame.rgba[y * frame.width + x] & 0xFFFFFF) == 0xFFFFFF; };
  EXPECT_TRUE(white(100, 200));
  EXPECT_TRUE(white(100 - 8, 200));  // the whole row 8 of the picture
  EXPECT_TRUE(white(100 + 7, 200));
  EXPECT_TRUE(white(100, 200 - 8));  // and its column 8
  EXPECT_TRUE(white(100, 200 + 7));
  // With the hot spot at 8 the 16-pixel picture spans x 92 to 107. The point (97, 197) lies
  // between the arms of the cross, and x 109 lies beyond the picture.
  EXPECT_FALSE(white(100 - 3, 200 - 3));
  EXPECT_FALSE(white(100 + 9, 200));
}

}  // namespace
}  // namespace txpc::toolkit
