/*
 * Runs the window in nested loops over one FileUtilityState: a full redraw, then list passes until
 * one asks for another redraw or leaves. A pass reads the directory only when rereadFlag is set,
 * shows it, and calls the picker repeatedly while the user tags files. A directory or drive entry
 * leads to a new reading, and the remaining codes go to the tool dispatch. The start-up must come
 * first, as it records the home directory and sets the flags the first pass relies on.
 */
#include "util/main_loop.h"

#include <string>

#include "runtime/runtime.h"
#include "toolkit/directory_services.h"
#include "toolkit/files.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/settings.h"
#include "toolkit/strings.h"
#include "util/directory_list.h"
#include "util/file_picker.h"
#include "util/tool_dispatch.h"
#include "util/tool_grid.h"
#include "util/utility_files.h"
#include "util/window.h"

namespace txpc::util {
namespace {

constexpr std::string_view kListHeader = "   Name        Size     Date    Time    ";
constexpr int16_t kListTop = 9;
constexpr int16_t kListLeft = 9;
constexpr int16_t kListBottom = 25;

// How a list pass ends.
enum class PassEnd { kListPass, kFullRedraw, kLeave };

void StartUp(UtilContext& ctx, FileUtilityState& state) {
  state.lastDrive = toolkit::LastDrive(ctx);
  state.refreshFreeSpace = 1;
  state.rereadFlag = -1;
  state.homeDrive = std::string(1, static_cast<char>(toolkit::CurrentDrive(ctx)));
  state.homeDir = toolkit::GetCurDir(ctx, state.homeDrive);
  // A root is kept as an empty text, so homePath comes out as "C:\" without a doubled backslash;
  // "\TOOLS" gives "C:\TOOLS\". GoHome turns the empty text back into a root.
  if (state.homeDir == "\\") state.homeDir.clear();
  state.homePath = state.homeDrive + ":" + state.homeDir + "\\";
  state.sortMode = ReadSortMode(ctx);
  state.listSpec = TakeSavedSpec(ctx);
  if (toolkit::FileExists(ctx, kZipListFile)) toolkit::DeleteFile(ctx, kZipListFile);
  toolkit::ReadShellSettings(ctx, ctx.settings);
  ReadUserTools(ctx, state.homePath, state);
  state.toolsPage = toolkit::FileExists(ctx, state.homePath + std::string(kToolsPageFile)) ? 1 : 0;
  ctx.rt.Screen().SetMode(machine::VideoMode::kGraphics640x480);
}

void FullRedraw(UtilContext& ctx, FileUtilityState& state) {
  toolkit::LoadSystemFont(ctx, state.homePath, ctx.settings.fontNumber, ctx.settings.systemFontPointer);
  DrawMainWindow(ctx, state.homePath, kUtilityTitle, ctx.settings.backgroundColour, state.toolsPage);
  DrawToolIcons(ctx, state.homePath, state.toolsPage, state.toolIcon);
  toolkit::MouseReset(ctx);
  PointArrow(ctx);
  DrawInfoPanelFrame(ctx);
  toolkit::MouseShow(ctx);
}

void ShowTagTotals(UtilContext& ctx, const FileUtilityState& state) {
  toolkit::MouseHide(ctx);
  ShowInfoNumber(ctx, InfoLine::kTagged, state.taggedCount);
  ShowInfoNumber(ctx, InfoLine::kTaggedSize, state.taggedSize);
  toolkit::MouseShow(ctx);
}

// The directory read again, its file lines in lower case, and the panel's
// counts; the tags are gone with the old lines. The pointer is hidden.
void ReadListing(UtilContext& ctx, FileUtilityState& state) {
  state.nonFileCount = 0;
  state.fileCount = 0;
  state.taggedSize = 0;
  ReadDirectoryList(ctx, state.lastDrive, state.listSpec, state.fileList, state.nonFileCount,
                    state.fileCount);
  state.rereadFlag = 0;
  state.taggedCount = 0;
  int64_t totalSize = 0;
  for (int line = state.FirstFileLine(); line <= state.LastFileLine(); ++line) {
    state.fileList[line].ToLowerCase();
    totalSize += state.fileList[line].Size();
  }
  // Counts the non-file lines from firstSubdirIndex to the last: with 5 of them and an index of 2
  // this shows 4.
  ShowInfoNumber(ctx, InfoLine::kDirectories, state.nonFileCount - ctx.settings.firstSubdirIndex + 1);
  ShowInfoNumber(ctx, InfoLine::kTotalFiles, state.fileCount);
  ShowInfoNumber(ctx, InfoLine::kTotalSize, static_cast<int32_t>(totalSize));
  ShowInfoNumber(ctx, InfoLine::kTagged, 0);
  ShowInfoNumber(ctx, InfoLine::kTaggedSize, 0);
}

// Everything of a list pass before the picker runs.
void ShowListing(UtilContext& ctx, FileUtilityState& state) {
  toolkit::MouseHide(ctx);
  ClearListArea(ctx);
  if (state.rereadFlag != 0) ReadListing(ctx, state);
  state.diskLabel = toolkit::GetVolumeLabel(ctx, state.listSpec.substr(0, 1));
  ShowDiskLabel(ctx, state.diskLabel);
  toolkit::MouseShow(ctx);
  // Sorting runs on every pass, also when the lines were not read again. Whole lines move, so tags
  // stay with their files, but lines with equal keys may change places from one pass to the next.
  if (state.sortMode > 0 && state.fileCount > 0) {
    SortFileList(state.fileList, state.nonFileCount, state.fileCount, state.sortMode);
  }
  toolkit::MouseHide(ctx);
  ShowSortMode(ctx, state.sortMode);
  // Any non-zero value counts: 1 from the start-up or a drive change, -1 from a new file spec.
  if (state.refreshFreeSpace != 0) {
    ShowInfoNumber(ctx, InfoLine::kFree, toolkit::DiskFreeBytes(ctx, ""));
    state.refreshFreeSpace = 0;
  }
  toolkit::MouseShow(ctx);
}

// Enter on a file line tags or untags it; "+" tags every file, "-" none.
void ApplyTagKey(UtilContext& ctx, FileUtilityState& state) {
  const int first = state.FirstFileLine();
  const int last = state.LastFileLine();
  if (state.pickerKey == "\r") {
    if (state.selectedLine < first || state.selectedLine > last) return;
    FileListEntry& line = state.fileList[state.selectedLine];
    const int32_t weight = line.TagWeight();
    const bool tag = !line.IsTagged();
    line.SetTagged(tag);
    state.taggedSize += tag ? weight : -weight;
    state.taggedCount += tag ? 1 : -1;
  } else if (state.pickerKey == "+" || state.pickerKey == "-") {
    const bool tag = state.pickerKey == "+";
    // Counting from zero keeps files that were already tagged from being added twice.
    state.taggedCount = 0;
    state.taggedSize = 0;
    for (int line = first; line <= last; ++line) {
      state.fileList[line].SetTagged(tag);
      if (tag) {
        ++state.taggedCount;
        state.taggedSize += state.fileList[line].TagWeight();
      }
    }
  } else {
    return;
  }
  ShowTagTotals(ctx, state);
}

bool OnNonFileLine(const FileUtilityState& state) {
  return state.pickerCode == kPickerLine && state.pickerKey == "\r" && state.selectedLine >= 1 &&
         state.selectedLine <= state.nonFileCount;
}

// Enter on "..", a subdirectory or a drive entry: the spec of that listing,
// with the mask of this one.
void EnterNonFileLine(UtilContext& ctx, FileUtilityState& state) {
  const std::string name = toolkit::StripBlanks(state.fileList[state.selectedLine].Text());
  // "C:\DOS\*.EXE" yields "*.EXE", and so does "D:*.EXE", where only the colon marks the cut.
  const size_t cut = state.listSpec.find_last_of("\\:");
  const std::string mask = cut == std::string::npos ? state.listSpec : state.listSpec.substr(cut + 1);
  if (name.find("[-") != std::string::npos) {
    // With its blanks stripped, an entry such as "[-D-]" has the letter at index 2. A drive that
    // fails the check leaves the spec alone, and the same listing is read again.
    const std::string drive = name.substr(2, 1) + ":";
    if (CheckDrive(ctx, drive, -1) != 0) {
      state.listSpec = drive + mask;
      state.refreshFreeSpace = 1;
    }
  } else {
    // The new spec is relative, so the listed directory must still be the current one when it is
    // read: "UTIL" gives "UTIL\*.EXE".
    state.listSpec = name + "\\" + mask;
  }
  state.rereadFlag = -1;
}

void CallPicker(UtilContext& ctx, FileUtilityState& state) {
  FileListPicker(ctx, state.fileList, kListHeader, state.selectedLine, state.pickerKey, state.pickerCode,
                 kListTop, kListLeft, kListBottom, state.pickRow, state.pickTop, state.toolsPage,
                 state.toolText, state.toolIcon, state.homePath);
}

PassEnd ListPass(UtilContext& ctx, FileUtilityState& state) {
  ShowListing(ctx, state);
  // A row of 1 makes the picker draw its panels. Row and top are set once before the loop, so the
  // cursor and the page carry over between tagging calls.
  state.pickRow = 1;
  state.pickTop = 1;
  do {
    CallPicker(ctx, state);
    if (state.pickerCode == kPickerSetupRun) {
      RereadUserTools(ctx, state.homePath, state);
      state.refreshFreeSpace = 1;
      state.rereadFlag = -1;
      return PassEnd::kFullRedraw;
    }
    if (state.pickerCode == kPickerLeave) return PassEnd::kLeave;
    if (state.pickerCode == kPickerLine && !OnNonFileLine(state)) ApplyTagKey(ctx, state);
  } while (state.pickerCode == kPickerLine && !OnNonFileLine(state));
  if (state.pickerCode == kPickerLine) {
    EnterNonFileLine(ctx, state);
    return PassEnd::kListPass;
  }
  // What is left here are the tool cells' codes 2 to 16 and help, 17.
  return DispatchToolCode(ctx, state) == Repaint::kFull ? PassEnd::kFullRedraw : PassEnd::kListPass;
}

// Back to the directory TX_UTIL was started in; "\" when that is a root,
// since changing to an empty path changes nothing.
void GoHome(UtilContext& ctx, const FileUtilityState& state) {
  toolkit::SetDrive(ctx, state.homeDrive);
  toolkit::ChangeDir(ctx, state.homeDir.empty() ? std::string("\\") : state.homeDir);
  // Waits until the button is up, so a click that closed the window is not still held when the
  // shell takes over.
  toolkit::WaitMouseRelease(ctx);
}

}  // namespace

void FileUtilityLoop(UtilContext& ctx, FileUtilityState& state) {
  StartUp(ctx, state);
  // A full redraw does not by itself read the directory; that hangs on rereadFlag, so tags outlive
  // a redraw that leaves it at 0.
  while (true) {
    FullRedraw(ctx, state);
    PassEnd end = PassEnd::kListPass;
    while (end == PassEnd::kListPass) end = ListPass(ctx, state);
    if (end == PassEnd::kLeave) {
      GoHome(ctx, state);
      return;
    }
  }
}

}  // namespace txpc::util
