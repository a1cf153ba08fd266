/*
 * Draws raised panels, sunken boxes, glyph buttons and cells as lines, boxes and circles on the
 * program's runtime graphics. Panels and glyph buttons share one bevel routine, whose two rings
 * lie just inside the outline, so their faces start 3 pixels in. A glyph is a list of primitives
 * relative to the button's corner, and their inks become colours only while drawing. Later strokes
 * cover earlier ones, so the order of the calls decides the pixels where they meet.
 */
#include "toolkit/panels.h"

#include "runtime/runtime.h"
#include "toolkit/colours.h"
#include "toolkit/glyphs.h"
#include "toolkit/mouse.h"

namespace txpc::toolkit {
namespace {

constexpr int kGlyphButtonSide = 27;

void DrawLine(runtime::Graphics& gfx, int x1, int y1, int x2, int y2, int colour) {
  gfx.Line(x1, y1, x2, y2, colour);
}
void DrawOutline(runtime::Graphics& gfx, int x1, int y1, int x2, int y2, int colour) {
  gfx.Line(x1, y1, x2, y2, colour, runtime::LineShape::kBox);
}
void DrawFilled(runtime::Graphics& gfx, int x1, int y1, int x2, int y2, int colour) {
  gfx.Line(x1, y1, x2, y2, colour, runtime::LineShape::kFilledBox);
}

// Two lines of hi along the top and left, then two of lo along the right and bottom.
void DrawBevel(runtime::Graphics& gfx, int x1, int y1, int x2, int y2, int hi, int lo) {
  DrawLine(gfx, x1 + 1, y1 + 1, x2 - 1, y1 + 1, hi);
  DrawLine(gfx, x1 + 2, y1 + 2, x2 - 2, y1 + 2, hi);
  DrawLine(gfx, x1 + 1, y1 + 1, x1 + 1, y2 - 1, hi);
  DrawLine(gfx, x1 + 2, y1 + 2, x1 + 2, y2 - 2, hi);
  // The lo lines come after the hi lines and overwrite the pixels they share, so the top-right and
  // bottom-left corners of both rings end up in lo.
  DrawLine(gfx, x2 - 1, y1 + 1, x2 - 1, y2 - 1, lo);
  DrawLine(gfx, x2 - 2, y1 + 2, x2 - 2, y2 - 2, lo);
  DrawLine(gfx, x1 + 1, y2 - 1, x2 - 1, y2 - 1, lo);
  DrawLine(gfx, x1 + 2, y2 - 2, x2 - 2, y2 - 2, lo);
}

// The button's own colours for the inks that vary; black is fixed and needs no field.
struct GlyphInks {
  int glyph;
  int light;
  int face;
};

int InkColour(Ink ink, const GlyphInks& inks) {
  switch (ink) {
    case Ink::kGlyph:
      return inks.glyph;
    case Ink::kBlack:
      return kBlack;
    case Ink::kLight:
      return inks.light;
    case Ink::kFace:
      return inks.face;
  }
  return kBlack;
}

void DrawPrimitive(runtime::Graphics& gfx, int x, int y, const Primitive& p, const GlyphInks& inks) {
  const int colour = InkColour(p.ink, inks);
  switch (p.stroke) {
    case Stroke::kLine:
      DrawLine(gfx, x + p.x1, y + p.y1, x + p.x2, y + p.y2, colour);
      break;
    case Stroke::kBox:
      DrawOutline(gfx, x + p.x1, y + p.y1, x + p.x2, y + p.y2, colour);
      break;
    case Stroke::kFilledBox:
      DrawFilled(gfx, x + p.x1, y + p.y1, x + p.x2, y + p.y2, colour);
      break;
    case Stroke::kCircle:
      // Here x1, y1 is the centre and x2 the radius, so x2 is not moved by the button's position
      // and y2 is not read.
      gfx.Circle(x + p.x1, y + p.y1, p.x2, colour);
      break;
  }
}

}  // namespace

void DrawBox3D(ProgramContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t hi, int16_t lo,
               int16_t face, int16_t frame, int16_t mode) {
  runtime::Graphics& gfx = ctx.rt.Graphics();
  // Only kBevelOnly is special; any other mode value draws the whole panel.
  if (mode != kBevelOnly) DrawOutline(gfx, x1, y1, x2, y2, kBlack);
  DrawBevel(gfx, x1, y1, x2, y2, hi, lo);
  if (mode == kBevelOnly) return;
  DrawFilled(gfx, x1 + 3, y1 + 3, x2 - 3, y2 - 3, face);
  if (frame != kNoColour) DrawOutline(gfx, x1 + 5, y1 + 5, x2 - 5, y2 - 5, frame);
}

void DrawSunkenBox(ProgramContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  runtime::Graphics& gfx = ctx.rt.Graphics();
  DrawLine(gfx, x1, y1, x2, y1, kBlack);
  DrawLine(gfx, x1, y1, x1, y2, kBlack);
  // White is drawn second and so takes the shared corners at top right and bottom left.
  DrawLine(gfx, x2, y1, x2, y2, kWhite);
  DrawLine(gfx, x1, y2, x2, y2, kWhite);
  DrawFilled(gfx, x1 + 1, y1 + 1, x2 - 1, y2 - 1, kLightGrey);
}

void DrawGlyphButton(ProgramContext& ctx, int16_t x, int16_t y, int16_t hi, int16_t lo, int16_t face,
                     int16_t glyphColour, int16_t shadow, int16_t glyph) {
  runtime::Graphics& gfx = ctx.rt.Graphics();
  // Both corners are drawn, so 27 pixels end at offset 26: a button at x = 100 reaches 126, and
  // its face runs from 103 to 123.
  constexpr int kLast = kGlyphButtonSide - 1;
  DrawOutline(gfx, x, y, x + kLast, y + kLast, kBlack);
  DrawBevel(gfx, x, y, x + kLast, y + kLast, hi, lo);
  DrawFilled(gfx, x + 3, y + 3, x + kLast - 3, y + kLast - 3, face);
  if (shadow != kNoColour) {
    // The two strips are 5 pixels thick and meet without overlapping. Both start 4 pixels in, and
    // with them the button takes 32 by 32 pixels.
    DrawFilled(gfx, x + 27, y + 4, x + 31, y + 31, shadow);
    DrawFilled(gfx, x + 4, y + 27, x + 26, y + 31, shadow);
  }
  const GlyphInks inks{glyphColour, hi, face};
  for (const Primitive& p : GlyphPicture(glyph)) DrawPrimitive(gfx, x, y, p, inks);
}

void DrawCell(ProgramContext& ctx, int16_t x, int16_t y, int16_t size, int16_t colour, int16_t frame,
              int16_t mode) {
  runtime::Graphics& gfx = ctx.rt.Graphics();
  if (mode == 1) {
    // The frame lies outside the cell: size 8 at x = 10 fills 10 to 17 and puts the frame lines at
    // 9 and 18.
    if (frame != kNoColour) DrawOutline(gfx, x - 1, y - 1, x + size, y + size, frame);
    DrawFilled(gfx, x, y, x + size - 1, y + size - 1, colour);
  } else {
    // The same cell fills 9 to 17 here, covering the frame lines on its top and left; those at 18
    // stay as they are.
    DrawFilled(gfx, x - 1, y - 1, x + size - 1, y + size - 1, colour);
  }
}

void WaitMouseRelease(ProgramContext& ctx) {
  // Each state read is a poll, so machine time moves while the button is held.
  while (MouseGetState(ctx).buttons != 0) {
  }
}

}  // namespace txpc::toolkit
