#include "toolkit/gprint.h"

#include <optional>

#include "runtime/runtime.h"
#include "toolkit/colours.h"
#include "toolkit/graphics_text.h"

namespace txpc::toolkit {
namespace {

// Where a style puts its copies relative to (x, y), and its hot-key mark.
struct StyleForm {
  bool tall;
  bool shadowed;
  int16_t lowerDx, lowerDy;  // the shadow, or the only copy
  int16_t upperDx, upperDy;  // the copy over the shadow
  int16_t markTop;           // the hot-key mark's lines below y
  int16_t markBottom;
};

std::optional<StyleForm> FormOf(int16_t style) {
  switch (style) {
    case kStylePlain:
      return StyleForm{false, false, 1, -3, 0, 0, 0, 0};
    case kStyleShadowed:
      return StyleForm{false, true, 1, -3, 0, -4, 9, 10};
    case kStyleShadowedTall:
      return StyleForm{true, true, 1, -6, 0, -7, 17, 19};
    case kStylePlainTall:
      return StyleForm{true, false, -1, -6, 0, 0, 0, 0};
    default:
      return std::nullopt;
  }
}

}  // namespace

void GPrint(ProgramContext& ctx, machine::FarPtr systemFont, std::string_view text, int16_t x, int16_t y,
            int16_t style, int16_t colour, int16_t dx, int16_t underline, int16_t emboss) {
  const std::optional<StyleForm> form = FormOf(style);
  if (!form) return;
  const auto copy = [&](int16_t offsetX, int16_t offsetY, int16_t ink) {
    auto atX = static_cast<int16_t>(x + offsetX);
    auto atY = static_cast<int16_t>(y + offsetY);
    if (form->tall) {
      GPrintFont16Tall(ctx, systemFont, text, atX, atY, dx, 0, ink);
    } else {
      GPrintFont16(ctx, systemFont, text, atX, atY, dx, 0, ink);
    }
  };
  if (!form->shadowed) {
    copy(form->lowerDx, form->lowerDy, colour);
    return;
  }
  // The shadow is black under the colour, or in the colour under black when
  // embossed; a black text has no shadow.
  const int16_t shadowInk = emboss != 0 ? colour : kBlack;
  const int16_t topInk = emboss != 0 ? kBlack : colour;
  if (emboss != 0 || colour != kBlack) copy(form->lowerDx, form->lowerDy, shadowInk);
  if (emboss == 0 || colour != kBlack) copy(form->upperDx, form->upperDy, topInk);
  if (underline != 1) return;
  // The first character's mark: a box one line lower and right of a line.
  runtime::Graphics& gfx = ctx.rt.Graphics();
  gfx.Line(x + 1, y + form->markTop, x + 7, y + form->markBottom, shadowInk, runtime::LineShape::kFilledBox);
  gfx.Line(x, y + form->markTop, x + 6, y + form->markTop, topInk);
}

}  // namespace txpc::toolkit
