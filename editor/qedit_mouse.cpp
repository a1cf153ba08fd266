// The mouse on the editor window: a press is classified by where it lands
// (top-bar buttons, text, scroll bars, ruler), a held button drags the
// cursor, a thumb or the margin marker, or repeats on the scroll bars.

#include <algorithm>
#include <utility>

#include "editor/qedit.h"
#include "editor/shared/keys_mouse.h"
#include "runtime/date_time.h"
#include "toolkit/mouse.h"
#include "toolkit/screen_area.h"

namespace txpc::editor {
namespace {

// Turns the mouse button's state into cursor moves, scrolling, margin changes and pending keys.
// PollMouse converts the pointer's pixels to character cells and gives a new press to
// ClassifyPress, which records in dragMode_ what was hit; later polls with the button still down
// go to HeldButton, which acts by that mode. Results travel through the EditState fields,
// redrawPending_ and the key left in *pendingKey_. The scrolling repeats are paced by the clock,
// not by the number of polls.
constexpr double kEdgeScrollSeconds = 0.05;
constexpr double kFirstRepeatSeconds = 0.3;
constexpr double kRepeatSeconds = 0.05;

// The top bar's buttons, bounds excluded.
constexpr toolkit::ScreenArea kEscButton{8, 7, 45, 27};
constexpr toolkit::ScreenArea kF1Button{502, 6, 568, 27};
constexpr toolkit::ScreenArea kF2Button{568, 6, 635, 27};

// The press chooses the mode, and a drag keeps it even when the pointer leaves the part that was
// hit. kNoDrag does not mean idle: a held button in that mode still works the scroll bars, which
// is how their page areas repeat.
enum DragMode : int {
  kNoDrag = 0,
  kTextDrag = 1,
  kVerticalThumb = 2,
  kHorizontalThumb = 3,
  kMarginMarker = 6,
  kArrow = 7,
};

}  // namespace

QEdit::Mouse QEdit::PollMouse() {
  EditState& ed = Ed();
  int16_t status = 0;
  int16_t presses = 0;
  int16_t x = 0;
  int16_t y = 0;
  MouseGetPress(ctx_, 1, status, presses, x, y);
  ed.mouseButton = presses;
  const bool down = (status & 1) != 0;
  if (presses == 0 && !down) {
    if (buttonWasDown_) dragMode_ = kNoDrag;
    buttonWasDown_ = false;
    return Mouse::kGoOn;
  }
  // Without a new press the position has to be the pointer's present one, since a drag follows the
  // pointer and not the place where the button went down.
  if (presses == 0) {
    const toolkit::MouseState now = toolkit::MouseGetState(ctx_);
    x = now.x;
    y = now.y;
  }
  // Cells are 16 pixels high and 8 wide and count from 1: y 170 is row 11, x 165 is column 21.
  ed.mouseRow = static_cast<int16_t>(y / 16 + 1);
  ed.mouseColumn = static_cast<int16_t>(x / 8 + 1);
  buttonWasDown_ = true;
  if (presses > 0) {
    if (ClassifyPress(x, y) == Mouse::kTopBarButton) return Mouse::kTopBarButton;
  } else {
    HeldButton();
  }
  // Stored after the handlers have run, because they compare the new cell with the last one to see
  // whether the pointer moved and which way a thumb is going.
  lastMouseRow_ = ed.mouseRow;
  lastMouseColumn_ = ed.mouseColumn;
  return Mouse::kGoOn;
}

// All bounds exclusive unless named otherwise.
QEdit::Mouse QEdit::ClassifyPress(int16_t x, int16_t y) {
  EditState& ed = Ed();
  std::string& pendingKey = *pendingKey_;
  // No delay, so the first poll that finds the button held on a scroll bar acts at once.
  repeatDelay_ = 0;
  dragMode_ = kNoDrag;
  for (const auto& [area, key] :
       {std::pair{kEscButton, &kEscKey}, std::pair{kF1Button, &kF1Key}, std::pair{kF2Button, &kF2Key}}) {
    if (!area.HoldsStrictly(x, y)) continue;
    pendingKey = *key;
    return Mouse::kTopBarButton;
  }
  const int row = ed.mouseRow;
  const int column = ed.mouseColumn;
  // The column just behind the text, where the frame carries the vertical bar: windowLeft 2 and 78
  // columns give text in 2 to 79 and the bar in 80.
  const int right = ed.windowLeft + ed.columns;
  const bool inRows = ed.windowTop <= row && row < ed.windowTop + ed.rows;
  const bool frameColumns = ed.windowLeft - 1 <= column && column <= right;
  const bool frame = ed.frameOn != 0;
  if (inRows && ed.windowLeft <= column && column < right) {
    ClickInText();
  } else if (frame && inRows && column == right) {
    if (row == ed.windowTop || row == ed.windowTop + ed.rows - 1) {
      dragMode_ = kArrow;
    } else if (row == ed.windowTop + vThumb_ + 1 && ed.lastLine > ed.rows) {
      dragMode_ = kVerticalThumb;
    }
  } else if (frame && row == ed.windowTop + ed.rows && frameColumns) {
    // The horizontal bar begins 8 cells into the bottom frame row, so its thumb at position 0
    // stands at windowLeft + 9, next to the left arrow.
    if (column == ed.windowLeft + 8 || column == right - 1) {
      dragMode_ = kArrow;
    } else if (column == ed.windowLeft + hThumb_ + 9) {
      dragMode_ = kHorizontalThumb;
    }
  } else if (frame && row == ed.windowTop - 1 && frameColumns) {
    // The marker can be caught only while the margin's column is scrolled into view. With
    // windowLeft 2, firstColumn 1 and margin 70 it stands in screen column 71; a margin of 0 never
    // passes the test.
    if (ed.firstColumn <= ed.margin && ed.margin < ed.firstColumn + ed.columns &&
        column == ed.windowLeft - ed.firstColumn + ed.margin) {
      dragMode_ = kMarginMarker;
    }
  } else {
    return Mouse::kGoOn;
  }
  // A press on the text or the frame parts above is used up here; one that lands elsewhere
  // returned earlier and keeps its count in mouseButton.
  ed.mouseButton = 0;
  return Mouse::kGoOn;
}

// The cursor goes to the clicked cell; the cell is the anchor of a marking
// that a drag may start, or the click ends the marking going on.
void QEdit::ClickInText() {
  EditState& ed = Ed();
  dragMode_ = kTextDrag;
  EraseCursor();
  SetCursorLine(ed.mouseRow - ed.windowTop + ed.firstLine);
  SetCursorColumn(ed.mouseColumn - ed.windowLeft + ed.firstColumn);
  if (MarkingActive()) {
    *pendingKey_ = kClickMarkingKey;
    return;
  }
  *pendingKey_ = kPointerMovedKey;
  SetMarkingAnchor(ed.cursorLine, ed.cursorColumn);
}

// A text drag looks at the window edge on each poll, so that scrolling goes on under a resting
// pointer. The thumbs and the marker act only when the pointer changes cell along their own
// direction.
void QEdit::HeldButton() {
  const EditState& ed = Ed();
  const bool rowChanged = ed.mouseRow != lastMouseRow_;
  const bool columnChanged = ed.mouseColumn != lastMouseColumn_;
  switch (dragMode_) {
    case kTextDrag:
      if (rowChanged || columnChanged) DragText();
      ScrollAtWindowEdge();
      break;
    case kVerticalThumb:
      if (rowChanged) DragVerticalThumb();
      break;
    case kHorizontalThumb:
      if (columnChanged) DragHorizontalThumb();
      break;
    case kMarginMarker:
      if (columnChanged) DragMarginMarker();
      break;
    default:
      RepeatOnScrollBars();
      break;
  }
}

void QEdit::DragText() {
  EditState& ed = Ed();
  if (!MarkingActive()) StartMarkingByDrag();
  EraseCursor();
  // A pointer outside the window holds the cursor at the nearest edge; going further is left to
  // ScrollAtWindowEdge.
  SetCursorLine(
      std::clamp(ed.mouseRow - ed.windowTop + ed.firstLine, int{ed.firstLine}, ed.firstLine + ed.rows - 1));
  SetCursorColumn(std::clamp(ed.mouseColumn - ed.windowLeft + ed.firstColumn, int{ed.firstColumn},
                             ed.firstColumn + ed.columns - 1));
  *pendingKey_ = kPointerMovedKey;
}

// A drag that reaches the frame scrolls the window that way, a step every
// 0.05 s while the pointer stays there.
void QEdit::ScrollAtWindowEdge() {
  EditState& ed = Ed();
  const int row = ed.mouseRow;
  const int column = ed.mouseColumn;
  const bool top = row == ed.windowTop - 1;
  const bool bottom = row == ed.windowTop + ed.rows;
  const bool right = column == ed.windowLeft + ed.columns;
  const bool left = column == ed.windowLeft - 1;
  if (!(top || bottom || right || left)) return;
  if (!ClockPassed(edgeScrollTime_, kEdgeScrollSeconds)) return;
  edgeScrollTime_ = runtime::Timer(ctx_.machine);
  EraseCursor();
  if (top) {
    SetCursorLine(ed.firstLine - 1);
    ScrollUpToCursor();
  }
  if (bottom) {
    SetCursorLine(ed.firstLine + ed.rows);
    ScrollDownToCursor();
  }
  if (right) {
    SetCursorColumn(ed.firstColumn + ed.columns);
    ScrollRightToCursor();
  }
  if (left) {
    SetCursorColumn(ed.firstColumn - 1);
    ScrollLeftToCursor();
  }
  *pendingKey_ = kPointerMovedKey;
}

void QEdit::DragVerticalThumb() {
  EditState& ed = Ed();
  const int32_t range = std::max(ed.rows - 3, 1);
  const auto line = static_cast<int>(int32_t{ed.mouseRow - ed.windowTop - 1} * ed.lastLine / range + 1);
  EraseCursor();
  SetCursorLine(std::max(std::min<int>(line, ed.lastLine), 1));
  int first = ed.firstLine;
  if (ed.mouseRow > lastMouseRow_) {
    first = std::max(1, std::min(std::max(first, int{ed.cursorLine}), ed.lastLine - ed.rows + 2));
  } else {
    first = std::max(1, std::min(first, ed.cursorLine - ed.rows + 1));
  }
  ed.firstLine = static_cast<int16_t>(std::max(1, std::min(first, ed.lastLine - (ed.rows - 1))));
  *pendingKey_ = kPointerMovedKey;
  redrawPending_ = true;
}

// The cursor column the thumb stands for, within a typed line's columns.
void QEdit::DragHorizontalThumb() {
  EditState& ed = Ed();
  const int width = ThumbWidth();
  // The track between the arrows has columns - 10 cells. With 78 columns and a width of 136, a
  // thumb 10 cells along stands for 10 * 136 / 68 + 1 = column 21.
  const int column = (ed.mouseColumn - ed.windowLeft - 9) * width / std::max(ed.columns - 10, 1) + 1;
  EraseCursor();
  SetCursorColumn(std::clamp(column, 1, int{kLongestTypedLine}));
  int first = ed.firstColumn;
  if (ed.mouseColumn > lastMouseColumn_) {
    first = std::max(1, std::min(std::max(first, int{ed.cursorColumn}), width - ed.columns));
  } else {
    first = std::max(1, std::min(first, ed.cursorColumn - ed.columns + 1));
  }
  ed.firstColumn = static_cast<int16_t>(first);
  *pendingKey_ = kPointerMovedKey;
  redrawPending_ = true;
}

// The right margin follows the pointer, within 10 to 255; the ruler shows
// it in black on blue while it moves, and the text is re-flowed to it.
void QEdit::DragMarginMarker() {
  EditState& ed = Ed();
  ed.margin = static_cast<int16_t>(std::clamp(ed.mouseColumn - ed.windowLeft + ed.firstColumn, 10, 255));
  MarkRuler();
  ShowRuler(0, 1);
  ReflowAll(1);
  EraseCursor();
  SetCursorColumn(std::min(ed.cursorColumn, ed.margin));
  *pendingKey_ = kPointerMovedKey;
  redrawPending_ = true;
  if (ed.lastLine != 0) ed.changed = -1;
}

// A held button on a scroll bar: an arrow acts at once, again after 0.3 s
// and then every 0.05 s; a page area at once and then every 0.05 s.
void QEdit::RepeatOnScrollBars() {
  if (Ed().frameOn == 0) return;
  if (!ClockPassed(repeatTime_, repeatDelay_)) return;
  // Both return true when the pointer is on their bar, even if nothing could move, and the wait
  // then starts again. Off the bars the timer is left alone, so coming back can act at once.
  if (!ActOnVerticalBar() && !ActOnHorizontalBar()) return;
  repeatTime_ = runtime::Timer(ctx_.machine);
  if (dragMode_ == kArrow) {
    repeatDelay_ = kFirstRepeatSeconds;
    dragMode_ = kNoDrag;
  } else {
    repeatDelay_ = kRepeatSeconds;
  }
}

bool QEdit::ActOnVerticalBar() {
  EditState& ed = Ed();
  const int row = ed.mouseRow;
  if (ed.mouseColumn != ed.windowLeft + ed.columns || row < ed.windowTop || row >= ed.windowTop + ed.rows) {
    return false;
  }
  const int thumb = ed.windowTop + vThumb_ + 1;
  if (row == ed.windowTop || row == ed.windowTop + ed.rows - 1) {
    const bool up = row == ed.windowTop;
    if (up ? ed.firstLine <= 1 : ed.firstLine >= maxLines_ - ed.rows + 1) return true;
    EraseCursor();
    ed.firstLine = static_cast<int16_t>(ed.firstLine + (up ? -1 : 1));
    // The cursor stays in its line until that line scrolls out of the window, then goes along with
    // the edge row.
    SetCursorLine(up ? std::min<int>(ed.cursorLine, ed.firstLine + ed.rows - 1)
                     : std::max(ed.cursorLine, ed.firstLine));
    *pendingKey_ = kPointerMovedKey;
    redrawPending_ = true;
  } else if (row != thumb) {
    *pendingKey_ = row < thumb ? ExtendedKey(73) : ExtendedKey(81);
  }
  return true;
}

bool QEdit::ActOnHorizontalBar() {
  EditState& ed = Ed();
  const int column = ed.mouseColumn;
  if (ed.mouseRow != ed.windowTop + ed.rows || column < ed.windowLeft ||
      column >= ed.windowLeft + ed.columns) {
    return false;
  }
  const int thumb = ed.windowLeft + hThumb_ + 9;
  const bool leftArrow = column == ed.windowLeft + 8;
  const bool rightArrow = column == ed.windowLeft + ed.columns - 1;
  if (!leftArrow && !rightArrow && column == thumb) return true;
  if (leftArrow && ed.firstColumn <= 1) return true;
  if (rightArrow && ed.firstColumn >= kLongestTypedLine - ed.columns) return true;
  EraseCursor();
  if (leftArrow) {
    --ed.firstColumn;
    SetCursorColumn(std::max(std::min<int>(ed.cursorColumn, ed.firstColumn + ed.columns - 1), 1));
  } else if (rightArrow) {
    ++ed.firstColumn;
    SetCursorColumn(std::max(ed.cursorColumn, ed.firstColumn));
  } else if (column < thumb) {
    ed.firstColumn = static_cast<int16_t>(std::max(ed.firstColumn - ed.columns, 1));
    SetCursorColumn(std::max(ed.cursorColumn - ed.columns, 1));
  } else {
    // With a margin, paging right stops where the margin comes into view at the window's right:
    // margin 100 and 78 columns give 22. The cursor is held to the same limit.
    const int last = ed.margin != 0 ? std::max(1, ed.margin - ed.columns) : kLongestTypedLine - ed.columns;
    ed.firstColumn = static_cast<int16_t>(std::min(ed.firstColumn + ed.columns, last));
    SetCursorColumn(std::min(ed.cursorColumn + ed.columns, last));
  }
  *pendingKey_ = kPointerMovedKey;
  redrawPending_ = true;
  return true;
}

// The clock has passed since + delay, or has gone back past midnight.
bool QEdit::ClockPassed(double since, double delay) const {
  const double now = runtime::Timer(ctx_.machine);
  // The second test is needed because the timer restarts at midnight: a wait of 0.3 s begun at
  // 86399.9 would end at 86400.2, a value the clock does not reach, and the repeat would stall.
  return now >= since + delay || now < since;
}

}  // namespace txpc::editor
