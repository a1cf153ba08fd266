/*
 * Draws pixels, styled lines and boxes on the planar 640x480 screen, inside a clip rectangle.
 * Drawing calls check the video mode and colour first, then build a PlanarScreen for the one
 * statement. Single pixels pass through Plot, which applies the clip, while filled boxes are cut
 * to it once and drawn as spans. The last point is shared state: Pset and Line set it, and LineTo
 * starts from it.
 */
#include "runtime/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "machine/machine.h"
#include "runtime/planar.h"
#include "runtime/runtime_error.h"

namespace txpc::runtime {
namespace {

constexpr uint8_t kGraphicsMode = 0x12;

uint8_t CheckColour(int colour) {
  if (colour < 0 || colour > 15) throw RuntimeError(ErrorNumber::kIllegalFunctionCall);
  return static_cast<uint8_t>(colour);
}

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

void Graphics::RequireGraphicsMode() {
  // The BIOS keeps the current video mode in the byte at 0040:0049.
  if (machine_.Peek8(0x0040, 0x0049) != kGraphicsMode) throw RuntimeError(ErrorNumber::kIllegalFunctionCall);
}

void Graphics::Reset() {
  clip_ = ClipRect{};
  lastX_ = PlanarScreen::kWidth / 2;
  lastY_ = PlanarScreen::kHeight / 2;
}

void Graphics::SetClip(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, PlanarScreen::kWidth - 1);
  y2 = std::min(y2, PlanarScreen::kHeight - 1);
  // A rectangle wholly off the screen crosses over when clamped: x 700 to 800 becomes 700 to 639.
  // The old clip then stays in force.
  if (x1 > x2 || y1 > y2) throw RuntimeError(ErrorNumber::kIllegalFunctionCall);
  clip_ = ClipRect{x1, y1, x2, y2};
}

void Graphics::Plot(PlanarScreen& screen, int x, int y, uint8_t colour) {
  if (clip_.Contains(x, y)) screen.SetPixel(x, y, colour);
}

void Graphics::Pset(int x, int y, int colour) {
  RequireGraphicsMode();
  const uint8_t c = CheckColour(colour);
  PlanarScreen screen(machine_);
  Plot(screen, x, y, c);
  // The last point moves even when the clip kept the pixel from being drawn.
  lastX_ = x;
  lastY_ = y;
}

int Graphics::Point(int x, int y) {
  RequireGraphicsMode();
  if (!clip_.Contains(x, y)) return -1;
  PlanarScreen screen(machine_);
  return screen.ReadPixel(x, y);
}

// Bresenham from the first point to the second, both included; styleBit walks
// the pattern from bit 15 down and wraps, carried over from side to side.
void Graphics::WalkLine(PlanarScreen& screen, int x1, int y1, int x2, int y2, uint8_t colour, uint16_t style,
                        int& styleBit) {
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = Sign(x2 - x1);
  const int sy = Sign(y2 - y1);
  // dy is held negative, so one error term serves both axes. From (0,0) to (4,2) it starts at 4 -
  // 2 = 2 and the walk gives (0,0), (1,1), (2,1), (3,2), (4,2).
  int error = dx + dy;
  int x = x1;
  int y = y1;
  for (;;) {
    if ((style >> styleBit) & 1) Plot(screen, x, y, colour);
    // Adding 15 modulo 16 steps down by one without going negative: 15 to 14, 0 to 15. Clipped and
    // skipped pixels use up a bit too.
    styleBit = (styleBit + 15) % 16;
    if (x == x2 && y == y2) return;
    // Both tests below use this one value, so the x step can't sway the y step and a diagonal move
    // takes both.
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

void Graphics::FillRect(PlanarScreen& screen, int x1, int y1, int x2, int y2, uint8_t colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, clip_.x1);
  y1 = std::max(y1, clip_.y1);
  x2 = std::min(x2, clip_.x2);
  y2 = std::min(y2, clip_.y2);
  for (int y = y1; y <= y2; ++y) {
    // A box beside the clip rectangle ends up with x1 above x2 and draws nothing.
    if (x1 <= x2) screen.FillSpan(x1, x2, y, colour);
  }
}

void Graphics::Line(int x1, int y1, int x2, int y2, int colour, LineShape shape, uint16_t style) {
  RequireGraphicsMode();
  const uint8_t c = CheckColour(colour);
  PlanarScreen screen(machine_);
  int styleBit = 15;
  switch (shape) {
    case LineShape::kLine:
      WalkLine(screen, x1, y1, x2, y2, c, style, styleBit);
      break;
    case LineShape::kFilledBox:
      FillRect(screen, x1, y1, x2, y2, c);
      break;
    case LineShape::kBox: {
      // Around from the first corner: along y1 to x2, down x2 to y2, back along
      // y2 and up x1; each corner once.
      const int sx = Sign(x2 - x1);
      const int sy = Sign(y2 - y1);
      WalkLine(screen, x1, y1, x2, y1, c, style, styleBit);
      // Each further side starts one pixel past the corner already drawn. A box from (0,0) to
      // (2,2) takes 3 + 2 + 2 + 1 = 8 pixels; one only two rows high has no fourth side left.
      if (sy != 0) WalkLine(screen, x2, y1 + sy, x2, y2, c, style, styleBit);
      if (sy != 0 && sx != 0) WalkLine(screen, x2 - sx, y2, x1, y2, c, style, styleBit);
      if (sx != 0 && y2 - sy != y1) WalkLine(screen, x1, y2 - sy, x1, y1 + sy, c, style, styleBit);
      break;
    }
  }
  lastX_ = x2;
  lastY_ = y2;
}

void Graphics::LineTo(int x2, int y2, int colour, uint16_t style) {
  Line(lastX_, lastY_, x2, y2, colour, LineShape::kLine, style);
}

}  // namespace txpc::runtime
