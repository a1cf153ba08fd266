/*
 * Draws with the runtime's graphics statements in the 640x480 mode and checks the result pixel by
 * pixel, usually from the test's machine after the program has ended. Return values, captured
 * bytes and thrown errors are checked inside the program body. Many tests also call
 * ExpectDefaultVgaRegisters after drawing, since a statement must not leave the VGA registers
 * changed for the next one. Backgrounds are often filled first, so that a pixel left out differs
 * from one drawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/tests/runtime_test_support.h"

namespace txpc::runtime::testing {
namespace {

using GraphicsTest = RuntimeTest;

// One character a pixel along the walk: '#' drawn in colour 14, '.' left as the
// background colour 1.
std::string Walk(machine::HeadlessMachine& pc, int x, int y, int dx, int dy, int count) {
  std::string seen;
  for (int i = 0; i < count; ++i) {
    const uint8_t colour = pc.PixelIndex(x + i * dx, y + i * dy);
    // A colour that is neither of the two gives '?', so a stray write fails the comparison instead
    // of passing as background.
    seen += colour == 14 ? '#' : colour == 1 ? '.' : '?';
  }
  return seen;
}

TEST_F(GraphicsTest, LineStyleStartsWithBit15AtTheFirstPointInEitherDirection) {
  struct Case {
    int x1, y1, x2, y2, dx, dy;
  };
  const std::vector<Case> cases = {
      {100, 50, 119, 50, 1, 0},   // left to right
      {119, 60, 100, 60, -1, 0},  // right to left: the pattern starts at the right end
      {300, 100, 300, 119, 0, 1}, {310, 119, 310, 100, 0, -1}, {400, 100, 419, 119, 1, 1},  // diagonal
  };
  RunGraphics([&](Runtime& rt) {
    // Colour 1 over the whole screen makes the gaps of the pattern visible as '.', distinct from
    // pixels of colour 0.
    rt.Graphics().Line(0, 0, 639, 479, 1, LineShape::kFilledBox);
    for (const Case& c : cases) {
      rt.Graphics().Line(c.x1, c.y1, c.x2, c.y2, 14, LineShape::kLine, 0xC3A5);
      ExpectDefaultVgaRegisters(rt.Machine());
    }
  });
  // C3A5 = 1100 0011 1010 0101, then again from bit 15.
  for (const Case& c : cases) {
    // Twenty points are more than the 16 bits of the style, so the last four show the pattern
    // starting over: "##..".
    EXPECT_EQ(Walk(pc_, c.x1, c.y1, c.dx, c.dy, 20), "##....###.#..#.###..")
        << "line (" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
  }
}

TEST_F(GraphicsTest, BoxWalksItsSidesWithOnePatternAndIncludesBothCorners) {
  RunGraphics([&](Runtime& rt) {
    rt.Graphics().Line(0, 0, 639, 479, 1, LineShape::kFilledBox);
    // Only bit 0 of FFFEh is clear, so the single gap shows how far the pattern has run: 10 points
    // on top and 4 on the right leave bits 1 and 0 for the bottom.
    rt.Graphics().Line(10, 10, 19, 14, 14, LineShape::kBox, 0xFFFE);  // every 16th pixel left out
    rt.Graphics().Line(30, 10, 39, 14, 14, LineShape::kBox);
    rt.Graphics().Line(50, 10, 59, 14, 14, LineShape::kFilledBox);
    ExpectDefaultVgaRegisters(rt.Machine());
  });
  // Top 10 pixels (bits 15-6), right side 4 below the corner (5-2), bottom
  // from x 18 back: bit 1 at x 18, bit 0 (clear) at x 17, then bit 15 again.
  EXPECT_EQ(Walk(pc_, 10, 10, 1, 0, 10), "##########");
  EXPECT_EQ(Walk(pc_, 19, 11, 0, 1, 4), "####");
  EXPECT_EQ(Walk(pc_, 18, 14, -1, 0, 9), "#.#######");
  EXPECT_EQ(Walk(pc_, 30, 10, 1, 0, 10), "##########");
  EXPECT_EQ(Walk(pc_, 30, 14, 1, 0, 10), "##########");
  EXPECT_EQ(Walk(pc_, 30, 11, 0, 1, 3), "###");
  // The plain box leaves its inside in the background colour, while the filled one covers its
  // inside and stops exactly at x 50 and 59.
  EXPECT_EQ(Walk(pc_, 31, 11, 1, 0, 8), "........");
  EXPECT_EQ(Walk(pc_, 50, 12, 1, 0, 10), "##########");
  EXPECT_EQ(Walk(pc_, 49, 12, 1, 0, 1), ".");
  EXPECT_EQ(Walk(pc_, 60, 12, 1, 0, 1), ".");
}

TEST_F(GraphicsTest, CircleOutlinesAreClosedForEveryAspect) {
  struct Case {
    double aspect;
    int rx, ry;
  };
  // Up to aspect 1 the radius of 60 is the horizontal one and the vertical one shrinks, 60 * 0.5 =
  // 30. Above 1 it is the vertical one, and the horizontal one is 60 / 2 = 30.
  const std::vector<Case> cases = {{1.0, 60, 60}, {0.5, 60, 30}, {2.0, 30, 60}, {0.1, 60, 6}};
  for (const Case& c : cases) {
    // Each aspect gets its own machine, so no pixels of the previous ellipse can hide a gap or
    // count as a leak.
    machine::HeadlessMachine pc(FixedClockConfig());
    pc.Run([&](machine::Machine& machine) {
      Runtime rt(machine);
      rt.Screen().SetMode(machine::VideoMode::kGraphics640x480);
      rt.Graphics().Circle(320, 240, 60, 15, c.aspect);
      ExpectDefaultVgaRegisters(machine);
      // A 4-connected fill from the centre leaks through any gap of the outline.
      rt.Graphics().Paint(320, 240, 4, 15);
    });
    SCOPED_TRACE("aspect " + std::to_string(c.aspect));
    EXPECT_EQ(pc.PixelIndex(320 + c.rx, 240), 15);
    EXPECT_EQ(pc.PixelIndex(320 - c.rx, 240), 15);
    EXPECT_EQ(pc.PixelIndex(320, 240 - c.ry), 15);
    EXPECT_EQ(pc.PixelIndex(320, 240 + c.ry), 15);
    // One pixel beyond each tested end must still be 0, which pins the radius exactly and not just
    // as a minimum.
    EXPECT_EQ(pc.PixelIndex(320 + c.rx + 1, 240), 0);
    EXPECT_EQ(pc.PixelIndex(320, 240 - c.ry - 1), 0);
    EXPECT_EQ(pc.PixelIndex(320, 240), 4);
    int leaked = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        // Only pixels beyond the ellipse's bounding box count. The corners between curve and box
        // are not looked at, but a fill that escaped would run on through them into the counted
        // area.
        const bool inside = std::abs(x - 320) <= c.rx && std::abs(y - 240) <= c.ry;
        if (!inside && pc.PixelIndex(x, y) != 0) ++leaked;
      }
    }
    EXPECT_EQ(leaked, 0);
  }
}

// The minus sign asks for the radius and is not part of the angle. The start is therefore a tiny
// -0.0001, as plain 0 could not carry it, and 1.5708 is a quarter turn. Angles grow upwards on the
// screen, so the arc ends at (200, 160).
TEST_F(GraphicsTest, ArcDrawsOnlyItsAngleRangeAndNegativeAnglesDrawRadii) {
  RunGraphics([&](Runtime& rt) {
    // The upper right quarter, with the radius to its start.
    rt.Graphics().Circle(200, 200, 40, 14, 1.0, Arc{-0.0001, 1.5708});
    ExpectDefaultVgaRegisters(rt.Machine());
  });
  EXPECT_EQ(pc_.PixelIndex(240, 200), 14);
  EXPECT_EQ(pc_.PixelIndex(200, 160), 14);
  EXPECT_EQ(pc_.PixelIndex(160, 200), 0);
  EXPECT_EQ(pc_.PixelIndex(200, 240), 0);
  EXPECT_EQ(pc_.PixelIndex(220, 200), 14);  // on the radius
  EXPECT_EQ(pc_.PixelIndex(200, 180), 0);   // no radius to the end
}

TEST_F(GraphicsTest, PaintStopsAtTheBorderColourAndAtTheClipRectangle) {
  RunGraphics([&](Runtime& rt) {
    rt.Graphics().Line(100, 100, 200, 200, 2, LineShape::kBox);
    rt.Graphics().Pset(150, 150, 9);  // other colours inside are painted over
    rt.Graphics().SetClip(0, 0, 160, 479);
    // The fill runs up to the box of colour 2 on three sides and to the clip edge at x 160 on the
    // fourth. The part of the box from x 161 to 199 therefore stays 0.
    rt.Graphics().Paint(120, 120, 5, 2);
    ExpectDefaultVgaRegisters(rt.Machine());
    EXPECT_EQ(rt.Graphics().Point(170, 150), -1);  // outside the clip rectangle
    rt.Graphics().ClearClip();
    rt.Graphics().Paint(50, 50, 2, 2);    // starts on nothing bounded: fills the outside
    rt.Graphics().Paint(100, 100, 7, 2);  // on the border: nothing
  });
  EXPECT_EQ(pc_.PixelIndex(101, 101), 5);
  EXPECT_EQ(pc_.PixelIndex(150, 150), 5);
  EXPECT_EQ(pc_.PixelIndex(160, 199), 5);
  // Still 0 after the second Paint too: that one fills around the closed box and cannot get in.
  EXPECT_EQ(pc_.PixelIndex(161, 150), 0);
  EXPECT_EQ(pc_.PixelIndex(199, 199), 0);
  EXPECT_EQ(pc_.PixelIndex(100, 100), 2);
  EXPECT_EQ(pc_.PixelIndex(200, 150), 2);
  EXPECT_EQ(pc_.PixelIndex(50, 50), 2);
  EXPECT_EQ(pc_.PixelIndex(639, 479), 2);
}

TEST_F(GraphicsTest, LinesAndBoxesAreClippedAtTheClipRectangleAndTheScreenEdge) {
  RunGraphics([&](Runtime& rt) {
    rt.Graphics().SetClip(10, 10, 20, 20);
    // The clip rectangle includes its edges: x 10 and 20 are drawn, 9 and 21 are not.
    rt.Graphics().Line(0, 15, 30, 15, 3);
    rt.Graphics().Line(5, 5, 25, 25, 3, LineShape::kFilledBox);
    rt.Graphics().ClearClip();
    // Both ends lie off the screen, yet the visible part must reach from x 0 to x 639.
    rt.Graphics().Line(-100, 300, 800, 300, 6);
    rt.Graphics().Pset(-1, 5, 6);
  });
  EXPECT_EQ(pc_.PixelIndex(9, 15), 0);
  EXPECT_EQ(pc_.PixelIndex(10, 10), 3);
  EXPECT_EQ(pc_.PixelIndex(20, 20), 3);
  EXPECT_EQ(pc_.PixelIndex(21, 20), 0);
  EXPECT_EQ(pc_.PixelIndex(0, 300), 6);
  EXPECT_EQ(pc_.PixelIndex(639, 300), 6);
}

// The product term makes the step between neighbours differ from row to row, so a copy shifted by
// a pixel or a row does not match. Pattern(13, 7) is (91 + 21 + 91) % 16 = 11.
uint8_t Pattern(int x, int y) { return static_cast<uint8_t>((x * 7 + y * 3 + x * y) % 16); }

TEST_F(GraphicsTest, CaptureThenPutGivesIdenticalPixelsAtAnyAlignment) {
  constexpr machine::FarPtr kBuffer{0x5000, 0x0000};
  RunGraphics([&](Runtime& rt) {
    rt.Graphics().Line(0, 0, 639, 479, 9, LineShape::kFilledBox);
    for (int y = 7; y <= 40; ++y) {
      for (int x = 13; x <= 50; ++x) rt.Graphics().Pset(x, y, Pattern(x, y));
    }
    // Both corners are included: 50 - 13 + 1 = 38 wide and 40 - 7 + 1 = 34 high, the two words the
    // buffer starts with.
    rt.Graphics().Capture(13, 7, 50, 40, kBuffer, Graphics::CaptureBytes(38, 34));
    ExpectDefaultVgaRegisters(rt.Machine());
    EXPECT_EQ(rt.Machine().Peek16(kBuffer.seg, 0), 38);
    EXPECT_EQ(rt.Machine().Peek16(kBuffer.seg, 2), 34);
    // The source starts 5 pixels into a byte (13 % 8), as do 101 and 333, while 200 starts on a
    // byte boundary, so both the equal and the shifted case are covered.
    for (const int x : {101, 200, 333}) {
      rt.Graphics().Put(x, 300, kBuffer);
      ExpectDefaultVgaRegisters(rt.Machine());
    }
    // 620 + 38 is 658, past the 640 columns. An image that does not fit is refused, not clipped as
    // lines are.
    EXPECT_THROW(rt.Graphics().Put(620, 300, kBuffer), RuntimeError);              // does not fit
    EXPECT_THROW(rt.Graphics().Capture(0, 0, 10, 10, kBuffer, 10), RuntimeError);  // buffer too small
  });
  for (const int x0 : {101, 200, 333}) {
    int different = 0;
    for (int y = 0; y < 34; ++y) {
      for (int x = 0; x < 38; ++x) different += pc_.PixelIndex(x0 + x, 300 + y) != Pattern(13 + x, 7 + y);
    }
    EXPECT_EQ(different, 0) << "put at x " << x0;
    // The pixels just outside the copy must keep the fill colour 9, which catches a Put that
    // writes whole bytes at its edges.
    EXPECT_EQ(pc_.PixelIndex(x0 - 1, 300), 9);
    EXPECT_EQ(pc_.PixelIndex(x0 + 38, 300), 9);
    EXPECT_EQ(pc_.PixelIndex(x0, 299), 9);
    EXPECT_EQ(pc_.PixelIndex(x0, 334), 9);
  }
}

TEST_F(GraphicsTest, CaptureOfA32By32IconIsTheIconForm) {
  constexpr machine::FarPtr kBuffer{0x5000, 0x0000};
  RunGraphics([&](Runtime& rt) {
    // x 439 is the last pixel of its byte, so Capture has to shift the data to bring the column to
    // bit 7 (80h).
    rt.Graphics().Line(439, 94, 439, 125, 9);  // left column light blue (1001)
    rt.Graphics().Capture(439, 94, 470, 125, kBuffer);
    // 4 bytes of width and height, then 32 rows of 4 planes with 4 bytes each: 4 + 32 * 16 = 516.
    EXPECT_EQ(Graphics::CaptureBytes(32, 32), 516u);
    for (int row = 0; row < 32; ++row) {
      const auto at = static_cast<uint16_t>(4 + row * 16);
      EXPECT_EQ(rt.Machine().Peek8(kBuffer.seg, at + 0), 0x80) << "plane 0, row " << row;
      EXPECT_EQ(rt.Machine().Peek8(kBuffer.seg, at + 4), 0x00) << "plane 1, row " << row;
      EXPECT_EQ(rt.Machine().Peek8(kBuffer.seg, at + 8), 0x00) << "plane 2, row " << row;
      EXPECT_EQ(rt.Machine().Peek8(kBuffer.seg, at + 12), 0x80) << "plane 3, row " << row;
    }
  });
}

TEST_F(GraphicsTest, SettingTheModeThatIsOnLeavesTheScreenAlone) {
  RunGraphics([&](Runtime& rt) {
    rt.Graphics().Pset(5, 5, 12);
    rt.Screen().SetMode(machine::VideoMode::kGraphics640x480);
    EXPECT_EQ(rt.Graphics().Point(5, 5), 12);
    // LastX is checked as well as the pixel because a real mode change would also reset the
    // graphics state.
    EXPECT_EQ(rt.Graphics().LastX(), 5);
  });
  EXPECT_EQ(pc_.PixelIndex(5, 5), 12);
}

TEST_F(GraphicsTest, GraphicsStatementsInTextModeAndBadColoursAreIllegalFunctionCalls) {
  RunProgram([&](Runtime& rt) {
    rt.Screen().SetMode(machine::VideoMode::kText80x25);
    EXPECT_THROW(rt.Graphics().Pset(1, 1, 1), RuntimeError);
    rt.Screen().SetMode(machine::VideoMode::kGraphics640x480);
    // The try block is there to check the number: EXPECT_THROW would accept a RuntimeError of any
    // kind, and colour 16, one past the last, must give 5.
    try {
      rt.Graphics().Line(0, 0, 5, 5, 16);
      ADD_FAILURE() << "colour 16 accepted";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Number(), 5);
    }
  });
}

}  // namespace
}  // namespace txpc::runtime::testing
