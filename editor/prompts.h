#pragma once
// TX_WORD's small modal dialogs: the "Save Changes ?" question and the
// one-field prompts for a file name, a file mask, a tab width and a margin.
// None saves the screen under its box; the caller repaints. A prompt cannot
// be cancelled: Esc in its field only undoes the edits.

#include <string>

#include "editor/editor_context.h"

namespace txpc::editor {

// "Y" for Enter or a click on Enter, the Esc character for Esc or a click on
// Esc; every other key is ignored.
void AskSaveChanges(EditorContext& ctx, std::string& answer);

// Each edits the given text and gives back the edited one without blanks
// around it, once the field ends with Enter or a click on the Enter button.
// A file name that holds a "." and ends with one loses that last ".".
void PromptSaveAs(EditorContext& ctx, std::string& fileName);
void PromptFilename(EditorContext& ctx, std::string& fileName);
// A mask that starts with "\" is edited without it and gets it back.
void PromptFileSpec(EditorContext& ctx, std::string& spec);
// Digits, "-" and blanks only; the range is the caller's to check.
void PromptTab(EditorContext& ctx, std::string& text);
void PromptMargin(EditorContext& ctx, std::string& text);

}  // namespace txpc::editor
