#pragma once
// The Files Menu (the F command of the database and query lists): open,
// create and delete phone-book databases (*.TXP in the current directory),
// and the clipboard CLPBOARD.DAT: show it as the list, copy the whole list
// into it, copy it into the list, clear it.

#include <optional>
#include <string>
#include <string_view>

#include "phone/phone_state.h"

namespace txpc::phone {

// Runs the menu of the list mode (all eight items in the database list, the
// four clipboard items in the query list) and the chosen item; it ends with
// the F icon released or the mode's command icons drawn anew.
void FilesMenu(PhoneContext& ctx);

// The name DOS resolves a file name to: the drive, the path from the root and
// the 8.3 name in capitals ("C:\TALVEX\PERSONAL.TXP"); nothing for a name
// DOS would refuse.
std::optional<std::string> FullFileName(PhoneContext& ctx, std::string_view name);
// True when both names reach one file; names that do not resolve are
// compared as texts, case folded.
bool SameFile(PhoneContext& ctx, std::string_view first, std::string_view second);

}  // namespace txpc::phone
