#pragma once
// Icon buttons: a 42x42 raised panel with a 32x32 icon read from an icon file,
// shown pressed and released by redrawing its bevel alone. The icon's top-left
// pixel goes to (x-1, y-1) and the panel covers (x-6, y-6)-(x+35, y+35).

#include <cstdint>
#include <string_view>

#include "toolkit/program.h"
#include "toolkit/toolkit.h"

namespace txpc::toolkit {

struct ShellSettings;

enum IconButtonMode : int16_t {
  kIconDraw = 0,      // the panel and the icon
  kIconPressed = 1,   // the sunken bevel alone
  kIconReleased = 2,  // the raised bevel alone
};

// Any other mode draws nothing. An empty iconFile gives the panel alone; a
// file that is missing or is no 32x32 icon (or a name with wildcards) gives the
// panel alone and, in mode 0, "Can't Find: " and its bare name in a red box
// for 50 ticks, with the screen under the box put back afterwards.
void DrawIconButton(ProgramContext& ctx, std::string_view iconFile, int16_t x, int16_t y, int16_t mode);

// TX_ICON's form: the same, except that the red box's message is drawn in the
// system font, loaded again first (the current font number), and shows at most
// the first 12 characters of the name.
void DrawIconButtonInSystemFont(ProgramContext& ctx, ShellSettings& settings, std::string_view iconFile,
                                int16_t x, int16_t y, int16_t mode);

}  // namespace txpc::toolkit
