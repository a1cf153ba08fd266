/*
 * Shows a ZIP's members as a page of rows to tag with keys or mouse, and writes the tagged names,
 * one a line, to a list file under homePath. PickFilesInZip reads the directory and hands it to
 * MemberPick, whose Run loop polls for an action, applies it to the tags or the cursor and
 * redraws. tags_ runs beside rows_ and is the one record of what is picked; the marks, the picked
 * totals and the list file are worked out from it. Esc deletes the list file, while finishing with
 * something tagged writes it.
 */
#include "util/zip_member_pick.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "runtime/files.h"
#include "runtime/runtime.h"
#include "toolkit/bios_text.h"
#include "toolkit/data_files.h"
#include "toolkit/files.h"
#include "toolkit/gprint.h"
#include "toolkit/held_repeat.h"
#include "toolkit/key_codes.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/paged_cursor.h"
#include "toolkit/panels.h"
#include "toolkit/screen_area.h"
#include "toolkit/settings.h"
#include "util/utility_files.h"

namespace txpc::util {
namespace {

using toolkit::kNoColour;

constexpr int16_t kLeftButtonAlone = 1;
constexpr int kPageRows = 13;
constexpr int kListTextRow = 6;  // shown row r is text row 6 + r
constexpr int16_t kNotFoundTicks = 20;
constexpr char kPicked = '*';
constexpr char kNotPicked = ' ';

// The four moves must stay first, ending with kPageDown: IsMove compares by position, and Poll
// repeats only moves while the button is held.
enum class Action { kLineUp, kLineDown, kPageUp, kPageDown, kToggle, kTagAll, kUntagAll, kEsc, kFinish };

struct Look {
  int16_t hi, lo, face, glyphColour;
};

struct PickButton {
  int16_t x;
  Action action;
  int16_t glyph;
  Look raised;
  std::string_view sign;  // drawn over the glyph in the look's light colour
};

// The glyph buttons of the strip, left to right; the Un-Zip box follows them.
constexpr std::array<PickButton, 8> kButtons{{
    {223, Action::kLineUp, toolkit::kGlyphUp, {11, 8, 3, 11}, ""},
    {249, Action::kLineDown, toolkit::kGlyphDown, {11, 8, 3, 11}, ""},
    {275, Action::kPageUp, toolkit::kGlyphBarUp, {11, 8, 3, 11}, ""},
    {301, Action::kPageDown, toolkit::kGlyphDownBar, {11, 8, 3, 11}, ""},
    {327, Action::kToggle, toolkit::kGlyphEnter, {10, 8, 2, 10}, ""},
    {353, Action::kTagAll, toolkit::kGlyphSquare, {13, 8, 5, 5}, "+"},
    {379, Action::kUntagAll, toolkit::kGlyphSquare, {13, 8, 5, 5}, "-"},
    {405, Action::kEsc, toolkit::kGlyphMinus, {12, 8, 4, 12}, ""},
}};
constexpr int16_t kFinishX1 = 431;
constexpr int16_t kFinishX2 = 493;
constexpr int16_t kButtonSize = 26;

bool IsMove(Action action) { return action <= Action::kPageDown; }

// The search result is used unchecked, so the action must have an entry in kButtons; kFinish has
// none and is drawn by DrawFinishBox.
const PickButton& ButtonOf(Action action) {
  return *std::find_if(kButtons.begin(), kButtons.end(),
                       [action](const PickButton& button) { return button.action == action; });
}

std::optional<Action> KeyAction(int16_t key) {
  switch (key) {
    case toolkit::kKeyEnter:
      return Action::kToggle;
    case '+':
      return Action::kTagAll;
    case '-':
      return Action::kUntagAll;
    case 'U':
    case 'u':
      return Action::kFinish;
    case toolkit::kKeyEsc:
      return Action::kEsc;
    case toolkit::kKeyUp:
      return Action::kLineUp;
    case toolkit::kKeyDown:
      return Action::kLineDown;
    case toolkit::kKeyPgUp:
      return Action::kPageUp;
    case toolkit::kKeyPgDn:
      return Action::kPageDown;
    default:
      return std::nullopt;
  }
}

int16_t Px(int value) { return static_cast<int16_t>(value); }

// One run of the tag list over the rows read.
class MemberPick {
 public:
  // homePath and zipName are kept as views, so their text must outlive the object; the rows are
  // copied. With 3 members lastRowY_ is 16 * 10 = 160; from 13 members on it stays at 320 and the
  // list pages.
  MemberPick(UtilContext& ctx, std::string_view homePath, std::string_view zipName,
             const ZipDirectory& directory)
      : ctx_(ctx),
        homePath_(homePath),
        zipName_(zipName),
        rows_(directory.rows),
        totalSize_(directory.totalSize),
        tags_(rows_.size(), kNotPicked),
        count_(static_cast<int>(rows_.size())),
        shown_(std::min(count_, kPageRows)),
        lastRowY_(16 * std::min(count_ + 7, 20)),
        cursor_({count_, shown_, kPageRows, kPageRows}, top_, current_) {
    for (std::string& row : rows_) row.resize(kZipRowChars, ' ');
  }
  MemberPick(const MemberPick&) = delete;
  MemberPick& operator=(const MemberPick&) = delete;

  // Until Esc or the finish: allTagged := 1 when every entry was picked.
  void Run(int16_t& allTagged) {
    toolkit::MouseHide(ctx_);
    DrawFrame();
    Redraw();
    while (true) {
      const std::optional<Action> action = Poll();
      if (!action) continue;
      if (*action == Action::kEsc) return Cancel();
      if (*action == Action::kFinish) return Finish(allTagged);
      Act(*action);
      Redraw();
    }
  }

 private:
  void DrawFrame() {
    // The parts below the list hang from lastRowY_: at 160 the list box ends at 149, the button
    // strip at 185 and the totals at 240. This is drawn once, as only the rows, buttons and picked
    // totals change later.
    const int16_t l = lastRowY_;
    const machine::FarPtr font = ctx_.settings.systemFontPointer;
    toolkit::DrawBox3D(ctx_, 218, 54, 429, Px(l - 11), 15, 8, 7, 0, 0);
    toolkit::GPrint(ctx_, font, "ZIP File: " + std::string(zipName_), 228, 66, toolkit::kStyleShadowed, 15, 8,
                    0, 0);
    toolkit::DrawBox3D(ctx_, 218, Px(l - 11), 498, Px(l + 25), 15, 8, 7, 0, 0);
    toolkit::PrintGraphText(ctx_, "Tag  Filename    Size    ", 224, 80, 9, 0);
    toolkit::DrawBox3D(ctx_, 218, Px(l + 25), 498, Px(l + 80), 15, 8, 7, 4, 0);
    toolkit::PrintGraphText(ctx_, "Files  Size      Tagged  Size", 225, Px(l + 36), 8, 7);
    toolkit::PrintGraphText(ctx_, std::to_string(count_), 225, Px(l + 53), 0, 7);
    toolkit::PrintGraphText(ctx_, std::to_string(totalSize_), 279, Px(l + 53), 0, 7);
  }

  // The picked totals, the page with its cursor row, the buttons; then the
  // pointer shown and the type-ahead emptied.
  void Redraw() {
    toolkit::MouseHide(ctx_);
    const int16_t l = lastRowY_;
    // Counted anew at each redraw, so there is no running total to keep in step with tags_.
    int picked = 0;
    uint64_t pickedSize = 0;
    for (size_t i = 0; i < rows_.size(); ++i) {
      if (tags_[i] != kPicked) continue;
      ++picked;
      pickedSize += RowSize(rows_[i]);
    }
    // Wipes both picked figures first: going from 10 to 9 would otherwise leave a digit behind.
    ctx_.rt.Graphics().Line(360, l + 53, 492, l + 68, 7, runtime::LineShape::kFilledBox);
    toolkit::PrintGraphText(ctx_, std::to_string(picked), 360, Px(l + 53), 0, 7);
    toolkit::PrintGraphText(ctx_, std::to_string(pickedSize), 424, Px(l + 53), 0, 7);
    for (int r = 1; r <= shown_; ++r) DrawRow(r, r == current_);
    for (const PickButton& button : kButtons) DrawButton(button, false);
    DrawFinishBox(false);
    toolkit::MouseShow(ctx_);
    // Keys that came in during the drawing are dropped, so a held key does not keep moving the
    // cursor after it is let go.
    toolkit::ClearKeyBuffer(ctx_);
  }

  // With top_ at 14, shown row 3 is rows_[15], the 16th entry. r must lie in 1 to shown_, or the
  // index can leave rows_ and tags_.
  void DrawRow(int r, bool isCursor) {
    // Entries are counted from 1 on the page, from 0 in the rows.
    const size_t entry = static_cast<size_t>(top_ + r - 2);
    const auto row = Px(kListTextRow + r);
    const int16_t bg = isCursor ? 1 : 8;
    toolkit::PrintGraphTextAt(ctx_, std::string(1, tags_[entry]), row, 29, 14, bg);
    toolkit::PrintGraphTextAt(ctx_, " | ", row, 30, 12, bg);
    toolkit::PrintGraphTextAt(ctx_, rows_[entry], row, 33, isCursor ? 15 : 7, bg);
  }

  void DrawButton(const PickButton& button, bool pressed) {
    // Pressed, the light and shaded edges change places and the glyph goes dark: 11, 8, 3, 11
    // becomes 8, 11, 3, 8.
    const Look look = pressed ? Look{8, button.raised.hi, button.raised.face, 8} : button.raised;
    const auto y = Px(lastRowY_ - 6);
    toolkit::DrawGlyphButton(ctx_, button.x, y, look.hi, look.lo, look.face, look.glyphColour, kNoColour,
                             button.glyph);
    if (button.sign.empty()) return;
    toolkit::GPrint(ctx_, ctx_.settings.systemFontPointer, button.sign, Px(button.x + 9), Px(lastRowY_ + 1),
                    toolkit::kStyleShadowedTall, look.hi, 8, 0, 0);
  }

  void DrawFinishBox(bool pressed) {
    const int16_t l = lastRowY_;
    toolkit::DrawBox3D(ctx_, kFinishX1, Px(l - 6), kFinishX2, Px(l + 20), pressed ? 8 : 15, pressed ? 15 : 8,
                       7, 7, 0);
    toolkit::GPrint(ctx_, ctx_.settings.systemFontPointer, "Un-Zip", 439, Px(l + 3), toolkit::kStyleShadowed,
                    15, 8, 1, pressed ? 1 : 0);
  }

  // A button drawn pressed until the mouse buttons are released.
  void HoldPressed(const std::function<void(bool)>& draw) {
    toolkit::MouseHide(ctx_);
    draw(true);
    toolkit::MouseShow(ctx_);
    // Without this wait the next poll would find the button still down and flip another entry. The
    // button is left drawn pressed; after Act, the Redraw in Run raises it again.
    toolkit::WaitMouseRelease(ctx_);
  }

  // One key and one look at the mouse: the action they ask for. A held move
  // button repeats its move at each poll, paced by the repeat.
  std::optional<Action> Poll() {
    std::optional<Action> action = KeyAction(toolkit::PollKeyCode(ctx_));
    const toolkit::MouseState mouse = toolkit::MouseGetState(ctx_);
    bool held = false;
    if (mouse.buttons == kLeftButtonAlone) {
      if (const std::optional<Action> clicked = ClickAction(mouse)) {
        action = clicked;
        held = IsMove(*clicked);
      }
    }
    // Paging needs a page's worth of entries.
    if (action && (*action == Action::kPageUp || *action == Action::kPageDown) && !cursor_.CanPage()) {
      action.reset();
      held = false;
    }
    if (held) {
      // Only an unbroken hold keeps the repeat running. A poll without a held move button releases
      // it, so the next press starts with the slow steps again.
      repeat_.BeforeStep(ctx_);
    } else {
      repeat_.Release();
    }
    return action;
  }

  std::optional<Action> ClickAction(const toolkit::MouseState& at) {
    const int16_t l = lastRowY_;
    // Both edges are excluded, so x 249, where the first two buttons meet, belongs to neither.
    if (l - 6 < at.y && at.y < l + 20) {
      for (const PickButton& button : kButtons) {
        if (button.x < at.x && at.x < button.x + kButtonSize) return button.action;
      }
      if (kFinishX1 < at.x && at.x < kFinishX2) return Action::kFinish;
    }
    if (toolkit::ScreenArea{219, 95, 429, Px(l - 16)}.HoldsStrictly(at.x, at.y)) {
      // The first entry row starts at y 96 and each is 16 high: y 130 gives 130 / 16 - 5 = 3, the
      // third shown row. The area's lower edge follows lastRowY_, so a short list yields no row
      // past its last. Redraw shows the cursor there before the toggle is carried out.
      cursor_.Place(Px(at.y / 16 - 5));
      Redraw();
      return Action::kToggle;
    }
    return std::nullopt;
  }

  // Esc and the finish do not get here, as Run returns on them first.
  void Act(Action action) {
    switch (action) {
      case Action::kLineUp:
        cursor_.LineUp();
        break;
      case Action::kLineDown:
        cursor_.LineDown();
        break;
      case Action::kPageUp:
        cursor_.PageUp();
        break;
      case Action::kPageDown:
        cursor_.PageDown();
        break;
      case Action::kToggle:
        HoldPressed([this](bool pressed) { DrawButton(ButtonOf(Action::kToggle), pressed); });
        // Line counts entries from 1, tags_ from 0. The cursor then steps down, so pressing Enter
        // repeatedly tags a run of entries.
        Flip(static_cast<size_t>(cursor_.Line() - 1));
        cursor_.LineDown();
        break;
      case Action::kTagAll:
      case Action::kUntagAll:
        HoldPressed([this, action](bool pressed) { DrawButton(ButtonOf(action), pressed); });
        std::fill(tags_.begin(), tags_.end(), action == Action::kTagAll ? kPicked : kNotPicked);
        break;
      default:
        break;
    }
  }

  void Flip(size_t entry) { tags_[entry] = tags_[entry] == kPicked ? kNotPicked : kPicked; }

  std::string ListPath() const { return std::string(homePath_) + std::string(kZipListFile); }

  void Cancel() {
    HoldPressed([this](bool pressed) { DrawButton(ButtonOf(Action::kEsc), pressed); });
    // A list left by an earlier pick would otherwise still be there after Esc. allTagged stays as
    // the caller set it.
    if (toolkit::FileExists(ctx_, ListPath())) toolkit::DeleteFile(ctx_, ListPath());
  }

  void Finish(int16_t& allTagged) {
    HoldPressed([this](bool pressed) { DrawFinishBox(pressed); });
    const auto picked = static_cast<size_t>(std::count(tags_.begin(), tags_.end(), kPicked));
    if (picked == 0) return;
    toolkit::WriteFileWhole(ctx_, ListPath(), [this](runtime::Files& files, int number) {
      for (size_t i = 0; i < rows_.size(); ++i) {
        if (tags_[i] != kPicked) continue;
        const std::string name = rows_[i].substr(0, 12);
        // The padding of the 12-character field is cut, so README.TXT and two blanks go out as
        // README.TXT. For an all-blank name npos + 1 is 0, which gives an empty line.
        files.PrintLine(number, name.substr(0, name.find_last_not_of(' ') + 1));
      }
    });
    // Set to 1 here but not cleared anywhere in the pick, so the caller must start it at another
    // value to tell the cases apart.
    if (picked == rows_.size()) allTagged = 1;
  }

  UtilContext& ctx_;
  std::string_view homePath_;
  std::string_view zipName_;
  std::vector<std::string> rows_;
  uint64_t totalSize_;
  std::vector<char> tags_;
  int count_;
  int shown_;
  int16_t lastRowY_;  // 16 times the last text row of the list panel
  int16_t top_ = 1;
  int16_t current_ = 1;
  // Declared after count_, shown_, top_ and current_, which its constructor is given, since
  // members are initialised in this order. Its moves change this object's top_ and current_, which
  // is why MemberPick must not be copied.
  toolkit::PagedCursor cursor_;
  // 5 ticks before each of the first two steps of a held move button, then none.
  toolkit::HeldButtonRepeat repeat_{toolkit::RepeatTiming{5, 2, 0}};
};

void ShowSignatureNotFound(UtilContext& ctx) {
  toolkit::MouseHide(ctx);
  toolkit::DrawBox3D(ctx, 100, 215, 530, 285, 12, 8, 4, 14, 0);
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, "ZIP signature cannot be found !!", 160, 240,
                  toolkit::kStyleShadowedTall, 12, 10, 0, 0);
  toolkit::WaitTicks(ctx, kNotFoundTicks);
  toolkit::MouseShow(ctx);
}

}  // namespace

ZipDirectory ReadArchiveDirectory(UtilContext& ctx, std::string_view path) {
  // A missing file gives the same result as one without an end record, so PickFilesInZip shows its
  // message for both.
  if (!toolkit::FileExists(ctx, path)) return {};
  runtime::Files& files = ctx.rt.Files();
  const int number = files.FreeFile();
  files.Open(path, runtime::FileMode::kBinary, number);
  const auto size = static_cast<uint64_t>(std::max<int64_t>(files.Lof(number), 0));
  // Binary reads past the end give blanks: each read stops at the end.
  ZipDirectory directory = ReadZipDirectory(size, [&](uint64_t offset, size_t count) {
    if (offset >= size) return std::string();
    const auto bytes = static_cast<size_t>(std::min<uint64_t>(count, size - offset));
    // Offsets here count from 0 but Get counts bytes from 1, so offset 0 is asked for as 1.
    return files.Get(number, static_cast<int64_t>(offset + 1), bytes);
  });
  files.Close(number);
  return directory;
}

void PickFilesInZip(UtilContext& ctx, std::string_view homePath, std::string_view zipName,
                    int16_t& allTagged) {
  const ZipDirectory directory = ReadArchiveDirectory(ctx, zipName);
  if (!directory.endRecordFound) {
    ShowSignatureNotFound(ctx);
    return;
  }
  if (directory.rows.empty()) return;
  // Has to come before MemberPick draws, as its title and buttons use systemFontPointer. Archives
  // without members have already returned, so the cursor has at least one entry to stand on.
  toolkit::LoadSystemFont(ctx, homePath, ctx.settings.fontNumber, ctx.settings.systemFontPointer);
  MemberPick pick(ctx, homePath, zipName, directory);
  pick.Run(allTagged);
}

}  // namespace txpc::util
