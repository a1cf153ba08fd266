// The cursor and window rules of the editing core and its two line
// operations, which move string descriptors and never the text itself.

#include <algorithm>
#include <span>

#include "editor/qedit.h"
#include "editor/shared/string_arrays.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"

namespace txpc::editor {
namespace {

constexpr int16_t kInsertFlash = 7;
constexpr int16_t kDeleteFlash = 4;

}  // namespace

void QEdit::MakeCursorVisible() {
  EditState& ed = Ed();
  const EditState before = ed;
  if (ed.cursorColumn >= ed.firstColumn + ed.columns) {
    ed.firstColumn = static_cast<int16_t>(ed.cursorColumn - ed.columns + 1);
  } else if (ed.cursorColumn < ed.firstColumn) {
    ed.firstColumn = static_cast<int16_t>(std::max(ed.cursorColumn - ed.columns + 1, 1));
  }
  if (ed.cursorLine >= ed.firstLine + ed.rows) {
    ed.firstLine = static_cast<int16_t>(ed.cursorLine - ed.rows + 1);
  } else if (ed.cursorLine < ed.firstLine) {
    ed.firstLine = ed.cursorLine;
  }
  if (ed.firstColumn != before.firstColumn || ed.firstLine != before.firstLine) redrawPending_ = true;
}

// Each scroll routine empties the type-ahead buffer, scrolled or not, so that
// keys repeated while the window was drawn do not pile up.
void QEdit::ScrollDownToCursor() {
  EditState& ed = Ed();
  SetCursorLine(std::min<int>(ed.cursorLine, maxLines_));
  const int below = ed.cursorLine - (ed.firstLine + ed.rows - 1);
  if (below > 0) {
    ed.firstLine = static_cast<int16_t>(ed.firstLine + below);
    DrawTextRows();
  }
  toolkit::ClearKeyBuffer(ctx_);
}

void QEdit::ScrollUpToCursor() {
  EditState& ed = Ed();
  SetCursorLine(std::max<int>(ed.cursorLine, 1));
  const int above = ed.firstLine - ed.cursorLine;
  if (above > 0) {
    ed.firstLine = static_cast<int16_t>(ed.firstLine - above);
    DrawTextRows();
  }
  toolkit::ClearKeyBuffer(ctx_);
}

void QEdit::ScrollLeftToCursor() {
  EditState& ed = Ed();
  SetCursorColumn(std::max<int>(ed.cursorColumn, 1));
  const int left = ed.firstColumn - ed.cursorColumn;
  if (left > 0) {
    ed.firstColumn = static_cast<int16_t>(ed.firstColumn - left);
    DrawTextRows();
  }
  toolkit::ClearKeyBuffer(ctx_);
}

// Right stops at column 255; only typing reaches 256.
void QEdit::ScrollRightToCursor() {
  EditState& ed = Ed();
  SetCursorColumn(std::min<int>(ed.cursorColumn, kLongestTypedLine - 1));
  const int right = ed.cursorColumn - (ed.firstColumn + ed.columns - 1);
  if (right > 0) {
    ed.firstColumn = static_cast<int16_t>(ed.firstColumn + right);
    DrawTextRows();
  }
  toolkit::ClearKeyBuffer(ctx_);
}

// No line is ever pushed off the end of the array: while the text ends at its
// last line an insertion is refused.
bool QEdit::InsertTextLine(int n, std::string text) {
  EditState& ed = Ed();
  if (ed.lastLine >= maxLines_) return false;
  if (n > ed.lastLine) {
    ed.lastLine = static_cast<int16_t>(n);
    Line(n) = std::move(text);
    return true;
  }
  FlashCursorRow(kInsertFlash);
  ++ed.lastLine;
  InsertArrayItem(std::span<std::string>(*lines_).subspan(static_cast<size_t>(n)), text,
                  static_cast<int16_t>(ed.lastLine - n));
  if (lineEdited_ && editedLine_ >= n) ++editedLine_;
  return true;
}

void QEdit::DeleteTextLine(int n) {
  EditState& ed = Ed();
  if (n > ed.lastLine) return;
  FlashCursorRow(kDeleteFlash);
  if (n < ed.lastLine) {
    DeleteArrayItem(std::span<std::string>(*lines_).subspan(static_cast<size_t>(n)),
                    static_cast<int16_t>(ed.lastLine - n));
  }
  Line(ed.lastLine).clear();
  --ed.lastLine;
  if (lineEdited_ && editedLine_ == n) lineEdited_ = false;
  if (lineEdited_ && editedLine_ > n) --editedLine_;
}

// The cursor's screen row in blanks on bg, until the window is drawn again.
void QEdit::FlashCursorRow(int16_t bg) {
  const EditState& ed = Ed();
  const int row = ed.windowTop - ed.firstLine + ed.cursorLine;
  if (row < ed.windowTop || row >= ed.windowTop + ed.rows) return;
  toolkit::MouseHide(ctx_);
  Cell(std::string(static_cast<size_t>(ed.columns), ' '), row, ed.windowLeft, 0, bg);
  toolkit::MouseShow(ctx_);
}

}  // namespace txpc::editor
