#pragma once
// The graphics statements of the 640x480 16-colour mode: pixels, lines with a
// style, boxes, circles and ellipses, flood fill, capture and put of a
// rectangle, all inside the clip rectangle (the whole screen unless one is set).
// Coordinates are screen pixels; what falls outside the clip rectangle is not
// drawn. Every statement leaves the VGA registers in their default state.

#include <cstdint>
#include <optional>

#include "machine/address.h"

namespace txpc::machine {
class Machine;
}  // namespace txpc::machine

namespace txpc::runtime {

class PlanarScreen;

struct ClipRect {
  int x1 = 0, y1 = 0, x2 = 639, y2 = 479;
  bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

enum class LineShape { kLine, kBox, kFilledBox };

struct Arc {
  // Radians, counter-clockwise from the positive x axis (screen y grows down).
  // A negative angle also draws the radius from the centre to that end.
  double start = 0;
  double end = 0;
};

class Graphics {
 public:
  explicit Graphics(machine::Machine& machine) : machine_(machine) {}

  // Clip rectangle in screen coordinates, corners in either order; clipped to
  // the screen itself.
  void SetClip(int x1, int y1, int x2, int y2);
  void ClearClip() { clip_ = ClipRect{}; }
  const ClipRect& Clip() const { return clip_; }

  void Pset(int x, int y, int colour);
  // The colour index at (x, y), or -1 outside the clip rectangle.
  int Point(int x, int y);

  // Both end points included. style: 16 bits, bit 15 for the first pixel, one
  // bit a pixel as the line is walked from (x1, y1) to (x2, y2); a clear bit
  // leaves the pixel alone. A box walks its four sides on with one pattern; a
  // filled box has no style.
  void Line(int x1, int y1, int x2, int y2, int colour, LineShape shape = LineShape::kLine,
            uint16_t style = 0xFFFF);
  // LINE -(x2, y2): from the last point referenced.
  void LineTo(int x2, int y2, int colour, uint16_t style = 0xFFFF);

  // aspect below 1: radius is the x radius, the y radius radius * aspect;
  // above 1: radius is the y radius, the x radius radius / aspect.
  void Circle(int cx, int cy, int radius, int colour, double aspect = 1.0, std::optional<Arc> arc = {});

  // 4-connected fill from (x, y) of every pixel not of the border colour,
  // inside the clip rectangle. border defaults to the paint colour.
  void Paint(int x, int y, int colour, std::optional<int> border = {});

  // Capture (x1, y1)-(x2, y2) into buffer: width word, height word, then for
  // each row the four planes of ceil(width / 8) bytes, bit 7 the leftmost
  // pixel, unused bits 0. The rectangle must lie inside the clip rectangle.
  // bufferBytes, when given, is what the buffer holds (error 5 if too small).
  void Capture(int x1, int y1, int x2, int y2, machine::FarPtr buffer,
               std::optional<uint32_t> bufferBytes = {});
  // Puts a captured image with its top-left pixel at (x, y), replacing the
  // pixels under it; it must fit inside the clip rectangle.
  void Put(int x, int y, machine::FarPtr buffer);
  static uint32_t CaptureBytes(int width, int height);

  int LastX() const { return lastX_; }
  int LastY() const { return lastY_; }
  // A mode change forgets the clip rectangle and puts the last point at the centre.
  void Reset();

 private:
  void RequireGraphicsMode();
  void Plot(PlanarScreen& screen, int x, int y, uint8_t colour);
  void WalkLine(PlanarScreen& screen, int x1, int y1, int x2, int y2, uint8_t colour, uint16_t style,
                int& styleBit);
  void FillRect(PlanarScreen& screen, int x1, int y1, int x2, int y2, uint8_t colour);
  void DrawArcRadius(PlanarScreen& screen, int cx, int cy, int rx, int ry, double angle, uint8_t colour);

  machine::Machine& machine_;
  ClipRect clip_;
  int lastX_ = 320;
  int lastY_ = 240;
};

}  // namespace txpc::runtime
