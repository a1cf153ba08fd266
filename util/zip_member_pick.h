#pragma once
// The member pick of one ZIP archive: its directory as a tag list with
// buttons, keys and clicks, and ZIPLIST.DAT with the names picked, which the
// extract batch hands to PKUNZIP.

#include <cstdint>
#include <string>
#include <string_view>

#include "util/utility_state.h"
#include "util/zip_directory.h"

namespace txpc::util {

// The archive's directory read through DOS; nothing found when the file
// cannot be opened.
ZipDirectory ReadArchiveDirectory(UtilContext& ctx, std::string_view path);

// zipName: the archive's bare name in the current directory. Writes
// homePath's ZIPLIST.DAT with the picked members (allTagged := 1 when all of
// them are), deletes it on Esc, and leaves it alone when the archive has no
// end record or no entry, or when nothing is picked.
void PickFilesInZip(UtilContext& ctx, std::string_view homePath, std::string_view zipName,
                    int16_t& allTagged);

}  // namespace txpc::util
