/*
 * Lets the user pick one entry from a list in a window. BuildEntries gathers the lines for the
 * mode and may change col, maxRow and width, so the window is built after it. The window's loop
 * turns clicks and keys into steps on the PagedCursor, which works on top_ and current_; DrawLines
 * reads the same two fields. Lines are numbered from 1 from the gathering to the final pick. When
 * there is nothing to list, the call ends with status 0 before a window is drawn.
 */
#include "editor/pick_list.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "editor/prompts.h"
#include "editor/shared/file_names.h"
#include "editor/windows.h"
#include "toolkit/bios_text.h"
#include "toolkit/directory_services.h"
#include "toolkit/files.h"
#include "toolkit/gprint.h"
#include "toolkit/held_repeat.h"
#include "toolkit/key_codes.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/paged_cursor.h"
#include "toolkit/panels.h"
#include "toolkit/screen_area.h"

namespace txpc::editor {
namespace {

using toolkit::ScreenArea;

constexpr size_t kShownPathChars = 56;
constexpr int16_t kWideDirectoryList = 30;
constexpr int16_t kWideListColumn = 15;
constexpr int16_t kWideListMaxRow = 18;
constexpr size_t kDirectoryHeadingChars = 16;
constexpr size_t kFileNameChars = 12;
constexpr int16_t kLeftButtonAlone = 1;
constexpr int16_t kMessageTicks = 40;
// The first two steps of a held button wait 5 ticks each, the rest none.
constexpr toolkit::RepeatTiming kHeldButtonTiming{5, 2, 0};

// The values are indexes into kButtons: ClickStep casts an index to a step and Perform casts it
// back, so the two orders must stay the same.
enum class PickStep { kLineUp, kLineDown, kPageUp, kPageDown };

struct StepButton {
  int16_t dy;  // from y0, the pixel row below the first line
  int16_t glyph;
  int16_t pressedGlyphColour;
};
// The tops lie kButtonHeight apart, -33 + 26 = -7 and so on, which makes one column without gaps.
// The line buttons come first because a list that does not scroll draws just the first two.
constexpr std::array<StepButton, 4> kButtons = {{
    {-33, toolkit::kGlyphUp, 8},
    {-7, toolkit::kGlyphDown, 8},
    {19, toolkit::kGlyphBarUp, 3},
    {45, toolkit::kGlyphDownBar, 3},
}};
constexpr int16_t kButtonDx = -37;
constexpr int16_t kButtonRightDx = -11;
constexpr int16_t kButtonHeight = 26;

int16_t Px(int value) { return static_cast<int16_t>(value); }

// What the list shows: lines 1 to count (element 0 unused) and the heading.
struct PickEntries {
  std::vector<std::string> lines{std::string()};
  std::string heading;
  int Count() const { return static_cast<int>(lines.size()) - 1; }
};

// Letters without a drive are left out, so a line number does not give the letter; ChoiceOf takes
// it from the text of the line.
PickEntries DriveEntries(EditorContext& ctx) {
  PickEntries entries;
  entries.heading = " Drive ";
  const int16_t last = toolkit::LastDrive(ctx);
  for (int letter = 'A'; letter <= last; ++letter) {
    const std::string drive(1, static_cast<char>(letter));
    if (toolkit::DriveExists(ctx, drive)) entries.lines.push_back(drive + " Drive");
  }
  return entries;
}

// The drive's directories as full paths: a path is shown cut to 56
// characters, but the whole of it is what a pick enters.
PickEntries DirectoryEntries(EditorContext& ctx, const std::string& dir, int16_t& col, int16_t& maxRow,
                             int16_t& width) {
  PickEntries entries;
  std::vector<std::string> tree;
  toolkit::GetTree(ctx, dir, tree);
  // Element 0 of the tree is skipped, so the result counts from element 1. The test for an empty
  // tree must come first, because subspan(1) of an empty span is undefined.
  const int count = tree.empty() ? 0 : toolkit::LastNonEmpty(std::span<const std::string>(tree).subspan(1));
  for (int i = 1; i <= count; ++i) {
    const std::string& path = tree[static_cast<size_t>(i)];
    width = std::max<int16_t>(width, static_cast<int16_t>(std::min(path.size(), kShownPathChars)));
    entries.lines.push_back(path);
  }
  // A wide list needs room to the right. A path of 70 characters gives width 56, and from column
  // 15 the box then ends at x = 8 * 15 + 8 * 56 + 7 = 575.
  if (width > kWideDirectoryList) {
    maxRow = kWideListMaxRow;
    col = kWideListColumn;
  }
  // The caption replaces 16 blanks one for one, so the heading stays exactly as wide as the lines.
  // With a smaller width it would stick out past them.
  width = std::max<int16_t>(width, static_cast<int16_t>(kDirectoryHeadingChars));
  entries.heading.assign(static_cast<size_t>(width), ' ');
  entries.heading.replace(0, kDirectoryHeadingChars, " Directory List ");
  return entries;
}

void NoFileMessage(EditorContext& ctx, const std::string& mask) {
  toolkit::MouseHide(ctx);
  DrawShadowBox3D(ctx, 185, 181, 520, 223, 12, 8, 4, 4, kNoShadow);
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, "No file matches " + mask + " !!", 210, 192,
                  toolkit::kStyleShadowedTall, 12, 8, 0, 0);
  toolkit::WaitTicks(ctx, kMessageTicks);
  toolkit::MouseShow(ctx);
}

// The names the mask (edited first) matches in dir; none when no file does.
std::optional<PickEntries> FileEntries(EditorContext& ctx, const std::string& dir) {
  std::string mask = dir.size() < 4 ? "*.*" : "\\*.*";
  PromptFileSpec(ctx, mask);
  const std::string spec = dir + mask;
  const int16_t count = toolkit::CountFiles(ctx, spec);
  if (count <= 0) {
    NoFileMessage(ctx, mask);
    return std::nullopt;
  }
  // Element 0 hands the search spec to ListFileNames, and the names follow from element 1, hence
  // one element more than the count.
  std::vector<std::string> names(static_cast<size_t>(count) + 1, std::string(kFileNameChars, ' '));
  names[0] = spec;
  ListFileNames(ctx, names);
  PickEntries entries;
  entries.heading = " File List  ";
  // Skips the spec in element 0; entries.lines already has its own unused element there.
  entries.lines.insert(entries.lines.end(), names.begin() + 1, names.end());
  return entries;
}

enum class PickEnd { kPick, kCancel };

// The window, its buttons and the loop that moves the highlight.
class PickWindow {
 public:
  // With row 8, maxRow 18 and 25 entries, page_ and visible_ are 10, lastRow_ is 18 and the list
  // scrolls. With 4 entries visible_ is 4, lastRow_ is 12 and it does not.
  PickWindow(EditorContext& ctx, const PickEntries& entries, int16_t row, int16_t col, int16_t maxRow,
             int16_t width)
      : ctx_(ctx),
        entries_(entries),
        count_(entries.Count()),
        row_(row),
        col_(col),
        width_(width),
        x0_(8 * col),
        y0_(16 * row),
        page_(maxRow - row),
        visible_(std::min(count_, page_)),
        lastRow_(std::min(row + count_, static_cast<int>(maxRow))),
        scrolling_(page_ < count_),
        cursor_(toolkit::PageBounds{count_, visible_, page_, page_}, top_, current_) {}

  void Draw() {
    toolkit::MouseReset(ctx_);
    toolkit::MouseSetTextCursor(ctx_, -2, -2);
    // The button box ends 5 pixels below its last button: 45 + 26 + 5 = 76 with the page buttons,
    // -7 + 26 + 5 = 24 without them.
    DrawShadowBox3D(ctx_, Px(x0_ - 42), Px(y0_ - 38), Px(x0_ - 6), Px(scrolling_ ? y0_ + 76 : y0_ + 24), 15,
                    8, 7, 0, kNoShadow);
    DrawShadowBox3D(ctx_, Px(x0_ - 7), Px(y0_ - 38), Px(x0_ + 8 * width_ + 7), Px(16 * lastRow_ - 9), 15, 8,
                    7, 0, kNoShadow);
    toolkit::PrintGraphText(ctx_, entries_.heading, Px(x0_), Px(y0_ - 31), 11, 0);
    DrawLines();
  }

  // Each pass redraws the buttons released, which ends the pressed look Perform left, and shows
  // the pointer Perform hid. Clearing the key buffer drops keys queued during the drawing, so a
  // held arrow key does not run on after its release.
  PickEnd Run() {
    for (;;) {
      DrawButtons();
      toolkit::MouseShow(ctx_);
      toolkit::ClearKeyBuffer(ctx_);
      if (const std::optional<PickEnd> end = PollAndStep()) return *end;
    }
  }

  int Picked() const { return cursor_.Line(); }

 private:
  void DrawLines() {
    for (int r = 1; r <= visible_; ++r) {
      // Line r shows entry top_ + r - 1: with top_ 6, the third line shows entry 8.
      std::string text =
          entries_.lines[static_cast<size_t>(top_ + r - 1)].substr(0, static_cast<size_t>(width_));
      // Padding to the full width gives the highlight an even bar and overwrites a longer text
      // drawn there before.
      text.resize(static_cast<size_t>(width_), ' ');
      const bool lit = r == current_;
      toolkit::PrintGraphTextAt(ctx_, text, Px(row_ + r - 1), Px(col_ + 1), lit ? 15 : 7, lit ? 4 : 8);
    }
  }

  int Buttons() const { return scrolling_ ? 4 : 2; }
  void DrawButton(int i, bool pressed) {
    const StepButton& b = kButtons[static_cast<size_t>(i)];
    const int16_t x = Px(x0_ + kButtonDx);
    const int16_t y = Px(y0_ + b.dy);
    if (pressed) {
      toolkit::DrawGlyphButton(ctx_, x, y, 8, 11, 3, b.pressedGlyphColour, toolkit::kNoColour, b.glyph);
    } else {
      toolkit::DrawGlyphButton(ctx_, x, y, 11, 8, 3, 11, toolkit::kNoColour, b.glyph);
    }
  }
  void DrawButtons() {
    for (int i = 0; i < Buttons(); ++i) DrawButton(i, false);
  }

  ScreenArea ButtonArea(int i) const {
    const int top = y0_ + kButtons[static_cast<size_t>(i)].dy;
    return {Px(x0_ + kButtonDx), Px(top), Px(x0_ + kButtonRightDx), Px(top + kButtonHeight)};
  }
  // With strict bounds this holds just the lines themselves: for row_ 8 and lastRow_ 18, y runs
  // from 112 to 271, ten lines of 16 pixels.
  ScreenArea LineArea() const {
    return {Px(x0_ - 5), Px(y0_ - 17), Px(x0_ + 8 * width_ + 5), Px(16 * lastRow_ - 16)};
  }
  bool Outside(int x, int y) const {
    return x < x0_ - 42 || x > x0_ + 8 * width_ + 8 || y < y0_ - 38 || y > 16 * lastRow_ - 11;
  }

  // The areas in their order: the page buttons, the lines, outside, the
  // line buttons.
  std::optional<PickStep> ClickStep(int x, int y, int16_t& code) {
    for (const int i : {3, 2}) {
      if (scrolling_ && ButtonArea(i).HoldsStrictly(x, y)) return static_cast<PickStep>(i);
    }
    if (LineArea().HoldsStrictly(x, y)) {
      toolkit::MouseHide(ctx_);
      // Turns the pixel row into a line of the window, counted from 1: with row_ 8, y = 112 gives
      // 7 - 8 + 2 = 1 and y = 271 gives 16 - 8 + 2 = 10.
      cursor_.Place(Px(y / 16 - row_ + 2));
      DrawLines();
      toolkit::MouseShow(ctx_);
      int16_t mx = 0;
      int16_t my = 0;
      WaitMouseReleaseAt(ctx_, mx, my);
      // Replaces the polled key, so that PollAndStep ends through the same test as for the Enter
      // key.
      code = toolkit::kKeyEnter;
      return std::nullopt;
    }
    if (Outside(x, y)) {
      code = toolkit::kKeyEsc;
      return std::nullopt;
    }
    for (const int i : {0, 1}) {
      if (ButtonArea(i).HoldsStrictly(x, y)) return static_cast<PickStep>(i);
    }
    return std::nullopt;
  }

  // PgUp and PgDn already page a list that fills the page exactly, one
  // entry fewer than the page buttons need.
  std::optional<PickStep> KeyStep(int16_t code) const {
    switch (code) {
      case toolkit::kKeyUp:
        return PickStep::kLineUp;
      case toolkit::kKeyDown:
        return PickStep::kLineDown;
      case toolkit::kKeyPgUp:
        return cursor_.CanPage() ? std::optional(PickStep::kPageUp) : std::nullopt;
      case toolkit::kKeyPgDn:
        return cursor_.CanPage() ? std::optional(PickStep::kPageDown) : std::nullopt;
      default:
        return std::nullopt;
    }
  }

  // Polls until something happens: an end is returned at once, while a step returns nothing so
  // that Run can redraw the buttons. A click step and a key step can both be carried out in one
  // pass.
  std::optional<PickEnd> PollAndStep() {
    for (;;) {
      int16_t code = toolkit::PollKeyCode(ctx_);
      const toolkit::MouseState mouse = toolkit::MouseGetState(ctx_);
      std::optional<PickStep> step;
      if (mouse.buttons == kLeftButtonAlone) step = ClickStep(mouse.x, mouse.y, code);
      if (step) {
        // The pacing applies to the mouse alone; a pass without a click step resets it, so the
        // next press starts with the slow steps again.
        repeat_.BeforeStep(ctx_);
        Perform(*step);
      } else {
        repeat_.Release();
      }
      // Tested after the click, because ClickStep may have put Enter or Esc into code.
      if (code == toolkit::kKeyEnter) return PickEnd::kPick;
      if (code == toolkit::kKeyEsc) return PickEnd::kCancel;
      const std::optional<PickStep> keyStep = KeyStep(code);
      if (keyStep) Perform(*keyStep);
      if (step || keyStep) return std::nullopt;
    }
  }

  void Perform(PickStep step) {
    toolkit::MouseHide(ctx_);
    DrawButton(static_cast<int>(step), true);
    bool redraw = true;
    switch (step) {
      // A line step reports whether the lines need drawing again; a page step repaints them
      // without asking.
      case PickStep::kLineUp:
        redraw = cursor_.LineUp();
        break;
      case PickStep::kLineDown:
        redraw = cursor_.LineDown();
        break;
      case PickStep::kPageUp:
        cursor_.PageUp();
        break;
      case PickStep::kPageDown:
        cursor_.PageDown();
        break;
    }
    if (redraw) DrawLines();
  }

  EditorContext& ctx_;
  // Refers to the caller's entries, which must outlive the window; PickList keeps them until it
  // has read the pick.
  const PickEntries& entries_;
  const int count_;
  const int row_, col_, width_;
  const int x0_, y0_;
  // Members are initialised in the order declared here. visible_, lastRow_ and scrolling_ are
  // computed from count_, row_ and page_, so those must stay above them.
  const int page_;
  const int visible_;
  const int lastRow_;
  const bool scrolling_;
  // Both must be declared before cursor_, which is constructed from them.
  int16_t top_ = 1;
  int16_t current_ = 1;
  toolkit::PagedCursor cursor_;
  toolkit::HeldButtonRepeat repeat_{kHeldButtonTiming};
};

std::string ChoiceOf(int16_t mode, const std::string& entry) {
  switch (mode) {
    case kPickDrives:
      return entry.substr(0, 1);
    case kPickDirectories:
      return entry.size() > 3 ? entry.substr(3) : std::string();
    default:
      return entry;
  }
}

std::optional<PickEntries> BuildEntries(EditorContext& ctx, const std::string& dir, int16_t mode,
                                        int16_t& col, int16_t& maxRow, int16_t& width) {
  // Comes before the readiness test because this mode does not read dir, so no drive letter can be
  // taken from it.
  if (mode == kPickDrives) return DriveEntries(ctx);
  if (!toolkit::DriveReady(ctx, dir.substr(0, 1))) return std::nullopt;
  if (mode == kPickDirectories) return DirectoryEntries(ctx, dir, col, maxRow, width);
  return FileEntries(ctx, dir);
}

}  // namespace

void PickList(EditorContext& ctx, const std::string& dir, std::string& choice, int16_t mode, int16_t& status,
              int16_t row, int16_t& col, int16_t& maxRow, int16_t& width) {
  // Cleared first, so that the early return below already reports that nothing was picked.
  status = 0;
  const std::optional<PickEntries> entries = BuildEntries(ctx, dir, mode, col, maxRow, width);
  if (!entries || entries->Count() < 1) return;
  PickWindow window(ctx, *entries, row, col, maxRow, width);
  window.Draw();
  const PickEnd end = window.Run();
  toolkit::MouseHide(ctx);
  if (end == PickEnd::kPick) {
    choice = ChoiceOf(mode, entries->lines[static_cast<size_t>(window.Picked())]);
    status = 1;
  }
  toolkit::MouseShow(ctx);
  int16_t x = 0;
  int16_t y = 0;
  // Waits out the click that closed the list, so the caller's own polling does not take it for a
  // new one.
  WaitMouseReleaseAt(ctx, x, y);
}

}  // namespace txpc::editor
