/*
 * Shows the editor's message and question boxes and runs the save behind them. ShowRedBox and
 * AskSaveChanges draw without keeping what they cover; ShowIconMessage and SaveChangesPrompt wrap
 * them in a SavedMessageArea, made before the first box is drawn. Both questions repeat until
 * SaveCurrentIcon succeeds or the answer is Cancel.
 */
#include "iconutil/editor_prompts.h"

#include <string>

#include "iconutil/icon_files.h"
#include "iconutil/icon_screen.h"
#include "machine/machine.h"
#include "runtime/runtime.h"
#include "toolkit/dos_block.h"
#include "toolkit/edit_field.h"
#include "toolkit/gprint.h"
#include "toolkit/icon_button.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/strings.h"

namespace txpc::iconutil {
namespace {

// The rectangle the boxes cover.
constexpr int16_t kSavedX1 = 70, kSavedY1 = 116, kSavedX2 = 306, kSavedY2 = 161;
constexpr int16_t kMessageTicks = 40;
constexpr int16_t kLeaveButtonX = 21, kTopButtonY = 29;
constexpr int16_t kSaveButtonX = 530, kSaveButtonY = 160;

// Enter for OK, Esc for Cancel, from the keys (upper-cased) or a click of the
// left button alone on a button; other keys are ignored.
int16_t WaitOkOrCancel(IconContext& ctx) {
  for (;;) {
    int16_t key = toolkit::PollKeyCode(ctx);
    if (key > 0) key = static_cast<int16_t>(toolkit::FoldCase(static_cast<char>(key)));
    const toolkit::MouseState mouse = toolkit::MouseGetState(ctx);
    // Strict bounds: y 124 to 148, with x 244 to 268 for OK and 270 to 294 for Cancel; x 269 is
    // neither. A click on a button replaces a key polled in the same round.
    if (mouse.buttons == 1 && 123 < mouse.y && mouse.y < 149) {
      if (243 < mouse.x && mouse.x < 269) key = toolkit::kKeyEnter;
      if (269 < mouse.x && mouse.x < 295) key = toolkit::kKeyEsc;
    }
    if (key == toolkit::kKeyEnter || key == toolkit::kKeyEsc) return key;
  }
}

// The box, its two buttons and the answer, with the chosen button drawn
// pressed; true for OK.
bool AskSaveChanges(IconContext& ctx, bool reloadFontAfterButtons) {
  toolkit::DrawBox3D(ctx, 80, 117, 300, 153, 15, 8, 7, 0, 0);
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, "Save Changes ?", 100, 128,
                  toolkit::kStyleShadowedTall, 15, 9, 0, 0);
  toolkit::DrawGlyphButton(ctx, 243, 122, 10, 8, 2, 10, -1, toolkit::kGlyphEnter);
  toolkit::DrawGlyphButton(ctx, 269, 122, 12, 8, 4, 12, -1, toolkit::kGlyphMinus);
  if (reloadFontAfterButtons) ReloadFont(ctx);
  toolkit::MouseShow(ctx);
  const bool ok = WaitOkOrCancel(ctx) == toolkit::kKeyEnter;
  // Returns with the pointer hidden and the box still on the screen; removing it is up to the
  // caller.
  toolkit::MouseHide(ctx);
  if (ok) {
    toolkit::DrawGlyphButton(ctx, 243, 122, 8, 10, 2, 10, -1, toolkit::kGlyphEnter);
  } else {
    toolkit::DrawGlyphButton(ctx, 269, 122, 8, 12, 4, 12, -1, toolkit::kGlyphMinus);
  }
  return ok;
}

}  // namespace

// Captures 237 by 46 pixels at once, which holds the whole box (80,117)-(300,153). Nothing is
// restored on destruction: without a call to PutBack the box stays.
SavedMessageArea::SavedMessageArea(IconContext& ctx)
    : ctx_(ctx),
      block_(ctx.machine, runtime::Graphics::CaptureBytes(kSavedX2 - kSavedX1 + 1, kSavedY2 - kSavedY1 + 1)) {
  if (!block_.At()) throw runtime::RuntimeError(runtime::ErrorNumber::kOutOfMemory);
  ctx_.rt.Graphics().Capture(kSavedX1, kSavedY1, kSavedX2, kSavedY2, *block_.At());
}

void SavedMessageArea::PutBack() { ctx_.rt.Graphics().Put(kSavedX1, kSavedY1, *block_.At()); }

void ReloadFont(IconContext& ctx) {
  toolkit::LoadFontChecked(ctx, ctx.settings.fontNumber, ctx.settings.systemFontPointer);
}

void ShowRedBox(IconContext& ctx, std::string_view message, int16_t x, int16_t y, int16_t ticks) {
  toolkit::DrawBox3D(ctx, 80, 117, 300, 153, 12, 8, 4, 0, 0);
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, message, x, y, toolkit::kStyleShadowed, 14, 8, 0, 0);
  toolkit::WaitTicks(ctx, ticks);
}

void ShowIconMessage(IconContext& ctx, std::string_view message) {
  SavedMessageArea saved(ctx);
  ShowRedBox(ctx, message, 90, 131, kMessageTicks);
  saved.PutBack();
}

bool SaveCurrentIcon(IconContext& ctx, IconEditorState& state) {
  toolkit::MouseHide(ctx);
  DrawIconButton(ctx, "", kSaveButtonX, kSaveButtonY, toolkit::kIconPressed);
  toolkit::WaitMouseRelease(ctx);
  // An empty result means the file was written; otherwise it holds the text to show. Only success
  // clears iconModified, so a failed save is still asked about later.
  const std::optional<std::string_view> failure = SaveIcon(ctx, state.iconPath, state.iconName);
  if (failure) {
    ShowIconMessage(ctx, *failure);
  } else {
    state.iconModified = 0;
  }
  DrawIconButton(ctx, "", kSaveButtonX, kSaveButtonY, toolkit::kIconReleased);
  toolkit::MouseShow(ctx);
  return !failure;
}

void SaveChangesPrompt(IconContext& ctx, IconEditorState& state) {
  toolkit::MouseHide(ctx);
  // Taken before the question is drawn. When a save fails, ShowIconMessage captures the question
  // from the same place and puts it back, so this outer copy still holds the board.
  SavedMessageArea saved(ctx);
  ReloadFont(ctx);
  while (AskSaveChanges(ctx, false)) {
    DrawIconButton(ctx, "", kLeaveButtonX, kTopButtonY, toolkit::kIconPressed);
    const bool written = SaveCurrentIcon(ctx, state);
    DrawIconButton(ctx, "", kLeaveButtonX, kTopButtonY, toolkit::kIconReleased);
    if (written) break;
  }
  saved.PutBack();
  toolkit::WaitMouseRelease(ctx);
  toolkit::MouseShow(ctx);
  // Matters for Cancel, since a successful save has already cleared it.
  state.iconModified = 0;
}

void ExitSaveChangesPrompt(IconContext& ctx, IconEditorState& state) {
  // Cancel stops the loop before SaveCurrentIcon is called, and iconModified then keeps its value,
  // unlike in SaveChangesPrompt.
  while (AskSaveChanges(ctx, true) && !SaveCurrentIcon(ctx, state)) {
  }
}

}  // namespace txpc::iconutil
