#pragma once
// The dispatch of the picker's command codes 2 to 17: the button press, the
// "needs tags" refusal, the command, and what the main loop repaints after it.

#include "util/utility_state.h"

namespace txpc::util {

enum class Repaint {
  kList,  // the list area alone (the list is read again only when rereadFlag is set)
  kFull,  // the whole window
};

// Runs the command of state.pickerCode (2 to 17); any other code does nothing
// and asks for a list pass.
Repaint DispatchToolCode(UtilContext& ctx, FileUtilityState& state);

}  // namespace txpc::util
