#include "iconutil/paint_tool.h"

#include <optional>

#include "iconutil/editor_board.h"
#include "iconutil/icon_screen.h"
#include "iconutil/put_pixel.h"
#include "runtime/runtime.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"

namespace txpc::iconutil {
namespace {

// The column (or row) whose cell holds the coordinate strictly inside its
// frame lines: first + 10 (k - 1) < v < first + 10 (k - 1) + 9.
std::optional<int> StrictCell(int v, int first) {
  const int offset = v - first;
  if (offset < 0 || offset >= 10 * kGridSide) return std::nullopt;
  const int inCell = offset % 10;
  if (inCell < 1 || inCell > 8) return std::nullopt;
  return offset / 10 + 1;
}

// The cell whose square, with its top and left frame lines, holds the
// coordinate.
int CellUnder(int v, int first) {
  const int cell = (v - first + 1) / 10 + 1;
  return cell < 1 ? 1 : (cell > kGridSide ? kGridSide : cell);
}

}  // namespace

void SelectTool(IconContext& ctx, IconEditorState& state, int16_t tool) {
  state.currentTool = tool;
  DrawToolFrames(ctx, tool);
  toolkit::WaitMouseRelease(ctx);
}

void PaintAction(IconContext& ctx, IconEditorState& state, int16_t x, int16_t y) {
  // Up and left of the hot spot, so that the pointer's own picture is not read.
  if (ctx.rt.Graphics().Point(x - 1, y - 1) == state.currentColour) return;
  TakeUndoSnapshot(ctx, state);
  const std::optional<int> c = StrictCell(x, CellX(1));
  const std::optional<int> r = StrictCell(y, CellY(1));
  if (!c || !r) return;
  state.workGrid.SetPixel(*c, *r, state.currentColour);
  toolkit::MouseHide(ctx);
  DrawBoardCell(ctx, state, *c, *r, state.currentColour);
  toolkit::MouseShow(ctx);
  PutPixel(ctx.machine, static_cast<int16_t>(kWorkLeft + *c), static_cast<int16_t>(kPreviewTop + *r),
           state.currentColour);
  state.iconModified = 1;
}

void RecolourAction(IconContext& ctx, IconEditorState& state, int16_t x, int16_t y) {
  const int16_t old = state.workGrid.Pixel(CellUnder(x, CellX(1)), CellUnder(y, CellY(1)));
  if (old == state.currentColour) return;
  TakeUndoSnapshot(ctx, state);
  toolkit::MouseHide(ctx);
  for (int r = 1; r <= kGridSide; ++r) {
    for (int c = 1; c <= kGridSide; ++c) {
      if (state.workGrid.Pixel(c, r) != old) continue;
      state.workGrid.SetPixel(c, r, state.currentColour);
      DrawBoardCell(ctx, state, c, r, state.currentColour);
      PutPixel(ctx.machine, static_cast<int16_t>(kWorkLeft + c), static_cast<int16_t>(kPreviewTop + r),
               state.currentColour);
    }
  }
  toolkit::MouseShow(ctx);
  state.iconModified = 1;
}

}  // namespace txpc::iconutil
