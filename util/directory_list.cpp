#include "util/directory_list.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "machine/machine.h"
#include "runtime/runtime.h"
#include "toolkit/bios_text.h"
#include "toolkit/directory_services.h"
#include "toolkit/files.h"
#include "toolkit/gprint.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/list_menu.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/strings.h"
#include "util/window.h"

namespace txpc::util {
namespace {

constexpr int16_t kFirstDriveCode = 'A';
constexpr std::string_view kAllFiles = "*.*";
constexpr int16_t kNotReadyTicks = 60;
// The list's line numbers are 16-bit: lines 1 to 32,767.
constexpr int kMaxListLines = toolkit::kMaxCount;

// The parts of a listing spec: the directory named (upper case, a lone "\" for
// the root, empty when none) and the mask.
struct SpecParts {
  std::string directory;
  std::string mask;
};

// Everything up to the last "\" after the drive is the directory part; a spec
// without a backslash names no directory.
SpecParts SplitSpec(std::string_view listSpec) {
  const std::size_t colon = listSpec.find(':');
  const std::size_t afterDrive = colon == std::string_view::npos ? 0 : colon + 1;
  const std::size_t lastBackslash = listSpec.rfind('\\');
  const std::size_t afterDirectory =
      lastBackslash != std::string_view::npos && lastBackslash >= afterDrive ? lastBackslash + 1 : afterDrive;
  SpecParts parts;
  parts.directory = std::string(listSpec.substr(afterDrive, afterDirectory - afterDrive));
  toolkit::UpperCaseInPlace(parts.directory);
  if (parts.directory.size() > 1) parts.directory.pop_back();
  parts.mask = std::string(listSpec.substr(afterDirectory));
  while (!parts.mask.empty() && parts.mask.back() == ' ') parts.mask.pop_back();
  if (parts.mask.empty()) parts.mask = kAllFiles;
  return parts;
}

// Makes the spec's directory the current one and gives it back ("" for the
// root). A directory part equal to the previous listing's path without its
// backslash is taken for the listing itself and not entered.
std::string EnterListingDirectory(UtilContext& ctx, std::string_view listSpec, std::string directoryPart) {
  if (directoryPart != "\\" && listSpec.find("..") != std::string_view::npos) {
    toolkit::ChangeDir(ctx, "..");
    directoryPart.clear();
  }
  const std::string cwd = toolkit::GetCurDir(ctx, "");
  const bool enter =
      !directoryPart.empty() && directoryPart != ctx.previousPath && (cwd == "\\" || directoryPart != cwd);
  if (enter) toolkit::ChangeDir(ctx, directoryPart);
  std::string directory = toolkit::GetCurDir(ctx, "");
  if (directory == "\\") directory.clear();
  ctx.previousPath = directory.empty() ? std::string() : directory.substr(1);
  return directory;
}

// "[-X-]" for every drive from A to lastDrive but the current one: d of them.
std::vector<FileListEntry> DriveEntries(int16_t lastDrive, int16_t currentDrive) {
  const int d = std::max(0, lastDrive - kFirstDriveCode);
  std::vector<FileListEntry> entries;
  for (int16_t letter = kFirstDriveCode; letter <= lastDrive && static_cast<int>(entries.size()) < d;
       ++letter) {
    if (letter != currentDrive)
      entries.emplace_back(std::string{'[', '-', static_cast<char>(letter), '-', ']'});
  }
  return entries;
}

// ".." below the root, the drive entries and exactly as many subdirectory
// names as CountSubdirs counts, the names sorted; lines from 1.
FileList NonFileLines(UtilContext& ctx, int16_t lastDrive, const std::string& directory) {
  FileList lines{FileListEntry{}};
  if (!directory.empty()) lines.emplace_back("..");
  for (FileListEntry& entry : DriveEntries(lastDrive, toolkit::CurrentDrive(ctx))) lines.push_back(entry);
  const int firstSubdir = static_cast<int>(lines.size());
  ctx.settings.firstSubdirIndex = static_cast<int16_t>(firstSubdir);

  const std::string spec = directory + "\\*.*";
  const int room = kMaxListLines - (firstSubdir - 1);
  const int16_t subdirCount = static_cast<int16_t>(std::min<int>(toolkit::CountSubdirs(ctx, spec), room));
  if (subdirCount <= 0) return lines;
  std::vector<std::string> names(static_cast<std::size_t>(subdirCount) + 1,
                                 std::string(toolkit::kSubdirNameBytes, ' '));
  names[0] = spec;
  toolkit::ListSubdirNames(ctx, names);
  for (std::size_t i = 1; i < names.size(); ++i) lines.emplace_back(names[i]);
  ShellSortByName(lines, 0, firstSubdir, static_cast<int>(lines.size()) - 1);
  return lines;
}

// The file lines in directory order: ListFiles writes columns 1-37 of lines
// that already carry the bar. Files beyond the room the list has left are
// not listed, and the message says how many are.
std::vector<std::string> FileLines(UtilContext& ctx, const std::string& mask, int room) {
  int16_t count = std::max<int16_t>(toolkit::CountFiles(ctx, mask), 0);
  if (count > room) {
    count = static_cast<int16_t>(room);
    ShowTooManyFiles(ctx, count);
  }
  FileListEntry blank;
  blank.Put(39, FileListEntry::kBar);
  std::vector<std::string> lines(static_cast<std::size_t>(count) + 1, blank.Text());
  lines[0] = mask;
  if (count > 0) toolkit::ListFiles(ctx, lines);
  return lines;
}

}  // namespace

void ReadDirectoryList(UtilContext& ctx, int16_t lastDrive, std::string& listSpec, FileList& fileList,
                       int16_t& nonFileCount, int16_t& fileCount) {
  if (listSpec.find(':') != std::string::npos) {
    std::string drive = listSpec.substr(0, 2);
    toolkit::UpperCaseInPlace(drive);
    toolkit::SetDrive(ctx, drive);
  }
  const std::string driveText{static_cast<char>(toolkit::CurrentDrive(ctx)), ':'};
  const SpecParts parts = SplitSpec(listSpec);
  const std::string directory = EnterListingDirectory(ctx, listSpec, parts.directory);

  listSpec = driveText + directory + "\\" + parts.mask;
  DrawSpecBanner(ctx, "File Spec.:", listSpec);

  FileList nonFiles = NonFileLines(ctx, lastDrive, directory);
  const int room = kMaxListLines - static_cast<int>(nonFiles.size() - 1);
  const std::vector<std::string> files = FileLines(ctx, parts.mask, room);
  nonFileCount = static_cast<int16_t>(nonFiles.size() - 1);
  fileCount = static_cast<int16_t>(files.size() - 1);
  fileList = std::move(nonFiles);
  fileList.reserve(fileList.size() + files.size() - 1);
  for (std::size_t i = 1; i < files.size(); ++i) fileList.emplace_back(files[i]);
}

void SortByMenu(UtilContext& ctx, int16_t& sortMode) {
  std::vector<std::string> items = {"", " Filename   ", " Extension  ", " File Size  ", " File Date  "};
  int16_t count = static_cast<int16_t>(items.size() - 1);
  std::string choice;
  int16_t width = 0;  // the width of the first item
  toolkit::ListMenu(ctx, items, "  Sort By:  ", count, choice, width, 12, 60, 25);
  sortMode = count;
}

int16_t CheckDrive(UtilContext& ctx, std::string_view spec, int16_t checkWrite) {
  const std::size_t colon = spec.find(':');
  const std::string_view drive = colon == std::string_view::npos ? std::string_view() : spec.substr(0, colon);
  if (!toolkit::DriveReady(ctx, drive)) {
    toolkit::MouseHide(ctx);
    toolkit::DrawBox3D(ctx, 30, 75, 592, 106, 12, 8, 4, 0, -1);
    toolkit::GPrint(ctx, ctx.settings.systemFontPointer, "Disk Drive Not Ready!!!", 88, 88,
                    toolkit::kStyleShadowed, 14, 20, 0, 0);
    toolkit::MouseShow(ctx);
    toolkit::WaitTicks(ctx, kNotReadyTicks);
    return 0;
  }
  if (checkWrite != 0) {
    const bool writable = toolkit::DriveWritable(ctx, drive);
    toolkit::MouseHide(ctx);
    ctx.rt.Graphics().Line(408, 386, 611, 404, writable ? 7 : 4, runtime::LineShape::kFilledBox);
    if (!writable) toolkit::PrintGraphText(ctx, "Disk Write Protected !", 411, 388, 14, 4);
    toolkit::MouseShow(ctx);
  }
  return -1;
}

}  // namespace txpc::util
