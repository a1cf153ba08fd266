// Circles and ellipses, flood fill, capture and put.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "machine/machine.h"
#include "runtime/graphics.h"
#include "runtime/planar.h"
#include "runtime/runtime_error.h"

namespace txpc::runtime {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

[[noreturn]] void IllegalFunctionCall() { throw RuntimeError(ErrorNumber::kIllegalFunctionCall); }

// The range test comes before the cast, which would turn 256 into a valid-looking 0.
uint8_t CheckColour(int colour) {
  if (colour < 0 || colour > 15) IllegalFunctionCall();
  return static_cast<uint8_t>(colour);
}

struct Offset {
  int dx;
  int dy;
};

// Points on an axis are listed twice and the centre four times.
void AddQuadrants(std::vector<Offset>& points, int x, int y) {
  points.push_back({x, y});
  points.push_back({-x, y});
  points.push_back({x, -y});
  points.push_back({-x, -y});
}

// Midpoint ellipse: every step moves one pixel in x or y (or both), so the
// outline is 8-connected and closed. Values are kept four times over to stay
// in integers.
std::vector<Offset> EllipseOutline(int rx, int ry) {
  std::vector<Offset> points;
  const int64_t rx2 = static_cast<int64_t>(rx) * rx;
  const int64_t ry2 = static_cast<int64_t>(ry) * ry;
  int x = 0;
  int y = ry;
  int64_t px = 0;
  int64_t py = 2 * rx2 * y;
  // Four times the midpoint test at (x + 1, y - 1/2); px and py track 2*ry2*x and 2*rx2*y. For rx
  // = ry = 2 it starts at 16 - 32 + 4 = -12: inside the ellipse, so y stays.
  int64_t p = 4 * ry2 - 4 * rx2 * ry + rx2;
  while (px < py) {
    AddQuadrants(points, x, y);
    ++x;
    px += 2 * ry2;
    if (p < 0) {
      p += 4 * (ry2 + px);
    } else {
      --y;
      py -= 2 * rx2;
      p += 4 * (ry2 + px - py);
    }
  }
  // In the steep part y falls on every step and the test moves to (x + 1/2, y - 1), so p is
  // computed afresh; the old value belongs to another midpoint.
  p = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
  while (y >= 0) {
    AddQuadrants(points, x, y);
    --y;
    py -= 2 * rx2;
    if (p > 0) {
      p += 4 * (rx2 - py);
    } else {
      ++x;
      px += 2 * ry2;
      p += 4 * (rx2 - py + px);
    }
  }
  // A flat ellipse reaches y = 0 before x reaches rx: close its two tips.
  for (++x; x <= rx; ++x) AddQuadrants(points, x, 0);
  return points;
}

// fmod keeps its argument's sign, so a negative result gains a turn: the -pi that atan2 gives for
// an outline's leftmost point becomes pi.
double NormalisedAngle(double angle) {
  angle = std::fmod(angle, kTwoPi);
  return angle < 0 ? angle + kTwoPi : angle;
}

// An arc whose start is above its end runs through angle 0: from 5.5 to 1, both 6 and 0.5 are
// inside and 3 is not.
bool InArc(double angle, double start, double end) {
  return start <= end ? (angle >= start && angle <= end) : (angle >= start || angle <= end);
}

}  // namespace

void Graphics::DrawArcRadius(PlanarScreen& screen, int cx, int cy, int rx, int ry, double angle,
                             uint8_t colour) {
  // Uses the same stretched-circle angle that Circle tests points with, so the radius meets the
  // outline at the arc's end; y is subtracted because rows grow downwards.
  const int ex = cx + static_cast<int>(std::lround(rx * std::cos(angle)));
  const int ey = cy - static_cast<int>(std::lround(ry * std::sin(angle)));
  int styleBit = 15;
  WalkLine(screen, cx, cy, ex, ey, colour, 0xFFFF, styleBit);
}

void Graphics::Circle(int cx, int cy, int radius, int colour, double aspect, std::optional<Arc> arc) {
  RequireGraphicsMode();
  const uint8_t c = CheckColour(colour);
  // Written as !(aspect > 0) so that NaN fails as well.
  if (radius < 0 || !(aspect > 0) || !std::isfinite(aspect)) IllegalFunctionCall();
  if (arc && (std::abs(arc->start) > kTwoPi || std::abs(arc->end) > kTwoPi)) IllegalFunctionCall();
  int rx = radius;
  int ry = radius;
  // The radius holds for the longer axis: 100 with aspect 0.5 gives 100 by 50, with aspect 2 it
  // gives 50 by 100.
  if (aspect < 1) ry = static_cast<int>(std::lround(radius * aspect));
  if (aspect > 1) rx = static_cast<int>(std::lround(radius / aspect));
  PlanarScreen screen(machine_);
  const std::vector<Offset> outline = EllipseOutline(rx, ry);
  if (!arc) {
    for (const Offset& o : outline) Plot(screen, cx + o.dx, cy + o.dy, c);
  } else {
    // The sign only asks for a radius line, so the magnitudes are the angles. In the loop, max
    // keeps a zero radius from cancelling the other axis, which would lose left and right on a
    // flat ellipse.
    const double start = std::abs(arc->start);
    const double end = std::abs(arc->end);
    for (const Offset& o : outline) {
      // The angle of the point on the unit circle the ellipse is stretched from.
      const double angle = NormalisedAngle(std::atan2(-static_cast<double>(o.dy) * std::max(rx, 1),
                                                      static_cast<double>(o.dx) * std::max(ry, 1)));
      if (InArc(angle, start, end)) Plot(screen, cx + o.dx, cy + o.dy, c);
    }
    if (arc->start < 0) DrawArcRadius(screen, cx, cy, rx, ry, start, c);
    if (arc->end < 0) DrawArcRadius(screen, cx, cy, rx, ry, end, c);
  }
  lastX_ = cx;
  lastY_ = cy;
}

void Graphics::Paint(int x, int y, int colour, std::optional<int> border) {
  RequireGraphicsMode();
  const uint8_t c = CheckColour(colour);
  const uint8_t edge = CheckColour(border.value_or(colour));
  // The last point moves even when the start lies outside the clip rectangle and nothing is
  // painted.
  lastX_ = x;
  lastY_ = y;
  if (!clip_.Contains(x, y)) return;
  PlanarScreen screen(machine_);
  const int width = clip_.x2 - clip_.x1 + 1;
  const int height = clip_.y2 - clip_.y1 + 1;
  // Work on a copy of the clip rectangle's pixels, then write the spans found.
  const std::vector<uint8_t> pixels = screen.ReadRect(clip_.x1, clip_.y1, clip_.x2, clip_.y2);
  std::vector<bool> filled(pixels.size(), false);
  // The pixel copy never changes, so filled is what stops a span from being found twice and ends
  // the search.
  const auto fillable = [&](int px, int py) {
    const size_t at = static_cast<size_t>(py) * width + px;
    return !filled[at] && pixels[at] != edge;
  };
  struct Span {
    int x1, x2, y;
  };
  std::vector<Span> spans;
  std::vector<std::pair<int, int>> seeds{{x - clip_.x1, y - clip_.y1}};
  while (!seeds.empty()) {
    const auto [sx, sy] = seeds.back();
    seeds.pop_back();
    // A seed may have been covered by another span since it was pushed.
    if (!fillable(sx, sy)) continue;
    int left = sx;
    int right = sx;
    while (left > 0 && fillable(left - 1, sy)) --left;
    while (right < width - 1 && fillable(right + 1, sy)) ++right;
    for (int px = left; px <= right; ++px) filled[static_cast<size_t>(sy) * width + px] = true;
    spans.push_back({left, right, sy});
    for (const int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= height) continue;
      // Only pixels straight above or below the span are seeded, so the fill does not pass through
      // diagonal gaps in a border.
      for (int px = left; px <= right; ++px) {
        // One seed for each run of fillable pixels next to the span.
        if (fillable(px, ny) && (px == left || !fillable(px - 1, ny))) seeds.emplace_back(px, ny);
      }
    }
  }
  for (const Span& s : spans) screen.FillSpan(s.x1 + clip_.x1, s.x2 + clip_.x1, s.y + clip_.y1, c);
}

// Four bytes of width and height, then four plane rows per pixel row: 10 by 3 needs 4 + 3 * 4 * 2
// = 28.
uint32_t Graphics::CaptureBytes(int width, int height) {
  return 4 + static_cast<uint32_t>(height) * 4 * static_cast<uint32_t>((width + 7) / 8);
}

void Graphics::Capture(int x1, int y1, int x2, int y2, machine::FarPtr buffer,
                       std::optional<uint32_t> bufferBytes) {
  RequireGraphicsMode();
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (!clip_.Contains(x1, y1) || !clip_.Contains(x2, y2)) IllegalFunctionCall();
  const int width = x2 - x1 + 1;
  const int height = y2 - y1 + 1;
  // Checked before the first write, so a buffer that is too small stays untouched.
  if (bufferBytes && *bufferBytes < CaptureBytes(width, height)) IllegalFunctionCall();
  machine::Memory& memory = machine_.Memory();
  const uint32_t base = buffer.LinearAddress();
  memory.Write16(base, static_cast<uint16_t>(width));
  memory.Write16(base + 2, static_cast<uint16_t>(height));
  const int rowBytes = (width + 7) / 8;
  const int shift = x1 & 7;
  const int firstColumn = x1 >> 3;
  const int lastColumn = x2 >> 3;
  // Clears the padding after the last pixel: width 10 leaves two bits in the final byte, mask C0h.
  const auto lastMask = static_cast<uint8_t>(0xFF << ((8 - width % 8) % 8));
  PlanarScreen screen(machine_);
  // One spare zero byte lets the shift below read source[k + 1] past the last column.
  std::vector<uint8_t> source(static_cast<size_t>(lastColumn - firstColumn + 2), 0);
  for (int plane = 0; plane < 4; ++plane) {
    for (int row = 0; row < height; ++row) {
      const int line = (y1 + row) * PlanarScreen::kBytesPerLine;
      for (int column = firstColumn; column <= lastColumn; ++column) {
        source[column - firstColumn] = screen.ReadPlaneByte(plane, line + column);
      }
      uint32_t at = base + 4 + static_cast<uint32_t>((row * 4 + plane) * rowBytes);
      for (int k = 0; k < rowBytes; ++k, ++at) {
        auto value = static_cast<uint8_t>((source[k] << shift) | (shift ? source[k + 1] >> (8 - shift) : 0));
        if (k == rowBytes - 1) value &= lastMask;
        memory.Write8(at, value);
      }
    }
  }
}

void Graphics::Put(int x, int y, machine::FarPtr buffer) {
  RequireGraphicsMode();
  machine::Memory& memory = machine_.Memory();
  const uint32_t base = buffer.LinearAddress();
  const int width = memory.Read16(base);
  const int height = memory.Read16(base + 2);
  if (width == 0 || height == 0) IllegalFunctionCall();
  // The whole image must fit the clip rectangle; it is refused rather than cut off.
  if (!clip_.Contains(x, y) || !clip_.Contains(x + width - 1, y + height - 1)) IllegalFunctionCall();
  const int rowBytes = (width + 7) / 8;
  const int shift = x & 7;
  const int firstColumn = x >> 3;
  const int lastColumn = (x + width - 1) >> 3;
  PlanarScreen screen(machine_);
  for (int plane = 0; plane < 4; ++plane) {
    for (int row = 0; row < height; ++row) {
      const uint32_t data = base + 4 + static_cast<uint32_t>((row * 4 + plane) * rowBytes);
      // Zero outside the row, as the shift asks for byte -1 in the first column and may ask for
      // byte rowBytes in the last.
      const auto sourceByte = [&](int k) -> uint8_t {
        return k >= 0 && k < rowBytes ? memory.Read8(data + static_cast<uint32_t>(k)) : 0;
      };
      const int line = (y + row) * PlanarScreen::kBytesPerLine;
      for (int column = firstColumn; column <= lastColumn; ++column) {
        const int k = column - firstColumn;
        const auto value =
            static_cast<uint8_t>((sourceByte(k) >> shift) | (sourceByte(k - 1) << (8 - shift)));
        // Pixels of this byte column that lie inside the image.
        const int from = std::max(x, column * 8) - column * 8;
        const int to = std::min(x + width - 1, column * 8 + 7) - column * 8;
        // At x = 3 and width 10 the masks are 1Fh and F8h, so neighbouring pixels are kept.
        const auto mask = static_cast<uint8_t>((0xFF >> from) & (0xFF << (7 - to)));
        screen.WritePlaneBits(plane, line + column, mask, value);
      }
    }
  }
}

}  // namespace txpc::runtime
