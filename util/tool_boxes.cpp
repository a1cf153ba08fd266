/*
 * Puts a one-line message into a boxed panel, alone or followed by a wait of ticks, polls for a
 * key, and wraps the toolkit's list menu so that its in-out count comes back as the choice.
 */
#include "util/tool_boxes.h"

#include "runtime/keyboard.h"
#include "runtime/runtime.h"
#include "toolkit/colours.h"
#include "toolkit/gprint.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/list_menu.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/settings.h"

namespace txpc::util {
namespace {}  // namespace

void ShowToolBox(UtilContext& ctx, const ToolBox& box, std::string_view text) {
  toolkit::MouseHide(ctx);
  toolkit::DrawBox3D(ctx, box.panel.x1, box.panel.y1, box.panel.x2, box.panel.y2, box.light, box.dark,
                     box.face, box.frame, 0);
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, text, box.textX, box.textY,
                  toolkit::kStyleShadowedTall, toolkit::kYellow, box.pitch, 0, 0);
  toolkit::MouseShow(ctx);
}

void ShowToolBoxFor(UtilContext& ctx, const ToolBox& box, std::string_view text, int16_t ticks) {
  ShowToolBox(ctx, box, text);
  toolkit::WaitTicks(ctx, ticks);
}

void WaitForAnyKey(UtilContext& ctx) {
  while (runtime::InKey(ctx.machine).empty()) {
  }
}

int16_t PopUpMenu(UtilContext& ctx, std::string_view homePath, std::vector<std::string> items,
                  std::string_view title, int16_t row, int16_t col, int16_t maxRow, int16_t width) {
  // ListMenu takes the number of items in this variable and leaves the chosen index in it. Element
  // 0 is not counted: three elements give 2, so the vector must hold at least that unused one.
  int16_t count = static_cast<int16_t>(items.size() - 1);
  std::string choice;
  toolkit::ListMenu(ctx, items, title, count, choice, width, row, col, maxRow);
  toolkit::LoadSystemFont(ctx, homePath, ctx.settings.fontNumber, ctx.settings.systemFontPointer);
  return count;
}

}  // namespace txpc::util
