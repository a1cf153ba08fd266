#pragma once
// Run Batch: the text written to BATCHDOS.BAT in the program directory, run
// by the command interpreter on the text screen, and deleted again.

#include <cstdint>
#include <string>

#include "editor/edit_state.h"
#include "editor/editor_context.h"

namespace txpc::editor {

// Runs lines 1 to lineCount as a batch file (the paragraph marks left out of
// the copy) and afterwards reads the current drive and directory into drive
// and dir, which the batch may have changed. Returns in the graphics mode with
// nothing drawn. A batch file that cannot be written shows a message and runs
// nothing.
void RunBatch(EditorContext& ctx, const TextLines& textLines, int16_t lineCount, std::string& drive,
              std::string& dir);

}  // namespace txpc::editor
