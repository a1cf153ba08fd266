#pragma once
// The icon editor's boxes over the board: the red message box and the
// "Save Changes ?" question, in its form before a command and in the form of
// the exit.

#include <cstdint>
#include <string_view>

#include "iconutil/icon_state.h"
#include "toolkit/dos_block.h"

namespace txpc::iconutil {

// The screen under the boxes over the board, (70,116)-(306,161), kept while
// the object exists; PutBack puts it on the screen again.
class SavedMessageArea {
 public:
  explicit SavedMessageArea(IconContext& ctx);
  void PutBack();

 private:
  IconContext& ctx_;
  toolkit::DosBlock block_;
};

// The system font of the settings loaded again.
void ReloadFont(IconContext& ctx);

// The red box (80,117)-(300,153) with the message in the system font at (x, y)
// for ticks; the screen under it is the caller's.
void ShowRedBox(IconContext& ctx, std::string_view message, int16_t x, int16_t y, int16_t ticks);

// A red box with the message for 40 ticks, the screen under it put back.
void ShowIconMessage(IconContext& ctx, std::string_view message);

// The Save command of the button at (530,160) and the key S: the Work preview
// to the icon file. A save that wrote nothing shows why and leaves
// iconModified as it was; false then.
bool SaveCurrentIcon(IconContext& ctx, IconEditorState& state);

// Before help, Options and the picture list: the question over a saved
// rectangle; OK saves (and asks again when the save failed), Cancel keeps the
// file as it is. Either way the changes count as dealt with: iconModified 0.
void SaveChangesPrompt(IconContext& ctx, IconEditorState& state);

// The question of the exit, on the screen as it is and with the system font
// loaded again after its buttons are drawn; OK saves, asking again while the
// save fails.
void ExitSaveChangesPrompt(IconContext& ctx, IconEditorState& state);

}  // namespace txpc::iconutil
