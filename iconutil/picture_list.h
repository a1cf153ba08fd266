#pragma once
// The picture list, the editor's F5 command and the button at (226,29): the
// icons of the icon directory as icon buttons, 96 to a page, and a click on
// one makes it the icon to edit.

#include <cstdint>

#include "iconutil/editor_commands.h"
#include "iconutil/icon_state.h"

namespace txpc::iconutil {

// The page's icon button j (1 to 12) of row k (1 to 8).
constexpr int16_t PictureButtonX(int j) { return static_cast<int16_t>(30 + 50 * (j - 1)); }
constexpr int16_t PictureButtonY(int k) { return static_cast<int16_t>(77 + 47 * (k - 1)); }
inline constexpr int kPicturesPerPage = 96;

// The entry shown first on the page after Up or Down, given next (one past
// the last entry shown) and the number of icons n.
int PageAfterDown(int next, int n);
int PageAfterUp(int next);

// Ends in the editor's Reload, or in Redraw when the directory holds no icon
// (the window drawn again, the picture kept). A pick writes TALVEX.LST.
PassEnd PictureList(IconContext& ctx, IconEditorState& state);

}  // namespace txpc::iconutil
