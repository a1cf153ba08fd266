#pragma once
// The pictures of the glyph buttons as data: each glyph is a list of lines,
// box outlines, filled boxes and circles, relative to the button's top-left
// corner, drawn in order. The black strokes are the picture's shadow, one
// pixel right of or below its lit edge.

#include <cstdint>
#include <vector>

namespace txpc::toolkit {

enum class Stroke : uint8_t { kLine, kBox, kFilledBox, kCircle };
// Which of the button's colours a stroke takes.
enum class Ink : uint8_t { kGlyph, kBlack, kLight, kFace };

struct Primitive {
  Stroke stroke = Stroke::kLine;
  Ink ink = Ink::kGlyph;
  // Corners (x1, y1)-(x2, y2); a circle: centre (x1, y1), radius x2.
  int8_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The strokes of glyph 0-10 in drawing order; empty for any other number.
std::vector<Primitive> GlyphPicture(int16_t glyph);

}  // namespace txpc::toolkit
