#pragma once
// The tools that work on the tagged files of the listed directory, named by
// their bare names (the listed directory is the current one): erase them all
// or one by one, rename the first, set the first one's attributes. Each takes
// the five values the main loop passes: the list, the range of its file
// lines, rereadFlag (set to -1 when the list must be read again) and homePath
// (where the system font is loaded again after a pop-up menu).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "util/file_list.h"
#include "util/utility_state.h"

namespace txpc::util {

// Deletes every tagged file, with a question for each in the prompt mode; a
// file that will not go shows "File is marked READ ONLY!" and the run goes on.
void EraseTaggedFiles(UtilContext& ctx, FileList& fileList, int16_t firstFileLine, int16_t lastFileLine,
                      int16_t& rereadFlag, std::string_view homePath);
// A new name for the first tagged file; rereadFlag is left alone.
void RenameTaggedFile(UtilContext& ctx, FileList& fileList, int16_t firstFileLine, int16_t lastFileLine,
                      int16_t& rereadFlag, std::string_view homePath);
// Read only, hidden, system and archive of the first tagged file.
void EditFileAttributes(UtilContext& ctx, FileList& fileList, int16_t firstFileLine, int16_t lastFileLine,
                        int16_t& rereadFlag, std::string_view homePath);

// The name of the first tagged line from firstFileLine on, blanks stripped.
std::optional<std::string> FirstTaggedName(const FileList& fileList, int16_t firstFileLine,
                                           int16_t lastFileLine);

}  // namespace txpc::util
