#pragma once
// The one-field dialog of TX_UTIL's tools: a raised panel, a caption in the
// system font, a green Enter button, a sunken box and the input field. A
// click that ends the field counts as Esc outside the panel and as Enter on
// the button (util/dialog_clicks.h); any other ending edits again.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/screen_area.h"
#include "util/dialog_clicks.h"
#include "util/utility_state.h"

namespace txpc::util {

struct DialogCaption {
  std::string_view text;
  int16_t x = 0;
  int16_t y = 0;
  int16_t style = 0;
  int16_t colour = 15;
  int16_t pitch = 8;
};

struct FieldPlace {
  int16_t shown = 0;  // cells of the field
  int16_t maxLength = 0;
  int16_t row = 0;  // text row and column of its first cell
  int16_t col = 0;
};

struct FieldColours {
  int16_t editFg = 1;
  int16_t editBg = 7;
  int16_t exitFg = 0;
  int16_t exitBg = 7;
};

struct FieldDialog {
  toolkit::ScreenArea panel;  // as drawn
  DialogZones zones;          // the panel's and the Enter button's click tests
  int16_t buttonX = 0;
  int16_t buttonY = 0;
  DialogCaption caption;
  std::optional<toolkit::ScreenArea> fieldBox;  // the sunken box, when the dialog has one
  FieldPlace field;
  FieldColours colours;
};

enum class DialogEnd { kEnter, kEsc, kAgain };

// The panel, caption, button and field box (the pointer hidden around them);
// then extras, when given, draw what the dialog adds.
void DrawFieldDialog(UtilContext& ctx, const FieldDialog& dialog, const std::function<void()>& extras = {});
// Edits text once with the pointer shown and tells how the field ended. The
// pointer is hidden afterwards.
DialogEnd EditDialogField(UtilContext& ctx, const FieldDialog& dialog, std::string& text);
// Draws and edits until Esc or Enter: true for Enter, after the button is
// drawn pressed. With redrawEachPass the whole dialog is drawn before every
// edit, else once.
bool RunFieldDialog(UtilContext& ctx, const FieldDialog& dialog, std::string& text, bool redrawEachPass,
                    const std::function<void()>& extras = {});
// The Enter button drawn pressed, the pointer hidden.
void PressEnterButton(UtilContext& ctx, const FieldDialog& dialog);

}  // namespace txpc::util
