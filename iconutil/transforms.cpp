/*
 * Carries out the editor's whole-picture commands on state.workGrid. A command hides the pointer,
 * draws its button pressed, does its work, redraws what changed and ends in Release, which shows
 * the pointer again; a path that skipped Release would leave the pointer hidden. Moves, rotation
 * and flips share Transformed, which asks SourceOf where each new pixel comes from. Undo takes its
 * picture from screen pixels, not from a grid.
 */
#include "iconutil/transforms.h"

#include "iconutil/editor_board.h"
#include "iconutil/icon_screen.h"
#include "runtime/runtime.h"
#include "toolkit/icon_button.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"

namespace txpc::iconutil {
namespace {

constexpr int kLast = kGridSide;

// The old pixel that new pixel (c, r) takes.
struct Source {
  int c, r;
};
// Works backwards, from the new place to the old one, so each new pixel is filled exactly once.
// Moving up, new row 1 takes old row 2 and new row 32 takes old row 1.
Source SourceOf(GridTransform transform, int c, int r) {
  switch (transform) {
    case GridTransform::kMoveUp:
      return {c, r == kLast ? 1 : r + 1};
    case GridTransform::kMoveDown:
      return {c, r == 1 ? kLast : r - 1};
    case GridTransform::kMoveLeft:
      return {c == kLast ? 1 : c + 1, r};
    case GridTransform::kMoveRight:
      return {c == 1 ? kLast : c - 1, r};
    case GridTransform::kRotate:
      // A clockwise quarter turn: new (32, 1) takes old (1, 1), and new (1, 1) takes old (1, 32).
      return {r, kLast + 1 - c};
    case GridTransform::kFlipLeftRight:
      return {kLast + 1 - c, r};
    case GridTransform::kFlipTopBottom:
      return {c, kLast + 1 - r};
  }
  // Reached only by a value that is none of the enumerators; the picture then stays as it is.
  return {c, r};
}

constexpr int16_t kMoveButtonX = 571, kMoveButtonY = 160;

struct Button {
  int16_t x, y;
};
// Both flips share one button, and the four moves share the one in the default case.
Button ButtonOf(GridTransform transform) {
  switch (transform) {
    case GridTransform::kRotate:
      return {571, 201};
    case GridTransform::kFlipLeftRight:
    case GridTransform::kFlipTopBottom:
      return {571, 242};
    default:
      return {kMoveButtonX, kMoveButtonY};
  }
}

void Press(IconContext& ctx, Button button) {
  DrawIconButton(ctx, "", button.x, button.y, toolkit::kIconPressed);
}

void Release(IconContext& ctx, Button button) {
  DrawIconButton(ctx, "", button.x, button.y, toolkit::kIconReleased);
  toolkit::MouseShow(ctx);
}

// Hidden pointer, pressed button, the wait for the release.
void PressAndWait(IconContext& ctx, Button button) {
  toolkit::MouseHide(ctx);
  Press(ctx, button);
  toolkit::WaitMouseRelease(ctx);
}

}  // namespace

IconGrid Transformed(const IconGrid& old, GridTransform transform) {
  // A separate grid is needed: writing into the old one would overwrite pixels that later cells
  // still have to read.
  IconGrid result;
  for (int r = 1; r <= kGridSide; ++r) {
    for (int c = 1; c <= kGridSide; ++c) {
      const Source from = SourceOf(transform, c, r);
      result.SetPixel(c, r, old.Pixel(from.c, from.r));
    }
  }
  return result;
}

void MoveCommand(IconContext& ctx, IconEditorState& state, GridTransform move) {
  const Button button = ButtonOf(move);
  toolkit::MouseHide(ctx);
  Press(ctx, button);
  state.workGrid = Transformed(state.workGrid, move);
  RefreshAfterEdit(ctx, state);
  Release(ctx, button);
}

void RotateOrFlipCommand(IconContext& ctx, IconEditorState& state, GridTransform transform) {
  const Button button = ButtonOf(transform);
  toolkit::MouseHide(ctx);
  toolkit::WaitMouseRelease(ctx);
  Press(ctx, button);
  // The scratch grid holds the picture from before the transform while RefreshAfterEdit runs.
  state.scratchGrid = state.workGrid;
  state.workGrid = Transformed(state.scratchGrid, transform);
  RefreshAfterEdit(ctx, state);
  Release(ctx, button);
}

void ClearCommand(IconContext& ctx, IconEditorState& state) {
  const Button button{530, 283};
  PressAndWait(ctx, button);
  for (int r = 1; r <= kGridSide; ++r) {
    for (int c = 1; c <= kGridSide; ++c) state.workGrid.SetPixel(c, r, state.currentColour);
  }
  RefreshAfterEdit(ctx, state);
  Release(ctx, button);
}

void ReplaceCommand(IconContext& ctx, IconEditorState& state) {
  const Button button{530, 242};
  PressAndWait(ctx, button);
  for (int r = 1; r <= kGridSide; ++r) state.workGrid.SetRow(r, state.copyGrid.Row(r));
  RefreshAfterEdit(ctx, state);
  Release(ctx, button);
}

void CopyCommand(IconContext& ctx, IconEditorState& state) {
  const Button button{530, 201};
  PressAndWait(ctx, button);
  // The picture itself does not change, so only the path bar and the copy preview are redrawn,
  // without RefreshAfterEdit.
  state.copyGrid = state.workGrid;
  DrawPathBar(ctx, state);
  toolkit::LoadFontChecked(ctx, ctx.settings.fontNumber, ctx.settings.systemFontPointer);
  RedrawCopyPreview(ctx, state);
  Release(ctx, button);
}

void UndoCommand(IconContext& ctx, IconEditorState& state) {
  // Leaves before the pointer is hidden or the button drawn, so there is nothing to restore.
  if (!state.undoAvailable) return;
  const Button button{571, 283};
  PressAndWait(ctx, button);
  runtime::Graphics& gfx = ctx.rt.Graphics();
  for (int r = 1; r <= kGridSide; ++r) {
    for (int c = 1; c <= kGridSide; ++c) {
      // Pixel (1, 1) is read at kUndoLeft + 1, kPreviewTop + 1, so both constants lie one short of
      // the picture. The pointer must be hidden by now, or its image could be read as part of it,
      // and the whole read must come before RefreshAfterEdit, which renews the preview.
      state.workGrid.SetPixel(c, r, static_cast<int16_t>(gfx.Point(kUndoLeft + c, kPreviewTop + r)));
    }
  }
  RefreshAfterEdit(ctx, state);
  Release(ctx, button);
}

}  // namespace txpc::iconutil
