#pragma once
// The pick lists of the Options menu: the icons of the icon directory, the
// drives, and a drive's directory tree; and the sorted list of icon names the
// picture list shows too. Each list is the toolkit's ListMenu; each pick
// returns with the pointer shown and the system font loaded again.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "iconutil/icon_state.h"

namespace txpc::iconutil {

// One call of the Options menu: the editor's path and name, in and out, and
// what the menu keeps for the whole run.
struct OptionsCall {
  IconContext& ctx;
  std::string& iconPath;
  std::string& iconName;
  IconOptionsMemory& memory;
};

// Element 0 the spec iconPath + "*.ICN", then the names of the icon files,
// 12 characters padded with blanks, sorted ascending.
std::vector<std::string> IconNameList(IconContext& ctx, std::string_view iconPath);

// Runs the toolkit's ListMenu on a copy of items (element 0 unused): the
// index chosen, from 1, or 0 after Esc; the pointer is shown again.
int16_t RunListMenu(IconContext& ctx, std::vector<std::string> items, std::string_view title, int16_t width,
                    int16_t row, int16_t col, int16_t maxRow);

// Where a list of paths stands: as wide as its longest line and at least
// minWidth, at column 30 down to row 21, or at column 15 down to row 18 when
// wider than 30; its title is the width in blanks with the text over its start.
struct WideList {
  int16_t width = 0;
  int16_t col = 0;
  int16_t maxRow = 0;
  std::string title;
};
WideList WideListPlace(const std::vector<std::string>& lines, size_t minWidth, std::string_view title);

// The icon list: oldName becomes iconName and iconName the chosen icon.
// False, with iconName as it was, after Esc or when the directory holds no
// icon. The list stays on the screen.
bool PickIconFile(OptionsCall& call);
// The letter of a drive chosen from those that exist; nothing after Esc, with
// iconName back to oldName.
std::optional<char> PickIconDrive(OptionsCall& call);
// The directory from the root ("" for the root, else "\ICONS") chosen from the
// drive's tree, with iconPath the chosen entry ("C:\ICONS"). Nothing after
// Esc, or when the drive is not ready (iconName back to oldName then).
std::optional<std::string> PickIconDirectory(OptionsCall& call, char drive);

}  // namespace txpc::iconutil
