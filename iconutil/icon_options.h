#pragma once
// The Options menu behind the editor's Options button and F1: another icon to
// edit (Open), a new one named (Create), an icon file of the icon directory
// deleted, renamed or moved, and the icon directory itself chosen anew (New
// Path). The editor then writes TALVEX.LST and reloads, so every change shows.

#include <string>

#include "iconutil/icon_state.h"

namespace txpc::iconutil {

// iconPath and iconName in and out; memory lives for the whole run. Entered
// and left with the pointer shown.
void IconOptionsMenu(IconContext& ctx, std::string& iconPath, std::string& iconName,
                     IconOptionsMemory& memory);

}  // namespace txpc::iconutil
