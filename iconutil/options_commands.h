#pragma once
// The Options menu's commands over the icon files and the icon directory,
// and the boxes they share. Each is entered and left with the pointer shown.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "iconutil/icon_pickers.h"

namespace txpc::iconutil {

void CreateIcon(OptionsCall& call);
void DeleteIcon(OptionsCall& call);
void RenameIcon(OptionsCall& call);
void MoveIcon(OptionsCall& call);
void ChooseNewPath(OptionsCall& call);

// A name typed for Create and Rename: 1 to 8 characters that make a valid
// file name with ".ICN", without a drive, a directory or an extension.
bool IsBareIconName(std::string_view name);

// The question box over the board with its OK button at (269,122): true for
// Enter or a click on OK, false for Esc or a click outside the box. The
// pointer is hidden on entry and on return.
bool AskWithOk(IconContext& ctx, std::string_view question);

// Why a delete, rename or copy failed, from dosErrorNumber; otherwise says
// what did not happen.
std::string_view FileFailureText(IconContext& ctx, std::string_view file, std::string_view otherwise);

}  // namespace txpc::iconutil
