#pragma once
// The virus-scan tool: SCAN handed to the command interpreter through
// APP_RUN.BAT over the tagged files (their list in SCANLIST.DAT) or, with none
// or all of them tagged, over the whole listing spec; and the scanner's
// switches kept in SCAN.OPT.

#include <string>
#include <string_view>

#include "util/utility_state.h"

namespace txpc::util {

inline constexpr std::string_view kDefaultScanSwitches = "/a/m/bell/nopause";

void VirusScanMenu(UtilContext& ctx, FileUtilityState& state);

// The first item of a one-line options file (leading blanks skipped, ending at
// a comma or the line end), or the default when the file is missing.
std::string ReadOptionsItem(UtilContext& ctx, const std::string& path, std::string_view fallback);

}  // namespace txpc::util
