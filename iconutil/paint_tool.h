#pragma once
// The drawing tools' selection, the paint tool (tool 1: one board cell at a
// time in the drawing colour, on the board and in the Work preview) and the
// recolour tool (tool 2: every pixel of one colour in the drawing colour).

#include <cstdint>

#include "iconutil/icon_state.h"
#include "toolkit/screen_area.h"

namespace txpc::iconutil {

// The board, where the drawing tools act; bounds excluded.
inline constexpr toolkit::ScreenArea kBoardArea{59, 99, 380, 420};
constexpr bool OnBoard(int x, int y) { return kBoardArea.HoldsStrictly(x, y); }

// currentTool := tool, its frame drawn, then the wait for the buttons' release.
void SelectTool(IconContext& ctx, IconEditorState& state, int16_t tool);

// A press of the left button at (x, y) on the board with the paint tool,
// called on every pass while it is held: the cell strictly inside whose frame
// the point lies takes the drawing colour; a point on a frame line paints
// nothing. A cell already of that colour takes no undo snapshot.
void PaintAction(IconContext& ctx, IconEditorState& state, int16_t x, int16_t y);

// A press at (x, y) on the board with the recolour tool: every pixel of the
// picture in the colour of the cell under the point, connected or not, takes
// the drawing colour. The colour is the cell's, also on a frame line.
void RecolourAction(IconContext& ctx, IconEditorState& state, int16_t x, int16_t y);

}  // namespace txpc::iconutil
