/*
 * Runs one call of the editing core. Call binds the caller's text, key, action and state, clamps
 * the settings, prepares or redraws the window if the action asks for it, and enters the event
 * loop. Each round processes the key left by the round or call before, does the upkeep and then
 * reads the next key, so the caller must hand the pending key back unchanged. A start has to come
 * before other actions, because it builds the ruler that redraws copy.
 */
#include "editor/qedit.h"

#include <algorithm>
#include <span>

#include "editor/shared/keys_mouse.h"
#include "machine/machine.h"
#include "runtime/date_time.h"
#include "runtime/keyboard.h"
#include "toolkit/files.h"
#include "toolkit/key_codes.h"

namespace txpc::editor {
namespace {

constexpr int kLongestTab = 39;
constexpr int kNarrowestMargin = 10;
constexpr int kWidestMargin = 255;
constexpr int kWindowTop = 4;
constexpr int kWindowLeft = 2;

// These actions return once the given key is processed, without reading a new one.
bool StartsEvent(int16_t action) {
  return action == kActionStart || action == kActionRedraw || action == kActionRedrawParagraph;
}

}  // namespace

int16_t JoinSpaceCount(std::string_view text) {
  if (text.empty() || text.back() == ' ') return 0;
  const char last = text.back();
  return (last == '.' || last == '!' || last == '?') ? 2 : 1;
}

QEdit::QEdit(EditorContext& ctx) : ctx_(ctx) {}

void QEdit::Call(TextLines& textLines, std::string& pendingKey, int16_t& action, EditState& ed) {
  lines_ = &textLines;
  pendingKey_ = &pendingKey;
  ed_ = &ed;
  maxLines_ = std::max(static_cast<int>(textLines.size()) - 1, 0);
  KeepSettingsInRange();
  switch (action) {
    case kActionShutDown:
      ShutDown();
      // The next call then starts afresh and rebuilds the ruler freed here.
      action = kActionStart;
      return;
    case kActionRunUntilEsc:
    case kActionStart:
      Initialise();
      Redraw(action);
      break;
    case kActionRedraw:
    case kActionRedrawParagraph:
      Redraw(action);
      break;
    default:
      break;
  }
  if (RunEvents(action) == Leave::kNow) return;
  ed.insertOn = insertMode_;
}

// A tab width or margin from a file edited outside the program must not
// divide by zero or move the cursor out of the line.
void QEdit::KeepSettingsInRange() {
  EditState& ed = Ed();
  ed.tabWidth = static_cast<int16_t>(std::clamp<int>(ed.tabWidth, 1, kLongestTab));
  // Negative goes to 0 first and so means no margin instead of the narrowest: -5 ends as 0, 3 as
  // 10, 300 as 255.
  if (ed.margin < 0) ed.margin = 0;
  if (ed.margin != 0)
    ed.margin = static_cast<int16_t>(std::clamp<int>(ed.margin, kNarrowestMargin, kWidestMargin));
  ed.cursorLine = static_cast<int16_t>(std::clamp<int>(ed.cursorLine, 0, maxLines_));
  ed.firstLine = static_cast<int16_t>(std::clamp<int>(ed.firstLine, 0, maxLines_));
  ed.cursorColumn = static_cast<int16_t>(std::clamp<int>(ed.cursorColumn, 0, kLongestTypedLine));
}

void QEdit::Initialise() {
  EditState& ed = Ed();
  ed.errorCode = 0;
  oldMargin_ = ed.margin;
  // Negative is insert mode, so an insertOn of 0 starts in insert mode.
  insertMode_ = ed.insertOn > 0 ? 1 : -1;
  typeThreshold_ = 32;
  lineField_.assign(4, ' ');
  columnField_.assign(3, ' ');
  BuildRuler();
  ed.windowTop = kWindowTop;
  ed.windowLeft = kWindowLeft;
  for (int16_t* field : {&ed.firstColumn, &ed.cursorColumn, &ed.firstLine, &ed.cursorLine}) {
    if (*field <= 0) *field = 1;
  }
  MakeCursorVisible();
}

void QEdit::Redraw(int16_t action) {
  EditState& ed = Ed();
  ed.lastLine = static_cast<int16_t>(toolkit::LastNonEmpty(
      std::span<const std::string>(*lines_).subspan(1, static_cast<size_t>(maxLines_))));
  paragraphMark_ = ed.margin != 0 ? std::string(1, '\xFF') : std::string();
  if (ed.margin != 0) {
    if (action == kActionRedrawParagraph) {
      ReflowParagraph(ed.cursorLine);
      PullUpParagraph(ed.cursorLine);
    } else {
      ReflowAll(1);
    }
    oldMargin_ = ed.margin;
  }
  MarkRuler();
  DrawEditWindow();
}

// Events until there is something to return: one with actions 1 to 4, all
// of them until Esc with action 0.
QEdit::Leave QEdit::RunEvents(int16_t& action) {
  EditState& ed = Ed();
  std::string& pendingKey = *pendingKey_;
  for (;;) {
    DrawCursor();
    ed.keyUnhandled = 0;
    // Noted before processing, since the key handlers reach the same string through pendingKey_.
    const bool keyWasGiven = !pendingKey.empty();
    if (ProcessKey(action) == Leave::kNow) return Leave::kNow;
    Upkeep();
    if (MarkingActive() && keyWasGiven) ShowMarking();
    if (StartsEvent(action)) {
      // Already processed; left in place, the key would act again on the next call.
      pendingKey.clear();
      action = kActionEvent;
      return Leave::kNo;
    }
    // Run-until-Esc polls keyboard and mouse until a key comes; other actions poll once and may
    // return with an empty key.
    do {
      pendingKey = runtime::InKey(ctx_.machine);
      if (PollMouse() == Mouse::kTopBarButton) return Leave::kNow;
    } while (pendingKey.empty() && action == kActionRunUntilEsc);
    BlockStep();
    EraseCursor();
    if (action != kActionRunUntilEsc) return Leave::kNo;
  }
}

QEdit::Leave QEdit::ProcessKey(int16_t action) {
  const std::string& key = *pendingKey_;
  const int16_t code = toolkit::ToKeyCode(key);
  if (key.size() == 1) {
    if (OneCharacterKey(code, action) == Leave::kNow) return Leave::kNow;
    CheckStringSpace();
  } else if (key.size() >= 2) {
    ProcessExtendedKey(code);
  }
  return Leave::kNo;
}

// The line edited keeps no trailing blanks once the cursor has left it; the
// window is drawn again when something asked for it; the frame shows what
// changed.
void QEdit::Upkeep() {
  EditState& ed = Ed();
  if (lineEdited_ && ed.cursorLine != editedLine_) {
    std::string& edited = Line(editedLine_);
    // In a line of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // line is erased.
    edited.erase(edited.find_last_not_of(' ') + 1);
    lineEdited_ = false;
  }
  // blockMarked outlives the marking by one redraw, which wipes its box off the text.
  if (redrawPending_ || (!MarkingActive() && ed.blockMarked != 0)) {
    DrawTextRows();
    redrawPending_ = false;
    if (!MarkingActive()) ed.blockMarked = 0;
  }
  if (ed.frameOn == 0) return;
  if (ed.cursorLine != shownLine_) ShowLineNumber();
  if (ed.cursorColumn != shownColumn_) ShowColumnNumber();
  if (ed.firstColumn != shownFirstColumn_)
    ShowRuler(ctx_.settings.textColour, ctx_.settings.backgroundColour);
}

void QEdit::ShutDown() {
  // Swapping with a temporary releases the memory, which clear() may keep.
  for (std::string& row : ruler_) std::string().swap(row);
  std::string().swap(lineBuffer_);
}

size_t QEdit::HeldStringBytes() const {
  size_t bytes = ruler_[0].size() + ruler_[1].size() + lineBuffer_.size();
  for (const std::string& line : *lines_) bytes += line.size();
  return bytes;
}

uint32_t QEdit::FreeStringBytes() const {
  const uint32_t budget = ctx_.rt.FreeStringSpace();
  const size_t held = HeldStringBytes();
  // Tested before subtracting, as the unsigned difference would wrap: 33000 held of 32000 gives 0,
  // 31000 held gives 1000, which is below the reserve and beeps.
  return held >= budget ? 0 : static_cast<uint32_t>(budget - held);
}

// The key has taken effect; running short of string space is only signalled.
void QEdit::CheckStringSpace() {
  if (FreeStringBytes() >= kStringSpaceReserveBytes) return;
  runtime::Beep(ctx_.machine);
  Ed().errorCode = 1;
}

// Call it while the cursor is still on the changed line; Upkeep trims that line once the cursor is
// elsewhere.
void QEdit::MarkEdited() {
  lineEdited_ = true;
  editedLine_ = Ed().cursorLine;
}

void QEdit::SetCursorLine(int n) { Ed().cursorLine = static_cast<int16_t>(n); }
void QEdit::SetCursorColumn(int n) { Ed().cursorColumn = static_cast<int16_t>(n); }

}  // namespace txpc::editor
