/*
 * Paints the editor's grids on the screen and reads pixels back from it. An edit to workGrid goes
 * out through RefreshAfterEdit; a figure drawn straight on the Work preview comes back through
 * ReadWorkPreview and is then shown by RedrawBoard. The undo snapshot is taken from screen pixels,
 * so it has to be made before the preview is overwritten. Two flags in the state steer this:
 * workPreviewFresh and snapshotTaken.
 */
#include "iconutil/editor_board.h"

#include <string>

#include "iconutil/icon_screen.h"
#include "iconutil/put_pixel.h"
#include "runtime/runtime.h"
#include "toolkit/dos_block.h"
#include "toolkit/gprint.h"
#include "toolkit/panels.h"

namespace txpc::iconutil {

void DrawEditorWindow(IconContext& ctx, IconEditorState& state) {
  DrawIconScreen(ctx, ctx.settings.backgroundColour, state.currentTool);
  state.workPreviewFresh = true;
}

void DrawBoardCell(IconContext& ctx, const IconEditorState& state, int c, int r, int16_t colour) {
  toolkit::DrawCell(ctx, CellX(c), CellY(r), 9, colour, 8, state.gridOn);
}

void RedrawBoard(IconContext& ctx, const IconEditorState& state) {
  for (int r = 1; r <= kGridSide; ++r) {
    for (int c = 1; c <= kGridSide; ++c) DrawBoardCell(ctx, state, c, r, state.workGrid.Pixel(c, r));
  }
}

void RedrawWork(IconContext& ctx, IconEditorState& state) {
  // The grey of a freshly drawn window is no picture to go back to: the
  // snapshot is then of the picture itself, once it is drawn.
  const bool fresh = state.workPreviewFresh;
  // Must come before the loop: the old picture exists only as pixels on the preview, which the
  // loop overwrites.
  if (!fresh) TakeUndoSnapshot(ctx, state);
  for (int r = 1; r <= kGridSide; ++r) {
    for (int c = 1; c <= kGridSide; ++c) {
      // Pixel (1, 1) lands on (439, 94) and (32, 32) on (470, 125), the corners TakeUndoSnapshot
      // captures.
      PutPixel(ctx.machine, static_cast<int16_t>(kWorkLeft + c), static_cast<int16_t>(kPreviewTop + r),
               state.workGrid.Pixel(c, r));
    }
  }
  state.workPreviewFresh = false;
  if (fresh) TakeUndoSnapshot(ctx, state);
}

void RedrawCopyPreview(IconContext& ctx, const IconEditorState& state) {
  for (int r = 1; r <= kGridSide; ++r) {
    for (int c = 1; c <= kGridSide; ++c) {
      PutPixel(ctx.machine, static_cast<int16_t>(kCopyLeft + c), static_cast<int16_t>(kPreviewTop + r),
               state.copyGrid.Pixel(c, r));
    }
  }
}

void ReadWorkPreview(IconContext& ctx, IconEditorState& state) {
  runtime::Graphics& gfx = ctx.rt.Graphics();
  for (int r = 1; r <= kGridSide; ++r) {
    for (int c = 1; c <= kGridSide; ++c) {
      // Point reads the screen itself, so FigureAction hides the pointer before it calls this.
      state.workGrid.SetPixel(c, r, static_cast<int16_t>(gfx.Point(kWorkLeft + c, kPreviewTop + r)));
    }
  }
}

void TakeUndoSnapshot(IconContext& ctx, IconEditorState& state) {
  if (state.snapshotTaken) return;
  runtime::Graphics& gfx = ctx.rt.Graphics();
  const toolkit::DosBlock picture(ctx.machine, runtime::Graphics::CaptureBytes(kGridSide, kGridSide));
  // Thrown before either flag is set, so a failed snapshot doesn't count as taken.
  if (!picture.At()) throw runtime::RuntimeError(runtime::ErrorNumber::kOutOfMemory);
  gfx.Capture(kWorkX1, kWorkY1, kWorkX2, kWorkY2, *picture.At());
  gfx.Put(kUndoLeft + 1, kPreviewTop + 1, *picture.At());
  state.snapshotTaken = true;
  state.undoAvailable = true;
}

void RefreshAfterEdit(IconContext& ctx, IconEditorState& state) {
  // workGrid may already hold the new picture here: the undo snapshot inside RedrawWork still
  // finds the old one on the preview.
  RedrawBoard(ctx, state);
  RedrawWork(ctx, state);
  toolkit::LoadFontChecked(ctx, ctx.settings.fontNumber, ctx.settings.systemFontPointer);
  state.iconModified = 1;
}

void DrawPathBar(IconContext& ctx, const IconEditorState& state) {
  runtime::Graphics& gfx = ctx.rt.Graphics();
  gfx.Line(58, 77, 379, 97, 8, runtime::LineShape::kFilledBox);
  for (int y = 77; y <= 97; y += 2) gfx.Line(58, y, 379, y, ctx.settings.backgroundColour);
  // The end is what gets cut: a path of 35 characters leaves room for 5 of the name.
  const std::string text = (state.iconPath + state.iconName).substr(0, 40);
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, text, 60, 84, toolkit::kStyleShadowed, TextColour(ctx),
                  8, 0, 0);
}

void FillColourBar(IconContext& ctx, const IconEditorState& state) {
  ctx.rt.Graphics().Line(482, 160, 506, 431, state.currentColour, runtime::LineShape::kFilledBox);
}

}  // namespace txpc::iconutil
