/*
 * Shows the help file page by page under a row of buttons. Keys and clicks are both reduced to one
 * HelpCommand, which picks the button to press and the next top_, the 1-based number of the first
 * record on the page. The window is drawn once, before the records are read; after that a command
 * repaints just its button and the page area. The pointer is hidden before each repaint and shown
 * again once the page is complete.
 */
#include "editor/editor_help.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "editor/windows.h"
#include "runtime/keyboard.h"
#include "toolkit/gprint.h"
#include "toolkit/graphics_text.h"
#include "toolkit/help_viewer.h"
#include "toolkit/key_codes.h"
#include "toolkit/mouse.h"
#include "toolkit/screen_area.h"
#include "toolkit/strings.h"

namespace txpc::editor {
namespace {

using toolkit::HelpCommand;

struct TextButton {
  HelpCommand command;
  int16_t left;
  int16_t right;
  int16_t light;
  int16_t face;
  const char* label;
  int16_t labelX;
  int16_t pitch;
  int16_t labelColour;
};
// Neighbours share an edge, and the hit test excludes the bounds, so a click at x = 82 belongs to
// neither Esc nor Up. Esc stays first because ButtonOf falls back to element 0.
constexpr std::array<TextButton, 7> kButtons = {{
    {HelpCommand::kClose, 41, 82, 12, 4, "Esc", 47, 10, 12},
    {HelpCommand::kUp, 82, 123, 15, 7, "Up", 93, 10, 15},
    {HelpCommand::kDown, 123, 164, 15, 7, "Dn", 134, 10, 15},
    {HelpCommand::kPageUp, 164, 205, 15, 7, "PgUp", 169, 8, 15},
    {HelpCommand::kPageDown, 205, 246, 15, 7, "PgDn", 210, 8, 15},
    {HelpCommand::kHome, 246, 287, 15, 7, "Home", 251, 8, 15},
    {HelpCommand::kEnd, 287, 328, 15, 7, "End", 294, 9, 15},
}};
constexpr int16_t kButtonTop = 56;
constexpr int16_t kButtonBottom = 92;
constexpr int16_t kLabelY = 64;
constexpr int16_t kDark = 8;
constexpr int16_t kPageColour = 8;
constexpr int16_t kTextColour = 7;

class EditorHelp {
 public:
  explicit EditorHelp(EditorContext& ctx) : ctx_(ctx) {}

  void Run() {
    DrawWindow();
    LoadEditorFont(ctx_, ctx_.settings.fontNumber, ctx_.programDir);
    records_ = toolkit::ReadHelpRecords(ctx_, ctx_.programDir + "TX_WORD.HLP");
    DrawPage();
    for (;;) {
      const HelpCommand command = WaitCommand();
      toolkit::MouseHide(ctx_);
      const TextButton& button = ButtonOf(command);
      DrawButton(button, true);
      // Closing leaves the loop before the release is drawn, so Esc stays pressed on the screen
      // until the caller repaints.
      if (command == HelpCommand::kClose) break;
      top_ = toolkit::HelpTopAfter(command, top_, static_cast<int>(records_.size()));
      DrawButton(button, false);
      DrawPage();
    }
  }

 private:
  void DrawWindow() {
    DrawShadowBox3D(ctx_, 35, 50, 605, 426, 15, 8, 7, 0, kNoShadow);
    ctx_.rt.Graphics().Line(41, 92, 598, 92, 0);
    for (const TextButton& button : kButtons) DrawButton(button, false);
  }

  // Pressed: the bevel's colours swapped (dark 12 for Esc) and the label embossed.
  void DrawButton(const TextButton& button, bool pressed) {
    const int16_t light = pressed ? kDark : button.light;
    const int16_t dark = pressed ? button.light : kDark;
    const int16_t inner = button.face;
    DrawShadowBox3D(ctx_, button.left, kButtonTop, button.right, kButtonBottom, light, dark, button.face,
                    inner, kNoShadow);
    toolkit::GPrint(ctx_, ctx_.settings.systemFontPointer, button.label, button.labelX, kLabelY,
                    toolkit::kStyleShadowedTall, button.labelColour, button.pitch, 0, pressed ? 1 : 0);
  }

  void DrawPage() {
    toolkit::MouseHide(ctx_);
    // Clearing the whole page first keeps a short page from leaving lines of the previous one
    // below it.
    ctx_.rt.Graphics().Line(42, 93, 597, 418, kPageColour, runtime::LineShape::kFilledBox);
    // top_ + k is a record number counted from 1. With 45 records and top_ = 41, the lines show
    // records 41 to 45 and the rest stays blank; with no records the first test, 1 <= 0, already
    // fails.
    for (int k = 0; k < toolkit::kHelpPageLines && top_ + k <= static_cast<int>(records_.size()); ++k) {
      int16_t x = 50;
      auto y = static_cast<int16_t>(96 + 16 * k);
      toolkit::GPrintFont16(ctx_, ctx_.settings.systemFontPointer,
                            records_[static_cast<size_t>(top_ + k - 1)], x, y, 9, 0, kTextColour);
    }
    toolkit::MouseShow(ctx_);
  }

  // The fallback affects just the drawing, since Run acts on the command itself.
  static const TextButton& ButtonOf(HelpCommand command) {
    for (const TextButton& button : kButtons) {
      if (button.command == command) return button;
    }
    return kButtons[0];
  }

  // Esc is a single character while the paging keys are extended keys, so Esc is tested on the
  // string before the conversion to a key code.
  static std::optional<HelpCommand> KeyCommand(const std::string& key) {
    if (key.size() == 1 && key[0] == '\x1B') return HelpCommand::kClose;
    switch (toolkit::ToKeyCode(key)) {
      case toolkit::kKeyUp:
        return HelpCommand::kUp;
      case toolkit::kKeyDown:
        return HelpCommand::kDown;
      case toolkit::kKeyPgUp:
        return HelpCommand::kPageUp;
      case toolkit::kKeyPgDn:
        return HelpCommand::kPageDown;
      case toolkit::kKeyHome:
        return HelpCommand::kHome;
      case toolkit::kKeyEnd:
        return HelpCommand::kEnd;
      default:
        return std::nullopt;
    }
  }

  // A click with the left button alone inside a button, bounds excluded.
  static std::optional<HelpCommand> ClickCommand(const toolkit::MouseState& mouse) {
    if (mouse.buttons != 1) return std::nullopt;
    for (const TextButton& button : kButtons) {
      if (toolkit::ScreenArea{button.left, kButtonTop, button.right, kButtonBottom}.HoldsStrictly(mouse.x,
                                                                                                  mouse.y)) {
        return button.command;
      }
    }
    return std::nullopt;
  }

  // Polls until a key or a click gives a command, the key winning when both arrive in one pass. It
  // does not wait for the button's release, so a button held on Dn gives kDown again on the next
  // call.
  HelpCommand WaitCommand() {
    for (;;) {
      std::string key = runtime::InKey(ctx_.machine);
      toolkit::UpperCaseInPlace(key);
      if (const auto command = KeyCommand(key)) return *command;
      if (const auto command = ClickCommand(toolkit::MouseGetState(ctx_))) return *command;
    }
  }

  EditorContext& ctx_;
  std::vector<std::string> records_;
  int top_ = 1;
};

}  // namespace

// The viewer lives for this one call, so each opening reads the file again and starts at record 1.
void ShowEditorHelp(EditorContext& ctx) { EditorHelp(ctx).Run(); }

}  // namespace txpc::editor
