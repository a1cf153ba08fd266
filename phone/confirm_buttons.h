#pragma once
// The answer to a yes-or-no question in a panel at (290,140)-(605,176): a
// green Enter button at (548,145) and a red minus button at (574,145), both
// without shadow, answered by Enter or Esc or by the left button held on one.

#include "phone/phone_state.h"

namespace txpc::phone {

// Draws both buttons, shows the pointer and waits for the answer; hides the
// pointer, draws the chosen button pressed and waits for the buttons to be
// released. True for Enter.
bool AskByConfirmButtons(PhoneContext& ctx);

}  // namespace txpc::phone
