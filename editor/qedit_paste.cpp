// The clipboard's way back into the text and out to the printer: the paste
// at the cursor (a block of several rows into the lines from the cursor's
// on, one row into the cursor line) and F4, which prints the clipboard's rows
// on LPT1.

#include <algorithm>
#include <string>

#include "editor/qedit.h"
#include "editor/shared/printer.h"
#include "editor/shared/string_arrays.h"
#include "editor/windows.h"
#include "runtime/date_time.h"
#include "runtime/keyboard.h"
#include "runtime/runtime.h"
#include "toolkit/graphics_text.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/strings.h"

namespace txpc::editor {
namespace {

constexpr int16_t kPrinterPort = 1;
constexpr int16_t kNotReadyTicks = 60;

}  // namespace

// The clipboard's top left corner goes to the cursor, which stays where it
// is. Without the string space the block's text needs, it beeps instead.
void QEdit::Paste() {
  EditState& ed = Ed();
  ed.pasteRequest = 0;
  *pendingKey_ = kUsedUpKey;
  if (FreeStringBytes() <= kStringSpaceReserveBytes + clipboard_.Chars()) {
    runtime::Beep(ctx_.machine);
    ed.errorCode = 1;
    return;
  }
  if (ed.blockTop == 0) return;
  if (ed.blockValid != 0) {
    if (clipboard_.Height() > 1) {
      PasteRows();
    } else {
      PasteOneRow();
    }
  }
  redrawPending_ = true;
  ed.changed = -1;
}

// Row i goes to line cursorLine + i - 1: over its leading blanks when the
// row fits in them, behind its end when the line ends left of the cursor,
// else into an empty line put before it. Rows that would fall on the
// array's last line or beyond are dropped.
void QEdit::PasteRows() {
  EditState& ed = Ed();
  const auto column = static_cast<size_t>(ed.cursorColumn);
  const int width = clipboard_.Width();
  for (int i = 1; i <= clipboard_.Height(); ++i) {
    const int n = ed.cursorLine + i - 1;
    if (n >= maxLines_) continue;
    bool overwrite = false;
    if (column <= Line(n).size()) {
      if (ed.cursorColumn + width - 1 > CountLeadingBlanks(Line(n))) {
        if (!InsertTextLine(n, std::string())) continue;
      } else {
        overwrite = true;
      }
    }
    const std::string row = clipboard_.Row(ctx_, i);
    if (FreeStringBytes() < kStringSpaceReserveBytes) {
      runtime::Beep(ctx_.machine);
      ed.errorCode = 1;
      break;
    }
    if (IsBlank(row) != 0) continue;
    std::string& line = Line(n);
    if (overwrite) {
      line.replace(column - 1, row.size(), row);
    } else {
      line.resize(column - 1, ' ');
      line = toolkit::WithoutTrailingBlanks(line + row);
    }
    ed.lastLine = std::max(ed.lastLine, static_cast<int16_t>(n));
  }
  FindLastLine();
}

// One row is inserted at the cursor; the text from the cursor moves right.
void QEdit::PasteOneRow() {
  EditState& ed = Ed();
  const auto column = static_cast<size_t>(ed.cursorColumn);
  std::string& line = CursorLine();
  if (line.size() < column - 1) line.resize(column - 1, ' ');
  line.insert(column - 1, clipboard_.Row(ctx_, 1));
  line = toolkit::WithoutTrailingBlanks(line);
  ed.lastLine = std::max(ed.lastLine, ed.cursorLine);
  if (ed.margin != 0) ReflowParagraph(ed.cursorLine);
}

// Each row with its trailing blanks and CR LF, no form feed; Esc between
// rows stops. A row the printer does not take ends the print with the
// message, so that a printer gone off line is not tried for every row left.
void QEdit::PrintClipboard() {
  toolkit::MouseHide(ctx_);
  if (PrinterReady(ctx_, kPrinterPort) == 0) {
    ShowPrinterMessage("Printer is not ready.  Please correct !!", 195);
    toolkit::WaitTicks(ctx_, kNotReadyTicks);
  } else {
    ShowPrinterMessage("Printing ClipBoard.  Please Wait !!", 210);
    const int height = clipboard_.Height();
    for (int i = 1; i <= height; ++i) {
      if (height > 1 && runtime::InKey(ctx_.machine) == std::string(1, '\x1B')) break;
      int16_t result = 0;
      PrintString(ctx_, kPrinterPort, clipboard_.Row(ctx_, i) + "\r\n", result);
      if (result == -1) continue;
      ShowPrinterMessage("Printer is not ready.  Please correct !!", 195);
      toolkit::WaitTicks(ctx_, kNotReadyTicks);
      break;
    }
  }
  toolkit::MouseShow(ctx_);
  redrawPending_ = true;
}

void QEdit::ShowPrinterMessage(std::string_view text, int16_t x) {
  DrawShadowBox3D(ctx_, 165, 170, 540, 230, 12, 8, 4, 4, kNoShadow);
  int16_t y = 192;
  toolkit::GPrintRom8Tall(ctx_, text, x, y, 8, 0, 0);
}

}  // namespace txpc::editor
