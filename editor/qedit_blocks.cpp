// Blocks of the editing core: the marking, the clipboard, cut, paste and the
// printing of the clipboard. Not part of the editor yet: no marking ever
// starts, so the block step has nothing to do.

#include "editor/qedit.h"

namespace txpc::editor {

void QEdit::BlockStep() {}

void QEdit::SetMarkingAnchor(int /*line*/, int /*column*/) {}

void QEdit::StartMarkingByDrag() {}

void QEdit::InvalidateMarkingRectangle() {}

void QEdit::ShowMarking() {}

}  // namespace txpc::editor
