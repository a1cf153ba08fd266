// Drawing of the editor window: the cursor line, the text rows, the frame with
// its ruler, scroll bars, line and column numbers and thumbs. Everything is
// drawn as glyphs of the BIOS font, so every code of a line shows as its glyph.

#include <algorithm>

#include "editor/qedit.h"
#include "machine/machine.h"
#include "runtime/runtime.h"
#include "toolkit/bios_text.h"
#include "toolkit/mouse.h"

namespace txpc::editor {
namespace {

constexpr int16_t kTextFg = 7;
constexpr int16_t kTextBg = 0;
constexpr int16_t kInsertCursor = 12;
constexpr int16_t kOverwriteCursor = 15;
constexpr int kRulerPositions = 260;

constexpr char kTrack = '\xB0';
constexpr char kThumb = '\x08';
constexpr char kBorder = '\xB3';

// Digits right-aligned in width characters.
std::string RightAligned(int value, size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
  return digits;
}

}  // namespace

int QEdit::ScreenRow() const { return ed_->windowTop - ed_->firstLine + ed_->cursorLine; }

// Off the window (a thumb dragged it away) the cursor's cell is not drawn
// into: the screen outside belongs to the frame and the bars.
bool QEdit::CursorInWindow() const {
  const EditState& ed = *ed_;
  return ed.firstLine <= ed.cursorLine && ed.cursorLine < ed.firstLine + ed.rows &&
         ed.firstColumn <= ed.cursorColumn && ed.cursorColumn < ed.firstColumn + ed.columns;
}

int QEdit::ScreenColumn() const {
  return std::min(ed_->windowLeft - ed_->firstColumn + ed_->cursorColumn, 80);
}

void QEdit::Cell(std::string_view text, int row, int column, int16_t fg, int16_t bg) {
  toolkit::PrintGraphTextAt(ctx_, text, static_cast<int16_t>(row), static_cast<int16_t>(column), fg, bg);
}

// A one-pixel line across the bottom of the cursor's cell: light red in
// insert mode, white in overwrite mode.
void QEdit::DrawCursor() {
  if (!CursorInWindow()) return;
  cursorRow_ = ScreenRow();
  cursorCol_ = ScreenColumn();
  const int y = 16 * cursorRow_ - 1;
  ctx_.rt.Graphics().Line(8 * cursorCol_ - 8, y, 8 * cursorCol_ - 1, y,
                          insertMode_ < 0 ? kInsertCursor : kOverwriteCursor);
}

void QEdit::EraseCursor() {
  if (cursorRow_ == 0) return;
  const int y = 16 * cursorRow_ - 1;
  ctx_.rt.Graphics().Line(8 * cursorCol_ - 8, y, 8 * cursorCol_ - 1, y, 0);
  cursorRow_ = 0;
}

// Row i of the window: its line from firstColumn, blank-padded to the width.
void QEdit::DrawTextRow(int i) {
  const EditState& ed = Ed();
  if (i < 0 || i >= ed.rows) return;
  const auto width = static_cast<size_t>(ed.columns);
  lineBuffer_.assign(width, ' ');
  const int n = ed.firstLine + i;
  if (n <= maxLines_) {
    const std::string& line = Line(n);
    const auto from = static_cast<size_t>(ed.firstColumn - 1);
    if (from < line.size()) lineBuffer_.replace(0, std::min(width, line.size() - from), line, from, width);
  }
  Cell(lineBuffer_, ed.windowTop + i, ed.windowLeft, kTextFg, kTextBg);
}

void QEdit::DrawTextRows() {
  toolkit::MouseHide(ctx_);
  for (int i = 0; i < Ed().rows; ++i) DrawTextRow(i);
  toolkit::MouseShow(ctx_);
}

void QEdit::RedrawCursorLine() {
  const EditState& ed = Ed();
  DrawTextRow(ed.cursorLine - ed.firstLine);
}

// Typing in insert mode: the visible rest of the line from the cursor on.
void QEdit::DrawRestOfLine() {
  const EditState& ed = Ed();
  const std::string& line = CursorLine();
  const auto from = static_cast<size_t>(ed.cursorColumn - 1);
  const int visible = ed.firstColumn + ed.columns - ed.cursorColumn;
  if (visible <= 0 || from >= line.size() || !CursorInWindow()) return;
  Cell(std::string_view(line).substr(from, static_cast<size_t>(visible)), ScreenRow(), ScreenColumn(),
       kTextFg, kTextBg);
}

// Row 0: the tens digits over columns 10, 20, ..., a cross over 5, 15, ...,
// ticks between; position p stands over text column p - 1.
void QEdit::BuildRuler() {
  std::string& row = ruler_[0];
  row.assign(kRulerPositions, '\xC2');
  for (int i = 0; i <= 250; i += 10) {
    row[static_cast<size_t>(i)] = static_cast<char>('0' + (i / 10) % 10);
    row[static_cast<size_t>(i + 5)] = '\xC5';
  }
}

// Row 1: row 0 with the margin markers at columns 1 and margin.
void QEdit::MarkRuler() {
  const EditState& ed = Ed();
  ruler_[1] = ruler_[0];
  if (ed.margin == 0) return;
  ruler_[1][1] = '\x10';
  ruler_[1][static_cast<size_t>(ed.margin)] = '\x11';
}

void QEdit::ShowRuler(int16_t fg, int16_t bg) {
  const EditState& ed = Ed();
  std::string visible =
      ruler_[1].substr(std::min<size_t>(static_cast<size_t>(ed.firstColumn), ruler_[1].size()),
                       static_cast<size_t>(ed.columns));
  visible.resize(static_cast<size_t>(ed.columns), ' ');
  toolkit::MouseHide(ctx_);
  Cell(visible, ed.windowTop - 1, ed.windowLeft, fg, bg);
  toolkit::MouseShow(ctx_);
  shownFirstColumn_ = ed.firstColumn;
}

void QEdit::ShowLineNumber() {
  const EditState& ed = Ed();
  const int16_t fg = ctx_.settings.textColour;
  const int16_t bg = ctx_.settings.backgroundColour;
  const int column = ed.windowLeft + ed.columns;
  lineField_ = RightAligned(ed.cursorLine, 4);
  const int range = std::max(ed.rows - 3, 1);
  const int v = ed.lastLine >= ed.rows
                    ? static_cast<int>(std::min<int32_t>(int32_t{ed.cursorLine} * range / ed.lastLine, range))
                    : 0;
  toolkit::MouseHide(ctx_);
  Cell(lineField_, ed.windowTop + ed.rows, ed.windowLeft, 0, bg);
  Cell(std::string_view(&kTrack, 1), ed.windowTop + vThumb_ + 1, column, fg, 0);
  Cell(std::string_view(&kThumb, 1), ed.windowTop + v + 1, column, bg, fg);
  toolkit::MouseShow(ctx_);
  vThumb_ = v;
  shownLine_ = ed.cursorLine;
}

// The width the horizontal thumb stands for: the margin, or a typed line.
int16_t QEdit::ThumbWidth() const {
  const int16_t margin = ed_->margin;
  return margin != 0 ? static_cast<int16_t>(margin + 1) : int16_t{kLongestTypedLine};
}

void QEdit::ShowColumnNumber() {
  const EditState& ed = Ed();
  const int16_t fg = ctx_.settings.textColour;
  const int16_t bg = ctx_.settings.backgroundColour;
  const int row = ed.windowTop + ed.rows;
  columnField_ = RightAligned(ed.cursorColumn, 3);
  const int h = std::min((ed.columns - 10) * ed.cursorColumn / ThumbWidth(), ed.columns - 11);
  toolkit::MouseHide(ctx_);
  Cell(columnField_, row, ed.windowLeft + 5, 0, bg);
  Cell(std::string_view(&kTrack, 1), row, ed.windowLeft + hThumb_ + 9, fg, 0);
  Cell(std::string_view(&kThumb, 1), row, ed.windowLeft + h + 9, bg, fg);
  toolkit::MouseShow(ctx_);
  hThumb_ = h;
  shownColumn_ = ed.cursorColumn;
}

void QEdit::DrawEditWindow() {
  EditState& ed = Ed();
  lineBuffer_.assign(static_cast<size_t>(ed.columns), ' ');
  toolkit::MouseHide(ctx_);
  if (ed.frameOn != 0) {
    DrawFrame();
  } else {
    redrawPending_ = true;
  }
  toolkit::MouseShow(ctx_);
  ed.cursorLine = std::min<int16_t>(ed.cursorLine, static_cast<int16_t>(ed.firstLine + ed.rows - 1));
  ed.cursorColumn = std::min<int16_t>(ed.cursorColumn, static_cast<int16_t>(ed.firstColumn + ed.columns - 1));
  vThumb_ = 0;
  hThumb_ = 0;
}

void QEdit::DrawFrame() {
  const EditState& ed = Ed();
  const int16_t fg = ctx_.settings.textColour;
  const int16_t bg = ctx_.settings.backgroundColour;
  const int top = ed.windowTop - 1;
  const int right = ed.windowLeft + ed.columns;
  Cell("\xDA", top, ed.windowLeft - 1, fg, 0);
  ShowRuler(fg, bg);
  Cell("\xBF", top, right, fg, 0);
  for (int i = 0; i < ed.rows; ++i) {
    Cell(std::string_view(&kBorder, 1), ed.windowTop + i, ed.windowLeft - 1, fg, 0);
    DrawTextRow(i);
    Cell(std::string_view(&kTrack, 1), ed.windowTop + i, right, fg, 0);
  }
  Cell("\x18", ed.windowTop, right, bg, fg);
  Cell("\x19", ed.windowTop + ed.rows - 1, right, bg, fg);
  DrawBottomFrameRow();
  shownLine_ = 0;
  shownColumn_ = 0;
}

void QEdit::DrawBottomFrameRow() {
  const EditState& ed = Ed();
  const int16_t fg = ctx_.settings.textColour;
  const int16_t bg = ctx_.settings.backgroundColour;
  const int row = ed.windowTop + ed.rows;
  Cell("\xC0", row, ed.windowLeft - 1, fg, 0);
  Cell(":", row, ed.windowLeft + 4, fg, bg);
  Cell("\x1B", row, ed.windowLeft + 8, bg, fg);
  Cell(std::string(static_cast<size_t>(std::max(ed.columns - 10, 0)), kTrack), row, ed.windowLeft + 9, fg, 0);
  Cell("\x1A", row, ed.windowLeft + ed.columns - 1, bg, fg);
  Cell("\xD9", row, ed.windowLeft + ed.columns, fg, 0);
}

}  // namespace txpc::editor
