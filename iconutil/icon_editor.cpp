/*
 * Runs the icon editor as a loop over a step value. A reload takes the grid setting, the icon path
 * and the icon name from the editor's files and leads into a redraw; after that, passes poll the
 * keyboard and the mouse until a command asks for another reload or redraw, or a key asks to
 * leave. Clicks and keys are both turned into editor commands and share one dispatcher, and
 * IconEditorState carries what the passes have in common. Leaving first offers to save a changed
 * icon, then records the icon name.
 */
#include "iconutil/icon_editor.h"

#include <optional>
#include <string>

#include "iconutil/editor_board.h"
#include "iconutil/editor_commands.h"
#include "iconutil/editor_prompts.h"
#include "iconutil/icon_files.h"
#include "iconutil/icon_screen.h"
#include "iconutil/paint_tool.h"
#include "iconutil/tool_help.h"
#include "runtime/runtime.h"
#include "toolkit/icon_button.h"
#include "toolkit/key_codes.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/screen_area.h"
#include "toolkit/settings.h"

namespace txpc::iconutil {
namespace {

// What the loop does next: kReload also leads to a redraw, kPass goes straight to the next poll,
// and kExit ends the editor.
enum class Step { kPass, kReload, kRedraw, kExit };

void Entry(IconContext& ctx, IconEditorState& state) {
  CreateEditPathWhenMissing(ctx);
  state.currentTool = 1;
  state.iconModified = 0;
  // This name stays in force when Reload finds no readable icon list.
  state.iconName = std::string(kFirstIcon);
  toolkit::LoadFontChecked(ctx, ctx.settings.fontNumber, ctx.settings.systemFontPointer);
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
    // Loading only draws the icon on the screen, so the picture has to be read back from the
    // preview afterwards; the two steps cannot change places.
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
  toolkit::MouseShow(ctx);
}

// Outside the tool area: the tool's pointer over the board, the arrow off
// it; on the board's boundary lines the shape stays.
void UpdatePointerShape(IconContext& ctx, const IconEditorState& state, int x, int y) {
  if (!OutsideToolArea(x, y)) return;
  constexpr toolkit::ScreenArea kBoard{59, 100, 380, 420};
  if (kBoard.HoldsStrictly(x, y)) {
    const int shape = state.currentTool == 1   ? toolkit::kPointerNarrow
                      : state.currentTool == 2 ? toolkit::kPointerFrame
                                               : toolkit::kPointerCross;
    toolkit::SetPointerShape(ctx, ctx.pointerShape, shape);
  } else if (!kBoard.HoldsInclusive(x, y)) {
    toolkit::SetPointerShape(ctx, ctx.pointerShape, toolkit::kPointerArrow);
  }
}

// The right button anywhere: the colour under the pointer becomes the drawing colour.
void PickColourUnderPointer(IconContext& ctx, IconEditorState& state, int x, int y) {
  toolkit::MouseHide(ctx);
  state.currentColour = static_cast<int16_t>(ctx.rt.Graphics().Point(x, y));
  FillColourBar(ctx, state);
  toolkit::WaitMouseRelease(ctx);
  toolkit::MouseShow(ctx);
}

// Called for ends other than kGoOn. An end that is neither a reload nor a redraw just lets the
// loop poll again.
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
  int16_t key = toolkit::PollKeyCode(ctx);
  const toolkit::MouseState mouse = toolkit::MouseGetState(ctx);
  ShowToolHelp(ctx, state.help, mouse.x, mouse.y);
  // The snapshot flag and the move repeat last for one press of the button; its release readies
  // both for the next press.
  if (mouse.buttons == 0) {
    state.snapshotTaken = false;
    state.moveRepeat.Release();
  }
  UpdatePointerShape(ctx, state, mouse.x, mouse.y);
  if (mouse.buttons == 1) {
    if (const std::optional<EditorCommand> command = ClickCommand(mouse.x, mouse.y)) {
      // A click that means Esc or Tab is only turned into that key here, so the key test further
      // down handles both ways of leaving.
      if (*command == EditorCommand::kLeaveKey) {
        key = toolkit::kKeyEsc;
      } else if (*command == EditorCommand::kTabKey) {
        key = toolkit::kKeyTab;
      } else {
        if (IsMove(*command)) state.moveRepeat.BeforeStep(ctx);
        // A command that ends the pass returns at once, and a key polled in the same pass is
        // dropped.
        if (const PassEnd end = RunEditorCommand(ctx, state, *command, mouse.x, mouse.y);
            end != PassEnd::kGoOn) {
          return StepAfter(end);
        }
      }
    }
  }
  if (mouse.buttons == 2) PickColourUnderPointer(ctx, state, mouse.x, mouse.y);
  if (key == toolkit::kKeyEsc || key == toolkit::kKeyTab) {
    state.exitRequested = true;
    exitKey = key;
  } else if (const std::optional<EditorCommand> command = KeyCommand(key)) {
    if (const PassEnd end = RunEditorCommand(ctx, state, *command, mouse.x, mouse.y); end != PassEnd::kGoOn) {
      return StepAfter(end);
    }
  }
  // Both ways of leaving have set a key by now, so exitRequested takes effect in the pass that set
  // it.
  if (key == 0) return Step::kPass;
  if (state.exitRequested) return Step::kExit;
  toolkit::MouseShow(ctx);
  return Step::kPass;
}

void ExitSequence(IconContext& ctx, IconEditorState& state, bool byTab) {
  toolkit::SetPointerShape(ctx, ctx.pointerShape, toolkit::kPointerArrow);
  toolkit::MouseHide(ctx);
  DrawIconButton(ctx, "", 21, 29, toolkit::kIconPressed);
  if (state.iconModified == 1) ExitSaveChangesPrompt(ctx, state);
  if (byTab) {
    ctx.rt.Graphics().Line(262, 24, 582, 63, TextColour(ctx), runtime::LineShape::kBox);
    toolkit::WaitMouseRelease(ctx);
    toolkit::ResetLastRead(ctx, "");
  }
  // Written after the save question, so that the list gets the name the state holds once the
  // prompt is done.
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
    // Not an else branch: after a reload the step has become kRedraw, so the window is completed
    // before any input is polled.
    if (step == Step::kRedraw) Redraw(ctx, state);
    step = RunPass(ctx, state, exitKey);
    if (step == Step::kExit) {
      ExitSequence(ctx, state, exitKey == toolkit::kKeyTab);
      return;
    }
  }
}

}  // namespace txpc::iconutil
