#include "util/directory_list.h"

#include <vector>

#include "machine/machine.h"
#include "runtime/runtime.h"
#include "toolkit/bios_text.h"
#include "toolkit/files.h"
#include "toolkit/gprint.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/list_menu.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"

namespace txpc::util {
namespace {

constexpr int16_t kNotReadyTicks = 60;

}  // namespace

void SortByMenu(UtilContext& ctx, int16_t& sortMode) {
  std::vector<std::string> items = {"", " Filename   ", " Extension  ", " File Size  ", " File Date  "};
  int16_t count = static_cast<int16_t>(items.size() - 1);
  std::string choice;
  int16_t width = 0;  // the width of the first item
  toolkit::ListMenu(ctx.kit, ctx.rt, items, "  Sort By:  ", count, choice, width, 12, 60, 25);
  sortMode = count;
}

int16_t CheckDrive(UtilContext& ctx, std::string_view spec, int16_t checkWrite) {
  const std::size_t colon = spec.find(':');
  const std::string_view drive = colon == std::string_view::npos ? std::string_view() : spec.substr(0, colon);
  if (!toolkit::DriveReady(ctx.kit, drive)) {
    toolkit::MouseHide(ctx.kit);
    toolkit::DrawBox3D(ctx.rt, 30, 75, 592, 106, 12, 8, 4, 0, -1);
    toolkit::GPrint(ctx.kit, ctx.rt, ctx.settings.systemFontPointer, "Disk Drive Not Ready!!!", 88, 88,
                    toolkit::kStyleShadowed, 14, 20, 0, 0);
    toolkit::MouseShow(ctx.kit);
    toolkit::WaitTicks(ctx.kit.Pc(), kNotReadyTicks);
    return 0;
  }
  if (checkWrite != 0) {
    const bool writable = toolkit::DriveWritable(ctx.kit, drive);
    toolkit::MouseHide(ctx.kit);
    ctx.rt.Gfx().Line(408, 386, 611, 404, writable ? 7 : 4, LineShape::kFilledBox);
    if (!writable) toolkit::PrintGraphText(ctx.kit.Pc(), "Disk Write Protected !", 411, 388, 14, 4);
    toolkit::MouseShow(ctx.kit);
  }
  return -1;
}

}  // namespace txpc::util
