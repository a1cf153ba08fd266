#pragma once
// TX_UTIL's listing: the list lines of one directory read from the listing
// spec (the parent, the other drives, the subdirectories and the files), the
// "Sort By" menu, and the test of a drive before the utility switches to it or
// writes to it. The sorts themselves are in util/file_sort.h.

#include <cstdint>
#include <string>
#include <string_view>

#include "util/file_list.h"
#include "util/file_sort.h"
#include "util/utility_state.h"

namespace txpc::util {

// Selects the drive and directory of listSpec, rebuilds fileList (lines 1 to
// nonFileCount + fileCount: "..", the drive entries [-X-] of A to lastDrive but
// the current one, the subdirectories sorted by name, then the files in
// directory order), rewrites listSpec as drive, directory, "\" and mask, draws
// the spec banner and sets settings.firstSubdirIndex. The listing directory is
// the current one afterwards; ctx.previousPath remembers it for the next read.
void ReadDirectoryList(UtilContext& ctx, int16_t lastDrive, std::string& listSpec, FileList& fileList,
                       int16_t& nonFileCount, int16_t& fileCount);

// The "Sort By" menu: sortMode becomes 1-4 for the chosen line, 0 for Esc.
void SortByMenu(UtilContext& ctx, int16_t& sortMode);

// -1 when the drive named before the first ":" of spec (the current drive
// without a colon) is ready; else 0, after the red "Disk Drive Not Ready!!!"
// panel over the spec banner for 60 ticks. With checkWrite non-zero a ready
// drive also gets the write test, whose answer shows in the information panel.
int16_t CheckDrive(UtilContext& ctx, std::string_view spec, int16_t checkWrite);

}  // namespace txpc::util
