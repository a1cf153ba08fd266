// Word wrap of the editing core: the re-flow that breaks over-long lines at
// the margin and carries their overflow down, the pull-up that fills a line
// with words from the lines below it, and the re-flow of the whole text. A
// line ended with Enter in wrap mode carries the paragraph mark (255) there;
// a line that starts with the character 20 starts a paragraph of its own.

#include <algorithm>

#include "editor/qedit.h"
#include "editor/shared/string_arrays.h"
#include "toolkit/strings.h"

namespace txpc::editor {
namespace {

constexpr char kParagraphMark = '\xFF';
constexpr char kParagraphStart = '\x14';

// Position (from 1) of the first paragraph mark, 0 when there is none.
int MarkPosition(const std::string& line) {
  const size_t at = line.find(kParagraphMark);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

void TakeOutMark(std::string& line, int position) {
  if (position > 0) line.erase(static_cast<size_t>(position - 1), 1);
}

bool IsBlankOrNul(char c) { return c == ' ' || c == '\0'; }

// A line that takes no text in front of it: the overflow becomes a line of
// its own before it.
bool StartsOwnParagraph(const std::string& line) {
  return line.empty() || IsBlankOrNul(line.front()) || line.front() == kParagraphStart;
}

// The first count characters of text hold a blank: more than one word.
bool HoldsBlank(const std::string& text, int count) {
  return count > 0 && text.find(' ') < static_cast<size_t>(count);
}

// How many characters from the start of next fit in room columns: all of it
// when it is short enough, else up to the end of its last word that ends
// within room (0 when not even one does).
int FitFromNextLine(const std::string& next, int room) {
  if (room < 0) return 0;
  const int length = static_cast<int>(next.size());
  if (length <= room) return length;
  int p = FindLastWild(static_cast<int16_t>(room + 1), next, " ");
  while (p > 0 && next[static_cast<size_t>(p - 1)] == ' ') --p;
  return p;
}

}  // namespace

void QEdit::ReflowAll(int start) {
  int line = start;
  while (line <= Ed().lastLine) {
    line = Line(line).empty() ? line + 1 : ReflowParagraph(line) + 1;
  }
}

// Breaks line start and the lines after it while each is longer than the
// margin; returns the last line it looked at. It never pulls text up.
int QEdit::ReflowParagraph(int start) {
  EditState& ed = Ed();
  int line = start;
  int mark = MarkPosition(Line(line));
  for (;;) {
    if (ed.margin >= static_cast<int>(Line(line).size())) break;
    int breakAt = 0;
    if (mark > 0 && mark <= ed.margin + 1) {
      breakAt = mark;
      TakeOutMark(Line(line), mark);
    } else {
      const std::string& text = Line(line);
      int p = FindLastWild(static_cast<int16_t>(ed.margin + 1), text, " ");
      if (p == 0) p = ed.margin + 1;
      breakAt = p + CountLeadingBlanks(std::string_view(text).substr(static_cast<size_t>(p - 1)));
    }
    if (line + 1 > maxLines_) {
      ed.errorCode = 2;
      break;
    }
    // Nothing but blanks beyond the break, as behind the mark of a full line
    // ended by Enter, is not carried: it would push an empty or indented
    // line down or indent the next one.
    const std::string_view text = Line(line);
    const bool carries = IsBlank(text.substr(std::min(static_cast<size_t>(breakAt - 1), text.size()))) == 0;
    ++line;
    if (carries && !CarryOverflow(line, breakAt)) {
      --line;
      ed.errorCode = 2;
      break;
    }
    mark = MarkPosition(Line(line));
  }
  TakeOutMark(Line(line), MarkPosition(Line(line)) == mark ? mark : 0);
  return line;
}

// The text of line - 1 from breakAt on goes to the start of line, or to a
// new line before it; the cursor goes with it. False when no line is left
// for it (the text already ends at the array's last line).
bool QEdit::CarryOverflow(int line, int breakAt) {
  EditState& ed = Ed();
  const std::string overflow = Line(line - 1).substr(static_cast<size_t>(breakAt - 1));
  if (StartsOwnParagraph(Line(line))) {
    if (!InsertTextLine(line, overflow)) return false;
  } else {
    Line(line) = overflow + std::string(static_cast<size_t>(JoinSpaceCount(overflow)), ' ') + Line(line);
  }
  if (ed.cursorLine == line - 1 && ed.cursorColumn >= breakAt) {
    SetCursorColumn(ed.cursorColumn - breakAt + 1);
    ed.firstColumn = static_cast<int16_t>(((ed.cursorColumn - 1) / ed.columns) * ed.columns + 1);
    SetCursorLine(std::min(line, maxLines_));
    ed.firstLine =
        static_cast<int16_t>(std::max(ed.firstLine, static_cast<int16_t>(ed.cursorLine - ed.rows + 1)));
  }
  Line(line - 1) = toolkit::WithoutTrailingBlanks(Line(line - 1).substr(0, static_cast<size_t>(breakAt - 1)));
  redrawPending_ = true;
  return true;
}

// Fills line start and the lines after it with words from the lines below,
// as long as they fit. On line start itself only one word moves up, and
// after a widened margin not even that when the old margin had room for it.
void QEdit::PullUpParagraph(int start) {
  EditState& ed = Ed();
  int line = start;
  while (line < ed.lastLine && IsBlank(Line(line)) == 0) {
    std::string& next = Line(line + 1);
    TakeOutMark(next, MarkPosition(next));
    if (!next.empty() && IsBlankOrNul(next.front())) return;
    const int length = static_cast<int>(Line(line).size());
    const int spaces = JoinSpaceCount(Line(line));
    if (line == start && ed.margin > oldMargin_) {
      const int fitted = FitFromNextLine(next, oldMargin_ - length - spaces);
      if (fitted > 0 && HoldsBlank(next, fitted - 1)) return;
    }
    const int fit = FitFromNextLine(next, ed.margin - length - spaces);
    if (fit == 0) {
      ++line;
      continue;
    }
    if (line == start && ed.margin <= oldMargin_ && HoldsBlank(next, fit - 1)) return;
    Line(line) += std::string(static_cast<size_t>(spaces), ' ') + next.substr(0, static_cast<size_t>(fit));
    next.erase(0, static_cast<size_t>(fit));
    next.erase(0, std::min(next.find_first_not_of(' '), next.size()));
    redrawPending_ = true;
    if (next.empty()) {
      DeleteTextLine(line + 1);
      if (line > ed.lastLine) return;
    }
  }
}

}  // namespace txpc::editor
