// Word wrap of the editing core. The re-flow of paragraphs is not part of
// the editor yet: with a margin set, the lines keep their length, the ruler
// shows the margin and Enter still ends the line with the paragraph mark.

#include "editor/qedit.h"

namespace txpc::editor {

void QEdit::ReflowAll(int /*start*/) {}

// The last line the re-flow looked at.
int QEdit::ReflowParagraph(int start) { return start; }

void QEdit::PullUpParagraph(int /*start*/) {}

}  // namespace txpc::editor
