// The command menu's commands on files, on the printer and the batch: the
// saves, opening and creating a text, the change of path, printing the text,
// clearing it and running it as a batch.

#include "editor/batch_run.h"
#include "editor/command_menu_run.h"
#include "editor/pick_list.h"
#include "editor/prompts.h"
#include "editor/shared/printer.h"
#include "editor/text_files.h"
#include "editor/windows.h"
#include "runtime/keyboard.h"
#include "toolkit/directory_services.h"
#include "toolkit/files.h"
#include "toolkit/gprint.h"
#include "toolkit/mouse.h"
#include "toolkit/strings.h"

namespace txpc::editor {
namespace {

constexpr int16_t kPrinterPort = 1;
constexpr int16_t kNotReadyTicks = 60;
constexpr int16_t kListRow = 8;
constexpr int16_t kListMaxRow = 21;
constexpr int16_t kPrintedAll = -1;
const std::string kNotReady = "Printer is not ready.  Please correct !!";

}  // namespace

void CommandMenuRun::RunBatchCommand() {
  RunBatch(ctx_, doc_.textLines, doc_.lineCount, doc_.drive, doc_.dir);
  doc_.batchRan = 1;
  ReloadFont();
}

// The save of Save Return and Save Exit; true after a good write.
bool CommandMenuRun::SaveUnderName() {
  PromptSaveAs(ctx_, doc_.fileName);
  if (doc_.fileName.empty()) return false;
  const bool saved = SaveTextFile(ctx_, doc_.fileName, doc_.textLines, doc_.ed.lastLine);
  ReloadFont();
  if (saved) doc_.ed.changed = 0;
  return saved;
}

void CommandMenuRun::SaveReturn() { SaveUnderName(); }

void CommandMenuRun::SaveExit() {
  if (!SaveUnderName()) return;
  toolkit::MouseHide(ctx_);
  doc_.pendingKey = kEscKey;
}

// Before the text is replaced: with changes, the question and the save.
// False when the text must stay, for a name that is not valid or a failed
// write.
bool CommandMenuRun::SaveAsked() {
  if (doc_.ed.changed == 0) return true;
  std::string answer;
  AskSaveChanges(ctx_, answer);
  if (answer != "Y") return true;
  PromptSaveAs(ctx_, doc_.fileName);
  const bool saved = SaveTextFile(ctx_, doc_.fileName, doc_.textLines, doc_.ed.lastLine);
  ReloadFont();
  return saved;
}

// A text put in place of another starts at its top.
void CommandMenuRun::EmptyText() {
  doc_.textLines.assign(kLastTextLine + 1, std::string());
  for (int16_t* field :
       {&doc_.ed.firstLine, &doc_.ed.cursorLine, &doc_.ed.firstColumn, &doc_.ed.cursorColumn})
    *field = 1;
}

// A file that is too large or cannot be read leaves the text and its
// changed flag as they were (a name that was read in vain is not kept).
void CommandMenuRun::OpenExisting() {
  if (!SaveAsked()) return;
  std::string picked;
  int16_t status = 0;
  int16_t col = 25;
  int16_t maxRow = kListMaxRow;
  int16_t width = 12;
  PickList(ctx_, doc_.drive + ":" + doc_.dir, picked, kPickFiles, status, kListRow, col, maxRow, width);
  ReloadFont();
  if (status != 1) return;
  const std::string before = doc_.fileName;
  doc_.fileName = picked;
  TextLines loaded(doc_.textLines.size());
  if (!LoadTextFile(ctx_, doc_.fileName, loaded)) {
    if (!doc_.fileName.empty()) doc_.fileName = before;
    return;
  }
  EmptyText();
  doc_.textLines.swap(loaded);
  doc_.ed.changed = 0;
}

void CommandMenuRun::CreateNew() {
  if (!SaveAsked()) return;
  doc_.fileName.clear();
  EmptyText();
  ReloadFont();
  PromptFilename(ctx_, doc_.fileName);
  if (!doc_.fileName.empty() && doc_.fileName[0] == '.') doc_.fileName = "TEMP" + doc_.fileName;
  doc_.ed.changed = 0;
}

void CommandMenuRun::ClearEditor() {
  if (!SaveAsked()) return;
  EmptyText();
  ReloadFont();
  doc_.ed.changed = 0;
}

// The drive, then its directory, both picked; the change goes through the
// DOS services, so no name from the disk ever becomes a command.
void CommandMenuRun::ChangePath() {
  std::string letter;
  int16_t status = 0;
  int16_t col = 30;
  int16_t maxRow = kListMaxRow;
  int16_t width = 7;
  PickList(ctx_, "", letter, kPickDrives, status, kListRow, col, maxRow, width);
  ReloadFont();
  if (status == 1) {
    int16_t x = 0;
    int16_t y = 0;
    WaitMouseReleaseAt(ctx_, x, y);
    const std::string drive = letter + ":";
    toolkit::MouseHide(ctx_);
    DrawShadowBox3D(ctx_, 185, 181, 520, 223, 12, 8, 4, 4, kNoShadow);
    toolkit::GPrint(ctx_, ctx_.settings.systemFontPointer, "Reading Directories.  Please Wait !!", 210, 192,
                    toolkit::kStyleShadowedTall, 12, 8, 0, 0);
    toolkit::MouseShow(ctx_);
    std::string path;
    col = 30;
    maxRow = kListMaxRow;
    width = 15;
    PickList(ctx_, drive, path, kPickDirectories, status, kListRow, col, maxRow, width);
    if (status == 1) {
      toolkit::SetDrive(ctx_, drive);
      toolkit::ChangeDir(ctx_, "\\" + path);
    }
  }
  ReloadFont();
  doc_.drive.assign(1, static_cast<char>(toolkit::CurrentDrive(ctx_)));
  doc_.dir = toolkit::GetCurDir(ctx_, doc_.drive);
}

// Lines 1 to the last one, each with CR LF; Esc stops after the line in
// progress, other keys are dropped. A line the printer does not take stops
// the printing with the message of a printer that is not ready.
void CommandMenuRun::PrintFile() {
  if (PrinterReady(ctx_, kPrinterPort) != -1) {
    Notice(kNotReady, 0, kNotReadyTicks);
    ReloadFont();
    return;
  }
  Notice("Printing " + toolkit::StripBlanks(doc_.fileName) + ".  Please Wait !!", kNoShadow, 0);
  for (int n = 1; n <= doc_.ed.lastLine && n < static_cast<int>(doc_.textLines.size()); ++n) {
    if (runtime::InKey(ctx_.machine) == kEscKey) break;
    int16_t result = kPrintedAll;
    PrintString(ctx_, kPrinterPort, doc_.textLines[static_cast<size_t>(n)] + "\r\n", result);
    if (result != kPrintedAll) {
      Notice(kNotReady, 0, kNotReadyTicks);
      break;
    }
  }
  ReloadFont();
}

}  // namespace txpc::editor
