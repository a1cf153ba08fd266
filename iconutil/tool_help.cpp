/*
 * Turns a pointer position into a pointer shape and a status line. ToolHelpMemory carries the
 * state between calls: outsideMark tells which side was handled last, lastCode which hint was
 * written last. Leaving the area clears lastCode, so coming back to the same button writes its
 * hint again.
 */
#include "iconutil/tool_help.h"

#include "iconutil/icon_screen.h"
#include "toolkit/mouse.h"

namespace txpc::iconutil {
namespace {

// The button whose 41-pixel square holds the point, bounds excluded; none on
// the lines between two buttons.
const ToolButton* ButtonAt(int x, int y) {
  for (const ToolButton& button : kToolButtons) {
    // Squares share their edges: column 0 spans 524 to 565 and column 1 starts at 565, so x = 565
    // belongs to neither.
    const auto left = static_cast<int16_t>(524 + 41 * button.column);
    const auto top = static_cast<int16_t>(155 + 41 * button.row);
    if (toolkit::ScreenArea{left, top, static_cast<int16_t>(left + 41), static_cast<int16_t>(top + 41)}
            .HoldsStrictly(x, y)) {
      return &button;
    }
  }
  return nullptr;
}

}  // namespace

void ShowToolHelp(IconContext& ctx, ToolHelpMemory& memory, int16_t mouseX, int16_t mouseY) {
  if (kToolArea.HoldsStrictly(mouseX, mouseY)) {
    if (memory.outsideMark) {
      toolkit::SetPointerShape(ctx, ctx.pointerShape, toolkit::kPointerRing);
      memory.outsideMark = false;
    }
    const ToolButton* button = ButtonAt(mouseX, mouseY);
    if (button != nullptr && button->hintCode != memory.lastCode) {
      ShowIconStatus(ctx, button->hint);
      memory.lastCode = button->hintCode;
    }
  } else if (OutsideToolArea(mouseX, mouseY) && !memory.outsideMark) {
    toolkit::SetPointerShape(ctx, ctx.pointerShape, toolkit::kPointerArrow);
    ShowIconStatus(ctx, kDefaultStatus);
    memory.outsideMark = true;
    memory.lastCode = 0;
  }
}

}  // namespace txpc::iconutil
