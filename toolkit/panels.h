#pragma once
// The panels and buttons every window is built from: the bevelled panel (or
// its bevel alone, for the pressed and released looks), the sunken input box,
// the 27x27 glyph button, the icon editor's cell, and the wait for the mouse
// buttons to come up. They draw with the runtime's line and box statements
// and leave the mouse pointer to the caller, who hides it around the drawing.
//
// Colours: a raised panel has a black outline, a 2-pixel bevel light (15) on
// top and left and dark (8) on bottom and right, and face 7; the pressed look
// swaps light and dark. Lines and boxes include both corner points.

#include <cstdint>

#include "toolkit/program.h"
#include "toolkit/toolkit.h"

namespace txpc::toolkit {

inline constexpr int16_t kNoColour = -1;
// The DrawBox3D mode that redraws the eight bevel lines alone.
inline constexpr int16_t kBevelOnly = -2;

// The picture of a glyph button.
enum ButtonGlyph : int16_t {
  kGlyphSquare = 0,
  kGlyphUp = 1,
  kGlyphDown = 2,
  kGlyphRight = 3,
  kGlyphLeft = 4,
  kGlyphEnter = 5,
  kGlyphCheck = 6,
  kGlyphMinus = 7,
  kGlyphBarUp = 8,
  kGlyphDownBar = 9,
  kGlyphNo = 10,
};

// A panel over (x1, y1)-(x2, y2): black outline, bevel in hi and lo, face, and
// an inner frame line 5 pixels in unless frame is -1. mode -2 draws the bevel
// alone and leaves the outline, the face and what is on it.
void DrawBox3D(ProgramContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t hi, int16_t lo,
               int16_t face, int16_t frame, int16_t mode);
// The box behind an input field: black on top and left, white on bottom and
// right, face 7.
void DrawSunkenBox(ProgramContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// A 27x27 button at (x, y) with a bevel in hi and lo, a face, a picture in
// glyphColour and, unless shadow is -1, a drop shadow right of and below it.
// A glyph outside 0-10 leaves the button blank.
void DrawGlyphButton(ProgramContext& ctx, int16_t x, int16_t y, int16_t hi, int16_t lo, int16_t face,
                     int16_t glyphColour, int16_t shadow, int16_t glyph);
// A cell of size pixels at (x, y). mode 1: framed (unless frame is -1) and
// filled; any other mode: cell and frame line in the one colour.
void DrawCell(ProgramContext& ctx, int16_t x, int16_t y, int16_t size, int16_t colour, int16_t frame,
              int16_t mode);
// Returns once no mouse button is down (at once without a mouse).
void WaitMouseRelease(ProgramContext& ctx);

}  // namespace txpc::toolkit
