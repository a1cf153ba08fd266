#pragma once
// TX_ICON's help viewer: the toolkit's, with the help file in the current
// directory, the font already loaded, the title "Help" and a title bar that
// ends at x 417 for the shell's own help.

#include <cstdint>
#include <string_view>

#include "iconutil/icon_state.h"

namespace txpc::iconutil {

inline constexpr std::string_view kIconHelpFile = "TX_ICON.HLP";

// Returns with the pointer hidden and the help file closed.
void ShowIconHelp(IconContext& ctx, std::string_view helpFile, int16_t colour);

}  // namespace txpc::iconutil
