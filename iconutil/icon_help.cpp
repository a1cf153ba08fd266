#include "iconutil/icon_help.h"

#include "toolkit/help_viewer.h"

namespace txpc::iconutil {

void ShowIconHelp(IconContext& ctx, std::string_view helpFile, int16_t colour) {
  const toolkit::HelpLook look{.title = "Help", .shellHelpTitleEnd = 417, .loadFont = false};
  toolkit::ShowHelp(ctx.kit, ctx.rt, ctx.settings, "", helpFile, colour, look);
}

}  // namespace txpc::iconutil
