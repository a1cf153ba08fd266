#pragma once
// PickList: a scrolling list of the drives, of the directories of one drive,
// or of the files that match a mask, in a bevelled window beside a column of
// glyph buttons; one entry is picked by keys or the mouse. It saves nothing
// of the screen under it; the caller repaints.

#include <cstdint>
#include <string>

#include "editor/editor_context.h"

namespace txpc::editor {

enum PickMode : int16_t {
  kPickDrives = 1,
  kPickDirectories = 2,
  kPickFiles = 3,
};

// dir: not read for drives; the drive as letter and colon for directories;
// the directory to list (drive, colon, backslash, path) for files.
// choice: the drive letter, the directory's path without drive, colon and
// leading backslash (empty for the root), or the file's 12-character padded
// name; unchanged when nothing is picked. status: 1 picked, 0 not.
// row: the text row of the first line; col: the text column left of the
// lines; maxRow: the row below the last one the list may use; width: the
// characters of a line. The directory list widens itself and may move to
// column 15 and stop above row 18: it writes col, maxRow and width back.
// Returns with the pointer shown and no mouse button down.
void PickList(EditorContext& ctx, const std::string& dir, std::string& choice, int16_t mode, int16_t& status,
              int16_t row, int16_t& col, int16_t& maxRow, int16_t& width);

}  // namespace txpc::editor
