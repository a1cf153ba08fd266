/*
 * Paints the icon editor's window with fixed coordinates on a 640 by 480 screen. DrawIconScreen
 * works from back to front, because the later panels, rulers and buttons lie on the fill and
 * pattern laid down first; the status line comes last. Text goes through the font loaded at the
 * settings' systemFontPointer, which DrawRulers replaces for a moment and then restores.
 * ShowIconStatus and DrawToolFrames can also be called alone on a finished window, so they hide
 * and show the pointer around their own drawing.
 */
#include "iconutil/icon_screen.h"

#include <string>

#include "machine/machine.h"
#include "runtime/runtime.h"
#include "toolkit/bios_text.h"
#include "toolkit/gprint.h"
#include "toolkit/graphics_text.h"
#include "toolkit/icon_button.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"

namespace txpc::iconutil {

// The hint codes of the drawing tools do not run parallel to the tool numbers of DrawToolFrames.
// Code 16 stands at column 0, row 6, which is framed as tool 5, and code 17 at column 1, row 5,
// which is framed as tool 4. Subtracting 12 from a code therefore does not give the tool.
const std::array<ToolButton, 14> kToolButtons = {{
    {0, 0, "TALVEX26.ICN", 1, "Save the current icon file to disk."},
    {0, 1, "TALVEX44.ICN", 2, "Copy the current icon file to the copy buffer."},
    {0, 2, "TALVEX45.ICN", 3, "Replace the current icon with the copy buffer."},
    {0, 3, "TALVEX18.ICN", 4, "Clear the current icon to the currently selected color."},
    {1, 0, "TALVEX27.ICN", 5, "Move the icon Up, Down, Left, or Right on the drawing board."},
    {1, 1, "TALVEX41.ICN", 6, "Rotate the icon clockwise on the drawing board."},
    {1, 2, "TALVEX42.ICN", 7, "Flip the icon vertically/horizontally on the drawing board."},
    {1, 3, "TALVEX43.ICN", 8, "UnDo the last edit or change."},
    {0, 4, "TALVEX19.ICN", 13, "Paint a pixel or area with the currently selected color."},
    {1, 4, "TALVEX20.ICN", 14, "Paint the selected area color with the current new color."},
    {0, 5, "TALVEX46.ICN", 15, "Draw a box."},
    {0, 6, "TALVEX48.ICN", 16, "Draw a circle or ellipse."},
    {1, 5, "TALVEX47.ICN", 17, "Draw a filled box."},
    {1, 6, "TALVEX49.ICN", 18, "Draw a filled circle or ellipse."},
}};

namespace {

struct TopButton {
  std::string_view iconFile;
  int16_t x;
};
// The top row, all at y 29: leave, Options, system font, text colour,
// background colour, picture list, help.
constexpr std::array<TopButton, 7> kTopButtons = {{
    {"TALVEX01.ICN", 21},
    {"TALVEX09.ICN", 62},
    {"TALVEX10.ICN", 103},
    {"TALVEX11.ICN", 144},
    {"TALVEX12.ICN", 185},
    {"TALVEX13.ICN", 226},
    {"TALVEX08.ICN", 589},
}};

// boxX is the left edge of two stacked boxes, the label's and the picture's; labelX is where the
// text starts inside the upper one.
struct Preview {
  std::string_view label;
  int16_t boxX;
  int16_t labelX;
};
constexpr std::array<Preview, 3> kPreviews = {{{"Work", 434, 439}, {"UnDo", 489, 493}, {"Copy", 544, 549}}};

// Loaded in place of the system font while the ruler labels are printed.
constexpr int16_t kRulerFont = 4;

// Prints with whatever font is loaded at systemFontPointer at that moment, so it must not be
// called between the two font loads of DrawRulers.
void Print(IconContext& ctx, std::string_view text, int16_t x, int16_t y, int16_t style, int16_t colour,
           int16_t pitch) {
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, text, x, y, style, colour, pitch, 0, 0);
}

// Lines in colour every other row over a filled bar of colour 8.
void StripedBar(runtime::Graphics& gfx, int x1, int y1, int x2, int y2, int stripes) {
  // The fill comes first and wipes what stood there; the stripes then leave colour 8 on every
  // second row. From 450 to 468 they fall on 450, 452 ... 468, so both edges are striped, while
  // from 25 to 62 the last is 61 and row 62 keeps colour 8.
  gfx.Line(x1, y1, x2, y2, 8, runtime::LineShape::kFilledBox);
  for (int y = y1; y <= y2; y += 2) gfx.Line(x1, y, x2, y, stripes);
}

void DrawFrameAndPattern(IconContext& ctx, int16_t backgroundColour) {
  runtime::Graphics& gfx = ctx.rt.Graphics();
  gfx.Line(0, 0, 639, 479, 7, runtime::LineShape::kBox);
  // Fills everything inside the one-pixel outer frame, so nothing of an earlier screen survives
  // and all else has to be drawn after it.
  gfx.Line(1, 1, 638, 478, backgroundColour, runtime::LineShape::kFilledBox);
  toolkit::DrawBox3D(ctx, 10, 18, 629, 474, 15, 8, 7, 0, -1);
  gfx.Line(15, 23, 624, 64, 0, runtime::LineShape::kBox);
  StripedBar(gfx, 263, 25, 581, 62, backgroundColour);
  DrawBackgroundPattern(ctx, backgroundColour);
  gfx.Line(15, 449, 624, 449, 0);
  Print(ctx, "Font/Icon/Color Utility", 310, 36, toolkit::kStyleShadowedTall, TextColour(ctx), 10);
}

void RulerLabel(IconContext& ctx, std::string_view text, int16_t x, int16_t y) {
  toolkit::GPrintFont16(ctx, ctx.settings.systemFontPointer, text, x, y, 6, 0, 0);
}

// Ticks in the middle of each of the 32 columns and rows, longer ones at 1,
// 5, 10, 15 ... 30, the labels in the small font 4.
void DrawRulers(IconContext& ctx) {
  runtime::Graphics& gfx = ctx.rt.Graphics();
  // The small font goes to the same place as the system font, so every text printed before the
  // reload at the end of this function would come out in it.
  toolkit::LoadFontChecked(ctx, kRulerFont, ctx.settings.systemFontPointer);
  for (int i = 0; i < kGridSide; ++i) {
    // Column or row c has its middle at 64 or 104 plus 10 (c - 1): the last, 32, gets its ticks at
    // 374 and 414.
    gfx.Line(64 + 10 * i, 420, 64 + 10 * i, 424, 4);
    gfx.Line(380, 104 + 10 * i, 384, 104 + 10 * i, 4);
  }
  for (int k = 0; k <= 6; ++k) {
    // Mark 1 is off the step of five and needs its own value. The others follow 54 + 50 k: k = 1
    // gives 104, the middle of column 5, and k = 6 gives 354, that of column 30.
    const int column = k == 0 ? 64 : 54 + 50 * k;
    const int row = k == 0 ? 104 : 94 + 50 * k;
    gfx.Line(column, 420, column, 427, 1);
    gfx.Line(380, row, 387, row, 1);
  }
  constexpr std::array<std::string_view, 4> kLabels = {"1", "10", "20", "30"};
  // Two-digit labels start 5 pixels left of their tick (column 10 is at 154, its label at 149),
  // and row labels start 7 above theirs. 5, 15 and 25 have a long tick but no label.
  constexpr std::array<int16_t, 4> kColumnX = {63, 149, 249, 349};
  constexpr std::array<int16_t, 4> kRowY = {97, 187, 287, 387};
  for (size_t i = 0; i < kLabels.size(); ++i) {
    RulerLabel(ctx, kLabels[i], kColumnX[i], 426);
    RulerLabel(ctx, kLabels[i], 390, kRowY[i]);
  }
  toolkit::LoadFontChecked(ctx, ctx.settings.fontNumber, ctx.settings.systemFontPointer);
}

void LabelBox(IconContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  toolkit::DrawBox3D(ctx, x1, y1, x2, y2, 15, 8, 7, 7, -1);
}

void DrawPreviewsAndPalette(IconContext& ctx) {
  for (const Preview& preview : kPreviews) {
    // The label box ends at y 89, where the picture box begins, so the two share an edge.
    LabelBox(ctx, preview.boxX, 69, static_cast<int16_t>(preview.boxX + 41), 89);
    Print(ctx, preview.label, preview.labelX, 76, toolkit::kStyleShadowed, 15, 8);
    LabelBox(ctx, preview.boxX, 89, static_cast<int16_t>(preview.boxX + 41), 130);
  }
  LabelBox(ctx, 434, 134, 512, 154);
  Print(ctx, "Palette", 445, 141, toolkit::kStyleShadowed, 15, 8);
  toolkit::DrawBox3D(ctx, 434, 154, 475, 437, 15, 8, 7, 0, -1);
  toolkit::DrawBox3D(ctx, 476, 154, 512, 437, 15, 8, 7, 0, -1);
  for (int i = 0; i < 16; ++i) {
    // Each swatch is 17 rows high and touches the next: colour 0 fills 160 to 176 and colour 15
    // fills 415 to 431, inside the panel that ends at 437.
    ctx.rt.Graphics().Line(440, 160 + 17 * i, 469, 176 + 17 * i, i, runtime::LineShape::kFilledBox);
  }
}

void DrawTools(IconContext& ctx, int16_t currentTool) {
  LabelBox(ctx, 524, 134, 606, 154);
  Print(ctx, "Tools", 544, 141, toolkit::kStyleShadowed, 15, 9);
  for (const ToolButton& button : kToolButtons) {
    DrawIconButton(ctx, button.iconFile, ToolButtonX(button.column), ToolButtonY(button.row),
                   toolkit::kIconDraw);
  }
  // The frames lie 3 pixels outside the icons, within the button panels, so they must follow the
  // buttons or be painted over.
  DrawToolFrames(ctx, currentTool);
}

}  // namespace

int16_t TextColour(const IconContext& ctx) {
  int16_t colour = 0;
  // The settings keep the text colour as a string; the number comes back through the last
  // argument.
  toolkit::GetTextColour(ctx.settings, ctx.settings.backgroundColour, colour);
  return colour;
}

void DrawBackgroundPattern(IconContext& ctx, int16_t backgroundColour) {
  const std::string shade(76, '\xB1');
  // The rows are 16 apart from 65 to 433; a further one would start at 449, on the line above the
  // status bar. At 8 pixels each, the 76 characters span x 16 to 623, between the frame's sides at
  // 15 and 624.
  for (int16_t y = 65; y <= 433; y = static_cast<int16_t>(y + 16)) {
    toolkit::PrintGraphText(ctx, shade, 16, y, backgroundColour, 7);
  }
}

void DrawIconButton(IconContext& ctx, std::string_view iconFile, int16_t x, int16_t y, int16_t mode) {
  toolkit::DrawIconButtonInSystemFont(ctx, ctx.settings, iconFile, x, y, mode);
}

void DrawIconScreen(IconContext& ctx, int16_t backgroundColour, int16_t currentTool) {
  DrawFrameAndPattern(ctx, backgroundColour);
  for (const TopButton& button : kTopButtons)
    DrawIconButton(ctx, button.iconFile, button.x, 29, toolkit::kIconDraw);
  // The board's panel has to precede the rulers, which are drawn inside it, to the right of and
  // below the board.
  toolkit::DrawBox3D(ctx, 51, 70, 409, 444, 15, 8, 7, 0, -1);
  DrawRulers(ctx);
  DrawPreviewsAndPalette(ctx);
  DrawTools(ctx, currentTool);
  // The grid button stands in the top right corner of the board's panel, so it too must come after
  // that panel.
  toolkit::DrawBox3D(ctx, 381, 77, 402, 97, 12, 8, 4, 4, -1);
  Print(ctx, "#", 388, 84, toolkit::kStyleShadowed, 12, 8);
  ShowIconStatus(ctx, kDefaultStatus);
}

void ShowIconStatus(IconContext& ctx, std::string_view message) {
  toolkit::MouseHide(ctx);
  // Repainting the whole bar removes the old message, so a shorter one leaves no remains. The
  // stripes use the background colour of the settings, not the one passed to DrawIconScreen.
  StripedBar(ctx.rt.Graphics(), 16, 450, 623, 468, ctx.settings.backgroundColour);
  Print(ctx, message, 25, 456, toolkit::kStyleShadowed, TextColour(ctx), 9);
  toolkit::MouseShow(ctx);
}

void DrawToolFrames(IconContext& ctx, int16_t currentTool) {
  toolkit::MouseHide(ctx);
  runtime::Graphics& gfx = ctx.rt.Graphics();
  // All six frames are redrawn on each call, which is how the tool selected before loses its
  // highlight; a number outside 1 to 6 leaves them all grey. Tools run left to right, then down:
  // tool 4 gives x 568 and y 362, the button in column 1, row 5.
  for (int k = 1; k <= 6; ++k) {
    const int x = 527 + 41 * ((k - 1) % 2);
    const int y = 321 + 41 * ((k - 1) / 2);
    const int colour = k == currentTool ? 14 : 7;
    gfx.Line(x, y, x + 35, y + 35, colour, runtime::LineShape::kBox);
    // A second box one pixel further in makes the frame two pixels thick.
    gfx.Line(x + 1, y + 1, x + 34, y + 34, colour, runtime::LineShape::kBox);
  }
  toolkit::MouseShow(ctx);
}

}  // namespace txpc::iconutil
