#pragma once
// The three dialogs of the shell-wide display settings: the background
// colour (TALVEX.COL), the text colour (TALVEX.MOD) and the system font
// (TALVEX.FOT). Each shows its choices drawn in the choice itself and takes a
// letter or a click; the screen under it is not saved, the editor redraws.
// Each returns with the pointer hidden.

#include "iconutil/icon_state.h"

namespace txpc::iconutil {

void BackgroundColourDialog(IconContext& ctx);
void TextColourDialog(IconContext& ctx);
void SystemFontDialog(IconContext& ctx);

}  // namespace txpc::iconutil
