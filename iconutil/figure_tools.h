#pragma once
// The figure tools 3 to 6: box, filled box, ellipse and filled ellipse. A
// press on the board starts a rubber band that follows the pointer over the
// board until the buttons are released; the figure from the start to the end
// cell is then drawn on the Work preview and read back into the picture.

#include <cstdint>

#include "iconutil/icon_state.h"

namespace txpc::iconutil {

// The figure of tool 3 to 6 on the Work preview from pixel (sx, sy) to (tx, ty).
void DrawFigure(IconContext& ctx, int16_t tool, int16_t colour, int sx, int sy, int tx, int ty);

// A press of the left button at (x, y) on the board with tool 3 to 6: runs
// until the buttons are released.
void FigureAction(IconContext& ctx, IconEditorState& state, int16_t x, int16_t y);

}  // namespace txpc::iconutil
