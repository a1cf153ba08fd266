/*
 * Keeps the button pictures as constant stroke lists and hands one out as a fresh vector. Small
 * constexpr builders turn coordinates into Primitive values, the lists hold these in drawing
 * order, and a table indexed by glyph number joins one or two lists to a picture. Later strokes
 * paint over earlier ones, so the order inside a list is part of the picture.
 */
#include "toolkit/glyphs.h"

#include <array>
#include <span>

namespace txpc::toolkit {
namespace {

constexpr Ink kLit = Ink::kGlyph;
constexpr Ink kShade = Ink::kBlack;

// The parameters are int8_t, so every coordinate has to stay within -128 to 127.
constexpr Primitive Line(Ink ink, int8_t x1, int8_t y1, int8_t x2, int8_t y2) {
  return {Stroke::kLine, ink, x1, y1, x2, y2};
}
constexpr Primitive Box(Ink ink, int8_t x1, int8_t y1, int8_t x2, int8_t y2) {
  return {Stroke::kBox, ink, x1, y1, x2, y2};
}
constexpr Primitive Fill(Ink ink, int8_t x1, int8_t y1, int8_t x2, int8_t y2) {
  return {Stroke::kFilledBox, ink, x1, y1, x2, y2};
}
constexpr Primitive Circle(Ink ink, int8_t cx, int8_t cy, int8_t radius) {
  return {Stroke::kCircle, ink, cx, cy, radius, 0};
}

constexpr Primitive kSquare[] = {Box(kLit, 5, 5, 21, 21)};

// Each lit row is two pixels wider than the one above, from x 12-13 at y 9 to x 6-19 at y 15,
// which builds a solid triangle out of plain lines.
constexpr Primitive kUp[] = {
    Line(kLit, 12, 9, 13, 9),  Line(kLit, 11, 10, 14, 10),  Line(kLit, 10, 11, 15, 11),
    Line(kLit, 9, 12, 16, 12), Line(kLit, 8, 13, 17, 13),   Line(kLit, 7, 14, 18, 14),
    Line(kLit, 6, 15, 19, 15), Line(kShade, 13, 8, 20, 15), Line(kShade, 7, 16, 21, 16),
};

constexpr Primitive kDown[] = {
    Line(kLit, 6, 10, 19, 10),  Line(kLit, 7, 11, 18, 11),    Line(kLit, 8, 12, 17, 12),
    Line(kLit, 9, 13, 16, 13),  Line(kLit, 10, 14, 15, 14),   Line(kLit, 11, 15, 14, 15),
    Line(kLit, 12, 16, 13, 16), Line(kShade, 13, 17, 20, 10),
};

constexpr Primitive kRight[] = {
    Line(kLit, 10, 6, 10, 19),  Line(kLit, 11, 7, 11, 18),   Line(kLit, 12, 8, 12, 17),
    Line(kLit, 13, 9, 13, 16),  Line(kLit, 14, 10, 14, 15),  Line(kLit, 15, 11, 15, 14),
    Line(kLit, 16, 12, 16, 13), Line(kShade, 12, 7, 18, 13), Line(kShade, 11, 20, 18, 13),
};

constexpr Primitive kLeft[] = {
    Line(kLit, 15, 6, 15, 19), Line(kLit, 14, 7, 14, 18),   Line(kLit, 13, 8, 13, 17),
    Line(kLit, 12, 9, 12, 16), Line(kLit, 11, 10, 11, 15),  Line(kLit, 10, 11, 10, 14),
    Line(kLit, 9, 12, 9, 13),  Line(kShade, 9, 13, 16, 20), Line(kShade, 16, 6, 16, 19),
};

// The shadow at x 12 comes before the filled shaft, which paints over its rows 12 to 15 and leaves
// it visible above and below.
constexpr Primitive kEnter[] = {
    Line(kLit, 6, 13, 6, 14),     Line(kLit, 7, 12, 7, 15),    Line(kLit, 8, 11, 8, 16),
    Line(kLit, 9, 10, 9, 17),     Line(kLit, 10, 9, 10, 18),   Line(kLit, 11, 8, 11, 19),
    Line(kShade, 12, 9, 12, 20),  Fill(kLit, 11, 12, 15, 15),  Fill(kLit, 16, 7, 19, 15),
    Line(kShade, 13, 16, 20, 16), Line(kShade, 20, 8, 20, 16),
};

// The short arm's shadow is drawn before the long arm, so that the lit strokes lie on top where
// the arms meet.
constexpr Primitive kCheck[] = {
    Line(kLit, 6, 12, 10, 20),   Line(kLit, 7, 12, 11, 20), Line(kLit, 8, 12, 11, 20),
    Line(kShade, 9, 12, 12, 20), Line(kLit, 15, 6, 11, 20), Line(kLit, 16, 6, 12, 20),
    Line(kLit, 17, 6, 12, 20),   Line(kLit, 18, 6, 12, 20), Line(kLit, 19, 6, 12, 20),
    Line(kShade, 20, 7, 13, 21),
};

// The bar alone takes the bevel's light colour, with the face cutting its lower edge.
constexpr Primitive kMinus[] = {
    Fill(kShade, 7, 13, 21, 15),
    Fill(Ink::kLight, 6, 12, 20, 13),
    Line(Ink::kFace, 8, 13, 20, 13),
};

constexpr Primitive kTopBar[] = {Line(kLit, 6, 6, 19, 6), Line(kShade, 7, 7, 20, 7)};
constexpr Primitive kBottomBar[] = {Line(kLit, 6, 18, 19, 18), Line(kShade, 7, 19, 20, 19)};

// The radii 8 and 7 thicken the ring. All black strokes come first, so the lit ring and bar cover
// them wherever they overlap.
constexpr Primitive kNo[] = {
    Circle(kShade, 14, 14, 8), Circle(kShade, 14, 14, 7), Line(kShade, 9, 19, 19, 9), Circle(kLit, 13, 13, 8),
    Circle(kLit, 13, 13, 7),   Line(kLit, 8, 17, 17, 8),  Line(kLit, 8, 18, 18, 8),
};

// Each glyph is one or two of the lists above, in order.
using Parts = std::array<std::span<const Primitive>, 2>;
// The position in this table is the glyph number, so inserting an entry anywhere but at the end
// renumbers those behind it.
const std::array<Parts, 11> kGlyphs{{
    {kSquare, {}},
    {kUp, {}},
    {kDown, {}},
    {kRight, {}},
    {kLeft, {}},
    {kEnter, {}},
    {kCheck, {}},
    {kMinus, {}},
    {kTopBar, kUp},
    {kDown, kBottomBar},
    {kNo, {}},
}};

}  // namespace

std::vector<Primitive> GlyphPicture(int16_t glyph) {
  std::vector<Primitive> picture;
  // Both bounds are tested before the number is used as an index.
  if (glyph < 0 || glyph >= static_cast<int16_t>(kGlyphs.size())) return picture;
  // An empty second part adds nothing; glyph 8 gives 11 strokes, the bar's two and then the
  // arrow's nine.
  for (const std::span<const Primitive> part : kGlyphs[glyph])
    picture.insert(picture.end(), part.begin(), part.end());
  return picture;
}

}  // namespace txpc::toolkit
