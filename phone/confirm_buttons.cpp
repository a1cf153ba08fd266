/*
 * Asks for a yes or no with two drawn buttons and blocks until one is chosen. Each button is a
 * constant record holding its place, colours and key, so drawing, hit testing and the final answer
 * all work from the same data. WaitConfirmation polls keyboard and mouse and returns the chosen
 * record, which AskByConfirmButtons draws pressed and turns into a bool.
 */
#include "phone/confirm_buttons.h"

#include <cstdint>

#include "phone/phone_buttons.h"
#include "runtime/keyboard.h"
#include "runtime/text.h"
#include "toolkit/colours.h"
#include "toolkit/key_codes.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/screen_area.h"

namespace txpc::phone {
namespace {

struct ConfirmButton {
  int16_t x = 0;
  toolkit::ScreenArea area;  // where a held left button answers with key
  int16_t light = 0;         // bevel and glyph when raised
  int16_t face = 0;
  int16_t glyph = 0;
  int16_t key = 0;
};
// The two buttons touch at x = 574; since borders count as outside, a click on that column chooses
// neither.
constexpr ConfirmButton kYesButton{548, {548, 145, 574, 172}, 10,
                                   2,   toolkit::kGlyphEnter, toolkit::kKeyEnter};
constexpr ConfirmButton kNoButton{574, {574, 145, 600, 172}, 12, 4, toolkit::kGlyphMinus, toolkit::kKeyEsc};
constexpr int16_t kButtonTop = 145;

// Pressing swaps the light colour with dark grey, in the bevel and the glyph alike; the face
// colour stays.
void DrawConfirmButton(PhoneContext& ctx, const ConfirmButton& b, bool pressed) {
  if (pressed) {
    DrawPhoneGlyphButton(ctx, b.x, kButtonTop, toolkit::kDarkGrey, b.light, b.face, toolkit::kDarkGrey,
                         toolkit::kNoColour, b.glyph);
  } else {
    DrawPhoneGlyphButton(ctx, b.x, kButtonTop, b.light, toolkit::kDarkGrey, b.face, b.light,
                         toolkit::kNoColour, b.glyph);
  }
}

// The button under a held left button.
const ConfirmButton* ButtonUnder(const toolkit::MouseState& mouse) {
  // The left button must be down alone: with both down the value is 3 and nothing is chosen.
  if (mouse.buttons != 1) return nullptr;
  for (const ConfirmButton* b : {&kYesButton, &kNoButton}) {
    if (b->area.HoldsStrictly(mouse.x, mouse.y)) return b;
  }
  return nullptr;
}

// Enter or Esc, by key or by a button held down.
const ConfirmButton& WaitConfirmation(PhoneContext& ctx) {
  // There is no time limit, and other keys are ignored. The returned reference stays valid because
  // both records are constants of the file.
  for (;;) {
    const int16_t key = toolkit::ToKeyCode(runtime::UCase(runtime::InKey(ctx.machine)));
    if (key == toolkit::kKeyEnter) return kYesButton;
    if (key == toolkit::kKeyEsc) return kNoButton;
    if (const ConfirmButton* b = ButtonUnder(toolkit::MouseGetState(ctx))) return *b;
  }
}

}  // namespace

bool AskByConfirmButtons(PhoneContext& ctx) {
  DrawConfirmButton(ctx, kYesButton, false);
  DrawConfirmButton(ctx, kNoButton, false);
  toolkit::MouseShow(ctx);
  const ConfirmButton& answer = WaitConfirmation(ctx);
  toolkit::MouseHide(ctx);
  DrawConfirmButton(ctx, answer, true);
  // A button still down on return could be taken for a new click by the next mouse poll, such as
  // the command loop's.
  toolkit::WaitMouseRelease(ctx);
  return answer.key == toolkit::kKeyEnter;
}

}  // namespace txpc::phone
