#include "iconutil/figure_tools.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "iconutil/editor_board.h"
#include "iconutil/paint_tool.h"
#include "runtime/runtime.h"
#include "toolkit/dos_block.h"
#include "toolkit/mouse.h"

namespace txpc::iconutil {
namespace {

// The cell whose frame-less square holds the coordinate, one pixel wider
// than the paint tool's: first + 10 (k - 1) < v < first + 10 k.
std::optional<int> FigureCell(int v, int first) {
  const int offset = v - first;
  if (offset < 0 || offset >= 10 * kGridSide || offset % 10 == 0) return std::nullopt;
  return offset / 10 + 1;
}

// A one-pixel strip of the board saved from the screen: a row (60,y)-(380,y)
// or a column (x,100)-(x,420), each in a buffer of 700 words.
class Strip {
 public:
  Strip(IconContext& ctx, bool row) : ctx_(ctx), row_(row), block_(ctx.machine, 1400) {
    if (!block_.At()) throw runtime::RuntimeError(runtime::ErrorNumber::kOutOfMemory);
  }
  void Save(int at) {
    at_ = at;
    if (row_) {
      ctx_.rt.Graphics().Capture(60, at, 380, at, *block_.At());
    } else {
      ctx_.rt.Graphics().Capture(at, 100, at, 420, *block_.At());
    }
  }
  void PutBack() {
    if (row_) {
      ctx_.rt.Graphics().Put(60, at_, *block_.At());
    } else {
      ctx_.rt.Graphics().Put(at_, 100, *block_.At());
    }
  }

 private:
  IconContext& ctx_;
  bool row_;
  toolkit::DosBlock block_;
  int at_ = 0;
};

// The four strips under the band's outline: its rows at startY and curY, its
// columns at startX and curX.
struct RubberBand {
  Strip curRow, startColumn, startRow, curColumn;
  int startX = 0, startY = 0, curX = 0, curY = 0;

  explicit RubberBand(IconContext& ctx)
      : curRow(ctx, true), startColumn(ctx, false), startRow(ctx, true), curColumn(ctx, false) {}
  void PutBack() {
    curRow.PutBack();
    startColumn.PutBack();
    startRow.PutBack();
    curColumn.PutBack();
  }
};

// Halves to the even integer.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

void DrawEllipse(runtime::Graphics& gfx, int cx, int cy, int radius, double aspect, int colour) {
  gfx.Circle(cx, cy, radius, colour, aspect);
}

// The ellipse that fits the box of the two pixels; a box dragged up or to
// the left is the same box.
void DrawEllipseFigure(IconContext& ctx, bool filled, int16_t colour, int sx, int sy, int tx, int ty) {
  if (tx == sx || ty == sy) return;
  runtime::Graphics& gfx = ctx.rt.Graphics();
  gfx.SetClip(kWorkX1, kWorkY1, kWorkX2, kWorkY2);
  const double dx = std::abs(tx - sx);
  const double dy = std::abs(ty - sy);
  const int radius = RoundEven(dy < dx ? dx / 2 : dy / 2);
  const int cx = RoundEven(std::min(sx, tx) + dx / 2);
  const int cy = RoundEven(std::min(sy, ty) + dy / 2);
  const double aspect = dy / dx;
  if (filled) {
    // Whatever the preview holds inside, the last fill reaches every pixel
    // within the outline.
    for (const int border : {0, 15}) {
      DrawEllipse(gfx, cx, cy, radius, aspect, border);
      gfx.Paint(cx, cy, 7, border);
    }
    DrawEllipse(gfx, cx, cy, radius, aspect, colour);
    gfx.Paint(cx, cy, colour, colour);
  } else {
    DrawEllipse(gfx, cx, cy, radius, aspect, colour);
  }
  gfx.ClearClip();
}

// Follows the pointer over the board until no button is down; the position
// read last.
toolkit::MouseState DragBand(IconContext& ctx, const IconEditorState& state, RubberBand& band) {
  for (;;) {
    const toolkit::MouseState mouse = toolkit::MouseGetState(ctx);
    if (mouse.buttons == 0) return mouse;
    if (!OnBoard(mouse.x, mouse.y) || (mouse.x == band.curX && mouse.y == band.curY)) continue;
    toolkit::MouseHide(ctx);
    band.PutBack();
    band.curX = mouse.x;
    band.curY = mouse.y;
    band.curColumn.Save(band.curX);
    band.curRow.Save(band.curY);
    ctx.rt.Graphics().Line(band.startX, band.startY, mouse.x, mouse.y, state.currentColour,
                           runtime::LineShape::kBox);
    toolkit::MouseShow(ctx);
  }
}

}  // namespace

void DrawFigure(IconContext& ctx, int16_t tool, int16_t colour, int sx, int sy, int tx, int ty) {
  runtime::Graphics& gfx = ctx.rt.Graphics();
  switch (tool) {
    case 3:
      gfx.Line(sx, sy, tx, ty, colour, runtime::LineShape::kBox);
      break;
    case 4:
      gfx.Line(sx, sy, tx, ty, colour, runtime::LineShape::kFilledBox);
      break;
    case 5:
    case 6:
      DrawEllipseFigure(ctx, tool == 6, colour, sx, sy, tx, ty);
      break;
    default:
      break;
  }
}

void FigureAction(IconContext& ctx, IconEditorState& state, int16_t x, int16_t y) {
  const std::optional<int> c = FigureCell(x, CellX(1));
  const std::optional<int> r = FigureCell(y, CellY(1));
  if (!c || !r) return;
  RubberBand band(ctx);
  toolkit::MouseHide(ctx);
  band.startX = band.curX = x;
  band.startY = band.curY = y;
  band.curRow.Save(band.curY);
  band.startColumn.Save(band.startX);
  band.startRow.Save(band.startY);
  band.curColumn.Save(band.curX);
  toolkit::MouseShow(ctx);
  const toolkit::MouseState end = DragBand(ctx, state, band);
  toolkit::MouseHide(ctx);
  RedrawWork(ctx, state);
  band.PutBack();
  const std::optional<int> endC = FigureCell(end.x, CellX(1));
  const std::optional<int> endR = FigureCell(end.y, CellY(1));
  if (endC && endR) {
    DrawFigure(ctx, state.currentTool, state.currentColour, kWorkLeft + *c, kPreviewTop + *r,
               kWorkLeft + *endC, kPreviewTop + *endR);
    ReadWorkPreview(ctx, state);
    RedrawBoard(ctx, state);
    state.iconModified = 1;
  }
  toolkit::MouseShow(ctx);
}

}  // namespace txpc::iconutil
