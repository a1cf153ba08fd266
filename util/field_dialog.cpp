/*
 * Draws a dialog with one input field and keeps editing until Enter or Esc ends it. RunFieldDialog
 * joins the steps: it draws, edits, and on Enter shows the button pressed. The same text goes into
 * every pass, so an ending that counts as neither key goes on with that string.
 */
#include "util/field_dialog.h"

#include "runtime/runtime.h"
#include "toolkit/edit_field.h"
#include "toolkit/gprint.h"
#include "toolkit/key_codes.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"

namespace txpc::util {

void DrawFieldDialog(UtilContext& ctx, const FieldDialog& dialog, const std::function<void()>& extras) {
  const toolkit::ScreenArea& panel = dialog.panel;
  toolkit::MouseHide(ctx);
  toolkit::DrawBox3D(ctx, panel.x1, panel.y1, panel.x2, panel.y2, 15, 8, 7, 0, 0);
  const DialogCaption& caption = dialog.caption;
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, caption.text, caption.x, caption.y, caption.style,
                  caption.colour, caption.pitch, 0, 0);
  toolkit::DrawGlyphButton(ctx, dialog.buttonX, dialog.buttonY, 10, 8, 2, 10, -1, toolkit::kGlyphEnter);
  if (const auto& box = dialog.fieldBox) toolkit::DrawSunkenBox(ctx, box->x1, box->y1, box->x2, box->y2);
  // Runs last, so what it draws lies over the dialog, and before the pointer comes back. An empty
  // std::function would throw if called, hence the test.
  if (extras) extras();
  toolkit::MouseShow(ctx);
}

DialogEnd EditDialogField(UtilContext& ctx, const FieldDialog& dialog, std::string& text) {
  const FieldPlace& field = dialog.field;
  const FieldColours& colours = dialog.colours;
  toolkit::MouseShow(ctx);
  int16_t key = toolkit::kKeyNone;
  toolkit::EditField(ctx, text, 1, field.shown, field.maxLength, toolkit::kFilterAny, key, field.row,
                     field.col, colours.editFg, colours.editBg, colours.exitFg, colours.exitBg);
  // The click becomes a key first, so the two tests below serve mouse and keyboard alike; a click
  // that maps to neither ends as kAgain.
  if (key == toolkit::kKeyClickOutside) key = ClickAsKey(toolkit::MouseGetState(ctx), dialog.zones);
  if (key == toolkit::kKeyEnter) return DialogEnd::kEnter;
  if (key == toolkit::kKeyEsc) return DialogEnd::kEsc;
  return DialogEnd::kAgain;
}

bool RunFieldDialog(UtilContext& ctx, const FieldDialog& dialog, std::string& text, bool redrawEachPass,
                    const std::function<void()>& extras) {
  DialogEnd end = DialogEnd::kAgain;
  // The first pass always draws; without redrawEachPass the later ones only reopen the field.
  for (bool first = true; end == DialogEnd::kAgain; first = false) {
    if (first || redrawEachPass) DrawFieldDialog(ctx, dialog, extras);
    end = EditDialogField(ctx, dialog, text);
  }
  if (end == DialogEnd::kEnter) PressEnterButton(ctx, dialog);
  // Text is not put back on Esc, so the caller must check the result before using it.
  return end == DialogEnd::kEnter;
}

void PressEnterButton(UtilContext& ctx, const FieldDialog& dialog) {
  toolkit::MouseHide(ctx);
  toolkit::DrawGlyphButton(ctx, dialog.buttonX, dialog.buttonY, 8, 10, 2, 8, -1, toolkit::kGlyphEnter);
}

}  // namespace txpc::util
