#pragma once
// TX_WORD's text files: loading a file into the line array and saving the
// array's lines. A line ends at CR LF, at a lone CR or at a lone LF when read,
// and with CR LF when written; a file of more than 666 lines is refused whole.

#include <cstdint>
#include <string>

#include "editor/edit_state.h"
#include "editor/editor_context.h"

namespace txpc::editor {

// Loads the named file (blanks around the name do not count) into lines 1 on.
// More than 666 lines: a message, fileName := "" and the array kept. A file
// that cannot be counted or read: a message, the name and the array kept.
// A name that is no valid path loads nothing. True when the file was loaded.
bool LoadTextFile(EditorContext& ctx, std::string& fileName, TextLines& textLines);

// Writes lines 1 to lineCount, each with CR LF, to a file beside fileName and
// puts it in the old one's place only when it is complete; true when the file
// was saved. An invalid name, or a failed write (the old file then stays as it
// was), shows a message and gives false.
bool SaveTextFile(EditorContext& ctx, const std::string& fileName, const TextLines& textLines,
                  int16_t lineCount);

// The writing alone, without a message: false when it failed, the old file
// then as it was and no other file left behind.
bool WriteTextLines(EditorContext& ctx, const std::string& fileName, const TextLines& textLines,
                    int16_t lineCount);

}  // namespace txpc::editor
