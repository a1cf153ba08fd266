// Ctrl-Left and Ctrl-Right: the cursor by words. A word ends at one of the
// delimiters or at the end of the line.

#include <algorithm>
#include <string_view>

#include "editor/qedit.h"

namespace txpc::editor {
namespace {

constexpr std::string_view kDelimiters = " ^*()[]-=+,.<>/\\";

}  // namespace

// The range test comes before the character is read. An empty line therefore counts as a delimiter
// at column 1, which keeps both word moves going while there is a further line.
bool QEdit::IsDelimiterAt(int line, int column) {
  const std::string& text = Line(line);
  if (column < 1 || column > static_cast<int>(text.size())) return true;
  return kDelimiters.find(text[static_cast<size_t>(column - 1)]) != std::string_view::npos;
}

// With the cursor at column 6 of "ab cd", the first inner loop steps to 5, the second passes 4,
// meets the blank at 3 and goes back to 4, the start of the word.
void QEdit::WordLeft() {
  EditState& ed = Ed();
  for (;;) {
    if (ed.cursorColumn == 1 && ed.cursorLine > 1) {
      SetCursorLine(ed.cursorLine - 1);
      SetCursorColumn(std::max<int>(static_cast<int>(CursorLine().size()), 1));
      InvalidateMarkingRectangle();
    }
    while (ed.cursorColumn > 1) {
      SetCursorColumn(ed.cursorColumn - 1);
      if (!IsDelimiterAt(ed.cursorLine, ed.cursorColumn)) break;
    }
    while (ed.cursorColumn > 1) {
      SetCursorColumn(ed.cursorColumn - 1);
      if (IsDelimiterAt(ed.cursorLine, ed.cursorColumn)) {
        SetCursorColumn(ed.cursorColumn + 1);
        break;
      }
    }
    // Column 1 can still hold a delimiter, as on an empty line; the search then goes on in the
    // line above.
    if (ed.cursorLine <= 1 || !IsDelimiterAt(ed.cursorLine, ed.cursorColumn)) break;
  }
  MakeCursorVisible();
}

void QEdit::WordRight() {
  EditState& ed = Ed();
  for (;;) {
    const auto length = [&] { return static_cast<int>(CursorLine().size()); };
    while (ed.cursorColumn <= length()) {
      SetCursorColumn(ed.cursorColumn + 1);
      if (IsDelimiterAt(ed.cursorLine, ed.cursorColumn)) break;
    }
    while (ed.cursorColumn <= length()) {
      SetCursorColumn(ed.cursorColumn + 1);
      if (!IsDelimiterAt(ed.cursorLine, ed.cursorColumn)) break;
    }
    // From column 1 of "ab cd" the loops stop at 3 and then at 4, and the move ends here. On the
    // last line the cursor may rest one past the text.
    if (ed.cursorColumn <= length() || ed.lastLine <= ed.cursorLine) break;
    SetCursorColumn(1);
    SetCursorLine(ed.cursorLine + 1);
    InvalidateMarkingRectangle();
    if (!IsDelimiterAt(ed.cursorLine, ed.cursorColumn)) break;
  }
  MakeCursorVisible();
}

}  // namespace txpc::editor
