#pragma once
// The icon editor's boxes over the board: the red message box and the
// "Save Changes ?" question, in its form before a command and in the form of
// the exit.

#include <string_view>

#include "iconutil/icon_state.h"

namespace txpc::iconutil {

// A red box with the message for 40 ticks, the screen under it put back.
void ShowIconMessage(IconContext& ctx, std::string_view message);

// The Save command of the button at (530,160) and the key S: the Work preview
// to the icon file. A save that wrote nothing shows why and leaves
// iconModified as it was; false then.
bool SaveCurrentIcon(IconContext& ctx, IconEditorState& state);

// Before help, Options and the picture list: the question over a saved
// rectangle; OK saves (and asks again when the save failed), Cancel keeps the
// file as it is. The caller sets iconModified to 0.
void SaveChangesPrompt(IconContext& ctx, IconEditorState& state);

// The question of the exit, on the screen as it is and with the system font
// loaded again after its buttons are drawn; OK saves, asking again while the
// save fails.
void ExitSaveChangesPrompt(IconContext& ctx, IconEditorState& state);

}  // namespace txpc::iconutil
