// The file TX_WORD starts on, from its command line, and the tab width and
// margin that go with the file's type.

#include "editor/text_files.h"
#include "editor/word_processor.h"
#include "runtime/runtime.h"
#include "runtime/runtime_error.h"
#include "toolkit/directory_services.h"
#include "toolkit/files.h"
#include "toolkit/strings.h"

namespace txpc::editor {
namespace {

// The first number of a settings file when it is within [low, high]; an
// empty or unreadable file counts as missing.
std::optional<int16_t> SettingInRange(EditorContext& ctx, const std::string& name, int16_t low,
                                      int16_t high) {
  if (!toolkit::FileExists(ctx, name)) return std::nullopt;
  runtime::Files& files = ctx.rt.Files();
  const int number = files.FreeFile();
  try {
    files.Open(name, runtime::FileMode::kInput, number);
    std::optional<int16_t> value;
    if (!files.Eof(number)) {
      const double read = files.InputNumber(number);
      if (read >= low && read <= high) value = static_cast<int16_t>(read);
    }
    files.Close(number);
    return value;
  } catch (const runtime::RuntimeError&) {
    files.CloseAll();
    return std::nullopt;
  }
}

}  // namespace

// A path's directory part is changed to, with the DOS services and never a
// command, when the path is a valid one; the rest is the file's name, loaded
// when it exists and otherwise a new file of that name.
void WordProcessor::OpenCommandLineFile() {
  textLines_.assign(kLastTextLine + 1, std::string());
  const size_t slash = commandLine_.rfind('\\');
  if (commandLine_.empty() || !toolkit::IsValidPath(commandLine_)) {
    ReadCurrentPlace();
    return;
  }
  if (slash != std::string::npos) {
    ChangeToDirectoryOf(commandLine_.substr(0, slash + 1));
    fileName_ = commandLine_.substr(slash + 1);
  } else {
    fileName_ = commandLine_;
  }
  ReadCurrentPlace();
  if (!fileName_.empty() && toolkit::FileExists(ctx_, fileName_)) LoadTextFile(ctx_, fileName_, textLines_);
}

void WordProcessor::ChangeToDirectoryOf(const std::string& path) {
  std::string directory = path;
  if (directory.size() >= 2 && directory[1] == ':') {
    const std::string drive = directory.substr(0, 1);
    if (toolkit::DriveExists(ctx_, drive)) toolkit::SetDrive(ctx_, drive);
    directory.erase(0, 2);
  }
  if (directory.size() > 1) directory.pop_back();  // the closing backslash, unless it is the root
  if (!directory.empty()) toolkit::ChangeDir(ctx_, directory);
}

void WordProcessor::ReadCurrentPlace() {
  drive_.assign(1, static_cast<char>(toolkit::CurrentDrive(ctx_)));
  dir_ = toolkit::GetCurDir(ctx_, drive_);
}

// Batch and system files: no word wrap and a tab width of 4; other files take
// MARGIN.DAT and TAB.DAT from the program directory when they hold a usable
// value. The type is compared in capitals only.
void WordProcessor::ApplyFileTypeSettings() {
  std::string name = fileName_;
  name.erase(name.find_last_not_of(' ') + 1);
  const std::string type = name.size() >= 3 ? name.substr(name.size() - 3) : name;
  if (type == "BAT" || type == "SYS") {
    ed_.margin = 0;
    ed_.tabWidth = 4;
    return;
  }
  if (const auto margin = SettingInRange(ctx_, ctx_.programDir + "MARGIN.DAT", 0, 255)) ed_.margin = *margin;
  if (const auto tab = SettingInRange(ctx_, ctx_.programDir + "TAB.DAT", 1, 39)) ed_.tabWidth = *tab;
}

}  // namespace txpc::editor
