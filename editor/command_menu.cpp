/*
 * Draws the command menu and runs the one command picked by key or mouse. Run draws the box, then
 * alternates between NextKey, which turns a key press or a click into one key code, and Perform,
 * which acts on the code and returns true once a command or Esc has been handled, ending the call.
 * The table kRows drives the drawing of the rows, their click areas, their enabling and the
 * dispatch, so key and mouse reach a command by the same path. The commands work on the caller's
 * state through the references in MenuDocument.
 */
#include "editor/command_menu.h"

#include <cmath>
#include <string>

#include "editor/command_menu_run.h"
#include "editor/prompts.h"
#include "editor/windows.h"
#include "runtime/files.h"
#include "runtime/runtime_error.h"
#include "runtime/text.h"
#include "toolkit/data_files.h"
#include "toolkit/gprint.h"
#include "toolkit/graphics_text.h"
#include "toolkit/key_codes.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/screen_area.h"

namespace txpc::editor {
namespace {

using toolkit::ScreenArea;

constexpr int16_t kLeftButtonAlone = 1;
constexpr int16_t kNoticeTicks = 60;
constexpr int16_t kRowLeft = 345;
constexpr int16_t kRowRight = 512;
constexpr int16_t kRowHeight = 17;
// These corners repeat the boxes drawn in DrawButton; change both together, or clicks no longer
// match what is shown.
constexpr ScreenArea kEscButton{344, 70, 391, 99};
constexpr ScreenArea kRunBatchButton{390, 70, 513, 99};

enum class Enable { kAlways, kBlockMarked, kClipboardFull };

// A number as the menu shows it inside the parentheses: a blank before it.
std::string Shown(int16_t value) { return " " + std::to_string(value); }

// The margin as the menu shows and edits it: no word wrap is 255.
int16_t ShownMargin(int16_t margin) { return margin == 0 ? int16_t{255} : margin; }

}  // namespace

// The key must be a capital, since NextKey folds a to z before the lookup, and unique, since the
// first match decides. Rows F and G have further ties: Draw puts their numbers at fixed heights,
// and ChosenText searches their captions for the opening parenthesis.
struct CommandMenuRun::Row {
  char key;
  const char* caption;
  int16_t top;
  Enable enable;
  void (CommandMenuRun::*command)();
  // Height of the click area only; the bar is drawn with kRowHeight. A row that leaves it out gets
  // 17, while row E gives 18, so its area runs from 200 to 218.
  int16_t clickHeight = kRowHeight;
};

const CommandMenuRun::Row CommandMenuRun::kRows[] = {
    {'A', "Save    Return", 128, Enable::kAlways, &CommandMenuRun::SaveReturn},
    {'B', "Save      Exit", 146, Enable::kAlways, &CommandMenuRun::SaveExit},
    {'C', "Open  Existing", 164, Enable::kAlways, &CommandMenuRun::OpenExisting},
    {'D', "Create     New", 182, Enable::kAlways, &CommandMenuRun::CreateNew},
    {'E', "Change    Path", 200, Enable::kAlways, &CommandMenuRun::ChangePath, 18},
    {'F', "Tab      (   )", 232, Enable::kAlways, &CommandMenuRun::Tab},
    {'G', "Margin   (   )", 250, Enable::kAlways, &CommandMenuRun::Margin},
    {'H', "Print     File", 268, Enable::kAlways, &CommandMenuRun::PrintFile},
    {'I', "Clear   Editor", 286, Enable::kAlways, &CommandMenuRun::ClearEditor},
    {'J', "Delete    Line", 304, Enable::kAlways, &CommandMenuRun::DeleteLine},
    {'K', "Insert    Line", 322, Enable::kAlways, &CommandMenuRun::InsertLine},
    {'L', "Copy     Block", 354, Enable::kBlockMarked, &CommandMenuRun::CopyBlock},
    {'M', "Delete   Block", 372, Enable::kBlockMarked, &CommandMenuRun::DeleteBlock},
    {'N', "Paste   Buffer", 390, Enable::kClipboardFull, &CommandMenuRun::PasteBuffer},
    {'O', "Print   Buffer", 408, Enable::kClipboardFull, &CommandMenuRun::PrintBuffer},
};

void CommandMenu(EditorContext& ctx, MenuDocument& doc) { CommandMenuRun(ctx, doc).Run(); }

void CommandMenuRun::Run() {
  ReloadFont();
  // Cleared at the start, so that a 1 left by an earlier call cannot pass for a batch run by this
  // one.
  doc_.batchRan = 0;
  // The mouse pointer must be off while the screen under it changes; otherwise the driver would
  // later put back the old pixels it saved there.
  toolkit::MouseHide(ctx_);
  Draw();
  toolkit::MouseShow(ctx_);
  while (!Perform(NextKey())) {
  }
}

void CommandMenuRun::ReloadFont() { LoadEditorFont(ctx_, ctx_.settings.fontNumber, ctx_.programDir); }

void CommandMenuRun::Draw() {
  const machine::FarPtr font = ctx_.settings.systemFontPointer;
  DrawShadowBox3D(ctx_, 332, 32, 527, 439, 15, 8, 7, 0, kNoShadow);
  toolkit::GPrint(ctx_, font, "Command MENU", 360, 44, toolkit::kStyleShadowedTall, 15, 12, 0, 0);
  DrawShadowBox3D(ctx_, 338, 64, 520, 106, 15, 8, 7, 0, kNoShadow);
  DrawButton(false, false);
  DrawButton(true, false);
  DrawShadowBox3D(ctx_, 338, 106, 520, 432, 15, 8, 7, 0, kNoShadow);
  for (const Row& row : kRows) DrawRow(row);
  struct Heading {
    const char* text;
    int16_t y;
  };
  // x and y are set afresh for each heading, so nothing depends on what GPrintRom8 leaves in them.
  for (const Heading& heading : {Heading{"FILES", 117}, Heading{"EDITOR", 221}, Heading{"BLOCK", 343}}) {
    int16_t x = 348;
    int16_t y = heading.y;
    toolkit::GPrintRom8(ctx_, heading.text, x, y, 18, 0, 4);
  }
  // The captions of rows F and G hold only blanks between their parentheses, and the numbers go
  // there. This has to follow DrawRow, whose bar would cover them. The heights are the row tops
  // plus 5: 232 gives 237 and 250 gives 255.
  int16_t x = 463;
  int16_t y = 237;
  toolkit::GPrintRom8(ctx_, Shown(doc_.ed.tabWidth), x, y, 9, 0, 0);
  x = 463;
  y = 255;
  toolkit::GPrintRom8(ctx_, Shown(ShownMargin(doc_.ed.margin)), x, y, 9, 0, 0);
}

void CommandMenuRun::DrawButton(bool runBatch, bool pressed) {
  const machine::FarPtr font = ctx_.settings.systemFontPointer;
  const int16_t emboss = pressed ? 1 : 0;
  if (runBatch) {
    // Pressing swaps the two edge colors, 15 and 8, which makes the raised box look sunken; the
    // Esc button does the same with 12 and 8.
    DrawShadowBox3D(ctx_, 390, 70, 513, 99, pressed ? 8 : 15, pressed ? 15 : 8, 7, 7, kNoShadow);
    toolkit::GPrint(ctx_, font, "F10=Run Batch", 399, 81, toolkit::kStyleShadowed, 15, 8, 0, emboss);
  } else {
    DrawShadowBox3D(ctx_, 344, 70, 391, 99, pressed ? 8 : 12, pressed ? 12 : 8, 4, 4, kNoShadow);
    toolkit::GPrint(ctx_, font, "Esc", 354, 81, toolkit::kStyleShadowed, 12, 9, 0, emboss);
  }
}

void CommandMenuRun::DrawRow(const Row& row) {
  const machine::FarPtr font = ctx_.settings.systemFontPointer;
  const int16_t y = row.top + 4;
  DrawBar(ctx_, kRowLeft, row.top, kRowRight, row.top + kRowHeight, 0, 15, 8, 7);
  toolkit::GPrint(ctx_, font, std::string(1, row.key) + ">-", 349, y, toolkit::kStyleShadowed, 1, 9, 0, 0);
  // A disabled row keeps its place and letter but has its caption in color 8 instead of 15, by the
  // same Enabled test that Perform applies.
  toolkit::GPrint(ctx_, font, row.caption, 381, y, toolkit::kStyleShadowed, Enabled(row) ? 15 : 8, 9, 0, 0);
}

// The chosen text: the letter, ">-" and the caption, the tab or margin
// within the parentheses without blanks.
std::string CommandMenuRun::ChosenText(const Row& row) const {
  const std::string caption = row.caption;
  std::string text = std::string(1, row.key) + ">-" + caption;
  if (row.key == 'F' || row.key == 'G') {
    const int16_t value = row.key == 'F' ? doc_.ed.tabWidth : ShownMargin(doc_.ed.margin);
    // Cuts after the opening parenthesis and closes it again behind the digits: a tab width of 4
    // turns "F>-Tab      (   )" into "F>-Tab      (4)", and a margin of 0 ends in "(255)".
    text = text.substr(0, text.find('(') + 1) + std::to_string(value) + ")";
  }
  return text;
}

void CommandMenuRun::PressRow(const Row& row) {
  toolkit::MouseHide(ctx_);
  DrawBar(ctx_, kRowLeft, row.top, kRowRight, row.top + kRowHeight, 0, 8, 15, 7);
  toolkit::GPrint(ctx_, ctx_.settings.systemFontPointer, ChosenText(row), 350, row.top + 4,
                  toolkit::kStyleShadowed, 15, 9, 0, 1);
  toolkit::MouseShow(ctx_);
}

bool CommandMenuRun::Enabled(const Row& row) const {
  // The flags are read from the EditState at each call, and a value other than 0 counts as set.
  switch (row.enable) {
    case Enable::kBlockMarked:
      return doc_.ed.blockMarked != 0;
    case Enable::kClipboardFull:
      return doc_.ed.clipboardFull != 0;
    default:
      return true;
  }
}

// The next key in upper case, or what a click with the left button alone
// on a button or a row stands for; 0 for neither.
int16_t CommandMenuRun::NextKey() {
  int16_t key = toolkit::PollKeyCode(ctx_);
  if (key >= 'a' && key <= 'z') key = static_cast<int16_t>(key - 'a' + 'A');
  const toolkit::MouseState mouse = toolkit::MouseGetState(ctx_);
  // The polled key stands unless the click hits something. A hit replaces it, so a key polled in
  // the same turn is dropped.
  if (mouse.buttons != kLeftButtonAlone) return key;
  if (kEscButton.HoldsStrictly(mouse.x, mouse.y)) return toolkit::kKeyEsc;
  if (kRunBatchButton.HoldsStrictly(mouse.x, mouse.y)) return toolkit::kKeyF10;
  for (const Row& row : kRows) {
    const ScreenArea area{kRowLeft, row.top, kRowRight, static_cast<int16_t>(row.top + row.clickHeight)};
    if (area.HoldsStrictly(mouse.x, mouse.y)) return row.key;
  }
  return key;
}

// Runs the key's command; false when there is none (or it is not enabled)
// and the menu goes on. A clicked command starts once the button is up, so
// that the held button does not act on what the command opens.
bool CommandMenuRun::Perform(int16_t key) {
  int16_t x = 0;
  int16_t y = 0;
  if (key == toolkit::kKeyEsc || key == toolkit::kKeyF10) {
    const bool runBatch = key == toolkit::kKeyF10;
    toolkit::MouseHide(ctx_);
    DrawButton(runBatch, true);
    toolkit::MouseShow(ctx_);
    // x and y receive the place of the release, which is not used: the command was settled by the
    // press, and moving away before letting go does not cancel it.
    WaitMouseReleaseAt(ctx_, x, y);
    if (runBatch) RunBatchCommand();
    return true;
  }
  for (const Row& row : kRows) {
    if (row.key != key) continue;
    // A held button on a disabled row comes through here again on each turn of the loop, without
    // drawing or waiting.
    if (!Enabled(row)) return false;
    PressRow(row);
    WaitMouseReleaseAt(ctx_, x, y);
    (this->*row.command)();
    return true;
  }
  return false;
}

// A message in the red box of the menu's commands.
void CommandMenuRun::Notice(const std::string& text, int16_t shadow, int16_t ticks) {
  // The box is not taken away afterwards. PrintFile relies on this, passing 0 ticks to leave its
  // message up while it prints.
  toolkit::MouseHide(ctx_);
  DrawShadowBox3D(ctx_, 185, 180, 520, 223, 12, 8, 4, 4, shadow);
  toolkit::GPrint(ctx_, ctx_.settings.systemFontPointer, text, 195, 192, toolkit::kStyleShadowedTall, 12, 8,
                  0, 0);
  toolkit::MouseShow(ctx_);
  toolkit::WaitTicks(ctx_, ticks);
}

// TAB.DAT and MARGIN.DAT: the bare digits and CR LF, written whole; false,
// after a message, when the file could not be written.
bool CommandMenuRun::WriteSetting(const std::string& name, int16_t value) {
  try {
    toolkit::WriteFileWhole(ctx_, ctx_.programDir + name, [&](runtime::Files& files, int number) {
      files.PrintLine(number, std::to_string(value));
    });
    return true;
  } catch (const runtime::RuntimeError&) {
    Notice(name + " was not saved !!", kNoShadow, kNoticeTicks);
    return false;
  }
}

void CommandMenuRun::Tab() {
  std::string text = std::to_string(doc_.ed.tabWidth);
  PromptTab(ctx_, text);
  const double value = runtime::Val(text);
  // A value outside these limits changes nothing: "40" is refused without a message. A fraction is
  // rounded, so "7.6" is stored as 8.
  if (value > 0 && value < 40) {
    const auto tab = static_cast<int16_t>(std::lround(value));
    // The width in use changes only after the file is written, so a failed write leaves the old
    // one in force.
    if (WriteSetting("TAB.DAT", tab)) doc_.ed.tabWidth = tab;
  }
  ReloadFont();
}

// 255 is how the menu shows no word wrap, and what turns it off.
void CommandMenuRun::Margin() {
  std::string text = std::to_string(ShownMargin(doc_.ed.margin));
  PromptMargin(ctx_, text);
  if (const double value = runtime::Val(text); value > -1 && value < 256) {
    // Reverses ShownMargin: a margin of 0 is offered as "255", and taking that unchanged stores 0
    // again, while "72" is stored as 72.
    if (text == "255") text = "0";
    const auto margin = static_cast<int16_t>(std::lround(runtime::Val(text)));
    if (WriteSetting("MARGIN.DAT", margin)) doc_.ed.margin = margin;
  }
  ReloadFont();
}

void CommandMenuRun::DeleteLine() {
  // Keys typed ahead would reach the editing core before the stuffed one and could move the cursor
  // to another line first, so they are thrown away.
  toolkit::ClearKeyBuffer(ctx_);
  toolkit::StuffKeys(ctx_, "\x19");  // Ctrl-Y
}

void CommandMenuRun::InsertLine() {
  toolkit::ClearKeyBuffer(ctx_);
  toolkit::StuffKeys(ctx_, "\x0E");  // Ctrl-N
}

void CommandMenuRun::CopyBlock() {
  toolkit::ClearKeyBuffer(ctx_);
  toolkit::StuffKeys(ctx_, ExtendedKey(61));  // F3
  ReloadFont();
}

void CommandMenuRun::PrintBuffer() {
  toolkit::ClearKeyBuffer(ctx_);
  toolkit::StuffKeys(ctx_, ExtendedKey(62));  // F4
  ReloadFont();
}

void CommandMenuRun::DeleteBlock() {
  // Only the request is left here; the marked lines are still in the text when the menu returns.
  doc_.ed.deleteBlockRequest = -1;
  ReloadFont();
}

void CommandMenuRun::PasteBuffer() {
  // Perform lets this run only while clipboardFull is set; the menu itself never touches the
  // clipboard's contents.
  doc_.ed.pasteRequest = -1;
  ReloadFont();
}

}  // namespace txpc::editor
