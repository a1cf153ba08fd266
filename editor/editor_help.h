#pragma once
// TX_WORD's help viewer: TX_WORD.HLP from the program directory, twenty
// records a page in light grey on dark grey, paged by keys or by seven text
// buttons along the top, left with Esc.

#include "editor/editor_context.h"

namespace txpc::editor {

// The pointer is hidden on entry and on return (shown while a page waits for
// a command); the caller draws its window again afterwards. A missing help
// file shows an empty page.
void ShowEditorHelp(EditorContext& ctx);

}  // namespace txpc::editor
