/*
 * Runs a modal pick list: ListMenu saves the screen under the menu, draws the frame, lets
 * Menu::Run loop until a line is chosen or the menu is cancelled, then reports through count,
 * width and choice and puts the screen back. Each round of Run draws the buttons raised, shows the
 * pointer and hands over to PollAndStep, which turns a key or click into a step or an ending.
 * Perform moves the PagedCursor, which works on the menu's own top_ and cur_, and DrawPage paints
 * from those two.
 */
#include "toolkit/list_menu.h"

#include <algorithm>
#include <array>
#include <optional>

#include "machine/machine.h"
#include "runtime/runtime.h"
#include "toolkit/bios_text.h"
#include "toolkit/dos_block.h"
#include "toolkit/key_codes.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/paged_cursor.h"
#include "toolkit/panels.h"
#include "toolkit/program.h"
#include "toolkit/screen_area.h"

namespace txpc::toolkit {
namespace {

enum class MenuStep { kLineUp, kLineDown, kPageUp, kPageDown };

struct StepButton {
  int16_t dy;  // from R, the pixel row of the first line
  int16_t glyph;
  int16_t pressedHi;
};
// In MenuStep order, because ButtonAt casts an index to a step and Perform casts it back; the two
// line buttons come first so that a short list can use just those. The rows are 26 pixels apart,
// the button height, so the zones adjoin and the last ends at R + 71.
constexpr std::array<StepButton, 4> kButtons = {{
    {-33, kGlyphUp, 0},
    {-7, kGlyphDown, 8},
    {19, kGlyphBarUp, 8},
    {45, kGlyphDownBar, 8},
}};
constexpr int16_t kButtonDx = -37;
constexpr int16_t kButtonZoneRightDx = -11;
constexpr int16_t kButtonHeight = 26;

enum class MenuEnd { kChoose, kCancel };

class Menu {
 public:
  // The page runs from row up to, but not including, bottomRow_. With row 5, count 30 and maxRow
  // 20, bottomRow_ is 20 and the page has 15 lines; with count 3 it is 8 and the page has 3. The
  // outer max keeps at least one line when maxRow is not below row.
  Menu(ProgramContext& ctx, const std::vector<std::string>& items, int16_t count, int16_t width, int16_t row,
       int16_t col, int16_t maxRow)
      : ctx_(ctx),
        items_(items),
        row_(row),
        col_(col),
        w_(width > 10 ? width : static_cast<int>(Item(1).size())),
        c_(8 * col),
        r_(16 * row),
        bottomRow_(std::max(row + 1, std::min(row + count, static_cast<int>(maxRow)))),
        pageLines_(bottomRow_ - row),
        cursor_(PageBounds{count, pageLines_, pageLines_, pageLines_ + 1}, top_, cur_),
        scrolling_(cursor_.CanPage()) {}

  // The saved rectangle, kept inside the screen.
  void Save() {
    x1_ = std::max(0, c_ - 45);
    y1_ = std::max(0, r_ - 51);
    x2_ = std::min(639, c_ + 8 * w_ + 25);
    // A short list ends above the button column, so the saved area reaches down to r_ + 108 at
    // least, as far as the screen allows.
    y2_ = std::min(479, std::max(16 * bottomRow_ - 5, r_ + 108));
    saved_.emplace(ctx_.machine, runtime::Graphics::CaptureBytes(x2_ - x1_ + 1, y2_ - y1_ + 1));
    if (saved_->At()) ctx_.rt.Graphics().Capture(x1_, y1_, x2_, y2_, *saved_->At());
  }
  void Restore() {
    if (saved_ && saved_->At()) ctx_.rt.Graphics().Put(x1_, y1_, *saved_->At());
  }

  void DrawFrame(std::string_view title) {
    DrawBox3D(ctx_, Px(c_ - 42), Px(r_ - 38), Px(c_ - 6), Px(scrolling_ ? r_ + 76 : r_ + 24), 15, 8, 7, 0, 0);
    DrawBox3D(ctx_, Px(c_ - 6), Px(r_ - 38), Px(c_ + 8 * w_ + 5), Px(16 * bottomRow_ - 11), 15, 8, 7, 0, 0);
    PrintGraphText(ctx_, title, Px(c_), Px(r_ - 32), 15, 0);
  }

  // cur_ counts lines within the page from 1, while top_ is the item on the page's first line. The
  // highlighted line is painted twice, the second time in its own colours.
  void DrawPage() {
    for (int i = 1; i <= pageLines_; ++i) DrawLine(i, 7, 8);
    DrawLine(cur_, 15, 4);
  }

  MenuEnd Run() {
    DrawPage();
    for (;;) {
      DrawButtons();
      MouseShow(ctx_);
      // Drops keys that piled up during the last step, so a held arrow key does not run on after
      // it is let go.
      ClearKeyBuffer(ctx_);
      const std::optional<MenuEnd> end = PollAndStep();
      if (end) return *end;
    }
  }

  int16_t Chosen() const { return cursor_.Line(); }
  // An index outside the vector gives an empty string, so a count larger than the list shows blank
  // lines.
  std::string Item(int i) const {
    return i >= 0 && static_cast<size_t>(i) < items_.size() ? items_[static_cast<size_t>(i)] : std::string();
  }

 private:
  static int16_t Px(int v) { return static_cast<int16_t>(v); }

  void DrawLine(int pageLine, int16_t fg, int16_t bg) {
    std::string text = Item(top_ + pageLine - 1).substr(0, static_cast<size_t>(w_));
    // Padding to the full width wipes whatever longer text stood on this line before.
    text.resize(static_cast<size_t>(w_), ' ');
    PrintGraphTextAt(ctx_, text, Px(row_ + pageLine - 1), Px(col_ + 1), fg, bg);
  }

  int Buttons() const { return scrolling_ ? 4 : 2; }
  void DrawButton(int i, bool pressed) {
    const StepButton& b = kButtons[static_cast<size_t>(i)];
    if (pressed) {
      DrawGlyphButton(ctx_, Px(c_ + kButtonDx), Px(r_ + b.dy), b.pressedHi, 11, 3, 8, kNoColour, b.glyph);
    } else {
      DrawGlyphButton(ctx_, Px(c_ + kButtonDx), Px(r_ + b.dy), 11, 8, 3, 11, kNoColour, b.glyph);
    }
  }
  void DrawButtons() {
    for (int i = 0; i < Buttons(); ++i) DrawButton(i, false);
  }

  ScreenArea ListArea() const {
    return {Px(c_ - 5), Px(r_ - 17), Px(c_ + 8 * w_ + 5), Px(16 * bottomRow_ - 17)};
  }
  ScreenArea MenuArea() const {
    return {Px(c_ - 42), Px(r_ - 38), Px(c_ + 8 * w_ + 8), Px(16 * bottomRow_ - 11)};
  }
  ScreenArea ButtonArea(int top, int bottom) const {
    return {Px(c_ + kButtonDx), Px(top), Px(c_ + kButtonZoneRightDx), Px(bottom)};
  }
  // The button column's place just below the page-down button, where no
  // button is drawn, chooses the highlighted line, even outside the menu.
  bool UnderTheButtons(int mx, int my) const {
    return scrolling_ && ButtonArea(r_ + 71, r_ + 98).HoldsStrictly(mx, my);
  }
  std::optional<MenuStep> ButtonAt(int mx, int my) const {
    for (int i = 0; i < Buttons(); ++i) {
      const int top = r_ + kButtons[static_cast<size_t>(i)].dy;
      if (ButtonArea(top, top + kButtonHeight).HoldsStrictly(mx, my)) return static_cast<MenuStep>(i);
    }
    return std::nullopt;
  }

  std::optional<MenuStep> KeyStep(int16_t code) const {
    switch (code) {
      case kKeyUp:
        return MenuStep::kLineUp;
      case kKeyDown:
        return MenuStep::kLineDown;
      case kKeyPgUp:
        return scrolling_ ? std::optional(MenuStep::kPageUp) : std::nullopt;
      case kKeyPgDn:
        return scrolling_ ? std::optional(MenuStep::kPageDown) : std::nullopt;
      default:
        return std::nullopt;
    }
  }

  // Polls without delay until a key or a click gives something to do; does a
  // step, or tells how the menu ends.
  std::optional<MenuEnd> PollAndStep() {
    // Kept in ctx_.kit because this method returns after each step, and a button held down has to
    // be followed across those calls.
    HeldButtonRepeat& repeat = ctx_.kit.ListMenuRepeat();
    for (;;) {
      int16_t code = PollKeyCode(ctx_);
      const MouseState mouse = MouseGetState(ctx_);
      std::optional<MenuStep> step;
      if (mouse.buttons == 1) {
        if (ListArea().HoldsStrictly(mouse.x, mouse.y)) {
          // Text row n covers pixels 16(n - 1) to 16n - 1. With row_ 5, y from 64 to 79 gives 4 -
          // 5 + 2 = 1, the page's first line.
          cursor_.Place(Px(mouse.y / 16 - row_ + 2));
          MouseHide(ctx_);
          DrawPage();
          MouseShow(ctx_);
          WaitMouseRelease(ctx_);
          // The tests below still use the position read before the release, and the list lies
          // within the menu area, so this Enter is not turned into Esc.
          code = kKeyEnter;
        }
        if (!MenuArea().HoldsInclusive(mouse.x, mouse.y)) code = kKeyEsc;
        // Has to follow the Esc test: this spot can lie below the menu area, and Enter must win
        // there.
        if (UnderTheButtons(mouse.x, mouse.y)) code = kKeyEnter;
        step = ButtonAt(mouse.x, mouse.y);
      }
      if (step) {
        repeat.BeforeStep(ctx_);
        Perform(*step);
      } else {
        repeat.Release();
      }
      // The key read in the same poll still counts after a button's step.
      if (code == kKeyEnter) return MenuEnd::kChoose;
      if (code == kKeyEsc) return MenuEnd::kCancel;
      const std::optional<MenuStep> keyStep = KeyStep(code);
      if (keyStep) Perform(*keyStep);
      // Back to Run, which draws the pressed button raised again; a poll that did nothing stays in
      // this loop.
      if (step || keyStep) return std::nullopt;
    }
  }

  // Leaves the pointer hidden and the button drawn pressed; Run undoes both on its next round.
  void Perform(MenuStep step) {
    MouseHide(ctx_);
    DrawButton(static_cast<int>(step), true);
    bool redraw = true;
    switch (step) {
      case MenuStep::kLineUp:
        redraw = cursor_.LineUp();  // already at the first line: the buttons alone
        break;
      case MenuStep::kLineDown:
        redraw = cursor_.LineDown();  // already at the last line
        break;
      case MenuStep::kPageUp:
        cursor_.PageUp();
        break;
      case MenuStep::kPageDown:
        cursor_.PageDown();
        break;
    }
    if (redraw) DrawPage();
  }

  // The order of the members matters: they are initialised as declared, so items_ must precede w_,
  // whose value may come from Item(1), and top_ and cur_ must precede cursor_, which is built on
  // them.
  ProgramContext& ctx_;
  const std::vector<std::string>& items_;
  const int row_, col_;
  const int w_;
  const int c_, r_;
  const int bottomRow_;
  const int pageLines_;
  int16_t top_ = 1;
  int16_t cur_ = 1;
  PagedCursor cursor_;
  const bool scrolling_;
  int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  std::optional<DosBlock> saved_;
};

std::string WithoutLeadingBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

void ListMenu(ProgramContext& ctx, std::vector<std::string>& items, std::string_view title, int16_t& count,
              std::string& choice, int16_t& width, int16_t row, int16_t col, int16_t maxRow) {
  MouseHide(ctx);
  if (count < 1) {
    count = 0;
    width = 0;
    items.clear();
    return;
  }
  // Read now because width is overwritten with the result before the screen is restored.
  const bool keepScreen = width != -1;
  Menu menu(ctx, items, count, width, row, col, maxRow);
  if (keepScreen) menu.Save();
  menu.DrawFrame(title);
  const MenuEnd end = menu.Run();
  MouseHide(ctx);
  if (end == MenuEnd::kChoose) {
    WaitMouseRelease(ctx);
    count = menu.Chosen();
    width = 1;
    // Copied out before items is cleared, since the menu refers to the caller's vector and holds
    // no lines of its own.
    choice = WithoutLeadingBlanks(menu.Item(count));
  } else {
    width = 0;
    count = 0;
  }
  if (keepScreen) menu.Restore();
  items.clear();
  WaitMouseRelease(ctx);
}

}  // namespace txpc::toolkit
