// Move and New Path: an icon file moved to another directory, and the icon
// directory chosen from the recent ones or from a drive's tree.

#include <string>
#include <vector>

#include "iconutil/editor_prompts.h"
#include "iconutil/icon_files.h"
#include "iconutil/icon_paths.h"
#include "iconutil/options_commands.h"
#include "runtime/runtime_error.h"
#include "toolkit/data_files.h"
#include "toolkit/directory_services.h"
#include "toolkit/dos_block.h"
#include "toolkit/dos_call.h"
#include "toolkit/files.h"
#include "toolkit/mouse.h"
#include "toolkit/strings.h"

namespace txpc::iconutil {
namespace {

constexpr uint16_t kCopyBufferBytes = 4096;
constexpr int16_t kMessageTicks = 40;
// A recent path list line shows at most this much of a path.
constexpr size_t kPathLineChars = 56;
constexpr size_t kPathListMinWidth = 15;

// Whether two names reach the same file as the kernel resolves them: case,
// spelling and the host's links do not matter.
bool SameFile(IconContext& ctx, std::string_view first, std::string_view second) {
  toolkit::DosCallFrame frame(ctx.kit);
  bool same = false;
  frame.Run([&] { same = toolkit::SameFile(frame, first, second); });
  return same;
}

void ShowMoveFailure(IconContext& ctx, std::string_view file) {
  ShowRedBox(ctx, FileFailureText(ctx, file, "Icon Not Moved !!"), 90, 131, kMessageTicks);
}

// The target made a whole copy of the source, whole or not at all. False,
// with the target as it was and the failure in dosErrorNumber, when anything
// failed.
bool CopyWhole(IconContext& ctx, const std::string& source, const std::string& target) {
  const toolkit::DosBlock buffer(ctx.machine, kCopyBufferBytes);
  if (!buffer.At()) return false;
  try {
    toolkit::MakeFileWhole(ctx, target, [&](const std::string& fresh) {
      int16_t stage = 0;
      toolkit::CopyFile(ctx, source, fresh, toolkit::MachineBuffer{*buffer.At(), kCopyBufferBytes}, stage);
      if (toolkit::DosErrorPending(ctx)) throw runtime::RuntimeError(toolkit::DosErrorNumber(ctx));
    });
  } catch (const runtime::RuntimeError& error) {
    toolkit::SetDosErrorNumber(ctx, static_cast<int16_t>(error.Number()));
    return false;
  }
  return true;
}

// The icon file moved: never onto itself, over an existing file only when the
// user says so, and the source deleted only after a good copy.
void MoveIconFile(IconContext& ctx, const std::string& source, const std::string& target,
                  const std::string& name) {
  if (SameFile(ctx, source, target)) return;
  toolkit::MouseHide(ctx);
  if (!toolkit::FileExists(ctx, target) || AskWithOk(ctx, "Replace " + name + " ?")) {
    if (!CopyWhole(ctx, source, target)) {
      ShowMoveFailure(ctx, target);
    } else {
      toolkit::DeleteFile(ctx, source);
      if (toolkit::DosErrorPending(ctx)) ShowMoveFailure(ctx, source);
    }
  }
  toolkit::MouseShow(ctx);
}

// The recent paths and "Select A New Path"; the index chosen, 0 after Esc.
int16_t PickRecentPath(IconContext& ctx, const std::vector<std::string>& recent) {
  std::vector<std::string> items{""};
  for (const std::string& path : recent) items.push_back(path.substr(0, kPathLineChars));
  items.emplace_back("Select A New Path");
  const WideList place = WideListPlace(items, kPathListMinWidth, " Icon Path List");
  const int16_t chosen = RunListMenu(ctx, items, place.title, place.width, 9, place.col, place.maxRow);
  ReloadFont(ctx);
  return chosen;
}

}  // namespace

void MoveIcon(OptionsCall& call) {
  IconContext& ctx = call.ctx;
  if (!toolkit::DriveReady(ctx, call.iconPath.substr(0, 1))) return;
  const std::string savedName = call.iconName;
  const std::string savedPath = call.iconPath;
  if (!PickIconFile(call)) return;
  const std::string chosen = call.iconName;
  const std::optional<char> drive = PickIconDrive(call);
  if (!drive) return;
  const std::optional<std::string> directory = PickIconDirectory(call, *drive);
  if (!directory) return;
  MoveIconFile(ctx, savedPath + chosen, std::string{*drive, ':'} + *directory + "\\" + chosen, chosen);
  call.iconPath = savedPath;
  call.iconName = savedName;
}

void ChooseNewPath(OptionsCall& call) {
  IconContext& ctx = call.ctx;
  call.memory.oldName = call.iconName;
  if (const std::optional<std::vector<std::string>> recent = ReadLastPaths(ctx)) {
    const int16_t chosen = PickRecentPath(ctx, *recent);
    if (chosen == 0) return;
    if (static_cast<size_t>(chosen) <= recent->size()) {
      // C:\ICONS\ gives the drive C and the directory \ICONS; C:\ the root.
      const std::string& path = (*recent)[static_cast<size_t>(chosen - 1)];
      WriteEditPath(ctx, path[0], path.size() > 3 ? path.substr(2, path.size() - 3) : std::string());
      ReloadFont(ctx);
      return;
    }
  }
  const std::optional<char> drive = PickIconDrive(call);
  if (!drive) return;
  const std::optional<std::string> directory = PickIconDirectory(call, *drive);
  if (!directory) return;
  RememberIconPath(ctx, std::string{*drive, ':'} + *directory + "\\");
  WriteEditPath(ctx, *drive, *directory);
  ReloadFont(ctx);
}

}  // namespace txpc::iconutil
