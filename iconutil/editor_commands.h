#pragma once
// What a pass of the icon editor's loop can start: the commands behind the
// click zones and the keys, their two tables, and how each ends the pass.

#include <cstdint>
#include <optional>

#include "iconutil/icon_state.h"

namespace txpc::iconutil {

enum class EditorCommand {
  kGridToggle,
  kMoveLeft,
  kMoveRight,
  kMoveUp,
  kMoveDown,
  kHelp,
  kPictureList,
  kSave,
  kCopy,
  kReplace,
  kClear,
  kPaintTool,
  kRecolourTool,
  kBoxTool,
  kFilledBoxTool,
  kEllipseTool,
  kFilledEllipseTool,
  kUndo,
  kRotate,
  kFlipLeftRight,
  kFlipTopBottom,
  kFontDialog,
  kTextColourDialog,
  kBackgroundDialog,
  kOptions,
  kLeaveKey,  // the key becomes Esc
  kTabKey,    // the key becomes Tab
  kPalettePick,
  kBoardAction,
};

constexpr bool IsMove(EditorCommand command) {
  return command == EditorCommand::kMoveLeft || command == EditorCommand::kMoveRight ||
         command == EditorCommand::kMoveUp || command == EditorCommand::kMoveDown;
}

// How a command ends the pass: on with the remaining zones and the keys, or
// out of it into Reload or Redraw.
enum class PassEnd { kGoOn, kReload, kRedraw };

// The command of the left button's zone at (x, y), bounds excluded.
std::optional<EditorCommand> ClickCommand(int16_t x, int16_t y);
// The command of a key (letters in either case); Esc and Tab are the exit's.
std::optional<EditorCommand> KeyCommand(int16_t key);

// Runs a command; (x, y) is the pointer for the palette and the board.
PassEnd RunEditorCommand(IconContext& ctx, IconEditorState& state, EditorCommand command, int16_t x,
                         int16_t y);

}  // namespace txpc::iconutil
