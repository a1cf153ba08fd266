/*
 * Shows a help file as pages of fixed-length lines and moves through it by keys or screen buttons
 * until it is closed. ShowHelp fills in the usual look and passes on to ShowHelpWith, which builds
 * a viewer, draws the frame, reads the file into memory and runs the loop. Each turn draws a page,
 * waits for one command and lets HelpTopAfter work out the new first line, which is the only
 * viewer state the loop changes.
 */
#include "toolkit/help_viewer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "runtime/runtime.h"
#include "toolkit/bios_text.h"
#include "toolkit/colours.h"
#include "toolkit/files.h"
#include "toolkit/gprint.h"
#include "toolkit/graphics_text.h"
#include "toolkit/icon_button.h"
#include "toolkit/key_codes.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/screen_area.h"

namespace txpc::toolkit {
namespace {

// labelX is set by hand for each label, since length and pitch differ; it does not follow from the
// button's own x.
struct PageButton {
  HelpCommand command;
  const char* label;
  int16_t labelX;
  int16_t pitch;
};
// Left to right from x 62, 41 pixels apart.
constexpr std::array<PageButton, 6> kPageButtons = {{
    {HelpCommand::kUp, "Up", 68, 10},
    {HelpCommand::kDown, "Dn", 109, 10},
    {HelpCommand::kPageUp, "PgUp", 143, 8},
    {HelpCommand::kPageDown, "PgDn", 184, 8},
    {HelpCommand::kHome, "Home", 226, 8},
    {HelpCommand::kEnd, "End", 268, 9},
}};
constexpr int16_t kButtonsLeft = 62;
constexpr int16_t kButtonStep = 41;
constexpr int16_t kButtonsTop = 29;
constexpr int16_t kCloseButtonX = 21;
constexpr int16_t kShade = 177;
constexpr int64_t kMaxHelpLines = 32767;

class HelpViewer {
 public:
  HelpViewer(ProgramContext& ctx, ShellSettings& settings, int16_t colour)
      : ctx_(ctx), settings_(settings), colour_(colour) {}

  void DrawScreen(const HelpLook& look) {
    int16_t textColour = 0;
    GetTextColour(settings_, settings_.backgroundColour, textColour);
    const std::string shade(76, static_cast<char>(kShade));
    for (int16_t y = 65; y <= 433; y = static_cast<int16_t>(y + 16)) {
      PrintGraphText(ctx_, shade, 16, y, colour_, kLightGrey);
    }
    runtime::Graphics& gfx = ctx_.rt.Graphics();
    gfx.Line(57, 24, 303, 63, kLightGrey, runtime::LineShape::kFilledBox);
    gfx.Line(304, 26, look.titleBarRight, 61, colour_, runtime::LineShape::kFilledBox);
    // Has to run before the first Print, which takes the system font's pointer from the settings.
    look.loadFont();
    Print(look.title, 340, 36, textColour, 10);
    // The labels are printed only here; later state changes of the buttons pass an empty caption
    // and do not print them again.
    for (size_t i = 0; i < kPageButtons.size(); ++i) {
      DrawIconButton(ctx_, "", ButtonX(i), kButtonsTop, kIconDraw);
      Print(kPageButtons[i].label, kPageButtons[i].labelX, 35, kWhite, kPageButtons[i].pitch);
    }
    // The black box covers the white one's right and bottom edges. Its own lines at x 42 and y 93
    // disappear under DrawPage's fill, which leaves white at the left and top and black at the
    // right and bottom.
    gfx.Line(41, 92, 598, 419, kWhite, runtime::LineShape::kBox);
    gfx.Line(42, 93, 598, 419, kBlack, runtime::LineShape::kBox);
  }

  void ReadFile(std::string_view helpFile) { records_ = ReadHelpRecords(ctx_, helpFile); }

  // The pointer is shown only while waiting, so drawing never runs into it. The first page is
  // drawn without a MouseHide, so the caller has to come with the pointer hidden, and gets it back
  // hidden.
  void Run() {
    for (;;) {
      DrawPage();
      MouseShow(ctx_);
      const HelpCommand command = WaitCommand();
      MouseHide(ctx_);
      if (command == HelpCommand::kClose) break;
      Move(command);
    }
    // Esc presses the button on the screen too. Waiting for the release keeps the closing click
    // from being seen again by the caller.
    DrawIconButton(ctx_, "", kCloseButtonX, kButtonsTop, kIconPressed);
    WaitMouseRelease(ctx_);
  }

 private:
  static int16_t ButtonX(size_t i) {
    return static_cast<int16_t>(kButtonsLeft + kButtonStep * static_cast<int>(i));
  }

  void Print(std::string_view text, int16_t x, int16_t y, int16_t colour, int16_t pitch) {
    GPrint(ctx_, settings_.systemFontPointer, text, x, y, kStyleShadowedTall, colour, pitch, 0, 0);
  }

  int Lines() const { return static_cast<int>(records_.size()); }

  void DrawPage() {
    ctx_.rt.Graphics().Line(42, 93, 597, 418, kLightGrey, runtime::LineShape::kFilledBox);
    // top_ counts from 1 and the list from 0. The second condition ends the page at the last
    // record, or at once when there are none.
    for (int k = 0; k < kHelpPageLines && top_ + k <= Lines(); ++k) {
      // GPrintFont16 moves x and y, so each line needs fresh ones; k = 3 gives y 144.
      int16_t x = 50;
      auto y = static_cast<int16_t>(96 + 16 * k);
      GPrintFont16(ctx_, settings_.systemFontPointer, records_[static_cast<size_t>(top_ + k - 1)], x, y, 9, 0,
                   kBlack);
    }
    // Releasing all six undoes the pressed look that Move gave one of them, without having to
    // remember which.
    for (size_t i = 0; i < kPageButtons.size(); ++i)
      DrawIconButton(ctx_, "", ButtonX(i), kButtonsTop, kIconReleased);
  }

  // No key gives no command and the wait goes on, while an unassigned key gives kRedraw, which
  // draws the same page again.
  static std::optional<HelpCommand> KeyCommand(int16_t code) {
    switch (code) {
      case kKeyNone:
        return std::nullopt;
      case kKeyUp:
        return HelpCommand::kUp;
      case kKeyDown:
        return HelpCommand::kDown;
      case kKeyPgUp:
        return HelpCommand::kPageUp;
      case kKeyPgDn:
        return HelpCommand::kPageDown;
      case kKeyHome:
        return HelpCommand::kHome;
      case kKeyEnd:
        return HelpCommand::kEnd;
      case kKeyEsc:
        return HelpCommand::kClose;
      default:
        return HelpCommand::kRedraw;
    }
  }

  // The zones of the close button and the six page buttons, bounds excluded.
  static std::optional<HelpCommand> ZoneCommand(const MouseState& mouse) {
    if (mouse.buttons != 1) return std::nullopt;
    if (ZoneAt(15, 56).HoldsStrictly(mouse.x, mouse.y)) return HelpCommand::kClose;
    for (size_t i = 0; i < kPageButtons.size(); ++i) {
      // Adjoining zones share a bound that belongs to neither: button 0 takes x 57 to 96, button 1
      // x 98 to 137, and x 97 does nothing.
      const int left = 56 + kButtonStep * static_cast<int>(i);
      if (ZoneAt(left, left + kButtonStep).HoldsStrictly(mouse.x, mouse.y)) return kPageButtons[i].command;
    }
    return std::nullopt;
  }
  static constexpr ScreenArea ZoneAt(int left, int right) {
    return {static_cast<int16_t>(left), 23, static_cast<int16_t>(right), 64};
  }

  // Polls without delay, the keyboard first. A mouse button still held is found again at the next
  // call, so holding it keeps the page moving.
  HelpCommand WaitCommand() {
    for (;;) {
      if (const auto command = KeyCommand(PollKeyCode(ctx_))) return *command;
      if (const auto command = ZoneCommand(MouseGetState(ctx_))) return *command;
    }
  }

  void Move(HelpCommand command) {
    const auto button = std::find_if(kPageButtons.begin(), kPageButtons.end(),
                                     [command](const PageButton& b) { return b.command == command; });
    // kRedraw has no button, so it leaves here with top_ unchanged.
    if (button == kPageButtons.end()) return;
    DrawIconButton(ctx_, "", ButtonX(static_cast<size_t>(button - kPageButtons.begin())), kButtonsTop,
                   kIconPressed);
    top_ = HelpTopAfter(command, top_, Lines());
  }

  ProgramContext& ctx_;
  ShellSettings& settings_;
  const int16_t colour_;
  std::vector<std::string> records_;
  int top_ = 1;
};

}  // namespace

std::vector<std::string> ReadHelpRecords(ProgramContext& ctx, std::string_view helpFile) {
  std::vector<std::string> records;
  // Opening a missing file by records would create it: it stays missing.
  if (!FileExists(ctx, helpFile)) return records;
  runtime::Files& files = ctx.rt.Files();
  const int number = files.FreeFile();
  files.Open(helpFile, runtime::FileMode::kRandom, number, kHelpRecordBytes);
  // The division below rounds to the nearest record: a tail of three quarters of a record counts
  // as a line, a tail of one quarter is dropped.
  const int64_t bytes = files.Lof(number);
  // The line count is a 16-bit number: a longer file shows its first
  // 32,767 lines, and only those are read.
  const int64_t lines = std::min<int64_t>((bytes + kHelpRecordBytes / 2) / kHelpRecordBytes, kMaxHelpLines);
  for (int64_t n = 1; n <= lines; ++n) {
    // Records are numbered from 1. The resize brings each to the full length, so a short last one
    // is filled with blanks.
    std::string record = files.Get(number, n);
    record.resize(kHelpRecordBytes, ' ');
    records.push_back(std::move(record));
  }
  files.Close(number);
  return records;
}

int HelpTopAfter(HelpCommand command, int top, int lines) {
  const int last = lines - kHelpPageLines;
  switch (command) {
    case HelpCommand::kUp:
      top = top - 1;
      break;
    case HelpCommand::kDown:
      top = top + 1 + kHelpPageLines > lines ? last : top + 1;
      break;
    case HelpCommand::kPageUp:
      top = top - kHelpPageLines;
      break;
    case HelpCommand::kPageDown:
      top = top + 2 * kHelpPageLines > lines ? last : top + kHelpPageLines;
      break;
    case HelpCommand::kHome:
      top = 1;
      break;
    case HelpCommand::kEnd:
      top = last;
      break;
    default:
      break;
  }
  return std::max(top, 1);
}

void ShowHelp(ProgramContext& ctx, ShellSettings& settings, std::string_view path, std::string_view helpFile,
              int16_t colour) {
  HelpLook look;
  // The lambda holds references to the arguments, which is enough because look is used only during
  // the call below.
  look.loadFont = [&] { LoadSystemFont(ctx, path, settings.fontNumber, settings.systemFontPointer); };
  // The shell's own help has a shorter title bar.
  look.titleBarRight = helpFile == "TALVEX.HLP" ? 458 : 580;
  ShowHelpWith(ctx, settings, helpFile, colour, look);
}

// look.loadFont must be set, as DrawScreen calls it unconditionally. A missing file leaves an
// empty page that still waits for Esc or the close button.
void ShowHelpWith(ProgramContext& ctx, ShellSettings& settings, std::string_view helpFile, int16_t colour,
                  const HelpLook& look) {
  HelpViewer viewer(ctx, settings, colour);
  viewer.DrawScreen(look);
  viewer.ReadFile(helpFile);
  viewer.Run();
}

}  // namespace txpc::toolkit
