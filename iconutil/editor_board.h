#pragma once
// The icon editor's pictures on the screen: the board of 32x32 cells, the
// Work, UnDo and Copy previews at true size, the colour bar and the path bar.
// The Work preview is part of the picture's data: a loaded icon is put there
// and read back into workGrid, the undo snapshot is a copy of it, and Save
// captures it.

#include <cstdint>

#include "iconutil/icon_state.h"

namespace txpc::iconutil {

// The top left corner of board cell (c, r), c and r from 1 to 32.
constexpr int16_t CellX(int c) { return static_cast<int16_t>(60 + 10 * (c - 1)); }
constexpr int16_t CellY(int r) { return static_cast<int16_t>(100 + 10 * (r - 1)); }
// Preview pixel (c, r): Work at (438 + c, 93 + r), UnDo and Copy beside it.
inline constexpr int16_t kWorkLeft = 438;
inline constexpr int16_t kUndoLeft = 493;
inline constexpr int16_t kCopyLeft = 548;
inline constexpr int16_t kPreviewTop = 93;
// The Work preview's corners.
inline constexpr int16_t kWorkX1 = 439, kWorkY1 = 94, kWorkX2 = 470, kWorkY2 = 125;

// The whole window (DrawIconScreen); its Work preview is grey then, no
// picture to take as the undo snapshot.
void DrawEditorWindow(IconContext& ctx, IconEditorState& state);
// One cell in its colour, framed in colour 8 when the grid is on.
void DrawBoardCell(IconContext& ctx, const IconEditorState& state, int c, int r, int16_t colour);
void RedrawBoard(IconContext& ctx, const IconEditorState& state);
// Takes the undo snapshot first, then draws workGrid on the Work preview; on
// the grey of a fresh window the snapshot is taken of the picture drawn.
void RedrawWork(IconContext& ctx, IconEditorState& state);
void RedrawCopyPreview(IconContext& ctx, const IconEditorState& state);
// workGrid from the colours on the Work preview.
void ReadWorkPreview(IconContext& ctx, IconEditorState& state);
// Once a command (snapshotTaken clear): the Work preview copied to the UnDo preview.
void TakeUndoSnapshot(IconContext& ctx, IconEditorState& state);
// Board and Work preview redrawn, the system font loaded again, the picture changed.
void RefreshAfterEdit(IconContext& ctx, IconEditorState& state);
// The striped bar above the board with the icon's path and name.
void DrawPathBar(IconContext& ctx, const IconEditorState& state);
void FillColourBar(IconContext& ctx, const IconEditorState& state);

}  // namespace txpc::iconutil
