#pragma once
// IconEditor: TX_ICON between its start-up and its return to the shell. It
// loads the icon named in TALVEX.LST onto the board and the Work preview and
// runs one loop that polls the keyboard and the mouse until Esc or Tab.

#include "iconutil/icon_state.h"

namespace txpc::iconutil {

void IconEditor(IconContext& ctx, IconEditorState& state);

}  // namespace txpc::iconutil
