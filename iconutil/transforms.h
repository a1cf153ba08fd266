#pragma once
// The icon editor's whole-picture commands: the moves by one pixel with
// wrap-round, rotate, the two flips, clear, copy, replace and undo. Each
// draws its button pressed while it runs; those that change the picture take
// the undo snapshot of the picture before the change.

#include <cstdint>

#include "iconutil/icon_grid.h"
#include "iconutil/icon_state.h"

namespace txpc::iconutil {

enum class GridTransform {
  kMoveUp,
  kMoveDown,
  kMoveLeft,
  kMoveRight,
  kRotate,
  kFlipLeftRight,
  kFlipTopBottom
};

// The picture after the transform; nothing is lost, every move wraps round.
IconGrid Transformed(const IconGrid& old, GridTransform transform);

// A move from its button or arrow key: no wait for the release, so a held
// button moves again.
void MoveCommand(IconContext& ctx, IconEditorState& state, GridTransform move);
// Rotate and the flips wait for the release before the button is drawn.
void RotateOrFlipCommand(IconContext& ctx, IconEditorState& state, GridTransform transform);
// Every pixel in the drawing colour.
void ClearCommand(IconContext& ctx, IconEditorState& state);
// The copy buffer into the picture.
void ReplaceCommand(IconContext& ctx, IconEditorState& state);
// The picture into the copy buffer; the picture stays unchanged.
void CopyCommand(IconContext& ctx, IconEditorState& state);
// The picture read back from the UnDo preview, which takes the one shown
// before: a second UnDo brings it back. Nothing before the first snapshot.
void UndoCommand(IconContext& ctx, IconEditorState& state);

}  // namespace txpc::iconutil
