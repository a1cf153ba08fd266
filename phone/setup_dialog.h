#pragma once
// The modem and printer set-up (the M command): a dialog that edits the eight
// values of TELROS.CFG; F1 saves them, Esc leaves the file as it was.

#include "phone/phone_state.h"

namespace txpc::phone {

// Reads TELROS.CFG (or the defaults), runs the dialog and writes the file on
// F1. The caller closes the list file before and redraws the whole screen after.
void SetupModemPrinter(PhoneContext& ctx);

}  // namespace txpc::phone
