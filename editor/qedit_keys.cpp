// The one-character keys of the editing core: typing, Backspace, Enter, Tab,
// Esc, Ctrl-Y, Ctrl-N and Ctrl-P.

#include <algorithm>

#include "editor/qedit.h"
#include "editor/shared/string_arrays.h"
#include "toolkit/key_codes.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/strings.h"

namespace txpc::editor {

// Sorts a one-character key into text or command and applies it to the cursor line. Codes from
// typeThreshold_ up go to Type, lower ones to the command methods, and a code without a command is
// handed back through keyUnhandled. The methods edit the line in place, have the paragraph flowed
// again when a margin is set, and ask for a new window through redrawPending_ when drawing the
// line is not enough. Only Esc under kActionRunUntilEsc ends the run.
QEdit::Leave QEdit::OneCharacterKey(int16_t code, int16_t action) {
  if (code >= typeThreshold_) {
    Type(static_cast<char>(code));
    return Leave::kNo;
  }
  switch (code) {
    case toolkit::kKeyBackspace:
      Backspace();
      break;
    case toolkit::kKeyEnter:
      Enter();
      break;
    case toolkit::kKeyTab:
      Tab();
      break;
    case toolkit::kKeyEsc:
      if (action == kActionRunUntilEsc) {
        ShutDown();
        return Leave::kNow;
      }
      Ed().keyUnhandled = -1;
      break;
    case toolkit::kKeyCtrlY:
      DeleteLine();
      break;
    case toolkit::kKeyCtrlN:
      NewLine();
      break;
    case toolkit::kKeyCtrlP:
      // With the threshold at 0 the next code is typed even if it is a command: after Ctrl-P,
      // Enter becomes a character in the text. Type puts the threshold back to 32.
      typeThreshold_ = 0;
      MarkEdited();
      break;
    default:
      Ed().keyUnhandled = -1;
      break;
  }
  return Leave::kNo;
}

void QEdit::Type(char key) {
  EditState& ed = Ed();
  typeThreshold_ = 32;
  std::string& line = CursorLine();
  const int n = static_cast<int>(line.size());
  const int column = ed.cursorColumn;
  if (n >= kLongestTypedLine || column >= kLongestTypedLine) return;
  // The array's last line has no line below it to take wrapped words, so once it is as long as the
  // margin it takes no more characters.
  if (ed.cursorLine == maxLines_ && ed.margin != 0 && n >= ed.margin) return;
  // Fills the gap up to the cursor's cell: with n 3 and column 6 the line grows to 6, and the key
  // replaces the blank at index 5. n keeps the old length, so insert mode overwrites here too.
  if (n < column) line.resize(static_cast<size_t>(column), ' ');
  ed.lastLine = std::max(ed.lastLine, ed.cursorLine);
  if (insertMode_ < 0 && column <= n) {
    line.insert(static_cast<size_t>(column - 1), 1, key);
    DrawRestOfLine();
    if (ed.margin != 0) ReflowParagraph(ed.cursorLine);
  } else {
    line[static_cast<size_t>(column - 1)] = key;
    if (CursorInWindow()) Cell(std::string_view(&key, 1), ScreenRow(), ScreenColumn(), 7, 0);
    if (ed.margin != 0 && column > ed.margin) ReflowParagraph(ed.cursorLine);
  }
  MarkEdited();
  EraseCursor();
  SetCursorColumn(ed.cursorColumn + 1);
  MakeCursorVisible();
  ed.changed = -1;
}

void QEdit::Backspace() {
  EditState& ed = Ed();
  if (ed.cursorColumn == 1) {
    if (ed.cursorLine > 1) JoinWithLineAbove();
    return;
  }
  EraseCursor();
  SetCursorColumn(ed.cursorColumn - 1);
  const auto c = static_cast<size_t>(ed.cursorColumn);
  std::string& line = CursorLine();
  if (insertMode_ < 0) {
    if (c <= line.size()) {
      line.erase(c - 1, 1);
      ed.changed = -1;
    }
    if (ed.margin != 0) PullUpParagraph(ed.cursorLine);
  } else if (c == line.size()) {
    // In overwrite mode the last character is cut off, not blanked, so that the line gains no
    // trailing blank.
    line.pop_back();
    ed.changed = -1;
  } else if (c < line.size()) {
    line[c - 1] = ' ';
    MarkEdited();
    ed.changed = -1;
  }
  if (ed.cursorColumn < ed.firstColumn) {
    --ed.firstColumn;
    redrawPending_ = true;
  } else {
    RedrawCursorLine();
  }
}

// Backspace at column 1: the line joins the one above, with the blanks a
// sentence end asks for between them. A join that would make the line longer
// than a typed line can be does nothing.
void QEdit::JoinWithLineAbove() {
  EditState& ed = Ed();
  std::string& above = Line(ed.cursorLine - 1);
  const std::string& line = CursorLine();
  const int16_t spaces = JoinSpaceCount(above);
  if (above.size() + static_cast<size_t>(spaces) + line.size() > kLongestTypedLine) return;
  // Worked out before the append changes above.size(): 10 characters and 2 blanks put the cursor
  // at column 13, on the first joined character.
  SetCursorColumn(static_cast<int>(above.size()) + spaces + 1);
  above += std::string(static_cast<size_t>(spaces), ' ') + line;
  ed.firstColumn = std::max<int16_t>(static_cast<int16_t>(ed.cursorColumn - ed.columns + 1), ed.firstColumn);
  // The text must be in the line above by now, as this removes the cursor line, and cursorLine
  // must still name that line.
  DeleteTextLine(ed.cursorLine);
  EraseCursor();
  SetCursorLine(ed.cursorLine - 1);
  ScrollUpToCursor();
  redrawPending_ = true;
  if (ed.margin != 0) ReflowParagraph(ed.cursorLine);
  ed.changed = -1;
}

void QEdit::Enter() {
  EditState& ed = Ed();
  if (ed.cursorLine >= maxLines_) return;
  std::string& line = CursorLine();
  const int indent = CountLeadingBlanks(line) + 1;
  const auto column = static_cast<size_t>(ed.cursorColumn);
  if (insertMode_ < 0 && ed.lastLine < maxLines_) {
    const std::string rest = column <= line.size() ? line.substr(column - 1) : std::string();
    // A cursor inside the indent adds only the blanks to its left, as rest still holds the others:
    // 8 blanks and cursor column 3 give 2 plus 6, so the text keeps its indent.
    std::string next = std::string(static_cast<size_t>(std::min<int>(indent, ed.cursorColumn) - 1), ' ') +
                       toolkit::WithoutTrailingBlanks(rest);
    const std::string kept =
        toolkit::WithoutTrailingBlanks(line.substr(0, std::min(column - 1, line.size())));
    InsertTextLine(ed.cursorLine + 1, std::move(next));
    CursorLine() = kept + paragraphMark_;
    ed.changed = -1;
  }
  if (indent > 1 || !CursorLine().empty()) SetCursorColumn(indent);
  EraseCursor();
  SetCursorLine(std::min(ed.cursorLine + 1, maxLines_));
  MakeCursorVisible();
  redrawPending_ = true;
}

// The cursor goes to the next tab stop; in insert mode inside the text the
// blanks up to it are inserted. A stop that is not beyond the cursor, or
// blanks that would make the line too long, leave everything as it is.
void QEdit::Tab() {
  EditState& ed = Ed();
  EraseCursor();
  const int width = ed.tabWidth;
  const int column = ed.cursorColumn;
  // With width 8, columns 1 to 8 go to 9 and column 9 goes to 17. The cap, here 247, can lie left
  // of the cursor, which the next test catches.
  const int stop = std::min(((column + width - 1) / width) * width + 1, 255 - width);
  if (stop <= column) return;
  if (ed.margin != 0 && stop > ed.margin) return;
  std::string& line = CursorLine();
  if (insertMode_ < 0 && column < static_cast<int>(line.size())) {
    if (line.size() + static_cast<size_t>(stop - column) > kLongestTypedLine) return;
    line.insert(static_cast<size_t>(column - 1), static_cast<size_t>(stop - column), ' ');
    if (ed.margin != 0) ReflowParagraph(ed.cursorLine);
    ed.changed = -1;
  }
  SetCursorColumn(stop);
  if (stop > ed.firstColumn + ed.columns - 1) {
    ed.firstColumn = static_cast<int16_t>(ed.firstColumn + width);
    redrawPending_ = true;
  } else {
    RedrawCursorLine();
  }
}

// Ctrl-Y: the block step has copied the line to the clipboard already.
void QEdit::DeleteLine() {
  EditState& ed = Ed();
  if (ed.cursorLine > ed.lastLine) return;
  DeleteTextLine(ed.cursorLine);
  toolkit::WaitTicks(ctx_, 1);
  redrawPending_ = true;
  ed.changed = -1;
}

void QEdit::NewLine() {
  EditState& ed = Ed();
  // The empty line takes the cursor line's number and the old text moves down. A refused insertion
  // asks for no redraw and does not count as a change.
  if (!InsertTextLine(ed.cursorLine, std::string())) return;
  redrawPending_ = true;
  ed.changed = -1;
}

}  // namespace txpc::editor
