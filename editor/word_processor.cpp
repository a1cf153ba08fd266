/*
 * Runs the editor from start-up to the return to text mode. Main starts up once, then draws the
 * fixed parts of the screen and stays in the main loop until that ends or asks for the redraw
 * again. The editing core works on textLines_ and ed_; action_ tells it what a call is for and
 * pendingKey_ carries keys in and out, so the handlers for the menu, the help and Esc set these
 * members before the core's next call.
 */
#include "editor/word_processor.h"

#include <memory>

#include "editor/command_menu.h"
#include "editor/editor_help.h"
#include "editor/prompts.h"
#include "editor/shared/file_names.h"
#include "editor/text_files.h"
#include "editor/windows.h"
#include "machine/machine.h"
#include "runtime/runtime.h"
#include "toolkit/gprint.h"
#include "toolkit/graphics_text.h"
#include "toolkit/mouse.h"
#include "toolkit/settings.h"
#include "toolkit/strings.h"

namespace txpc::editor {
namespace {

constexpr int kEscButton = 0;
constexpr int kF1Button = 1;
constexpr int kF2Button = 2;

struct TopButton {
  int16_t x1, y1, x2, y2;
  int16_t light, face;
  const char* label;
  int16_t labelX;
};
// Pressed, the light edge is dark grey and the dark edge takes the light colour.
constexpr TopButton kTopButtons[] = {
    {8, 6, 45, 27, 12, 4, "Esc", 14},
    {502, 6, 568, 27, 15, 7, "F1=Menu", 507},
    {568, 6, 635, 27, 13, 5, "F2=Help", 573},
};

std::string FirstChars(const std::string& text, size_t count) { return text.substr(0, count); }

}  // namespace

// One element more than kLastTextLine, so that this number is itself a valid index.
WordProcessor::WordProcessor(EditorContext& ctx) : ctx_(ctx), core_(ctx), textLines_(kLastTextLine + 1) {}

void WordProcessor::Main() {
  StartUp();
  for (;;) {
    RedrawEditorScreen();
    if (MainLoop() == Loop::kEnd) break;
  }
  ShutDown();
}

void WordProcessor::StartUp() {
  const std::string ownPath = ProgramPath(ctx_);
  const size_t slash = ownPath.rfind('\\');
  // The backslash stays on, so a file name can be appended as it is: C:\TALVEX\TX_WORD.EXE gives
  // C:\TALVEX\. A path without a backslash gives an empty directory.
  ctx_.programDir = slash == std::string::npos ? std::string() : ownPath.substr(0, slash + 1);
  toolkit::ReadWordSettings(ctx_, ctx_.programDir, ctx_.settings);
  ctx_.settings.fileSpec.clear();
  commandLine_ = ctx_.rt.CommandTail();
  ctx_.rt.Screen().SetMode(machine::VideoMode::kGraphics640x480);
  LoadEditorFont(ctx_, ctx_.settings.fontNumber, ctx_.programDir);
  OpenCommandLineFile();
  toolkit::MouseReset(ctx_);
  toolkit::MouseSetTextCursor(ctx_, -2, -2);
}

void WordProcessor::RedrawEditorScreen() {
  runtime::Graphics& gfx = ctx_.rt.Graphics();
  gfx.Line(0, 464, 640, 464, 0);
  gfx.Line(0, 465, 640, 480, ctx_.settings.backgroundColour, runtime::LineShape::kFilledBox);
  // Eight grey lines, on the odd rows 465 to 479, leave the background colour showing between
  // them.
  for (int y = 465; y <= 479; y += 2) gfx.Line(0, y, 640, y, 8);
  DrawBar(ctx_, 1, 1, 640, 32, 0, 15, 8, 7);
  DrawTopButton(kEscButton, false);
  DrawPathField();
  DrawTopButton(kF1Button, false);
  DrawTopButton(kF2Button, false);
  ed_.colour = 7;
  ed_.margin = 0;
  ed_.frameOn = 1;
  ed_.rows = 25;
  ed_.columns = 78;
  ed_.tabWidth = 4;
  // Last, so that the defaults above cannot overwrite what it sets.
  ApplyFileTypeSettings();
}

void WordProcessor::DrawTopButton(int button, bool pressed) {
  const TopButton& b = kTopButtons[button];
  const int16_t light = pressed ? int16_t{8} : b.light;
  const int16_t dark = pressed ? b.light : int16_t{8};
  DrawShadowBox3D(ctx_, b.x1, b.y1, b.x2, b.y2, light, dark, b.face, b.face, kNoShadow);
  toolkit::GPrint(ctx_, ctx_.settings.systemFontPointer, b.label, b.labelX, 13, toolkit::kStyleShadowed,
                  b.light, 8, 0, pressed ? 1 : 0);
}

void WordProcessor::DrawPathField() {
  runtime::Graphics& gfx = ctx_.rt.Graphics();
  gfx.Line(46, 8, 501, 24, 7, runtime::LineShape::kFilledBox);
  gfx.Line(45, 8, 502, 8, 0);
  gfx.Line(45, 25, 502, 25, 0);
  gfx.Line(395, 9, 395, 24, 0);
}

// The current drive and directory, at most 43 characters, and the file's
// name, at most 12, in the BIOS 8x8 font.
void WordProcessor::ShowPathAndName() {
  // Clears the old text first. From x 50, 43 characters of 8 pixels end at 393, just left of the
  // divider at 395; 12 characters from x 400 end at 495.
  DrawPathField();
  int16_t x = 50;
  int16_t y = 13;
  toolkit::GPrintRom8(ctx_, FirstChars(drive_ + ":" + dir_, 43), x, y, 8, 0, 1);
  x = 400;
  y = 13;
  toolkit::GPrintRom8(ctx_, FirstChars(fileName_, 12), x, y, 8, 0, 1);
}

WordProcessor::Loop WordProcessor::MainLoop() {
  for (;;) {
    action_ = kActionStart;
    ShowPathAndName();
    toolkit::MouseShow(ctx_);
    LoadEditorFont(ctx_, ctx_.settings.fontNumber, ctx_.programDir);
    do {
      core_.Call(textLines_, pendingKey_, action_, ed_);
      if (pendingKey_ == kF1Key) {
        DoCommandMenu();
        if (batchRan_ == 1) {
          // RedrawEditorScreen does not hide the pointer, so it has to be hidden before the
          // restart.
          toolkit::MouseHide(ctx_);
          return Loop::kRestart;
        }
        ApplyFileTypeSettings();
      } else if (pendingKey_ == kF2Key) {
        DoHelp();
      }
    } while (pendingKey_ != kEscKey);
    // False brings the outer loop round: action_ goes back to kActionStart, and the path and the
    // name, which the save prompt may have changed, are shown anew.
    if (EndWithSave()) return Loop::kEnd;
  }
}

// Esc: with changes, the question and the save. False when editing goes on:
// an invalid name or a failed save keeps the text, and Esc asks again.
bool WordProcessor::EndWithSave() {
  toolkit::MouseHide(ctx_);
  DrawTopButton(kEscButton, true);
  toolkit::MouseShow(ctx_);
  if (ed_.changed == 0) return true;
  AskSaveChanges(ctx_, answer_);
  // Any answer but Y ends the editor without saving.
  if (answer_ != "Y") return true;
  PromptSaveAs(ctx_, fileName_);
  if (toolkit::IsValidPath(fileName_)) {
    lineCount_ = ed_.lastLine;
    if (SaveTextFile(ctx_, fileName_, textLines_, lineCount_)) {
      ed_.changed = 0;
      return true;
    }
  }
  toolkit::MouseHide(ctx_);
  DrawTopButton(kEscButton, false);
  // Otherwise the Esc just handled would go into the core's next call.
  pendingKey_.clear();
  return false;
}

void WordProcessor::DoCommandMenu() {
  int16_t x = 0;
  int16_t y = 0;
  toolkit::MouseHide(ctx_);
  DrawTopButton(kF1Button, true);
  WaitMouseReleaseAt(ctx_, x, y);
  // lineCount_ is only a copy of the core's count, so it is refreshed before it goes into the
  // menu's document.
  lineCount_ = ed_.lastLine;
  toolkit::MouseShow(ctx_);
  MenuDocument doc{textLines_, drive_, dir_, fileName_, lineCount_, ed_, batchRan_, pendingKey_};
  CommandMenu(ctx_, doc);
  // Done before batchRan_ is tested, so the font and the mouse are set up again on both ways out.
  LoadEditorFont(ctx_, ctx_.settings.fontNumber, ctx_.programDir);
  toolkit::MouseReset(ctx_);
  toolkit::MouseSetTextCursor(ctx_, -2, -2);
  toolkit::MouseShow(ctx_);
  if (batchRan_ == 1) return;  // the main loop starts the screen over
  toolkit::MouseHide(ctx_);
  ShowPathAndName();
  WaitMouseReleaseAt(ctx_, x, y);
  action_ = kActionRedraw;
  DrawTopButton(kF1Button, false);
  toolkit::MouseShow(ctx_);
}

void WordProcessor::DoHelp() {
  int16_t x = 0;
  int16_t y = 0;
  toolkit::MouseHide(ctx_);
  DrawTopButton(kF2Button, true);
  WaitMouseReleaseAt(ctx_, x, y);
  ShowEditorHelp(ctx_);
  // Waits again, so that a button still down after the help is up before the core runs.
  WaitMouseReleaseAt(ctx_, x, y);
  action_ = kActionRedraw;
  toolkit::MouseHide(ctx_);
  DrawTopButton(kF2Button, false);
  toolkit::MouseShow(ctx_);
}

void WordProcessor::ShutDown() {
  toolkit::MouseHide(ctx_);
  action_ = kActionShutDown;
  // The core gets its last call while the text is still there; the swap below then frees the
  // lines.
  core_.Call(textLines_, pendingKey_, action_, ed_);
  TextLines().swap(textLines_);
  ctx_.rt.Files().CloseAll();
  runtime::Screen& screen = ctx_.rt.Screen();
  screen.Cls();
  screen.SetMode(machine::VideoMode::kText80x25);
}

void RegisterWordProcessor(machine::ProgramRegistry& registry) {
  toolkit::RegisterProgram(registry, "TX_WORD", [](toolkit::ProgramContext& program) {
    EditorContext ctx{program, {}, ""};
    WordProcessor(ctx).Main();
  });
}

}  // namespace txpc::editor
