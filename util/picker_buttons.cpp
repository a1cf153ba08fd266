#include "util/picker_buttons.h"

#include <array>
#include <string_view>

#include "toolkit/gprint.h"
#include "toolkit/panels.h"
#include "toolkit/screen_area.h"

namespace txpc::util {
namespace {

using toolkit::kNoColour;

struct Look {
  int16_t hi, lo, face, glyphColour;
};

struct ButtonForm {
  PickerButton button;
  int16_t dy;          // the button's top, from the first list line's pixel row
  int16_t zoneBottom;  // its click zone ends here (the zone starts at dy)
  int16_t glyph;
  Look raised;
  Look pressed;
  std::string_view sign;  // drawn over the glyph in the look's light colour
};

// The up button's pressed light edge is black, the others' dark grey.
constexpr std::array<ButtonForm, 7> kButtons = {{
    {PickerButton::kLineUp, -33, -7, toolkit::kGlyphUp, {11, 8, 3, 11}, {0, 11, 3, 8}, ""},
    {PickerButton::kLineDown, -7, 19, toolkit::kGlyphDown, {11, 8, 3, 11}, {8, 11, 3, 8}, ""},
    {PickerButton::kPageUp, 19, 45, toolkit::kGlyphBarUp, {11, 8, 3, 11}, {8, 11, 3, 8}, ""},
    {PickerButton::kPageDown, 45, 71, toolkit::kGlyphDownBar, {11, 8, 3, 11}, {8, 11, 3, 8}, ""},
    {PickerButton::kEnter, 71, 98, toolkit::kGlyphEnter, {10, 8, 2, 10}, {8, 10, 2, 8}, ""},
    {PickerButton::kPlus, 97, 123, toolkit::kGlyphSquare, {13, 8, 5, 5}, {8, 13, 5, 5}, "+"},
    {PickerButton::kMinus, 123, 149, toolkit::kGlyphSquare, {13, 8, 5, 5}, {8, 13, 5, 5}, "-"},
}};

// The column's x: the buttons' left edge and the zone's bounds, from 8 * left.
constexpr int kButtonDx = -37;
constexpr int kZoneRightDx = -11;
constexpr int16_t kSignDx = -28;
constexpr int16_t kSignDy = 7;
constexpr int16_t kSignPitch = 8;

int16_t Px(int value) { return static_cast<int16_t>(value); }

const ButtonForm& FormOf(PickerButton button) { return kButtons[static_cast<size_t>(button)]; }

}  // namespace

void DrawPickerButton(UtilContext& ctx, int16_t top, int16_t left, PickerButton button, bool pressed) {
  const ButtonForm& form = FormOf(button);
  const Look& look = pressed ? form.pressed : form.raised;
  const int16_t y = Px(16 * top + form.dy);
  toolkit::DrawGlyphButton(ctx, Px(8 * left + kButtonDx), y, look.hi, look.lo, look.face, look.glyphColour,
                           kNoColour, form.glyph);
  if (form.sign.empty()) return;
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, form.sign, Px(8 * left + kSignDx), Px(y + kSignDy),
                  toolkit::kStyleShadowedTall, look.hi, kSignPitch, 0, 0);
}

void DrawPickerButtons(UtilContext& ctx, int16_t top, int16_t left) {
  for (const ButtonForm& form : kButtons) DrawPickerButton(ctx, top, left, form.button, false);
}

std::optional<PickerButton> PickerButtonAt(int16_t top, int16_t left, int16_t x, int16_t y) {
  for (const ButtonForm& form : kButtons) {
    const toolkit::ScreenArea zone = {Px(8 * left + kButtonDx), Px(16 * top + form.dy),
                                      Px(8 * left + kZoneRightDx), Px(16 * top + form.zoneBottom)};
    if (zone.HoldsStrictly(x, y)) return form.button;
  }
  return std::nullopt;
}

}  // namespace txpc::util
