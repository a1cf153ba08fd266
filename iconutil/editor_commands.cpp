/*
 * Turns a click or a key into an EditorCommand and carries it out. ClickCommand and KeyCommand
 * only look the command up in their tables; RunEditorCommand then offers it to RunEditCommand,
 * next to RunSettingsDialog, and last to its own switch. The PassEnd it returns tells the caller
 * whether the pass goes on or ends in a reload or a redraw. Help and Options end in a reload, so
 * they first ask about changes while iconModified is 1.
 */
#include "iconutil/editor_commands.h"

#include <array>

#include "iconutil/editor_board.h"
#include "iconutil/editor_prompts.h"
#include "iconutil/figure_tools.h"
#include "iconutil/icon_files.h"
#include "iconutil/icon_help.h"
#include "iconutil/icon_options.h"
#include "iconutil/icon_screen.h"
#include "iconutil/paint_tool.h"
#include "iconutil/picture_list.h"
#include "iconutil/settings_dialogs.h"
#include "iconutil/transforms.h"
#include "runtime/runtime.h"
#include "toolkit/edit_field.h"
#include "toolkit/gprint.h"
#include "toolkit/icon_button.h"
#include "toolkit/key_codes.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/screen_area.h"
#include "toolkit/strings.h"

namespace txpc::iconutil {
namespace {

// Six pixels right of the left bound of the button's click zone (56 + 6), as with the help and
// dialog buttons; their common y, 29, is the zones' top 24 + 5.
constexpr int16_t kOptionsButtonX = 62;

// Neighbouring zones share a bound, and since bounds are excluded the shared line belongs to
// neither: at y 210, x 564 is Copy, 566 is Rotate, and 565 gives no command.
struct ClickZone {
  toolkit::ScreenArea area;  // bounds excluded
  EditorCommand command;
};
// Tested in this order; no two overlap.
constexpr auto kClickZones = std::to_array<ClickZone>({
    {{381, 78, 402, 98}, EditorCommand::kGridToggle},
    {{565, 168, 579, 182}, EditorCommand::kMoveLeft},
    {{593, 168, 606, 182}, EditorCommand::kMoveRight},
    {{579, 155, 593, 168}, EditorCommand::kMoveUp},
    {{579, 182, 593, 196}, EditorCommand::kMoveDown},
    {{583, 24, 624, 65}, EditorCommand::kHelp},
    {{220, 24, 261, 65}, EditorCommand::kPictureList},
    {{524, 155, 565, 196}, EditorCommand::kSave},
    {{524, 196, 565, 237}, EditorCommand::kCopy},
    {{524, 237, 565, 278}, EditorCommand::kReplace},
    {{524, 278, 565, 319}, EditorCommand::kClear},
    {{524, 319, 565, 360}, EditorCommand::kPaintTool},
    {{565, 319, 606, 360}, EditorCommand::kRecolourTool},
    {{524, 360, 565, 401}, EditorCommand::kBoxTool},
    {{565, 360, 606, 401}, EditorCommand::kFilledBoxTool},
    {{524, 401, 565, 442}, EditorCommand::kEllipseTool},
    {{565, 401, 606, 442}, EditorCommand::kFilledEllipseTool},
    {{565, 278, 606, 319}, EditorCommand::kUndo},
    {{565, 196, 606, 237}, EditorCommand::kRotate},
    {{565, 260, 588, 278}, EditorCommand::kFlipLeftRight},
    {{588, 237, 606, 260}, EditorCommand::kFlipTopBottom},
    {{97, 24, 138, 65}, EditorCommand::kFontDialog},
    {{138, 24, 179, 65}, EditorCommand::kTextColourDialog},
    {{179, 24, 220, 65}, EditorCommand::kBackgroundDialog},
    {{56, 24, 97, 65}, EditorCommand::kOptions},
    {{16, 24, 56, 65}, EditorCommand::kLeaveKey},
    {{262, 24, 582, 63}, EditorCommand::kTabKey},
    {{439, 159, 470, 433}, EditorCommand::kPalettePick},
    {{59, 99, 380, 420}, EditorCommand::kBoardAction},
});

// Extended keys are negative codes and characters positive ones, so the two kinds can't collide in
// one table.
struct KeyEntry {
  int16_t key;
  EditorCommand command;
};
// Letters must be entered in upper case, because KeyCommand folds the key before it compares.
// Undo, rotate, the flips and the four figure tools have no key here and are reached by their
// click zones.
constexpr auto kKeyTable = std::to_array<KeyEntry>({
    {toolkit::kKeyDown, EditorCommand::kMoveDown},
    {toolkit::kKeyUp, EditorCommand::kMoveUp},
    {toolkit::kKeyRight, EditorCommand::kMoveRight},
    {toolkit::kKeyLeft, EditorCommand::kMoveLeft},
    {toolkit::kKeyF10, EditorCommand::kHelp},
    {toolkit::kKeyF5, EditorCommand::kPictureList},
    {toolkit::kKeyF4, EditorCommand::kBackgroundDialog},
    {toolkit::kKeyF3, EditorCommand::kTextColourDialog},
    {toolkit::kKeyF2, EditorCommand::kFontDialog},
    {toolkit::kKeyF1, EditorCommand::kOptions},
    {'#', EditorCommand::kGridToggle},
    {'R', EditorCommand::kRecolourTool},
    {'B', EditorCommand::kPaintTool},
    {'S', EditorCommand::kSave},
    {'E', EditorCommand::kClear},
    {'P', EditorCommand::kReplace},
    {'C', EditorCommand::kCopy},
});

void PrintGridMark(IconContext& ctx, int16_t colour, int16_t emboss) {
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, "#", 388, 84, toolkit::kStyleShadowed, colour, 8, 0,
                  emboss);
}

// The grid button pressed while PAINTGRD.IFO is made or deleted, then grey
// until the next full redraw. It waits for the release, so that a held button
// toggles once.
PassEnd ToggleGrid(IconContext& ctx, IconEditorState& state) {
  toolkit::MouseHide(ctx);
  toolkit::DrawBox3D(ctx, 381, 77, 402, 97, 8, 15, 7, 7, -1);
  PrintGridMark(ctx, 15, 1);
  // Only the flag changes here. The cells on the board keep their old frames until DrawBoardCell
  // draws them again with the new gridOn, which is why the pass ends in kRedraw.
  state.gridOn = ToggleNoGridFile(ctx);
  toolkit::WaitMouseRelease(ctx);
  toolkit::DrawBox3D(ctx, 381, 77, 402, 97, 15, 8, 7, 7, -1);
  PrintGridMark(ctx, 15, 0);
  return PassEnd::kRedraw;
}

PassEnd ShowHelpCommand(IconContext& ctx, IconEditorState& state) {
  toolkit::MouseHide(ctx);
  DrawIconButton(ctx, "", 589, 29, toolkit::kIconPressed);
  toolkit::MouseShow(ctx);
  // Asked before the help covers the screen: a save takes its picture from the Work preview, which
  // has to be still visible.
  if (state.iconModified == 1) SaveChangesPrompt(ctx, state);
  toolkit::MouseHide(ctx);
  ShowIconStatus(ctx, "");
  ShowIconHelp(ctx, kIconHelpFile, ctx.settings.backgroundColour);
  return PassEnd::kReload;
}

void PickColour(IconContext& ctx, IconEditorState& state, int16_t x, int16_t y) {
  toolkit::MouseHide(ctx);
  // The colour is whatever the screen shows at the pointer, with no table from position to colour
  // number. The pointer is hidden first so that its own pixels aren't read.
  state.currentColour = static_cast<int16_t>(ctx.rt.Graphics().Point(x, y));
  FillColourBar(ctx, state);
  toolkit::MouseShow(ctx);
  // Without this wait a button still held would pick again on the next pass.
  toolkit::WaitMouseRelease(ctx);
}

// The Options menu over the saved icon; TALVEX.LST then names the icon to
// edit, and the reload shows whatever the menu changed.
PassEnd OptionsCommand(IconContext& ctx, IconEditorState& state) {
  // Has to come before the menu, which is given the icon's path and name and so works with the
  // file, not with unsaved cells.
  if (state.iconModified == 1) SaveChangesPrompt(ctx, state);
  toolkit::MouseHide(ctx);
  DrawIconButton(ctx, "", kOptionsButtonX, 29, toolkit::kIconPressed);
  toolkit::MouseShow(ctx);
  // Lets the click that chose Options end before the menu opens.
  toolkit::WaitMouseRelease(ctx);
  IconOptionsMenu(ctx, state.iconPath, state.iconName, state.options);
  toolkit::MouseHide(ctx);
  // Loads the font by the settings as they stand after the menu.
  ReloadFont(ctx);
  DrawIconButton(ctx, "", kOptionsButtonX, 29, toolkit::kIconReleased);
  WriteIconList(ctx, state.iconName, true);
  return PassEnd::kReload;
}

// An empty result means the command is no transform; RunEditCommand uses that as its test and goes
// on to the tools.
std::optional<GridTransform> TransformOf(EditorCommand command) {
  switch (command) {
    case EditorCommand::kMoveLeft:
      return GridTransform::kMoveLeft;
    case EditorCommand::kMoveRight:
      return GridTransform::kMoveRight;
    case EditorCommand::kMoveUp:
      return GridTransform::kMoveUp;
    case EditorCommand::kMoveDown:
      return GridTransform::kMoveDown;
    case EditorCommand::kRotate:
      return GridTransform::kRotate;
    case EditorCommand::kFlipLeftRight:
      return GridTransform::kFlipLeftRight;
    case EditorCommand::kFlipTopBottom:
      return GridTransform::kFlipTopBottom;
    default:
      return std::nullopt;
  }
}

void ToolAction(IconContext& ctx, IconEditorState& state, int16_t x, int16_t y) {
  if (state.currentTool == 1) {
    PaintAction(ctx, state, x, y);
  } else if (state.currentTool == 2) {
    RecolourAction(ctx, state, x, y);
  } else {
    // Tools 3 to 6 share one drag; FigureAction hands the number to DrawFigure, which picks the
    // shape.
    FigureAction(ctx, state, x, y);
  }
}

// The commands that change the picture or the tool; false for any other.
bool RunEditCommand(IconContext& ctx, IconEditorState& state, EditorCommand command, int16_t x, int16_t y) {
  if (const std::optional<GridTransform> transform = TransformOf(command)) {
    // The moves have their own command function, apart from the rotation and the flips, though all
    // seven are GridTransform values.
    if (IsMove(command)) {
      MoveCommand(ctx, state, *transform);
    } else {
      RotateOrFlipCommand(ctx, state, *transform);
    }
    return true;
  }
  // The six tool commands stand in the order of the tools' numbers.
  if (command >= EditorCommand::kPaintTool && command <= EditorCommand::kFilledEllipseTool) {
    // Takes the tool number from the enum's order: kEllipseTool is four places after kPaintTool,
    // so 1 + 4 gives tool 5, the ellipse of DrawFigure. A new command placed between the six would
    // shift the numbers and be taken for a tool itself.
    SelectTool(
        ctx, state,
        static_cast<int16_t>(1 + static_cast<int>(command) - static_cast<int>(EditorCommand::kPaintTool)));
    return true;
  }
  switch (command) {
    case EditorCommand::kClear:
      ClearCommand(ctx, state);
      return true;
    case EditorCommand::kReplace:
      ReplaceCommand(ctx, state);
      return true;
    case EditorCommand::kCopy:
      CopyCommand(ctx, state);
      return true;
    case EditorCommand::kUndo:
      UndoCommand(ctx, state);
      return true;
    case EditorCommand::kBoardAction:
      ToolAction(ctx, state, x, y);
      return true;
    default:
      // Tells RunEditorCommand to try the dialogs and its own switch; true would end the command
      // with kGoOn.
      return false;
  }
}

// One settings button: the command that opens it, the x where it is drawn, whether the mouse
// button must be up before the dialog starts, and the dialog to run.
struct DialogButton {
  EditorCommand command;
  int16_t x;
  bool waitsForRelease;
  void (*dialog)(IconContext&);
};
constexpr auto kDialogButtons = std::to_array<DialogButton>({
    {EditorCommand::kFontDialog, 103, true, SystemFontDialog},
    {EditorCommand::kTextColourDialog, 144, false, TextColourDialog},
    {EditorCommand::kBackgroundDialog, 185, true, BackgroundColourDialog},
});

// A settings dialog, then the whole window again in the settings it leaves;
// the picture and the drawing colour stay.
std::optional<PassEnd> RunSettingsDialog(IconContext& ctx, IconEditorState& state, EditorCommand command) {
  for (const DialogButton& button : kDialogButtons) {
    if (button.command != command) continue;
    toolkit::MouseHide(ctx);
    DrawIconButton(ctx, "", button.x, 29, toolkit::kIconPressed);
    if (button.waitsForRelease) toolkit::WaitMouseRelease(ctx);
    button.dialog(ctx);
    // The dialog may have changed the font settings, and DrawPathBar prints with this font, so the
    // load comes before it.
    toolkit::LoadFontChecked(ctx, ctx.settings.fontNumber, ctx.settings.systemFontPointer);
    // Also sets workPreviewFresh, so that the next RedrawWork doesn't take the grey preview as the
    // undo picture. The cells in workGrid aren't touched.
    DrawEditorWindow(ctx, state);
    DrawPathBar(ctx, state);
    return PassEnd::kRedraw;
  }
  // Not a dialog command: the caller goes on to its own switch.
  return std::nullopt;
}

}  // namespace

std::optional<EditorCommand> ClickCommand(int16_t x, int16_t y) {
  for (const ClickZone& zone : kClickZones) {
    if (zone.area.HoldsStrictly(x, y)) return zone.command;
  }
  return std::nullopt;
}

std::optional<EditorCommand> KeyCommand(int16_t key) {
  // Negative extended codes stay out of the cast to char and the folding, so they reach the table
  // unchanged; 's' becomes 'S' and finds Save.
  if (key > 0) key = static_cast<int16_t>(toolkit::FoldCase(static_cast<char>(key)));
  for (const KeyEntry& entry : kKeyTable) {
    if (entry.key == key) return entry.command;
  }
  return std::nullopt;
}

PassEnd RunEditorCommand(IconContext& ctx, IconEditorState& state, EditorCommand command, int16_t x,
                         int16_t y) {
  // The three groups don't overlap, so a command handled here never reaches the dialogs or the
  // switch below.
  if (RunEditCommand(ctx, state, command, x, y)) return PassEnd::kGoOn;
  if (const std::optional<PassEnd> end = RunSettingsDialog(ctx, state, command)) return *end;
  switch (command) {
    case EditorCommand::kGridToggle:
      return ToggleGrid(ctx, state);
    case EditorCommand::kHelp:
      return ShowHelpCommand(ctx, state);
    // The result can be dropped: SaveCurrentIcon has already shown the reason for a failure and
    // left iconModified set, and the pass goes on either way.
    case EditorCommand::kSave:
      (void)SaveCurrentIcon(ctx, state);
      return PassEnd::kGoOn;
    case EditorCommand::kPalettePick:
      PickColour(ctx, state, x, y);
      return PassEnd::kGoOn;
    case EditorCommand::kOptions:
      return OptionsCommand(ctx, state);
    case EditorCommand::kPictureList:
      return PictureList(ctx, state);
    // kLeaveKey and kTabKey come here: they stand for keys and have no action of their own in this
    // function.
    default:
      return PassEnd::kGoOn;
  }
}

}  // namespace txpc::iconutil
