#pragma once
// CommandMenu: TX_WORD's F1 menu, a box over the editor window with an Esc
// button, a Run Batch button and fifteen commands A to O in the groups
// FILES, EDITOR and BLOCK. One call runs at most one command and returns;
// the main program repaints (nothing of the screen is saved). The line and
// block commands do not edit the text themselves: they put keys into the
// BIOS keyboard buffer or set request fields of the EditState, which the
// editing core acts on at its next call.

#include <cstdint>
#include <string>

#include "editor/edit_state.h"
#include "editor/editor_context.h"

namespace txpc::editor {

// What the menu reads and writes of the main program.
struct MenuDocument {
  TextLines& textLines;
  std::string& drive;     // one letter
  std::string& dir;       // "\" and the path, as GetCurDir gives it
  std::string& fileName;  // without a directory
  int16_t& lineCount;     // the lines Run Batch writes
  EditState& ed;
  int16_t& batchRan;        // 0 on entry, 1 after Run Batch
  std::string& pendingKey;  // Save Exit makes it Esc
};

void CommandMenu(EditorContext& ctx, MenuDocument& doc);

}  // namespace txpc::editor
