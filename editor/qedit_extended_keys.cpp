// The extended keys of the editing core: cursor keys, paging, the ends of the
// line, the window and the text, Insert, Delete and Shift-Tab.

#include <algorithm>
#include <array>

#include "editor/qedit.h"
#include "editor/shared/keys_mouse.h"
#include "editor/shared/string_arrays.h"
#include "runtime/keyboard.h"
#include "toolkit/key_codes.h"

namespace txpc::editor {
namespace {

struct ExtendedKeyHandler {
  int16_t code;
  bool erasesCursor;  // the others draw the line or the window again, which removes it
  void (QEdit::*handle)();
};

}  // namespace

void QEdit::ProcessExtendedKey(int16_t code) {
  static constexpr std::array<ExtendedKeyHandler, 20> kHandlers = {{
      {toolkit::kKeyUp, true, &QEdit::Up},
      {toolkit::kKeyDown, true, &QEdit::Down},
      {toolkit::kKeyLeft, true, &QEdit::Left},
      {toolkit::kKeyRight, true, &QEdit::Right},
      {toolkit::kKeyCtrlLeft, true, &QEdit::WordLeft},
      {toolkit::kKeyCtrlRight, true, &QEdit::WordRight},
      {toolkit::kKeyHome, true, &QEdit::Home},
      {toolkit::kKeyEnd, true, &QEdit::End},
      {toolkit::kKeyCtrlHome, true, &QEdit::TopOfWindow},
      {toolkit::kKeyCtrlEnd, true, &QEdit::BottomOfWindow},
      {toolkit::kKeyPgUp, true, &QEdit::PageUp},
      {toolkit::kKeyPgDn, true, &QEdit::PageDown},
      {toolkit::kKeyCtrlPgUp, true, &QEdit::TextStart},
      {toolkit::kKeyCtrlPgDn, true, &QEdit::TextEnd},
      {toolkit::kKeyIns, false, &QEdit::ToggleInsert},
      {toolkit::kKeyDel, false, &QEdit::Delete},
      {toolkit::kKeyShiftTab, false, &QEdit::ShiftTab},
      // The core's own pseudo keys: a key already used up, the pointer
      // moved the cursor, a click that ends a marking.
      {kKeyCodeUsedUp, false, nullptr},
      {kKeyCodePointerMoved, false, nullptr},
      {kKeyCodeClickMarking, false, nullptr},
  }};
  const auto handler = std::find_if(kHandlers.begin(), kHandlers.end(),
                                    [code](const ExtendedKeyHandler& h) { return h.code == code; });
  if (handler == kHandlers.end()) {
    Ed().keyUnhandled = -1;
    return;
  }
  if (handler->handle == nullptr) return;
  if (handler->erasesCursor) EraseCursor();
  (this->*handler->handle)();
}

// One step, or two when the next key waiting is the same arrow (it is taken
// out), so that a held arrow keeps pace with the keyboard's repeat.
int16_t QEdit::ArrowSteps(int16_t keyCode) {
  if (PeekKey(ctx_) != keyCode) return 1;
  (void)runtime::InKey(ctx_.machine);
  return 2;
}

void QEdit::Up() {
  SetCursorLine(Ed().cursorLine - ArrowSteps(toolkit::kKeyUp));
  ScrollUpToCursor();
}

void QEdit::Down() {
  SetCursorLine(Ed().cursorLine + ArrowSteps(toolkit::kKeyDown));
  ScrollDownToCursor();
}

void QEdit::Left() {
  EditState& ed = Ed();
  if (ed.cursorColumn > 1) {
    SetCursorColumn(ed.cursorColumn - ArrowSteps(toolkit::kKeyLeft));
    ScrollLeftToCursor();
    return;
  }
  if (ed.margin == 0 || ed.cursorLine <= 1) return;
  SetCursorColumn(ed.margin);
  SetCursorLine(ed.cursorLine - 1);
  ed.firstColumn = static_cast<int16_t>(std::max(ed.margin - ed.columns + 1, 1));
  ScrollUpToCursor();
  redrawPending_ = true;
  InvalidateMarkingRectangle();
}

void QEdit::Right() {
  EditState& ed = Ed();
  if (ed.cursorColumn >= kLongestTypedLine) return;
  SetCursorColumn(ed.cursorColumn + ArrowSteps(toolkit::kKeyRight));
  ScrollRightToCursor();
  if (ed.margin == 0 || ed.cursorColumn <= ed.margin) return;
  SetCursorColumn(1);
  SetCursorLine(ed.cursorLine + 1);
  ed.firstColumn = 1;
  ScrollDownToCursor();
  redrawPending_ = true;
  InvalidateMarkingRectangle();
}

void QEdit::Home() {
  EditState& ed = Ed();
  const int first = CountLeadingBlanks(CursorLine()) + 1;
  SetCursorColumn(ed.cursorColumn == first ? 1 : first);
  MakeCursorVisible();
}

// Behind the end, with the blanks a join would put there; a line of a typed
// line's full length ends the cursor at its last column.
void QEdit::End() {
  const std::string& line = CursorLine();
  SetCursorColumn(std::min<int>(static_cast<int>(line.size()) + JoinSpaceCount(line) + 1, kLongestTypedLine));
  MakeCursorVisible();
}

void QEdit::TopOfWindow() { SetCursorLine(Ed().firstLine); }

void QEdit::BottomOfWindow() { SetCursorLine(Ed().firstLine + Ed().rows - 1); }

void QEdit::PageUp() {
  EditState& ed = Ed();
  if (ed.firstLine <= 1) return;
  const int top = std::max(ed.firstLine - ed.rows, 1);
  SetCursorLine(ed.cursorLine - (ed.firstLine - top));
  ed.firstLine = static_cast<int16_t>(top);
  redrawPending_ = true;
}

// Not limited by lastLine: the window can show the empty lines up to the end.
void QEdit::PageDown() {
  EditState& ed = Ed();
  if (ed.firstLine > maxLines_ - 2 * ed.rows) {
    const int top = maxLines_ - ed.rows + 1;
    SetCursorLine(ed.cursorLine - ed.firstLine + top);
    ed.firstLine = static_cast<int16_t>(top);
  } else {
    ed.firstLine = static_cast<int16_t>(ed.firstLine + ed.rows);
    SetCursorLine(ed.cursorLine + ed.rows);
  }
  redrawPending_ = true;
}

void QEdit::TextStart() {
  EditState& ed = Ed();
  ed.cursorLine = ed.cursorColumn = ed.firstLine = ed.firstColumn = 1;
  redrawPending_ = true;
}

// Ctrl-PgDn: behind the end of the last line.
void QEdit::TextEnd() {
  EditState& ed = Ed();
  if (ed.firstLine > maxLines_ - ed.rows || ed.lastLine <= 0) return;
  SetCursorLine(ed.lastLine);
  const int distance = ed.cursorLine - ed.firstLine;
  if (distance <= 0 || distance >= ed.rows) {
    ed.firstLine = static_cast<int16_t>(std::max(ed.cursorLine - ed.rows + 1, 1));
    redrawPending_ = true;
  }
  SetCursorColumn(std::min<int>(static_cast<int>(CursorLine().size()) + 1, kLongestTypedLine));
  if (ed.firstColumn > ed.cursorColumn) {
    ed.firstColumn = static_cast<int16_t>(std::max(ed.cursorColumn - ed.columns + 1, 1));
    redrawPending_ = true;
  } else if (ed.firstColumn + ed.columns - 1 < ed.cursorColumn) {
    ed.firstColumn = static_cast<int16_t>(ed.cursorColumn - ed.columns + 1);
    redrawPending_ = true;
  }
}

void QEdit::ToggleInsert() {
  insertMode_ = static_cast<int16_t>(-insertMode_);
  DrawCursor();
}

// At or behind the end the next line joins this one (none joins when the
// joined line would be longer than a typed line can be); else the character
// at the cursor goes.
void QEdit::Delete() {
  EditState& ed = Ed();
  std::string& line = CursorLine();
  const auto column = static_cast<size_t>(ed.cursorColumn);
  if (column > line.size()) {
    std::string next;
    if (ed.cursorLine < maxLines_) {
      const std::string& below = Line(ed.cursorLine + 1);
      next = below.substr(std::min(static_cast<size_t>(CountLeadingBlanks(below)), below.size()));
    }
    if (column - 1 + next.size() > kLongestTypedLine) return;
    line.resize(column - 1, ' ');
    line += next;
    if (ed.cursorLine < maxLines_) DeleteTextLine(ed.cursorLine + 1);
    redrawPending_ = true;
    if (ed.margin != 0) ReflowParagraph(ed.cursorLine);
  } else {
    line.erase(column - 1, 1);
    RedrawCursorLine();
  }
  if (ed.margin != 0) PullUpParagraph(ed.cursorLine);
  ed.changed = -1;
  MarkEdited();
}

void QEdit::ShiftTab() {
  EditState& ed = Ed();
  const int width = ed.tabWidth;
  const int column = ed.cursorColumn;
  const int stop = std::max(((column - 2) / width) * width + 1, 1);
  std::string& line = CursorLine();
  if (insertMode_ < 0 && column <= static_cast<int>(line.size())) {
    line.erase(static_cast<size_t>(stop - 1), static_cast<size_t>(column - stop));
    if (ed.margin != 0) PullUpParagraph(ed.cursorLine);
    ed.changed = -1;
  }
  SetCursorColumn(stop);
  if (stop < ed.firstColumn) {
    ed.firstColumn = static_cast<int16_t>(stop);
    redrawPending_ = true;
  } else {
    RedrawCursorLine();
  }
}

}  // namespace txpc::editor
