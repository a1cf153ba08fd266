/*
 * Tests the INT 33h mouse driver from both sides: the host reports moves and buttons through the
 * Mouse object, and a program asks for them in registers. Host input is queued and takes effect at
 * a later machine call, so the tests make a call before they expect a change. Positions depend on
 * the video mode, which the driver takes from the BIOS data area at a reset. ResetIn therefore
 * opens most tests and puts the pointer at the centre.
 */
#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "machine/machine.h"
#include "machine/mouse/mouse.h"

namespace txpc::machine {
namespace {

constexpr uint8_t kTextMode = 0x03;
constexpr uint8_t kGraphicsMode = 0x12;

class MouseDriverTest : public ::testing::Test {
 protected:
  // Static, because it builds the configuration for machine_ while the fixture itself is still
  // being constructed.
  static MachineConfig Config(bool mousePresent = true) {
    MachineConfig config;
    config.clockStartLocalUs = 0;
    config.mousePresent = mousePresent;
    return config;
  }

  // Sets the BIOS's mode byte (0040:0049) as a mode switch would, then resets.
  void ResetIn(uint8_t mode) {
    // The byte must be in place before the reset, which chooses between pixels and 8x8 cells from
    // it. No real mode switch is made.
    machine_.Poke8(0x40, 0x49, mode);
    Call(0x0000);
  }

  Regs Call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    Regs regs;
    regs.ax = ax;
    regs.bx = bx;
    regs.cx = cx;
    regs.dx = dx;
    machine_.Int(0x33, regs);
    return regs;
  }

  // More than a plain getter: the state call also delivers waiting host input and charges a poll
  // to the clock.
  std::pair<int, int> Position() {
    const Regs regs = Call(0x0003);
    return {regs.cx, regs.dx};
  }

  // Needs a machine with a mouse: without one the pointer is null, as the test with a bare machine
  // shows.
  Mouse& Driver() { return *machine_.MouseDriver(); }

  Machine machine_{Config()};
};

TEST_F(MouseDriverTest, InstalledDriverAnswersResetWithTwoButtons) {
  // A vector is four bytes, so this one is at 0000:00CCh. Programs look here for a driver before
  // they call it.
  EXPECT_NE(machine_.Peek16(0, 0x33 * 4), 0) << "offset word of the INT 33h vector";
  const Regs regs = Call(0x0000);
  EXPECT_EQ(regs.ax, 0xFFFF);
  EXPECT_EQ(regs.bx, 2);
}

// Where the window is to move the host pointer: only where a program put the
// pointer itself, in pixels of the rendered screen, once.
TEST_F(MouseDriverTest, APlaceTheProgramSetsIsReportedOnceInScreenPixels) {
  using Point = std::optional<std::pair<int, int>>;
  // Taking the move also clears it, so a second take gives nothing until the program moves the
  // pointer again.
  const auto take = [this]() -> Point {
    const auto at = Driver().TakeProgramMove();
    return at ? Point(std::make_pair(at->x, at->y)) : std::nullopt;
  };
  ResetIn(kGraphicsMode);
  EXPECT_EQ(take(), Point(std::make_pair(320, 240)));
  EXPECT_EQ(take(), std::nullopt);
  Driver().HostMove(100, 50);
  // Delivers the host's move first; without this call the next check would pass simply because
  // nothing had happened yet.
  Call(0x0003);
  EXPECT_EQ(take(), std::nullopt) << "the host's own move";
  Call(0x0004, 0, 200, 300);
  EXPECT_EQ(take(), Point(std::make_pair(200, 300)));
  Call(0x0007, 0, 0, 100);  // horizontal limits 0..100 move the pointer to 100
  EXPECT_EQ(take(), Point(std::make_pair(100, 300)));
  Call(0x0008, 0, 0, 479);  // vertical limits that leave it where it is
  EXPECT_EQ(take(), std::nullopt);
  // The centre of the 640x200 space, (320, 100), is reported with y doubled. It is not rounded to
  // cells first, which would give 2 * 96 = 192.
  ResetIn(kTextMode);
  EXPECT_EQ(take(), Point(std::make_pair(320, 200))) << "the text screen is rendered 400 pixels high";
}

TEST_F(MouseDriverTest, NoDriverWhenTheConfigurationHasNoMouse) {
  Machine bare(Config(false));
  EXPECT_EQ(bare.MouseDriver(), nullptr);
  EXPECT_EQ(bare.Peek16(0, 0x33 * 4), 0);
  Regs regs;
  regs.ax = 0x0000;
  bare.Int(0x33, regs);
  EXPECT_EQ(regs.ax, 0x0000) << "nothing answers the reset";
}

TEST_F(MouseDriverTest, VisibilityCounterNeedsAShowForEveryHide) {
  ResetIn(kGraphicsMode);
  EXPECT_FALSE(Driver().PointerVisible()) << "a reset hides the pointer";
  Call(0x0001);
  EXPECT_TRUE(Driver().PointerVisible());
  // Two more shows while the pointer is visible change nothing. If they were counted, the single
  // hide that follows would leave it on the screen.
  Call(0x0001);
  Call(0x0001);
  Call(0x0002);
  EXPECT_FALSE(Driver().PointerVisible()) << "extra shows never raise it above visible";
  Call(0x0002);
  Call(0x0001);
  EXPECT_FALSE(Driver().PointerVisible()) << "two hides need two shows";
  Call(0x0001);
  EXPECT_TRUE(Driver().PointerVisible());
  Call(0x0000);
  EXPECT_FALSE(Driver().PointerVisible());
}

TEST_F(MouseDriverTest, HostInputArrivesOnlyAtTheNextMachineCall) {
  ResetIn(kGraphicsMode);
  Driver().HostMove(10, 20);
  Driver().HostButton(0, true);
  // Read from the object and not through INT 33h, since a call would deliver the input and spoil
  // the check.
  EXPECT_EQ(Driver().X(), 320) << "still the centre before a delivery point";
  EXPECT_EQ(Driver().Buttons(), 0);
  {
    InterruptsOff off(machine_);
    Regs regs;
    regs.ax = 0x0003;
    machine_.Int(0x33, regs);
    EXPECT_EQ(regs.cx, 320) << "interrupts off: nothing is delivered";
  }
  const Regs regs = Call(0x0003);
  EXPECT_EQ(regs.bx, 1);
  EXPECT_EQ(regs.cx, 10);
  EXPECT_EQ(regs.dx, 20);
}

TEST_F(MouseDriverTest, StateAndPressCountCallsChargeAPoll) {
  ResetIn(kGraphicsMode);
  const uint64_t start = machine_.Clock().NowUs();
  Call(0x0003);
  Call(0x0005, 0);
  // One poll for each of the two calls. The show and set-position calls below add nothing, so the
  // total stays the same.
  EXPECT_EQ(machine_.Clock().NowUs() - start, 2u * machine_.Config().pollQuantumUs);
  Call(0x0001);
  Call(0x0004, 0, 5, 5);
  EXPECT_EQ(machine_.Clock().NowUs() - start, 2u * machine_.Config().pollQuantumUs);
}

TEST_F(MouseDriverTest, GraphicsPositionsAreScreenPixelsWithinTheLimits) {
  ResetIn(kGraphicsMode);
  EXPECT_EQ(Position(), (std::pair{320, 240})) << "a reset centres the pointer";
  struct Case {
    int x, y;
    std::pair<int, int> expected;
  };
  for (const Case& c : {Case{0, 0, {0, 0}}, Case{639, 479, {639, 479}}, Case{-20, 900, {0, 479}},
                        Case{700, -1, {639, 0}}, Case{123, 321, {123, 321}}}) {
    Driver().HostMove(c.x, c.y);
    EXPECT_EQ(Position(), c.expected) << "host move to " << c.x << "," << c.y;
  }
  // Given as 500 then 100 but used as 100..500. The pointer at (123, 321) keeps its x, and its y
  // drops to the new lower edge, 300.
  Call(0x0007, 0, 500, 100);  // either order
  Call(0x0008, 0, 200, 300);
  EXPECT_EQ(Position(), (std::pair{123, 300})) << "new limits pull the pointer in";
  Driver().HostMove(600, 50);
  EXPECT_EQ(Position(), (std::pair{500, 200}));
  // FFFFh counts as -1 and is raised to the upper limit, 200. Taken as 65,535 it would have
  // stopped at 300.
  Call(0x0004, 0, 0, 0xFFFF);
  EXPECT_EQ(Position(), (std::pair{100, 200})) << "a set position is held to the limits too";
  Call(0x0000);
  Driver().HostMove(639, 479);
  EXPECT_EQ(Position(), (std::pair{639, 479})) << "a reset gives back the whole screen";
}

TEST_F(MouseDriverTest, TextPositionsAreWholeCellsOfTheVirtualScreen) {
  ResetIn(kTextMode);
  EXPECT_EQ(Position(), (std::pair{320, 96})) << "centre of 640x200, in whole cells";
  struct Case {
    int x, y;  // pixels of the 640x400 text screen
    std::pair<int, int> expected;
  };
  // Rendered y is halved, then both axes round down to a multiple of 8. (203, 157) becomes (203,
  // 78) and then (200, 72); the last pixel, (639, 399), becomes (639, 199) and then (632, 192).
  for (const Case& c : {Case{0, 0, {0, 0}}, Case{7, 15, {0, 0}}, Case{8, 16, {8, 8}},
                        Case{203, 157, {200, 72}}, Case{639, 399, {632, 192}}, Case{900, 900, {632, 192}}}) {
    Driver().HostMove(c.x, c.y);
    EXPECT_EQ(Position(), c.expected) << "host move to " << c.x << "," << c.y;
  }
  // Cells 11-20 across and 3-5 down, as a text window sets them.
  Call(0x0007, 0, 80, 152);
  Call(0x0008, 0, 16, 32);
  Driver().HostMove(0, 0);
  EXPECT_EQ(Position(), (std::pair{80, 16}));
  Driver().HostMove(639, 399);
  EXPECT_EQ(Position(), (std::pair{152, 32}));
}

TEST_F(MouseDriverTest, PressAndReleaseCountsWithTheLastPosition) {
  ResetIn(kGraphicsMode);
  Driver().HostMove(100, 50);
  Driver().HostButton(0, true);
  // Lets the program see the first press. Otherwise the release queued next would be held back for
  // a later call and the counts below would differ.
  Call(0x0003);
  Driver().HostButton(0, false);
  Driver().HostMove(200, 60);
  Driver().HostButton(0, true);
  Driver().HostButton(1, true);
  Driver().HostButton(1, true);  // a repeated down is no new press
  Regs left = Call(0x0005, 0);
  EXPECT_EQ(left.ax, 3) << "both buttons down";
  EXPECT_EQ(left.bx, 2);
  EXPECT_EQ(left.cx, 200);
  EXPECT_EQ(left.dx, 60);
  left = Call(0x0005, 0);
  EXPECT_EQ(left.bx, 0) << "the call clears the count";
  EXPECT_EQ(left.cx, 200) << "and keeps the last press position";
  EXPECT_EQ(Call(0x0005, 1).bx, 1);
  // The release was queued before the move to (200, 60), so it keeps the place where it happened,
  // x = 100.
  const Regs released = Call(0x0006, 0);
  EXPECT_EQ(released.bx, 1);
  EXPECT_EQ(released.cx, 100);
  EXPECT_EQ(Call(0x0005, 7).bx, 0) << "no such button";
}

TEST_F(MouseDriverTest, AQuickClickIsSeenDownBeforeItsRelease) {
  ResetIn(kGraphicsMode);
  Driver().HostMove(10, 10);
  Driver().HostButton(0, true);
  Driver().HostButton(0, false);
  Driver().HostMove(30, 30);
  Driver().HostButton(0, true);
  Driver().HostButton(0, false);
  std::vector<std::tuple<int, int, int>> seen;
  // A release waits until a call has shown its press. The first call takes the move and the press
  // and stops; the second takes the release, the move to (30, 30) and the next press; the third
  // takes the last release. The fourth finds nothing new.
  for (int i = 0; i < 4; ++i) {
    const Regs regs = Call(0x0003);
    seen.emplace_back(regs.bx, regs.cx, regs.dx);
  }
  const std::vector<std::tuple<int, int, int>> expected = {
      {1, 10, 10}, {1, 30, 30}, {0, 30, 30}, {0, 30, 30}};
  EXPECT_EQ(seen, expected) << "each press is seen, then the release and what came after it";
  EXPECT_EQ(Call(0x0006, 0).bx, 2);
}

TEST_F(MouseDriverTest, ResetClearsCountsButStillReportsAHeldButton) {
  ResetIn(kGraphicsMode);
  Driver().HostButton(0, true);
  Call(0x0003);
  const Regs reset = Call(0x0000);
  EXPECT_EQ(reset.ax, 0xFFFF);
  EXPECT_EQ(Call(0x0005, 0).bx, 0);
  // The count is history and is cleared, but the button is still held, so its state must survive
  // the reset.
  EXPECT_EQ(Call(0x0003).bx, 1);
}

TEST_F(MouseDriverTest, MotionCountersInMickeys) {
  ResetIn(kGraphicsMode);
  Driver().HostMove(330, 230);
  Driver().HostMove(340, 235);
  Regs motion = Call(0x000B);
  // The two moves add up from the centre, (320, 240), to 20 across and 5 up. Across counts one
  // mickey a pixel and down two, so the result is 20 and -10. The cast restores the sign that the
  // unsigned register hides.
  EXPECT_EQ(static_cast<int16_t>(motion.cx), 20);
  EXPECT_EQ(static_cast<int16_t>(motion.dx), -10) << "two mickeys a unit down";
  // Reading the counters sets them back to zero, so a second call with no move between reports no
  // motion.
  motion = Call(0x000B);
  EXPECT_EQ(motion.cx, 0);
  EXPECT_EQ(motion.dx, 0);
}

}  // namespace
}  // namespace txpc::machine
