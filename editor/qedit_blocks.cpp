// Blocks of the editing core: the marking of a rectangle with Shift and the
// cursor keys or by a drag, its dashed box, and the end of a marking, which
// copies the rectangle into the clipboard and for Delete also cuts it. The
// block step runs right after each new key has been read, so that it sees
// that key before the next call processes it.

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>

#include "editor/qedit.h"
#include "editor/shared/keys_mouse.h"
#include "runtime/runtime.h"
#include "toolkit/files.h"
#include "toolkit/key_codes.h"
#include "toolkit/mouse.h"

namespace txpc::editor {
namespace {

constexpr int16_t kBoxColour = 11;
// 8 pixels drawn, 8 left out, in turn.
constexpr uint16_t kDashes = 0xFF00;

// The keypad's digits with Shift held, as the cursor key of their place.
struct KeypadDigit {
  char digit;
  int16_t key;
};
constexpr std::array<KeypadDigit, 8> kKeypadDigits = {{
    {'1', toolkit::kKeyEnd},
    {'2', toolkit::kKeyDown},
    {'3', toolkit::kKeyPgDn},
    {'4', toolkit::kKeyLeft},
    {'6', toolkit::kKeyRight},
    {'7', toolkit::kKeyHome},
    {'8', toolkit::kKeyUp},
    {'9', toolkit::kKeyPgUp},
}};
constexpr std::array<int16_t, 10> kMarkingKeys = {
    toolkit::kKeyCtrlLeft, toolkit::kKeyCtrlRight, toolkit::kKeyEnd,  toolkit::kKeyDown, toolkit::kKeyPgDn,
    toolkit::kKeyLeft,     toolkit::kKeyRight,     toolkit::kKeyHome, toolkit::kKeyUp,   toolkit::kKeyPgUp,
};

// The extended form of a Shift marking key, or nothing for any other key.
std::optional<std::string> MarkingKey(const std::string& key) {
  if (key.size() == 1) {
    for (const KeypadDigit& d : kKeypadDigits) {
      if (key[0] == d.digit) return ExtendedKey(static_cast<uint8_t>(-d.key));
    }
    return std::nullopt;
  }
  const int16_t code = toolkit::ToKeyCode(key);
  if (key.size() == 2 && std::find(kMarkingKeys.begin(), kMarkingKeys.end(), code) != kMarkingKeys.end())
    return key;
  return std::nullopt;
}

}  // namespace

// The operations in their order: a Shift marking key, which only marks; the
// end of a marking, Ctrl-Y and the delete request; then, with no marking
// going on, F4 or the paste, so that a key that ended a marking acts on the
// block just copied.
void QEdit::BlockStep() {
  const std::string& key = *pendingKey_;
  EditState& ed = Ed();
  if (StartShiftMarking()) return;
  if (toolkit::ToKeyCode(key) == toolkit::kKeyCtrlY || ed.deleteBlockRequest != 0 || markingActive_)
    EndMarking();
  if (markingActive_) return;
  const int16_t code = toolkit::ToKeyCode(key);
  if (code == toolkit::kKeyF4) {
    if (ed.clipboardFull != 0) PrintClipboard();
    return;
  }
  const bool pasteKey = (code == '0' && key.size() == 1) || code == toolkit::kKeyIns;
  if ((pasteKey && ShiftDown(ctx_) != 0) || ed.pasteRequest != 0) Paste();
}

// The key stays, as its extended form, for the next call to move the cursor.
bool QEdit::StartShiftMarking() {
  std::string& key = *pendingKey_;
  const std::optional<std::string> marking = MarkingKey(key);
  if (!marking || ShiftDown(ctx_) == 0) return false;
  key = *marking;
  if (markingActive_) return true;
  SetMarkingAnchor(Ed().cursorLine, Ed().cursorColumn);
  StartMarkingByDrag();
  return true;
}

void QEdit::SetMarkingAnchor(int line, int column) {
  marking_.anchorLine = line;
  marking_.anchorColumn = column;
  marking_.savedFirstLine = Ed().firstLine;
  marking_.savedFirstColumn = Ed().firstColumn;
}

// The window was drawn again when the last marking ended, so no box of it
// is left to erase.
void QEdit::StartMarkingByDrag() {
  markingActive_ = true;
  marking_.firstBoxDraw = true;
  marking_.box.reset();
  Ed().blockMarked = -1;
}

void QEdit::InvalidateMarkingRectangle() { marking_.rectValid = false; }

// The rectangle from the anchor to the cursor: the anchor's column always
// inside it, the cursor's column only when it is left of the anchor. Its box
// is drawn over the part inside the window.
void QEdit::ShowMarking() {
  const EditState& ed = Ed();
  BlockMarking& m = marking_;
  if (m.firstBoxDraw) {
    m.rectValid = true;
    m.firstBoxDraw = false;
  }
  m.top = std::min<int>(ed.cursorLine, m.anchorLine);
  m.bottom = std::max<int>(ed.cursorLine, m.anchorLine);
  if (!m.rectValid) return;
  m.left = std::min<int>(ed.cursorColumn, m.anchorColumn);
  m.right = std::max<int>(ed.cursorColumn - 1, m.anchorColumn);
  if (m.right < ed.firstColumn || ed.firstLine > m.bottom) return;
  const int top = std::max<int>(m.top, ed.firstLine);
  const int left = std::max<int>(m.left, ed.firstColumn);
  const int bottom = std::min(m.bottom, ed.firstLine + ed.rows - 1);
  const int right = std::min(m.right, ed.firstColumn + ed.columns - 1);
  const int tr = ed.windowTop - ed.firstLine + top;
  const int br = ed.windowTop - ed.firstLine + bottom;
  const int lc = ed.windowLeft - ed.firstColumn + left;
  const int rc = ed.windowLeft - ed.firstColumn + right;
  // The right edge lies on the left edge of the cell after the block, but
  // never on the frame, which the text rows' redraw would not clean.
  const int windowRight = 8 * (ed.windowLeft + ed.columns - 1) - 1;
  const std::array<int, 4> box = {8 * lc - 8, 16 * tr - 16, std::min(8 * rc, windowRight), 16 * br - 1};
  toolkit::MouseHide(ctx_);
  if (m.box) DrawMarkingBox(*m.box, 0);
  DrawMarkingBox(box, kBoxColour);
  m.box = box;
  toolkit::MouseShow(ctx_);
}

void QEdit::DrawMarkingBox(const std::array<int, 4>& box, int16_t colour) {
  ctx_.rt.Graphics().Line(box[0], box[1], box[2], box[3], colour, runtime::LineShape::kBox, kDashes);
}

// Every key but Esc, F1 and the pointer's own move copies the block (Ctrl-Y
// the cursor line), and Delete or the delete request cuts it; Esc only ends
// the marking. F1 leaves it going for the command menu.
void QEdit::EndMarking() {
  std::string& key = *pendingKey_;
  EditState& ed = Ed();
  if (toolkit::ToKeyCode(key) == toolkit::kKeyCtrlY) {
    marking_.top = marking_.bottom = ed.cursorLine;
    marking_.left = 1;
    marking_.right = static_cast<int>(CursorLine().size());
    marking_.rectValid = true;
  }
  const bool keepsMarking = key == kF1Key || key == kPointerMovedKey;
  if ((!key.empty() || ed.deleteBlockRequest != 0) && !keepsMarking && key != kEscKey) {
    if (!CopyMarkedBlock()) {
      markingActive_ = false;
      key.clear();
      ed.deleteBlockRequest = 0;
      return;
    }
    const int16_t code = toolkit::ToKeyCode(key);
    const bool cutKey = code == toolkit::kKeyDel || (key == "." && ShiftDown(ctx_) != 0);
    if (cutKey || ed.deleteBlockRequest != 0) CutBlock();
    redrawPending_ = true;
  } else if (key == kEscKey) {
    key = kUsedUpKey;
  }
  if (key.empty() || keepsMarking) return;
  markingActive_ = false;
  // A drag that goes on after the click starts a new marking from there.
  if (key == kClickMarkingKey) SetMarkingAnchor(ed.cursorLine, ed.cursorColumn);
}

// The marked rectangle becomes the block; false when it is too big for the
// clipboard (errorCode 1, no usable copy).
bool QEdit::CopyMarkedBlock() {
  EditState& ed = Ed();
  const BlockMarking& m = marking_;
  ed.blockTop = static_cast<int16_t>(m.top);
  ed.blockLeft = static_cast<int16_t>(m.left);
  ed.blockBottom = static_cast<int16_t>(m.bottom);
  ed.blockRight = static_cast<int16_t>(m.right);
  ed.blockValid = m.rectValid ? -1 : 0;
  if (!m.rectValid) return true;
  const auto lines = std::span<const std::string>(*lines_).subspan(static_cast<size_t>(m.top),
                                                                   static_cast<size_t>(m.bottom - m.top + 1));
  if (!clipboard_.Copy(ctx_, lines, m.left, m.right - m.left + 1)) {
    ed.errorCode = 1;
    ed.blockTop = 0;
    return false;
  }
  ed.clipboardFull = -1;
  return true;
}

// The block's columns go from its lines, the text right of it moving left;
// the cursor goes to its top left corner and the paragraph is re-flowed.
void QEdit::CutBlock() {
  EditState& ed = Ed();
  ed.deleteBlockRequest = 0;
  *pendingKey_ = kUsedUpKey;
  if (ed.blockValid == 0) return;
  const auto left = static_cast<size_t>(ed.blockLeft - 1);
  const auto width = static_cast<size_t>(ed.blockRight - ed.blockLeft + 1);
  for (int n = ed.blockTop; n <= ed.blockBottom; ++n) {
    std::string& line = Line(n);
    if (line.size() > left) line.erase(left, width);
    line.erase(line.find_last_not_of(' ') + 1);
  }
  FindLastLine();
  SetCursorLine(ed.blockTop);
  SetCursorColumn(ed.blockLeft);
  ed.firstLine = static_cast<int16_t>(std::min<int>(marking_.savedFirstLine, ed.cursorLine));
  ed.firstColumn = static_cast<int16_t>(std::min<int>(marking_.savedFirstColumn, ed.cursorColumn));
  if (ed.margin != 0) {
    ReflowParagraph(ed.cursorLine);
    PullUpParagraph(ed.cursorLine);
  }
  ed.changed = -1;
}

void QEdit::FindLastLine() {
  Ed().lastLine = static_cast<int16_t>(toolkit::LastNonEmpty(
      std::span<const std::string>(*lines_).subspan(1, static_cast<size_t>(maxLines_))));
}

}  // namespace txpc::editor
