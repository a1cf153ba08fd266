#include "util/zip_menu.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "machine/vga/vga.h"
#include "runtime/files.h"
#include "runtime/runtime.h"
#include "runtime/screen.h"
#include "toolkit/data_files.h"
#include "toolkit/files.h"
#include "toolkit/key_codes.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/strings.h"
#include "util/app_run.h"
#include "util/destination_directory.h"
#include "util/tool_boxes.h"
#include "util/utility_files.h"
#include "util/zip_member_pick.h"
#include "util/zip_options.h"

namespace txpc::util {
namespace {

constexpr int16_t kMessageTicks = 40;

enum MenuItem : int16_t { kZipUp = 1, kUnzipAll, kUnzipTag, kToExe, kView, kTest, kFix, kOptions };

// What the commands read of the running program.
struct ZipJob {
  UtilContext& ctx;
  FileUtilityState& state;
  std::vector<std::string> names;  // the tagged lines' names, in list order
  std::string dirPart;             // listSpec up to and including its last backslash

  std::string HomeFile(std::string_view name) const { return state.homePath + std::string(name); }
  HandOffHome Home() const { return {state.homePath, state.homeDrive, state.homeDir, state.listSpec}; }
};

std::vector<std::string> TaggedNames(const FileUtilityState& state) {
  std::vector<std::string> names;
  const int last = std::min<int>(state.LastFileLine(), static_cast<int>(state.fileList.size()) - 1);
  for (int line = std::max<int>(state.FirstFileLine(), 1); line <= last; ++line) {
    const FileListEntry& entry = state.fileList[static_cast<size_t>(line)];
    if (entry.IsTagged()) names.push_back(entry.Name());
  }
  return names;
}

bool EndsWith(std::string_view name, std::string_view ending) {
  return name.size() >= ending.size() && name.substr(name.size() - ending.size()) == ending;
}

std::optional<std::string> AskDestination(ZipJob& job, const DestinationAsker& asker) {
  const Destination destination = PickDestinationDirectory(job.ctx, asker, job.state.homePath);
  if (destination.outcome != Destination::Outcome::kChosen) return std::nullopt;
  return destination.path;
}

[[noreturn]] void HandOff(ZipJob& job, std::span<const std::string> commands) {
  WriteAppRunBat(job.ctx, job.Home(), commands, BatchPlace::kAtHome);
  AppRunHandOff(job.ctx, job.Home(), BatchPlace::kAtHome);
}

// ZIP Up: the tagged files into one new archive on a picked directory; the
// whole directory by "*.*" when every file line is tagged.
void ZipUp(ZipJob& job) {
  const std::optional<std::string> zipName = AskZipFileName(job.ctx);
  if (!zipName) return;
  const std::optional<std::string> options = EnterZipOptions(job.ctx, job.state.homePath, kZipUpOptions);
  if (!options) return;
  const std::optional<std::string> destPath = AskDestination(job, kZipDestination);
  if (!destPath) return;
  toolkit::WriteFileWhole(job.ctx, job.HomeFile(kZipListFile), [&](runtime::Files& files, int number) {
    for (const std::string& name : job.names) files.PrintLine(number, job.dirPart + name);
  });
  const int fileLines = job.state.LastFileLine() - job.state.FirstFileLine() + 1;
  const std::string files =
      static_cast<int>(job.names.size()) == fileLines ? BatchName(job.dirPart) + "*.*" : "@ZIPLIST.DAT";
  const std::string line = "PKZIP " + *options + " " + BatchName(*destPath + *zipName) + " " + files;
  HandOff(job, std::span(&line, 1));
}

// An .EXE is run only when it holds an archive the reader finds: anything
// else would be a program run under the archiver's name.
bool IsSelfExtractor(ZipJob& job, const std::string& name) {
  if (ReadArchiveDirectory(job.ctx, job.dirPart + name).endRecordFound) return true;
  ShowToolBoxFor(job.ctx, kRunMessageBox, name + "  Is not a ZIP file.", kMessageTicks);
  return false;
}

// The member list of a one-archive Un ZIP (tag): "" for the whole archive,
// "@ZIPLIST.DAT" for the picked members, nothing when the pick ended the command.
std::optional<std::string> PickMembers(ZipJob& job) {
  const std::string listPath = job.HomeFile(kZipListFile);
  // A list left by an earlier pick must not stand in for this one.
  if (toolkit::FileExists(job.ctx, listPath)) toolkit::DeleteFile(job.ctx, listPath);
  int16_t allTagged = 0;
  PickFilesInZip(job.ctx, job.state.homePath, job.names.front(), allTagged);
  if (allTagged == 1) return std::string();
  if (toolkit::FileExists(job.ctx, listPath)) return std::string("@ZIPLIST.DAT");
  return std::nullopt;
}

// Un ZIP: every tagged archive, or the picked members of the only one, into
// a picked directory.
void Unzip(ZipJob& job, bool pickMembers) {
  std::string memberList;
  if (pickMembers && job.state.taggedCount < 2) {
    const std::optional<std::string> picked = PickMembers(job);
    if (!picked) return;
    memberList = *picked;
  }
  const std::optional<std::string> options = EnterZipOptions(job.ctx, job.state.homePath, kUnzipOptions);
  if (!options) return;
  const std::optional<std::string> destPath = AskDestination(job, kUnzipDestination);
  if (!destPath) return;
  const std::string extractTail = memberList.empty() ? *options : memberList + " " + *options;
  std::vector<std::string> lines;
  for (const std::string& name : job.names) {
    std::string upper = name;
    toolkit::UpperCaseInPlace(upper);
    const bool isExe = EndsWith(upper, "EXE");
    if (isExe && !IsSelfExtractor(job, name)) continue;
    const std::string archive = BatchName(job.dirPart + name);
    lines.push_back((isExe ? archive : "PKUNZIP " + archive) + " " + BatchName(*destPath) + " " +
                    extractTail);
  }
  if (lines.empty()) return;
  HandOff(job, lines);
}

void EnterTextMode(UtilContext& ctx) {
  ctx.rt.Screen().Cls();
  ctx.rt.Screen().SetMode(machine::VideoMode::kText80x25);
}

void BackToGraphics(UtilContext& ctx) {
  ctx.rt.Screen().Cls();
  ctx.rt.Screen().SetMode(machine::VideoMode::kGraphics640x480);
}

// ZIP To EXE on every tagged name ending in "zip"; the others are refused.
void ZipToExe(ZipJob& job) {
  runtime::Screen& screen = job.ctx.rt.Screen();
  EnterTextMode(job.ctx);
  for (const std::string& name : job.names) {
    if (EndsWith(name, "zip")) {
      screen.PrintLine("");
      screen.PrintLine("  Converting: " + name);
      job.ctx.rt.Shell("ZIP2EXE " + name);
      continue;
    }
    screen.Cls();
    screen.PrintLine("");
    screen.PrintLine("  " + name + "  Is not a ZIP file.");
    screen.PrintLine("");
    screen.PrintLine("  Only ZIP files can be converted to EXE files !!");
    toolkit::WaitTicks(job.ctx, kMessageTicks);
  }
  BackToGraphics(job.ctx);
}

// Until a key (taken) or any mouse button; a button is waited out, so that
// the window coming back does not take it for a click of its own.
void WaitForKeyOrButton(UtilContext& ctx) {
  while (toolkit::PollKeyCode(ctx) == toolkit::kKeyNone && toolkit::MouseGetState(ctx).buttons == 0) {
  }
  toolkit::WaitMouseRelease(ctx);
}

// The child command's line for one archive.
using ChildLine = std::function<std::string(const std::string& name)>;

// View, Test and Fix: the child command on each tagged archive, a wait after each.
void RunOnEach(ZipJob& job, std::string_view caption, const ChildLine& childLine) {
  runtime::Screen& screen = job.ctx.rt.Screen();
  EnterTextMode(job.ctx);
  for (const std::string& name : job.names) {
    screen.PrintLine("");
    screen.PrintLine(std::string(caption) + name);
    job.ctx.rt.Shell(childLine(name));
    screen.PrintLine("");
    screen.PrintLine("Press <ANY-KEY> To Continue.");
    WaitForKeyOrButton(job.ctx);
  }
  BackToGraphics(job.ctx);
}

// View and Test: PKUNZIP with the options asked for, paged by MORE.
void ListThroughMore(ZipJob& job, const ZipOptionsFile& file, std::string_view caption) {
  const std::optional<std::string> options = EnterZipOptions(job.ctx, job.state.homePath, file);
  if (!options) return;
  RunOnEach(job, caption,
            [&](const std::string& name) { return "PKUNZIP " + name + " " + *options + " |MORE"; });
}

void RunItem(ZipJob& job, int16_t item) {
  switch (item) {
    case kZipUp:
      return ZipUp(job);
    case kUnzipAll:
    case kUnzipTag:
      return Unzip(job, item == kUnzipTag);
    case kToExe:
      return ZipToExe(job);
    case kView:
      return ListThroughMore(job, kViewOptions, "  Viewing: ");
    case kTest:
      return ListThroughMore(job, kTestOptions, "  Testing: ");
    case kFix:
      return RunOnEach(job, "  Fix: ", [](const std::string& name) { return "PKZIPFIX " + name; });
    case kOptions:
      return EditZipDefaultOptions(job.ctx, job.state.homePath);
    default:
      return;
  }
}

}  // namespace

void ZipMenu(UtilContext& ctx, FileUtilityState& state) {
  const std::string& spec = state.listSpec;
  ZipJob job{ctx, state, TaggedNames(state), spec.substr(0, spec.rfind('\\') + 1)};
  if (job.names.empty()) return;
  const int16_t item = PopUpMenu(ctx, state.homePath,
                                 {"", " ZIP Up      ", " Un ZIP (all)", " Un ZIP (tag)", " ZIP To EXE  ",
                                  " View ZIP    ", " Test ZIP    ", " Fix ZIP     ", " ZIP Options "},
                                 "   ZIP Menu  ", 13, 48, 25);
  toolkit::MouseHide(ctx);
  RunItem(job, item);
  // The batch commands end the program when they go ahead; a list left now
  // belongs to a command that was cancelled.
  const std::string listPath = job.HomeFile(kZipListFile);
  if (toolkit::FileExists(ctx, listPath)) toolkit::DeleteFile(ctx, listPath);
}

}  // namespace txpc::util
