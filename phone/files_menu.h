#pragma once
// The Files Menu (the F command of the database and query lists): open,
// create and delete phone-book databases (*.TXP in the current directory),
// and the clipboard CLPBOARD.DAT: show it as the list, copy the whole list
// into it, copy it into the list, clear it.

#include "phone/phone_state.h"

namespace txpc::phone {

// Runs the menu of the list mode (all eight items in the database list, the
// four clipboard items in the query list) and the chosen item; it ends with
// the F icon released or the mode's command icons drawn anew.
void FilesMenu(PhoneContext& ctx);

}  // namespace txpc::phone
