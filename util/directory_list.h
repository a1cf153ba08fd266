#pragma once
// TX_UTIL's listing: the "Sort By" menu and the test of a drive before the
// utility switches to it or writes to it. The sorts themselves are in
// util/file_sort.h.

#include <cstdint>
#include <string>
#include <string_view>

#include "util/file_list.h"
#include "util/file_sort.h"
#include "util/utility_state.h"

namespace txpc::util {

// The "Sort By" menu: sortMode becomes 1-4 for the chosen line, 0 for Esc.
void SortByMenu(UtilContext& ctx, int16_t& sortMode);

// -1 when the drive named before the first ":" of spec (the current drive
// without a colon) is ready; else 0, after the red "Disk Drive Not Ready!!!"
// panel over the spec banner for 60 ticks. With checkWrite non-zero a ready
// drive also gets the write test, whose answer shows in the information panel.
int16_t CheckDrive(UtilContext& ctx, std::string_view spec, int16_t checkWrite);

}  // namespace txpc::util
