#include "util/file_picker.h"

#include <algorithm>
#include <optional>

#include "machine/machine.h"
#include "runtime/runtime.h"
#include "toolkit/bios_text.h"
#include "toolkit/data_files.h"
#include "toolkit/files.h"
#include "toolkit/icon_button.h"
#include "toolkit/key_codes.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/paged_cursor.h"
#include "toolkit/panels.h"
#include "toolkit/screen_area.h"
#include "toolkit/settings.h"
#include "util/picker_buttons.h"
#include "util/utility_files.h"
#include "util/window.h"

namespace txpc::util {
namespace {

using toolkit::MouseState;
using toolkit::ScreenArea;

constexpr int16_t kLeftButtonAlone = 1;

constexpr ScreenArea kHelpIcon = {584, 24, 625, 65};
constexpr ScreenArea kExitIcon = {15, 23, 56, 65};
constexpr ScreenArea kTitleBar = {57, 24, 582, 63};

constexpr int16_t kExitIconX = 21;
constexpr int16_t kHelpIconX = 589;
constexpr int16_t kIconY = 29;

int16_t Px(int value) { return static_cast<int16_t>(value); }

// The page of list lines, its cursor and the button column's moves.
class PickerPage {
 public:
  PickerPage(UtilContext& ctx, FileList& list, std::string_view header, int16_t top, int16_t left,
             int16_t bottom, int16_t& pickRow, int16_t& pickTop)
      : ctx_(ctx),
        list_(list),
        header_(header),
        top_(top),
        left_(left),
        step_(bottom - top),
        n_(static_cast<int>(list.size()) - 1),
        h_(std::max(0, std::min(n_, step_))),
        lastRow_(std::min(top + std::max(n_, 0), static_cast<int>(bottom))),
        cursor_(toolkit::PageBounds{n_, h_, step_, step_}, pickTop, pickRow) {}
  PickerPage(const PickerPage&) = delete;
  PickerPage& operator=(const PickerPage&) = delete;

  void Draw() {
    toolkit::MouseHide(ctx_);
    if (cursor_.Current() <= 1) DrawPanels();
    // A cursor the caller left past the list's end is brought back onto it.
    cursor_.KeepOnList();
    DrawPage();
    DrawPickerButtons(ctx_, top_, left_);
    ShowAndDropTypeAhead();
  }

  int Lines() const { return n_; }
  bool Pages() const { return cursor_.CanPage(); }
  int16_t CursorLine() const { return n_ > 0 ? cursor_.Line() : 0; }

  // The page with the cursor on the row of a list line at pixel row y; false
  // when y is on no line.
  bool PickRowAt(int16_t x, int16_t y) {
    const ScreenArea lines = {Px(8 * left_ - 5), Px(16 * top_ - 17), Px(8 * (left_ + 40) + 5),
                              Px(16 * lastRow_ - 17)};
    if (!lines.HoldsStrictly(x, y)) return false;
    cursor_.Place(Px(y / 16 - top_ + 2));
    toolkit::MouseHide(ctx_);
    DrawPage();
    toolkit::MouseShow(ctx_);
    return true;
  }

  void Move(PickerButton button) {
    toolkit::MouseHide(ctx_);
    DrawPickerButton(ctx_, top_, left_, button, true);
    const bool redraw = n_ > 0 && Step(button);
    if (redraw) DrawPage();
    DrawPickerButtons(ctx_, top_, left_);
    if (redraw) {
      ShowAndDropTypeAhead();
    } else {
      toolkit::MouseShow(ctx_);
    }
  }

  // The cursor one line down for the next call, the page left as it is.
  void StepDownForNextCall() {
    if (n_ > 0) cursor_.LineDown();
  }

 private:
  void DrawPanels() {
    const int c = 8 * left_;
    const int r = 16 * top_;
    toolkit::DrawBox3D(ctx_, Px(c - 42), Px(r - 38), Px(c - 6), Px(r + 154), 15, 8, 7, 0, kPanelFrame);
    toolkit::DrawBox3D(ctx_, Px(c - 6), Px(r - 38), Px(8 * (left_ + 40) + 5), Px(16 * lastRow_ - 11), 15, 8,
                       7, 0, kPanelFrame);
    toolkit::PrintGraphText(ctx_, header_, Px(c), Px(r - 32), TextColour(), 0);
  }

  void DrawPage() {
    const int16_t background = ctx_.settings.backgroundColour;
    const bool lightBackground = background == 2 || background == 3 || background == 7;
    for (int row = 1; row <= h_; ++row) DrawLine(row, lightBackground ? 0 : 7, background);
    if (h_ > 0) DrawLine(cursor_.Current(), 0, TextColour());
  }

  void DrawLine(int row, int16_t fg, int16_t bg) {
    const int index = cursor_.Top() + row - 1;
    if (index < 1 || index > n_) return;
    toolkit::PrintGraphTextAt(ctx_, list_[static_cast<size_t>(index)].Text(), Px(top_ + row - 1),
                              Px(left_ + 1), fg, bg);
  }

  void ShowAndDropTypeAhead() {
    toolkit::MouseShow(ctx_);
    // Keys typed while the page moved must not run on past it.
    toolkit::ClearKeyBuffer(ctx_);
  }

  // The cursor arithmetic of a move; false when the page stays as it was.
  bool Step(PickerButton button) {
    switch (button) {
      case PickerButton::kLineUp:
        return cursor_.LineUp();
      case PickerButton::kLineDown:
        return cursor_.LineDown();
      case PickerButton::kPageUp:
        cursor_.PageUp();
        return true;
      case PickerButton::kPageDown:
        cursor_.PageDown();
        return true;
      default:
        return false;
    }
  }

  int16_t TextColour() const {
    int16_t colour = 0;
    toolkit::GetTextColour(ctx_.settings, ctx_.settings.backgroundColour, colour);
    return colour;
  }

  static constexpr int16_t kPanelFrame = -1;

  UtilContext& ctx_;
  FileList& list_;
  std::string_view header_;
  const int top_, left_;
  const int step_;  // bottom - top: the lines a page move goes
  const int n_;
  const int h_;        // page height
  const int lastRow_;  // r: the page's last line ends above this text row's top, 16 r - 16
  toolkit::PagedCursor cursor_;
};

// One call of the picker: the polls and the ways it ends.
class PickerSession {
 public:
  PickerSession(UtilContext& ctx, PickerPage& page, int16_t top, int16_t left, int16_t& selectedLine,
                std::string& pickerKey, int16_t& pickerCode, int16_t& toolsPage, const ToolTexts& toolText,
                const ToolTexts& toolIcon, std::string_view homePath)
      : ctx_(ctx),
        page_(page),
        top_(top),
        left_(left),
        selectedLine_(selectedLine),
        pickerKey_(pickerKey),
        pickerCode_(pickerCode),
        toolsPage_(toolsPage),
        toolText_(toolText),
        toolIcon_(toolIcon),
        homePath_(homePath) {}
  PickerSession(const PickerSession&) = delete;
  PickerSession& operator=(const PickerSession&) = delete;

  void Run() {
    // No code is pending when the picker starts: the last call's is spent.
    pickerCode_ = 0;
    page_.Draw();
    while (!Poll()) {
    }
  }

 private:
  // One poll: a key, the pointer, the tool grid; true when the picker ends.
  bool Poll() {
    int16_t key = toolkit::PollKeyCode(ctx_);
    const MouseState mouse = toolkit::MouseGetState(ctx_);
    ToolGridHover(ctx_, mouse.x, mouse.y, mouse.buttons, pickerCode_, toolsPage_, toolText_);
    if (pickerCode_ == kToggleRightClick) {
      RunToolSetup();
      pickerCode_ = kPickerSetupRun;
      EnterEnding();
      return true;
    }
    if (pickerCode_ == kToggleLeftClick) SwitchToolsPage();
    if (pickerCode_ > kPickerLine) {
      EnterEnding();  // a tool cell
      return true;
    }
    std::optional<PickerButton> move;
    if (mouse.buttons == kLeftButtonAlone) move = LeftButton(mouse, key);
    RepeatMove(move);
    return Key(key);
  }

  // What the left button is on, each test on the same position: a key to act
  // on, or a move button held down.
  std::optional<PickerButton> LeftButton(const MouseState& mouse, int16_t& key) {
    if (kHelpIcon.HoldsStrictly(mouse.x, mouse.y)) key = toolkit::kKeyF10;
    if (page_.PickRowAt(mouse.x, mouse.y)) {
      key = toolkit::kKeyEnter;
      toolkit::WaitMouseRelease(ctx_);
    }
    if (kExitIcon.HoldsStrictly(mouse.x, mouse.y)) key = toolkit::kKeyEsc;
    if (kTitleBar.HoldsStrictly(mouse.x, mouse.y)) key = toolkit::kKeyTab;
    const std::optional<PickerButton> button = PickerButtonAt(top_, left_, mouse.x, mouse.y);
    if (!button) return std::nullopt;
    switch (*button) {
      case PickerButton::kEnter:
        key = toolkit::kKeyEnter;
        return std::nullopt;
      case PickerButton::kPlus:
        key = '+';
        return std::nullopt;
      case PickerButton::kMinus:
        key = '-';
        return std::nullopt;
      case PickerButton::kPageUp:
      case PickerButton::kPageDown:
        if (!page_.Pages()) return std::nullopt;
        return button;
      default:
        return button;
    }
  }

  // A poll without a held move button starts the repeat's count again.
  void RepeatMove(std::optional<PickerButton> move) {
    toolkit::HeldButtonRepeat& repeat = ctx_.picker.moveRepeat;
    if (!move) {
      repeat.Release();
      return;
    }
    repeat.BeforeStep(ctx_);
    page_.Move(*move);
  }

  bool Key(int16_t key) {
    switch (key) {
      case toolkit::kKeyEnter:
        if (page_.Lines() == 0) return false;
        pickerCode_ = kPickerLine;
        EnterEnding();
        return true;
      case toolkit::kKeyTab:
        LeaveByTab();
        return true;
      case toolkit::kKeyEsc:
        LeaveByEsc();
        return true;
      case toolkit::kKeyPgDn:
      case toolkit::kKeyPgUp:
        if (page_.Pages())
          page_.Move(key == toolkit::kKeyPgDn ? PickerButton::kPageDown : PickerButton::kPageUp);
        return false;
      case toolkit::kKeyDown:
        page_.Move(PickerButton::kLineDown);
        return false;
      case toolkit::kKeyUp:
        page_.Move(PickerButton::kLineUp);
        return false;
      case '+':
      case '-':
        if (page_.Lines() == 0) return false;
        TagAllEnding(key == '+' ? PickerButton::kPlus : PickerButton::kMinus, key == '+' ? "+" : "-");
        return true;
      case toolkit::kKeyF10:
        HelpEnding();
        return true;
      default:
        return false;
    }
  }

  // Enter, a line, a tool cell or TX_SETUP.
  void EnterEnding() {
    toolkit::MouseHide(ctx_);
    DrawPickerButton(ctx_, top_, left_, PickerButton::kEnter, true);
    toolkit::WaitMouseRelease(ctx_);
    selectedLine_ = page_.CursorLine();
    pickerKey_ = "\r";
    page_.StepDownForNextCall();
    toolkit::MouseShow(ctx_);
  }

  void TagAllEnding(PickerButton button, std::string_view key) {
    toolkit::MouseHide(ctx_);
    DrawPickerButton(ctx_, top_, left_, button, true);
    toolkit::WaitMouseRelease(ctx_);
    selectedLine_ = page_.CursorLine();
    pickerCode_ = kPickerLine;
    pickerKey_ = key;
    toolkit::MouseShow(ctx_);
  }

  void HelpEnding() {
    toolkit::MouseHide(ctx_);
    toolkit::DrawIconButton(ctx_, "", kHelpIconX, kIconY, toolkit::kIconPressed);
    toolkit::WaitMouseRelease(ctx_);
    pickerCode_ = kPickerHelp;
    toolkit::MouseShow(ctx_);
  }

  // Leaving for the shell: the pointer stays hidden.
  void LeaveByTab() {
    toolkit::MouseHide(ctx_);
    int16_t colour = 0;
    toolkit::GetTextColour(ctx_.settings, ctx_.settings.backgroundColour, colour);
    ctx_.rt.Graphics().Line(kTitleBar.x1, kTitleBar.y1, kTitleBar.x2, kTitleBar.y2, colour,
                            runtime::LineShape::kBox);
    toolkit::ResetLastRead(ctx_, homePath_);
    pickerCode_ = kPickerLeave;
    selectedLine_ = 0;
  }

  void LeaveByEsc() {
    toolkit::MouseHide(ctx_);
    toolkit::DrawIconButton(ctx_, "", kExitIconX, kIconY, toolkit::kIconPressed);
    pickerCode_ = kPickerLeave;
    selectedLine_ = 0;
  }

  // The toggle's bevel pressed, in the colours of the page shown, until the
  // buttons come up.
  void PressToggle() {
    toolkit::MouseHide(ctx_);
    const bool userPage = toolsPage_ != 0;
    const int16_t light = userPage ? 12 : 11;
    const int16_t face = userPage ? 4 : 3;
    toolkit::DrawBox3D(ctx_, 592, 75, 617, 106, 8, light, face, face, toolkit::kBevelOnly);
    toolkit::WaitMouseRelease(ctx_);
  }

  // TX_SETUP from the home directory, with "*" in front of its argument when
  // the built-in page is shown; the graphics screen stays meanwhile.
  void RunToolSetup() {
    PressToggle();
    const std::string home(homePath_);
    const std::string command = home + (toolsPage_ != 0 ? "TX_SETUP " : "TX_SETUP *") + home;
    ctx_.rt.Shell(command);
    toolkit::MouseShow(ctx_);
  }

  // UTOOLS.PAG in the home directory remembers that the user page is shown.
  void SwitchToolsPage() {
    PressToggle();
    const std::string marker = std::string(homePath_) + std::string(kToolsPageFile);
    if (toolsPage_ == 0) {
      toolsPage_ = 1;
      toolkit::WriteFileWhole(ctx_, marker,
                              [](runtime::Files& files, int number) { files.PrintLine(number, "TOOLS"); });
    } else {
      toolsPage_ = 0;
      if (toolkit::FileExists(ctx_, marker)) toolkit::DeleteFile(ctx_, marker);
    }
    ShowToolsToggle(ctx_, toolsPage_);
    pickerCode_ = 0;
    DrawToolIcons(ctx_, homePath_, toolsPage_, toolIcon_);
    toolkit::MouseShow(ctx_);
  }

  UtilContext& ctx_;
  PickerPage& page_;
  const int16_t top_, left_;
  int16_t& selectedLine_;
  std::string& pickerKey_;
  int16_t& pickerCode_;
  int16_t& toolsPage_;
  const ToolTexts& toolText_;
  const ToolTexts& toolIcon_;
  std::string_view homePath_;
};

}  // namespace

void FileListPicker(UtilContext& ctx, FileList& list, std::string_view header, int16_t& selectedLine,
                    std::string& pickerKey, int16_t& pickerCode, int16_t top, int16_t left, int16_t bottom,
                    int16_t& pickRow, int16_t& pickTop, int16_t& toolsPage, const ToolTexts& toolText,
                    const ToolTexts& toolIcon, std::string_view homePath) {
  PickerPage page(ctx, list, header, top, left, bottom, pickRow, pickTop);
  PickerSession session(ctx, page, top, left, selectedLine, pickerKey, pickerCode, toolsPage, toolText,
                        toolIcon, homePath);
  session.Run();
}

}  // namespace txpc::util
