#include "iconutil/icon_help.h"

#include "toolkit/help_viewer.h"

namespace txpc::iconutil {

void ShowIconHelp(IconContext& ctx, std::string_view helpFile, int16_t colour) {
  toolkit::HelpLook look;
  // The viewer draws in the font already loaded.
  look.loadFont = [] {};
  look.titleBarRight = helpFile == "TALVEX.HLP" ? 417 : 580;
  look.title = "Help";
  toolkit::ShowHelpWith(ctx, ctx.settings, helpFile, colour, look);
}

}  // namespace txpc::iconutil
