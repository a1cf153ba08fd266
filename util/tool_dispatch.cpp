#include "util/tool_dispatch.h"

#include <array>
#include <string>

#include "runtime/runtime.h"
#include "toolkit/help_viewer.h"
#include "toolkit/icon_button.h"
#include "toolkit/mouse.h"
#include "toolkit/settings.h"
#include "util/app_run.h"
#include "util/copy_move.h"
#include "util/directory_list.h"
#include "util/drive_tools.h"
#include "util/file_picker.h"
#include "util/file_tools.h"
#include "util/main_loop.h"
#include "util/tool_grid.h"
#include "util/utility_files.h"
#include "util/virus_scan.h"
#include "util/window.h"
#include "util/zip_menu.h"

namespace txpc::util {
namespace {

using Command = void (*)(UtilContext&, FileUtilityState&);

enum class Afterwards {
  kReleaseList,          // the button released, then a list pass
  kFreeSpaceRereadFull,  // the free space and the list read again, the whole window redrawn
};

struct Tool {
  int16_t code = 0;
  int16_t row = 0;  // the cell in the tool grid; 0 for help, which has none
  int16_t column = 0;
  bool needsTags = false;
  Command command = nullptr;
  Afterwards afterwards = Afterwards::kFreeSpaceRereadFull;

  bool HasCell() const { return row > 0; }
  int16_t ButtonX() const { return static_cast<int16_t>(413 + 41 * (column - 1)); }
  int16_t ButtonY() const { return static_cast<int16_t>(127 + 41 * (row - 1)); }
  // The cell's number on the user tools page: its UTOOLS.DAT record.
  int UserToolNumber() const { return 5 * (row - 1) + column; }
};

void SortBy(UtilContext& ctx, FileUtilityState& state) {
  SortByMenu(ctx, state.sortMode);
  toolkit::MouseShow(ctx);  // the menu leaves the pointer hidden
  WriteSortMode(ctx, state);
  toolkit::LoadSystemFont(ctx, state.homePath, ctx.settings.fontNumber, ctx.settings.systemFontPointer);
  state.rereadFlag = -1;
}

void Help(UtilContext& ctx, FileUtilityState& state) {
  toolkit::MouseHide(ctx);
  toolkit::ShowHelp(ctx, ctx.settings, state.homePath, state.homePath + "TX_UTIL.HLP",
                    ctx.settings.backgroundColour);
}

// The hand-offs through APP_RUN.BAT: they end the program when they go ahead.
using HandOffCommand = void (*)(UtilContext&, FileList&, int16_t, int16_t, int16_t&, std::string_view,
                                std::string_view, std::string_view, std::string_view);

template <HandOffCommand handOff>
void HandOff(UtilContext& ctx, FileUtilityState& state) {
  handOff(ctx, state.fileList, state.FirstFileLine(), state.LastFileLine(), state.rereadFlag, state.homePath,
          state.listSpec, state.homeDrive, state.homeDir);
}

// The tools on tagged files take the five: the list, its file lines,
// rereadFlag and homePath.
using FileCommand = void (*)(UtilContext&, FileList&, int16_t, int16_t, int16_t&, std::string_view);

// The file and drive tools may end with the pointer hidden; the picker
// expects it shown (showing it once more is harmless).
template <FileCommand fileCommand>
void OnTagged(UtilContext& ctx, FileUtilityState& state) {
  fileCommand(ctx, state.fileList, state.FirstFileLine(), state.LastFileLine(), state.rereadFlag,
              state.homePath);
  toolkit::MouseShow(ctx);
}

template <Command command>
void PointerShownAfter(UtilContext& ctx, FileUtilityState& state) {
  command(ctx, state);
  toolkit::MouseShow(ctx);
}

void Directories(UtilContext& ctx, FileUtilityState& state) {
  DirectoryOptions(ctx, state.homePath, state.listSpec);
}
void Format(UtilContext& ctx, FileUtilityState& state) { FormatDiskette(ctx, state.homePath); }
void Capacity(UtilContext& ctx, FileUtilityState& state) { ShowDriveCapacity(ctx, state.homePath); }
void VolumeLabel(UtilContext& ctx, FileUtilityState& state) {
  EditVolumeLabel(ctx, state.listSpec, state.diskLabel);
}

// Copy, erase and attributes change what the drive holds: the free space is
// shown again in the list pass that follows them.
template <Command command>
void ThenFreeSpace(UtilContext& ctx, FileUtilityState& state) {
  command(ctx, state);
  state.refreshFreeSpace = -1;
}

constexpr Afterwards kList = Afterwards::kReleaseList;
constexpr Afterwards kFull = Afterwards::kFreeSpaceRereadFull;

constexpr std::array<Tool, 16> kTools{{
    {2, 1, 1, false, PointerShownAfter<Directories>, kFull},
    {3, 1, 2, true, PointerShownAfter<ZipMenu>, kFull},
    {4, 1, 3, false, SortBy, kList},
    {5, 1, 4, true, ThenFreeSpace<OnTagged<CopyMoveTaggedFiles>>, kList},
    {6, 2, 1, true, ThenFreeSpace<OnTagged<EraseTaggedFiles>>, kList},
    {7, 2, 2, true, OnTagged<RenameTaggedFile>, kFull},
    {8, 2, 3, true, HandOff<ViewWithAssignedViewer>, kFull},
    {9, 2, 4, true, ThenFreeSpace<OnTagged<EditFileAttributes>>, kList},
    {10, 3, 1, true, HandOff<RunTaggedProgram>, kList},
    {11, 3, 2, false, EditFileSpec, kList},
    {12, 3, 3, false, PointerShownAfter<Format>, kFull},
    {13, 3, 4, false, PointerShownAfter<Capacity>, kFull},
    {14, 1, 5, false, HandOff<EditWithAssignedEditor>, kFull},
    {15, 2, 5, false, PointerShownAfter<VolumeLabel>, kFull},
    {16, 3, 5, false, VirusScanMenu, kFull},  // with or without tags
    {kPickerHelp, 0, 0, false, Help, kFull},
}};

const Tool* ToolOf(int16_t code) {
  for (const Tool& tool : kTools) {
    if (tool.code == code) return &tool;
  }
  return nullptr;
}

void DrawButton(UtilContext& ctx, const Tool& tool, toolkit::IconButtonMode mode) {
  toolkit::MouseHide(ctx);
  toolkit::DrawIconButton(ctx, "", tool.ButtonX(), tool.ButtonY(), mode);
  toolkit::MouseShow(ctx);
}

// A cell of the user tools page: its UTOOLS.DAT command line. An empty one
// returns; the whole window is redrawn, the free space with it.
void RunUserTool(UtilContext& ctx, FileUtilityState& state, const Tool& tool) {
  RunToolCommand(ctx, state.toolCommand[static_cast<size_t>(tool.UserToolNumber())], state.homePath,
                 state.homeDrive, state.homeDir, state.listSpec);
  state.refreshFreeSpace = 1;
  state.rereadFlag = -1;
}

}  // namespace

Repaint DispatchToolCode(UtilContext& ctx, FileUtilityState& state) {
  const Tool* tool = ToolOf(state.pickerCode);
  if (tool == nullptr) return Repaint::kList;
  if (tool->HasCell()) {
    DrawButton(ctx, *tool, toolkit::kIconPressed);
    PointArrow(ctx);
    if (state.toolsPage == 1) {
      RunUserTool(ctx, state, *tool);
      return Repaint::kFull;
    }
  }
  if (tool->needsTags && state.taggedSize <= 0) {
    toolkit::MouseHide(ctx);
    ShowNoFilesTagged(ctx);
    toolkit::MouseShow(ctx);
  } else {
    tool->command(ctx, state);
  }
  if (tool->afterwards == Afterwards::kReleaseList) {
    DrawButton(ctx, *tool, toolkit::kIconReleased);
    return Repaint::kList;
  }
  state.refreshFreeSpace = 1;
  state.rereadFlag = -1;
  return Repaint::kFull;
}

}  // namespace txpc::util
