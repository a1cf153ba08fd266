#pragma once
// TX_UTIL's main routine: the start-up, then three nested loops (the full
// redraw of the window, the list pass that reads and shows the listing, the
// picker calls that tag files) and the dispatch of the picker's command codes.

#include <string_view>

#include "util/utility_state.h"

namespace txpc::util {

inline constexpr std::string_view kUtilityTitle = "Directory/File Utility";

// Returns only when the user leaves for the shell (picker code 0), in the
// home drive and directory; the hand-offs end the program inside a command.
void FileUtilityLoop(UtilContext& ctx, FileUtilityState& state);

// Tool code 11: a new mask for the listing's directory; Enter asks for the
// directory to be read again, Esc keeps the spec.
void EditFileSpec(UtilContext& ctx, FileUtilityState& state);

}  // namespace txpc::util
