#pragma once
// CopyMoveTaggedFiles: the "Copy All Tagged Files" tool. Copy or move, a
// destination drive and directory, the space test, then each tagged file of
// the listed directory copied (and, for a move, deleted at its source), every
// failure reported in the box over the list.

#include <cstdint>
#include <string_view>

#include "util/file_list.h"
#include "util/utility_state.h"

namespace txpc::util {

// rereadFlag becomes -1 when the list must be read again (a move, a drive
// that was not ready); it is never cleared here. homePath: where the system
// font is loaded again after a menu.
void CopyMoveTaggedFiles(UtilContext& ctx, FileList& fileList, int16_t firstFileLine, int16_t lastFileLine,
                         int16_t& rereadFlag, std::string_view homePath);

}  // namespace txpc::util
