#pragma once
// Printing of the list on screen (the query result or the clipboard) as a
// paged list with a header and page numbers, or as address labels of a fixed
// height, to the printer LPT1-LPT4 that TELROS.CFG names, with its paper
// length and label height.

#include <string_view>

#include "phone/phone_state.h"

namespace txpc::phone {

// mode "P" prints the list, "L" the labels; any other mode opens and closes
// the printer and prints nothing. The caller closes the list file before and
// redraws the whole screen after. A printer that is not ready, at the start or
// before a record or label, shows the wait panel until it is or Esc ends the
// printing; the record or label is then printed whole.
void PrintDatabase(PhoneContext& ctx, std::string_view mode);

}  // namespace txpc::phone
