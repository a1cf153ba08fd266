/*
 * Adds four pictures to the toolkit's glyph button and adapts its icon button and help viewer to
 * the phone book. Each picture is a list of lines and boxes relative to the button's corner,
 * painted over the blank button that the toolkit has drawn first.
 */
#include "phone/phone_buttons.h"

#include <span>

#include "runtime/runtime.h"
#include "toolkit/files.h"
#include "toolkit/glyphs.h"
#include "toolkit/help_viewer.h"
#include "toolkit/settings.h"

namespace txpc::phone {
namespace {

using toolkit::Ink;
using toolkit::Primitive;
using toolkit::Stroke;

// Ink is a role, not a colour: DrawPhoneGlyphButton turns kLit into the caller's glyph colour and
// anything else into 0, so one picture serves raised and pressed buttons.
constexpr Ink kLit = Ink::kGlyph;
constexpr Ink kShade = Ink::kBlack;

constexpr Primitive L(Ink ink, int8_t x1, int8_t y1, int8_t x2, int8_t y2) {
  return {Stroke::kLine, ink, x1, y1, x2, y2};
}
constexpr Primitive F(Ink ink, int8_t x1, int8_t y1, int8_t x2, int8_t y2) {
  return {Stroke::kFilledBox, ink, x1, y1, x2, y2};
}

constexpr Primitive kVBar[] = {F(kLit, 12, 5, 13, 20), F(kShade, 14, 6, 15, 21)};

// Order matters: each bar overlaps its shadow, which lies one pixel right and down, so the lit box
// is painted second to stay whole.
constexpr Primitive kEquals[] = {
    F(kShade, 7, 10, 21, 11),
    F(kLit, 6, 9, 20, 10),
    F(kShade, 7, 16, 21, 17),
    F(kLit, 6, 15, 20, 16),
};

// Two bars above a triangle that widens from 2 pixels on row 14 to 14 pixels on row 20.
constexpr Primitive kBarsUp[] = {
    L(kLit, 6, 7, 19, 7),     L(kShade, 7, 8, 20, 8),  L(kLit, 6, 12, 19, 12),  L(kShade, 7, 13, 20, 13),
    L(kLit, 12, 14, 13, 14),  L(kLit, 11, 15, 14, 15), L(kLit, 10, 16, 15, 16), L(kLit, 9, 17, 16, 17),
    L(kLit, 8, 18, 17, 18),   L(kLit, 7, 19, 18, 19),  L(kLit, 6, 20, 19, 20),  L(kShade, 13, 13, 20, 20),
    L(kShade, 7, 21, 21, 21),
};

constexpr Primitive kDownBars[] = {
    L(kLit, 6, 6, 19, 6),    L(kLit, 7, 7, 18, 7),     L(kLit, 8, 8, 17, 8),    L(kLit, 9, 9, 16, 9),
    L(kLit, 10, 10, 15, 10), L(kLit, 11, 11, 14, 11),  L(kLit, 12, 12, 13, 12), L(kShade, 13, 13, 20, 6),
    L(kLit, 6, 15, 19, 15),  L(kShade, 7, 16, 20, 16), L(kLit, 6, 19, 19, 19),  L(kShade, 7, 20, 20, 20),
};

std::span<const Primitive> PhonePicture(int16_t glyph) {
  switch (glyph) {
    case kGlyphVBar:
      return kVBar;
    case kGlyphEquals:
      return kEquals;
    case kGlyphBarsUp:
      return kBarsUp;
    case kGlyphDownBars:
      return kDownBars;
    default:
      // An empty picture leaves the toolkit's own glyphs as they were drawn.
      return {};
  }
}

}  // namespace

void DrawPhoneGlyphButton(PhoneContext& ctx, int16_t x, int16_t y, int16_t hi, int16_t lo, int16_t face,
                          int16_t glyphColour, int16_t shadow, int16_t glyph) {
  // The toolkit draws the button and glyphs 0-10, and leaves it blank for the rest.
  toolkit::DrawGlyphButton(ctx, x, y, hi, lo, face, glyphColour, shadow, glyph);
  runtime::Graphics& gfx = ctx.rt.Graphics();
  for (const Primitive& p : PhonePicture(glyph)) {
    const int colour = p.ink == kLit ? glyphColour : 0;
    const runtime::LineShape shape =
        p.stroke == Stroke::kFilledBox ? runtime::LineShape::kFilledBox : runtime::LineShape::kLine;
    // For the page-up button at x 336, y 74, the first line of its picture runs from 342, 81 to
    // 355, 81.
    gfx.Line(x + p.x1, y + p.y1, x + p.x2, y + p.y2, colour, shape);
  }
}

void DrawPhoneIconButton(PhoneContext& ctx, std::string_view iconFile, int16_t x, int16_t y, int16_t mode) {
  if (mode == kIconQuiet) {
    // The toolkit does not know mode 3, so it becomes a plain draw; clearing the name of a missing
    // file beforehand keeps the toolkit from reporting it.
    if (!iconFile.empty() && !toolkit::FileExists(ctx, iconFile)) iconFile = {};
    mode = toolkit::kIconDraw;
  }
  toolkit::DrawIconButtonInSystemFont(ctx, ctx.settings, iconFile, x, y, mode);
}

void ShowPhoneHelp(PhoneContext& ctx, int16_t colour) {
  toolkit::HelpLook look;
  // Holds ctx by reference, so look must not be kept longer than the context.
  look.loadFont = [&ctx] {
    toolkit::LoadFontChecked(ctx, ctx.settings.fontNumber, ctx.settings.systemFontPointer);
  };
  look.titleBarRight = 580;
  toolkit::ShowHelpWith(ctx, ctx.settings, kPhoneHelpFile, colour, look);
}

}  // namespace txpc::phone
