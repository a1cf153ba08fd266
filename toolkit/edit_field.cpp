/*
 * Runs a one-line text field as a polling loop: EditFieldAs builds a FieldEdit, draws it and calls
 * Cycle until a cycle yields an ending code. In a cycle the key and the mouse move the cursor
 * column freely, KeepCursorInWindow then turns an overshoot into scrolling, and Blink draws the
 * bar last. Both input paths share scroll_, cc_ and step_, so the order of these calls matters.
 * The edit works on a blank-padded buffer, and the caller's text is written after the loop, if at
 * all.
 */
#include "toolkit/edit_field.h"

#include <algorithm>
#include <optional>

#include "machine/machine.h"
#include "runtime/runtime.h"
#include "toolkit/bios_text.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/strings.h"

namespace txpc::toolkit {
namespace {

constexpr int16_t kInsertCursor = 15;
constexpr int16_t kOverwriteCursor = 0;
constexpr int16_t kThinInsertCursor = 12;
constexpr int16_t kThinOverwriteCursor = 15;
// A press scrolls once it has been held for more than this many ticks, so a short click on an edge
// cell just places the cursor.
constexpr uint32_t kArmTicks = 2;
constexpr uint32_t kTicksPerDay = 0x1800B0;  // the BIOS count goes back to 0 at midnight

// Ticks from t0 to now, across midnight too.
uint32_t TicksSince(uint32_t t0, uint32_t now) { return (now + kTicksPerDay - t0) % kTicksPerDay; }

bool IsEndingKey(const EditFieldVariant& variant, int16_t code) {
  switch (code) {
    case kKeyF1:
    case kKeyF2:
      return variant.functionKeysEnd;
    case kKeyTab:
    case kKeyEnter:
    case kKeyEsc:
    case kKeyUp:
    case kKeyPgUp:
    case kKeyDown:
    case kKeyPgDn:
      return true;
    default:
      return false;
  }
}

// The character as the filter lets it in, or nothing.
std::optional<char> Filtered(int16_t filter, char c) {
  const std::string_view one(&c, 1);
  switch (filter) {
    case kFilterInteger:
      return FindAnyChar(1, one, "1234567890- ") ? std::optional(c) : std::nullopt;
    case kFilterNumber:
      return FindAnyChar(1, one, "1234567890.^ed+-/ ") ? std::optional(c) : std::nullopt;
    case kFilterNone:
      return std::nullopt;
    case kFilterUpperCase:
      return FoldCase(c);
    default:
      return c;
  }
}

// Keeps buffer_ at exactly maxLen_ characters: each insertion drops the last one and each removal
// appends a blank. Between cycles cc_ lies within col_ to LastCell(); inside a cycle it may lie
// outside until KeepCursorInWindow runs.
class FieldEdit {
 public:
  FieldEdit(const EditFieldVariant& variant, ProgramContext& ctx, const std::string& initial, int16_t scroll,
            int16_t width, int16_t maxLen, int16_t filter, int16_t row, int16_t col, int16_t fg, int16_t bg)
      : variant_(variant),
        ctx_(ctx),
        initial_(initial),
        filter_(filter),
        maxLen_(std::max<int16_t>(maxLen, 1)),
        width_(std::clamp<int16_t>(width, 1, maxLen_)),
        row_(row),
        col_(col),
        fg_(fg),
        bg_(bg),
        scroll_(scroll),
        cc_(col),
        cursorColour_(variant.unpacedCursor ? kThinOverwriteCursor : kOverwriteCursor) {
    Restore();
  }

  // One cycle of the edit; the ending key, or nothing while it goes on.
  std::optional<int16_t> Cycle() {
    int16_t code = ReadKey();
    // A click outside overrides the key read in this cycle. Enter only serves to pass the ending
    // test; outside_ then swaps in the click's own code.
    if (TrackMouse()) code = kKeyEnter;
    if (IsEndingKey(variant_, code)) return outside_ ? int16_t{kKeyClickOutside} : code;
    Act(code);
    KeepCursorInWindow();
    Blink();
    return std::nullopt;
  }

  void Redraw(int16_t fg, int16_t bg) {
    // The window may not run past the buffer's end: with maxLen_ 20 and width_ 8, a scroll_ of 15
    // leaves 6 characters and is pulled back to 13. Callers rely on this and may leave scroll_ too
    // large or below 1 before a redraw.
    if (maxLen_ - scroll_ + 1 < width_) scroll_ = static_cast<int16_t>(maxLen_ - width_ + 1);
    if (scroll_ < 1) scroll_ = 1;
    MouseHide(ctx_);
    PrintGraphTextAt(ctx_, std::string_view(buffer_).substr(scroll_ - 1, width_), row_, col_, fg, bg);
    MouseShow(ctx_);
  }
  void Redraw() { Redraw(fg_, bg_); }
  const std::string& Buffer() const { return buffer_; }

  void Restore() {
    buffer_ = initial_.substr(0, static_cast<size_t>(maxLen_));
    buffer_.resize(static_cast<size_t>(maxLen_), ' ');
  }

 private:
  // The 1-based buffer position under the cursor: scroll_ 5, col_ 10 and cc_ 12 give 7. Subtract 1
  // for the string index.
  int Pos() const { return scroll_ + cc_ - col_; }
  int16_t LastCell() const { return static_cast<int16_t>(col_ + width_ - 1); }

  // The double quote is read and thrown away: it can never be typed.
  int16_t ReadKey() {
    int16_t key = PollKeyCode(ctx_);
    while (key == '"') key = PollKeyCode(ctx_);
    return key;
  }

  // Places the cursor from a left press in the window, scrolls once the press
  // is armed; true for a click outside, after its release.
  bool TrackMouse() {
    const MouseState mouse = MouseGetState(ctx_);
    if (mouse.buttons != 1) {
      // Anything but the left button alone ends the press, so the next one is timed afresh.
      outside_ = armed_ = pressed_ = false;
      return false;
    }
    // Pixels to 1-based text cells of 8 by 16: x 17 is column 3, y 16 is row 2.
    const int cellCol = mouse.x / 8 + 1;
    const int cellRow = mouse.y / 16 + 1;
    if (cellRow != row_ || cellCol < col_ || cellCol > LastCell()) {
      // Waiting here keeps the same click from being seen again by whatever the caller does next.
      WaitMouseRelease(ctx_);
      outside_ = true;
      return true;
    }
    cc_ = static_cast<int16_t>(cellCol);
    if (!pressed_) {
      t0_ = TickCount(ctx_);
    } else if (TicksSince(t0_, TickCount(ctx_)) > kArmTicks) {
      armed_ = true;
    }
    // The step puts cc_ one cell past the edge, which KeepCursorInWindow turns into a scroll by
    // one. It repeats each cycle while the button stays down.
    if (armed_ && cellCol == LastCell()) Step(1, 1);
    if (armed_ && cellCol == col_) Step(-1, 1);
    pressed_ = true;
    return false;
  }

  // Moves the cursor now and notes how far the window is to scroll should that move take the
  // cursor out of it.
  void Step(int cursorMove, int scrollStep) {
    cc_ = static_cast<int16_t>(cc_ + cursorMove);
    step_ = scrollStep;
  }

  void Act(int16_t code) {
    switch (code) {
      case kKeyBackspace:
        return Backspace();
      case kKeyDel:
        return Delete();
      case kKeyAltR:
        Restore();
        return Redraw();
      case kKeyAltC:
        buffer_.assign(buffer_.size(), ' ');
        return Redraw();
      case kKeyLeft:
        return Step(-1, 1);
      case kKeyRight:
        return Step(1, 1);
      case kKeyHome:
        return MoveWindow(1, col_);
      case kKeyEnd:
        return End();
      case kKeyCtrlRight:
        // With width_ 8, col_ 10 and cc_ 13, the cursor goes to 20, beyond the last cell 17. It is
        // set back to 17 and scroll_ grows by 7, so the old last character becomes the first one
        // shown.
        return Step(width_ - 1, width_ - 1);
      // Back by width + 1, not width - 1: the window moves one further back.
      case kKeyCtrlLeft:
        return Step(-(width_ - 1), width_ + 1);
      case kKeyIns:
        insert_ = !insert_;
        if (variant_.unpacedCursor) {
          cursorColour_ = insert_ ? kThinInsertCursor : kThinOverwriteCursor;
        } else {
          cursorColour_ = insert_ ? kInsertCursor : kOverwriteCursor;
        }
        return;
      default:
        if (code >= 32 && code <= 255) Type(static_cast<char>(code));
    }
  }

  // Takes the character before the cursor, at index pos - 2. On "abcd" with pos 3, insert mode
  // closes the gap to "acd ", while overwrite mode leaves a blank, "a cd". At the start of the
  // text nothing happens.
  void Backspace() {
    const int pos = Pos();
    if (pos <= 1) return;
    if (insert_) {
      buffer_.erase(static_cast<size_t>(pos - 2), 1);
      buffer_.push_back(' ');
    } else {
      buffer_[static_cast<size_t>(pos - 2)] = ' ';
    }
    Step(-1, 1);
    Redraw();
  }

  void Delete() {
    const int pos = Pos();
    // The position can be maxLen_ + 1 here, when a held press on the last cell has stepped the
    // cursor earlier in the same cycle.
    if (pos > maxLen_) return;
    buffer_.erase(static_cast<size_t>(pos - 1), 1);
    buffer_.push_back(' ');
    Redraw();
  }

  // Home and End set the window's place without a redraw: the window shows
  // the new place at the next redraw (at once when the cursor leaves it).
  void MoveWindow(int scroll, int cc) {
    scroll_ = static_cast<int16_t>(scroll);
    cc_ = static_cast<int16_t>(cc);
    step_ = 1;
  }

  // Past the window when the text is longer than it (the cursor lands on the
  // last character); else just behind the last character.
  void End() {
    // For width_ 8 and col_ 10, a text of 12 gives scroll_ 4 and cc_ 18; KeepCursorInWindow makes
    // that 5 and 17, position 12. A text of 5 gives scroll_ 1 and cc_ 15, position 6. A blank
    // buffer counts as length 0.
    const size_t last = buffer_.find_last_not_of(' ');
    const int i = last == std::string::npos ? 0 : static_cast<int>(last) + 1;
    if (i > width_) return MoveWindow(i - width_, col_ + width_);
    MoveWindow(1, col_ + i);
  }

  void Type(char typed) {
    // Resets what a Ctrl-arrow may have left in step_; otherwise typing in the last cell would
    // scroll by nearly a whole window.
    step_ = 1;
    const std::optional<char> c = Filtered(filter_, typed);
    const int pos = Pos();
    if (!c || pos > maxLen_) return;
    if (insert_) {
      // The text keeps its length, so the last character falls off: "abcd" with X typed at
      // position 2 becomes "aXbc".
      buffer_.insert(static_cast<size_t>(pos - 1), 1, *c);
      buffer_.pop_back();
    } else {
      buffer_[static_cast<size_t>(pos - 1)] = *c;
    }
    cc_ = static_cast<int16_t>(cc_ + 1);
    Redraw();
  }

  // The one place where a cursor move becomes scrolling. step_ is positive in both directions, so
  // it is added on the right and subtracted on the left; Redraw then limits scroll_ to the text.
  void KeepCursorInWindow() {
    if (cc_ > LastCell()) {
      cc_ = LastCell();
      scroll_ = static_cast<int16_t>(scroll_ + step_);
      Redraw();
    } else if (cc_ < col_) {
      cc_ = col_;
      scroll_ = static_cast<int16_t>(scroll_ - step_);
      Redraw();
    }
  }

  // A bar across the bottom of the cursor's cell, on one tick and off one;
  // the unpaced cursor is one pixel high, on and off at once.
  void Blink() {
    const int x = 8 * cc_ - 8;
    const int y = 16 * row_ - 1;
    if (variant_.unpacedCursor) {
      MouseHide(ctx_);
      ctx_.rt.Graphics().Line(x, y, x + 7, y, cursorColour_);
      ctx_.rt.Graphics().Line(x, y, x + 7, y, bg_);
      MouseShow(ctx_);
      return;
    }
    // The second pass wipes the bar with the background colour. The tick waited after each pass is
    // what paces the whole edit loop.
    for (const int16_t colour : {cursorColour_, bg_}) {
      MouseHide(ctx_);
      ctx_.rt.Graphics().Line(x, y, x + 7, y + 1, colour, runtime::LineShape::kFilledBox);
      MouseShow(ctx_);
      WaitTicks(ctx_, 1);
    }
  }

 private:
  const EditFieldVariant variant_;
  ProgramContext& ctx_;
  // A copy of the starting text, kept unpadded, from which Restore can rebuild the buffer at any
  // point of the edit.
  const std::string initial_;
  const int16_t filter_;
  // Must stay declared before width_: members are initialised in declaration order, and width_ is
  // clamped to maxLen_.
  const int16_t maxLen_;
  const int16_t width_;
  const int16_t row_, col_, fg_, bg_;
  std::string buffer_;
  int16_t scroll_ = 1;
  int16_t cc_ = 0;
  int step_ = 1;
  bool insert_ = false;
  int16_t cursorColour_;
  bool pressed_ = false;
  bool armed_ = false;
  bool outside_ = false;
  uint32_t t0_ = 0;
};

}  // namespace

void EditField(ProgramContext& ctx, std::string& text, int16_t scroll, int16_t width, int16_t maxLen,
               int16_t filter, int16_t& key, int16_t row, int16_t col, int16_t fg, int16_t bg, int16_t exitFg,
               int16_t exitBg) {
  EditFieldAs(EditFieldVariant{}, ctx, text, scroll, width, maxLen, filter, key, row, col, fg, bg, exitFg,
              exitBg);
}

void EditFieldAs(const EditFieldVariant& variant, ProgramContext& ctx, std::string& text, int16_t scroll,
                 int16_t width, int16_t maxLen, int16_t filter, int16_t& key, int16_t row, int16_t col,
                 int16_t fg, int16_t bg, int16_t exitFg, int16_t exitBg) {
  FieldEdit edit(variant, ctx, text, scroll, width, maxLen, filter, row, col, fg, bg);
  // Needed before the first cycle, not just for show: it brings the caller's scroll into range,
  // and Pos() depends on that.
  edit.Redraw();
  MouseShow(ctx);
  std::optional<int16_t> ended;
  while (!(ended = edit.Cycle())) {
  }
  key = *ended;
  // Here text is left untouched, with its own length, and Restore only serves the closing redraw.
  // Without the variant, Esc stores the edited buffer like any other ending key.
  if (variant.escRestores && key == kKeyEsc) {
    edit.Restore();
  } else {
    text = edit.Buffer();
  }
  edit.Redraw(exitFg, exitBg);
  MouseHide(ctx);
}

}  // namespace txpc::toolkit
