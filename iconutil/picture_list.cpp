/*
 * Shows the icons of the current directory as pages of buttons and lets the user pick one.
 * PictureList first offers to save pending changes, then gives the sorted names to PicturePages,
 * whose Run draws a page, waits for a step and turns to another page or ends. The page drawing
 * leaves next_ just past the last entry shown, and PageAfterDown and PageAfterUp compute the next
 * start from that value. The buttons of the current page are kept in shown_, so that a click can
 * be traced to its name.
 */
#include "iconutil/picture_list.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "iconutil/editor_board.h"
#include "iconutil/editor_prompts.h"
#include "iconutil/icon_files.h"
#include "iconutil/icon_pickers.h"
#include "iconutil/icon_screen.h"
#include "runtime/runtime.h"
#include "toolkit/bios_text.h"
#include "toolkit/gprint.h"
#include "toolkit/icon_button.h"
#include "toolkit/key_codes.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/screen_area.h"
#include "toolkit/strings.h"

namespace txpc::iconutil {
namespace {

// A page has room for 12 times 8, or 96, buttons. The paging arithmetic uses kPicturesPerPage,
// which must agree with this product.
constexpr int kColumns = 12;
constexpr int kRows = 8;
// The bounds themselves do not count as hits: Up takes x 57 to 74 and Down 77 to 95.
constexpr toolkit::ScreenArea kUpBox{56, 23, 75, 65};
constexpr toolkit::ScreenArea kDownBox{76, 23, 96, 65};
constexpr toolkit::ScreenArea kLeaveButton{16, 24, 56, 65};

struct ShownButton {
  int16_t x = 0;
  int16_t y = 0;
  // Index into names_, where the icons start at 1.
  size_t entry = 0;
};

// One picture list from its sorted names to its end.
class PicturePages {
 public:
  // Element 0 of names is the search spec, hence the count less one. n_ is computed from names_
  // after the move, which works because names_ is declared before n_.
  PicturePages(IconContext& ctx, IconEditorState& state, std::vector<std::string> names)
      : ctx_(ctx), state_(state), names_(std::move(names)), n_(static_cast<int>(names_.size()) - 1) {}

  // Pages until Esc or a pick; true when an icon was picked.
  bool Run() {
    for (;;) {
      DrawPage();
      const int16_t key = WaitForStep();
      toolkit::MouseHide(ctx_);
      // A pick also arrives here as Esc; picked_ tells the two apart. The pointer is left hidden
      // on return.
      if (key == toolkit::kKeyEsc) return picked_;
      if (key == toolkit::kKeyDown) {
        next_ = PageAfterDown(next_, n_);
        DrawArrowBox(false, true);
      } else {
        next_ = PageAfterUp(next_);
        DrawArrowBox(true, true);
      }
      // Without this wait, a button held on an arrow would turn page after page. The next DrawPage
      // shows the arrow raised again.
      toolkit::WaitMouseRelease(ctx_);
    }
  }

 private:
  // The listing's names are padded with blanks, which DOS takes as part of a
  // name: the file is named without them.
  std::string Name(size_t entry) const {
    std::string name = names_[entry];
    // For a name of nothing but blanks the search gives npos, which plus one is 0, so the whole
    // string is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
  }

  void DrawArrowBox(bool up, bool pressed) {
    const int16_t x1 = up ? 56 : 76;
    const int16_t x2 = up ? 75 : 96;
    toolkit::DrawBox3D(ctx_, x1, 23, x2, 64, pressed ? 8 : 10, pressed ? 10 : 8, 2, 2, -1);
    // Pressed, the arrow's shadow falls above and left of it.
    toolkit::GPrint(ctx_, ctx_.settings.systemFontPointer, up ? "\x18" : "\x19", static_cast<int16_t>(x1 + 6),
                    37, toolkit::kStyleShadowedTall, 10, 8, 0, pressed ? 1 : 0);
  }

  void DrawPage() {
    DrawArrowBox(true, false);
    DrawArrowBox(false, false);
    DrawBackgroundPattern(ctx_, ctx_.settings.backgroundColour);
    toolkit::PrintGraphText(ctx_, "Total: " + toolkit::LongToStr(n_), 110, 26, 0, 7);
    // The old page's buttons must go, or a click could match an entry no longer on the screen.
    shown_.clear();
    for (int k = 1; k <= kRows && next_ <= n_; ++k) {
      for (int j = 1; j <= kColumns && next_ <= n_; ++j) {
        const ShownButton button{PictureButtonX(j), PictureButtonY(k), static_cast<size_t>(next_++)};
        DrawIconButton(ctx_, state_.iconPath + Name(button.entry), button.x, button.y, toolkit::kIconDraw);
        shown_.push_back(button);
      }
    }
    // A page starts below entry 1 + n_ - kPicturesPerPage or exactly there, so it is full unless
    // the whole list is shorter; counting back from next_ thus finds its first entry. For a short
    // list the result is held at 1.
    const int first = std::max(1, next_ - kPicturesPerPage);
    // Blanks out the previous range, since "1 To 96" is shorter than "105 To 200".
    toolkit::PrintGraphText(ctx_, std::string(13, ' '), 110, 44, 0, 7);
    toolkit::PrintGraphText(ctx_, toolkit::LongToStr(first) + " To " + toolkit::LongToStr(next_ - 1), 110, 44,
                            0, 7);
    toolkit::MouseShow(ctx_);
  }

  // The icon button under a click: its panel but the left and top outline.
  std::optional<ShownButton> ButtonAt(int x, int y) const {
    // Only buttons drawn on this page are searched, so the empty places of a short page pick
    // nothing. An icon at x 21 has its panel from 15 to 57 and answers to 16 to 56.
    for (const ShownButton& button : shown_) {
      const toolkit::ScreenArea panel{static_cast<int16_t>(button.x - 6), static_cast<int16_t>(button.y - 6),
                                      static_cast<int16_t>(button.x + 36),
                                      static_cast<int16_t>(button.y + 36)};
      if (panel.HoldsStrictly(x, y)) return button;
    }
    return std::nullopt;
  }

  void Pick(const ShownButton& button) {
    toolkit::MouseHide(ctx_);
    DrawIconButton(ctx_, "", button.x, button.y, toolkit::kIconPressed);
    toolkit::MouseShow(ctx_);
    state_.iconName = Name(button.entry);
    picked_ = true;
  }

  // Up, Down or Esc, from the keys or a click of the left button alone.
  int16_t WaitForStep() {
    for (;;) {
      int16_t key = toolkit::PollKeyCode(ctx_);
      // Letters are folded to one case; codes of zero or less are compared unchanged.
      if (key > 0) key = static_cast<int16_t>(toolkit::FoldCase(static_cast<char>(key)));
      const toolkit::MouseState mouse = toolkit::MouseGetState(ctx_);
      // The mouse is looked at after the keyboard, so a hit replaces a key read in the same pass.
      if (mouse.buttons == 1) {
        if (kUpBox.HoldsStrictly(mouse.x, mouse.y)) key = toolkit::kKeyUp;
        if (kDownBox.HoldsStrictly(mouse.x, mouse.y)) key = toolkit::kKeyDown;
        if (kLeaveButton.HoldsStrictly(mouse.x, mouse.y)) key = toolkit::kKeyEsc;
        if (const std::optional<ShownButton> button = ButtonAt(mouse.x, mouse.y)) {
          Pick(*button);
          key = toolkit::kKeyEsc;
        }
      }
      if (key == toolkit::kKeyUp || key == toolkit::kKeyDown || key == toolkit::kKeyEsc) return key;
    }
  }

  IconContext& ctx_;
  IconEditorState& state_;
  const std::vector<std::string> names_;
  const int n_;
  int next_ = 1;  // the entry shown first on the next page; one past the last after a draw
  bool picked_ = false;
  std::vector<ShownButton> shown_;
};

}  // namespace

// next is one past the last entry shown. With 200 icons and 96 to a page, Down goes from 97 to a
// page starting at 97, from 193 back to 105 so that the last page is full, and from 201 round to
// 1. The subtraction cannot fall below 1, because next is already past a full page whenever
// entries remain.
int PageAfterDown(int next, int n) {
  if (n < next) return 1;                                            // the page reached the last entry
  if (next + kPicturesPerPage > n) return n - kPicturesPerPage + 1;  // the last full page
  return next;
}

// Two pages are taken off because next lies one page beyond the start of the page on the screen:
// 201 gives 9, and 105 gives 1. Up stops at the first entry and does not wrap round.
int PageAfterUp(int next) { return std::max(1, next - 2 * kPicturesPerPage); }

PassEnd PictureList(IconContext& ctx, IconEditorState& state) {
  toolkit::MouseHide(ctx);
  // Takes the place of the help button while the list is open.
  DrawIconButton(ctx, "TALVEX05.ICN", 589, 29, toolkit::kIconDraw);
  toolkit::MouseShow(ctx);
  // Comes before the list because a pick overwrites iconName, the name of the icon still being
  // edited.
  if (state.iconModified == 1) SaveChangesPrompt(ctx, state);
  toolkit::MouseHide(ctx);
  DrawIconButton(ctx, "", 226, 29, toolkit::kIconPressed);
  ShowIconStatus(ctx, "Click your left mouse button on the icon you want to load.");
  std::vector<std::string> names = IconNameList(ctx, state.iconPath);
  // Only the search spec came back, so there is no icon to show and the editor's window is drawn
  // again.
  if (names.size() <= 1) {
    DrawEditorWindow(ctx, state);
    DrawPathBar(ctx, state);
    return PassEnd::kRedraw;
  }
  // Clears the top buttons up to x 219 for the arrows and the counts. The picture list's own
  // button, whose panel starts at 220, stays and shows as pressed; the leave button is wiped too
  // and has to be drawn again.
  ctx.rt.Graphics().Line(16, 24, 219, 63, 7, runtime::LineShape::kFilledBox);
  DrawIconButton(ctx, "TALVEX01.ICN", 21, 29, toolkit::kIconDraw);
  const bool picked = PicturePages(ctx, state, std::move(names)).Run();
  DrawIconButton(ctx, "", 21, 29, toolkit::kIconPressed);
  toolkit::WaitMouseRelease(ctx);
  ReloadFont(ctx);
  if (picked) WriteIconList(ctx, state.iconName, true);
  // Returned after Esc as well, since the pages have covered the board and the tools.
  return PassEnd::kReload;
}

}  // namespace txpc::iconutil
