#pragma once
// TX_ICON's window: the whole screen in its drawing order, the status line,
// the selection frames of the six drawing tools, and the table of the
// fourteen tool buttons that the screen, the hover help and the editor share.

#include <array>
#include <cstdint>
#include <string_view>

#include "iconutil/icon_state.h"

namespace txpc::iconutil {

inline constexpr std::string_view kDefaultStatus = "Edit current icon or select option/tool.";

// A tool button: column 0 (x 530) or 1 (x 571), row 0 to 6 (y 160 + 41 row).
struct ToolButton {
  int column;
  int row;
  std::string_view iconFile;
  int16_t hintCode;
  std::string_view hint;
};
extern const std::array<ToolButton, 14> kToolButtons;

// The icon's place of a tool button (its panel lies 6 pixels up and left).
constexpr int16_t ToolButtonX(int column) { return static_cast<int16_t>(530 + 41 * column); }
constexpr int16_t ToolButtonY(int row) { return static_cast<int16_t>(160 + 41 * row); }

// The text colour of the settings as a number.
int16_t TextColour(const IconContext& ctx);

// The whole window; the board's cells, the path bar and the grid button's
// state are the editor's. The caller hides the pointer.
void DrawIconScreen(IconContext& ctx, int16_t backgroundColour, int16_t currentTool);
// The shaded pattern over y = 65 to 433, under the board, the previews and
// the tools.
void DrawBackgroundPattern(IconContext& ctx, int16_t backgroundColour);
// Replaces the status line's text.
void ShowIconStatus(IconContext& ctx, std::string_view message);
// The yellow frame round tool currentTool (1 to 6), grey round the others.
void DrawToolFrames(IconContext& ctx, int16_t currentTool);
// An icon button as TX_ICON draws it: a missing icon file shows its red
// "Can't Find: " box in the system font.
void DrawIconButton(IconContext& ctx, std::string_view iconFile, int16_t x, int16_t y, int16_t mode);

}  // namespace txpc::iconutil
