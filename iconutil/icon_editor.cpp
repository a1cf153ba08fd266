#include "iconutil/icon_editor.h"

#include <optional>
#include <string>

#include "iconutil/editor_board.h"
#include "iconutil/editor_commands.h"
#include "iconutil/editor_keys.h"
#include "iconutil/editor_prompts.h"
#include "iconutil/icon_files.h"
#include "iconutil/icon_screen.h"
#include "iconutil/paint_tool.h"
#include "iconutil/tool_help.h"
#include "runtime/keyboard.h"
#include "runtime/runtime.h"
#include "toolkit/icon_button.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/settings.h"

namespace txpc::iconutil {
namespace {

enum class Step { kPass, kReload, kRedraw, kExit };

void Entry(IconContext& ctx, IconEditorState& state) {
  CreateEditPathWhenMissing(ctx);
  state.currentTool = 1;
  state.iconModified = 0;
  state.iconName = std::string(kFirstIcon);
  toolkit::LoadFontChecked(ctx.kit, ctx.rt, ctx.settings.fontNumber, ctx.settings.systemFontPointer);
}

// The whole window again and the named icon loaded onto it, the pointer
// hidden. A missing icon leaves the grids as they were, marked as changed, so
// that Save creates it.
void Reload(IconContext& ctx, IconEditorState& state) {
  state.gridOn = NoGridFileExists(ctx) ? 0 : 1;
  state.iconPath = ReadIconPath(ctx);
  DrawEditorWindow(ctx, state);
  if (const std::optional<std::string> name = ReadIconList(ctx)) state.iconName = *name;
  if (LoadIconOntoWorkPreview(ctx, state.iconPath + state.iconName)) {
    state.workPreviewFresh = false;
    ReadWorkPreview(ctx, state);
  } else {
    DrawPathBar(ctx, state);
    state.iconModified = 1;
  }
  state.currentColour = 0;
}

// Entered with the pointer hidden; shows it.
void Redraw(IconContext& ctx, IconEditorState& state) {
  FillColourBar(ctx, state);
  RedrawBoard(ctx, state);
  RedrawWork(ctx, state);
  DrawPathBar(ctx, state);
  RedrawCopyPreview(ctx, state);
  state.exitRequested = false;
  toolkit::MouseShow(ctx.kit);
}

// Outside the tool area: the tool's pointer over the board, the arrow off
// it; on the board's boundary lines the shape stays.
void UpdatePointerShape(IconContext& ctx, const IconEditorState& state, int x, int y) {
  if (!OutsideToolArea(x, y)) return;
  if (59 < x && x < 380 && 100 < y && y < 420) {
    const int shape = state.currentTool == 1   ? toolkit::kPointerNarrow
                      : state.currentTool == 2 ? toolkit::kPointerFrame
                                               : toolkit::kPointerCross;
    toolkit::SetPointerShape(ctx.kit, ctx.pointerShape, shape);
  } else if (x < 59 || x > 380 || y < 100 || y > 420) {
    toolkit::SetPointerShape(ctx.kit, ctx.pointerShape, toolkit::kPointerArrow);
  }
}

// The right button anywhere: the colour under the pointer becomes the drawing colour.
void PickColourUnderPointer(IconContext& ctx, IconEditorState& state, int x, int y) {
  toolkit::MouseHide(ctx.kit);
  state.currentColour = static_cast<int16_t>(ctx.rt.Graphics().Point(x, y));
  FillColourBar(ctx, state);
  toolkit::WaitMouseRelease(ctx.kit);
  toolkit::MouseShow(ctx.kit);
}

// A held move button moves once at the press, again after two changes of
// the tick count (so that a quick click moves once) and then once a tick,
// whatever the speed of the loop.
bool MoveDue(IconContext& ctx, IconEditorState& state) {
  const uint32_t tick = toolkit::TickCount(ctx.kit.Machine());
  if (state.lastMoveTick) {
    const uint32_t wait = state.moveRepeated ? 1 : 2;
    if (tick - *state.lastMoveTick < wait) return false;
    state.moveRepeated = true;
  }
  state.lastMoveTick = tick;
  return true;
}

Step StepAfter(PassEnd end) {
  switch (end) {
    case PassEnd::kReload:
      return Step::kReload;
    case PassEnd::kRedraw:
      return Step::kRedraw;
    default:
      return Step::kPass;
  }
}

// One pass of the loop; exitKey takes the key that asked to leave.
Step RunPass(IconContext& ctx, IconEditorState& state, int16_t& exitKey) {
  int16_t key = toolkit::ToKeyCode(runtime::InKey(ctx.kit.Machine()));
  const toolkit::MouseState mouse = toolkit::MouseGetState(ctx.kit);
  ShowToolHelp(ctx, state.help, mouse.x, mouse.y);
  if (mouse.buttons == 0) {
    state.snapshotTaken = false;
    state.lastMoveTick.reset();
    state.moveRepeated = false;
  }
  UpdatePointerShape(ctx, state, mouse.x, mouse.y);
  if (mouse.buttons == 1) {
    if (const std::optional<EditorCommand> command = ClickCommand(mouse.x, mouse.y)) {
      if (*command == EditorCommand::kLeaveKey) {
        key = kKeyEsc;
      } else if (*command == EditorCommand::kTabKey) {
        key = kKeyTab;
      } else if (!IsMove(*command) || MoveDue(ctx, state)) {
        if (const PassEnd end = RunEditorCommand(ctx, state, *command, mouse.x, mouse.y);
            end != PassEnd::kGoOn) {
          return StepAfter(end);
        }
      }
    }
  }
  if (mouse.buttons == 2) PickColourUnderPointer(ctx, state, mouse.x, mouse.y);
  if (key == kKeyEsc || key == kKeyTab) {
    state.exitRequested = true;
    exitKey = key;
  } else if (const std::optional<EditorCommand> command = KeyCommand(key)) {
    if (const PassEnd end = RunEditorCommand(ctx, state, *command, mouse.x, mouse.y); end != PassEnd::kGoOn) {
      return StepAfter(end);
    }
  }
  if (key == 0) return Step::kPass;
  if (state.exitRequested) return Step::kExit;
  toolkit::MouseShow(ctx.kit);
  return Step::kPass;
}

void ExitSequence(IconContext& ctx, IconEditorState& state, bool byTab) {
  toolkit::SetPointerShape(ctx.kit, ctx.pointerShape, toolkit::kPointerArrow);
  toolkit::MouseHide(ctx.kit);
  DrawIconButton(ctx, "", 21, 29, toolkit::kIconPressed);
  if (state.iconModified == 1) ExitSaveChangesPrompt(ctx, state);
  if (byTab) {
    ctx.rt.Graphics().Line(262, 24, 582, 63, TextColour(ctx), runtime::LineShape::kBox);
    toolkit::WaitMouseRelease(ctx.kit);
    toolkit::ResetLastRead(ctx.kit, ctx.rt, "");
  }
  WriteIconList(ctx, state.iconName, false);
}

}  // namespace

void IconEditor(IconContext& ctx, IconEditorState& state) {
  Entry(ctx, state);
  Step step = Step::kReload;
  int16_t exitKey = 0;
  for (;;) {
    if (step == Step::kReload) {
      Reload(ctx, state);
      step = Step::kRedraw;
    }
    if (step == Step::kRedraw) Redraw(ctx, state);
    step = RunPass(ctx, state, exitKey);
    if (step == Step::kExit) {
      ExitSequence(ctx, state, exitKey == kKeyTab);
      return;
    }
  }
}

}  // namespace txpc::iconutil
