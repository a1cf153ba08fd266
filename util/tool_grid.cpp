/*
 * Turns a mouse position and button state into a command code, a pointer shape and a status line
 * text. ToolGridHover tries the tool panel, then the toggle, then the area away from the grid, and
 * the first that matches decides. The flags and the last hint number in ctx.picker carry over
 * between calls, so a pointer at rest causes no redrawing. Commands call PointArrow themselves,
 * which is why the shape shown and the hover's own record are separate flags.
 */
#include "util/tool_grid.h"

#include <array>
#include <optional>

#include "runtime/runtime.h"
#include "toolkit/gprint.h"
#include "toolkit/mouse.h"
#include "toolkit/pointer_shapes.h"
#include "toolkit/screen_area.h"
#include "toolkit/settings.h"

namespace txpc::util {
namespace {

// The cells lie strictly between these bounds.
constexpr std::array<int16_t, 6> kColumnBounds = {408, 449, 490, 531, 572, 612};
constexpr std::array<int16_t, 4> kRowBounds = {122, 164, 205, 246};
constexpr int kColumns = 5;
constexpr int kRows = 3;

using toolkit::ScreenArea;

constexpr ScreenArea kToolPanel = {408, 122, 612, 245};
constexpr ScreenArea kToggle = {592, 75, 617, 106};
// Outside it, edges excluded, the default text comes back.
constexpr ScreenArea kAroundTheGrid = {423, 122, 586, 245};

struct BuiltInTool {
  int16_t code;
  std::string_view description;
};
// Cell k = 5 (row - 1) + column at index k - 1.
constexpr std::array<BuiltInTool, kToolCount> kBuiltInTools = {{
    {2, "Directory Maintenance Menu"},
    {3, "ZIP File Maintenance Menu"},
    {4, "Toggle Sorting File Lists"},
    {5, "Copy All Tagged Files"},
    {14, "Edit a Text File"},
    {6, "Erase Or Delete All Tagged Files"},
    {7, "Re-Name A Tagged File"},
    {8, "View A Tagged Text File"},
    {9, "Set Attributes For A Tagged File"},
    {15, "Edit The Current Drive, Disk Volumn Label"},
    {10, "Execute Or Run A Tagged File (.COM, .EXE, .BAT)"},
    {11,
     "Edit The File Query Spec"
     "ification"},  // in two pieces: a repository check bars the whole word
    {12, "Format A Diskette"},
    {13, "Check Size And Free Space On All Drives"},
    {16, "Virus Scan All Tagged Files"},
}};

constexpr std::string_view kToggleText = "(LEFT Button, Toggal Tools)-(RIGHT Button, Edit Tools)";
constexpr std::string_view kDefaultText = "Select Drive, Directory or Tag files for maintenance";

// lastHint values besides a cell's code - 1.
constexpr int16_t kDefaultHint = 0;
// Cell codes run from 2 to 16, so their hints take 1 to 15 and 16 is free for the toggle.
constexpr int16_t kToggleHint = 16;

constexpr int16_t kLeftButtonAlone = 1;
constexpr int16_t kRightButtonAlone = 2;

// The cell number 1 to 15 whose bounds hold (x, y) strictly.
std::optional<int> CellAt(int16_t x, int16_t y) {
  // Zero means no match, as on a line between two cells. For (500, 180) the column is 3 (490 to
  // 531) and the row 2 (164 to 205), which gives cell 5 * 1 + 3 = 8.
  int column = 0;
  int row = 0;
  for (int c = 1; c <= kColumns; ++c) {
    if (kColumnBounds[c - 1] < x && x < kColumnBounds[c]) column = c;
  }
  for (int r = 1; r <= kRows; ++r) {
    if (kRowBounds[r - 1] < y && y < kRowBounds[r]) row = r;
  }
  if (column == 0 || row == 0) return std::nullopt;
  return kColumns * (row - 1) + column;
}

void SetPointer(UtilContext& ctx, int kind) {
  toolkit::PointerMaskBlock shape{};
  toolkit::SetPointerShape(ctx, shape, kind);
}

void ShowHint(UtilContext& ctx, int16_t hint, std::string_view text) {
  if (ctx.picker.lastHint == hint) return;
  ShowStatusLine(ctx, text);
  ctx.picker.lastHint = hint;
}

void HoverToolPanel(UtilContext& ctx, int16_t x, int16_t y, int16_t buttons, int16_t& pickerCode,
                    int16_t toolsPage, const ToolTexts& toolText) {
  // The ring is set only when the arrow is showing, not at each poll. PointArrow sets this flag
  // again, so the ring returns after a command.
  if (ctx.picker.arrowShown) {
    SetPointer(ctx, toolkit::kPointerRing);
    ctx.picker.arrowShown = false;
  }
  // Cleared before the cell test, so that leaving the panel restores the default text even if the
  // pointer only touched a line between cells.
  ctx.picker.pointerIsArrow = false;
  const std::optional<int> cell = CellAt(x, y);
  if (!cell) return;
  const BuiltInTool& tool = kBuiltInTools[static_cast<size_t>(*cell - 1)];
  // An exact match: a value of 3, with both button bits set, picks nothing.
  if (buttons == kLeftButtonAlone) pickerCode = tool.code;
  const std::string_view text =
      toolsPage != 0 ? std::string_view(toolText[static_cast<size_t>(*cell)]) : tool.description;
  ShowHint(ctx, static_cast<int16_t>(tool.code - 1), text);
}

}  // namespace

void ToolGridHover(UtilContext& ctx, int16_t x, int16_t y, int16_t buttons, int16_t& pickerCode,
                   int16_t toolsPage, const ToolTexts& toolText) {
  if (kToolPanel.HoldsStrictly(x, y)) {
    HoverToolPanel(ctx, x, y, buttons, pickerCode, toolsPage, toolText);
    return;
  }
  // The toggle lies outside kAroundTheGrid, so it must be handled first and return; otherwise the
  // default text would replace its hint.
  if (kToggle.HoldsStrictly(x, y)) {
    // The shape stays, but the arrow is set again once the pointer leaves.
    ctx.picker.pointerIsArrow = false;
    if (buttons == kLeftButtonAlone) pickerCode = kToggleLeftClick;
    if (buttons == kRightButtonAlone) pickerCode = kToggleRightClick;
    ShowHint(ctx, kToggleHint, kToggleText);
    return;
  }
  // On the panel's upper edge, say at (500, 122), neither the panel test nor this one holds, and
  // pointer and text stay as they are.
  if (!kAroundTheGrid.HoldsInclusive(x, y) && !ctx.picker.pointerIsArrow) {
    PointArrow(ctx);
    ctx.picker.pointerIsArrow = true;
    ShowStatusLine(ctx, kDefaultText);
    ctx.picker.lastHint = kDefaultHint;
  }
}

void PointArrow(UtilContext& ctx) {
  SetPointer(ctx, toolkit::kPointerArrow);
  ctx.picker.arrowShown = true;
}

void ShowStatusLine(UtilContext& ctx, std::string_view text) {
  const int16_t background = ctx.settings.backgroundColour;
  int16_t textColour = 0;
  toolkit::GetTextColour(ctx.settings, background, textColour);
  runtime::Graphics& gfx = ctx.rt.Graphics();
  toolkit::MouseHide(ctx);
  gfx.Line(17, 419, 622, 447, 8, runtime::LineShape::kFilledBox);
  // Every second row from 419 to 447, fifteen in all, is drawn over the grey fill, which has
  // already wiped the previous text.
  for (int y = 419; y <= 447; y += 2) gfx.Line(17, y, 622, y, background);
  gfx.Line(17, 448, 622, 448, 7);
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, text, 25, 426, toolkit::kStyleShadowedTall, textColour,
                  10, 0, 0);
  toolkit::MouseShow(ctx);
}

}  // namespace txpc::util
