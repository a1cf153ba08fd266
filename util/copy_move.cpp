#include "util/copy_move.h"

#include <algorithm>
#include <optional>
#include <string>

#include "machine/machine.h"
#include "runtime/runtime.h"
#include "toolkit/directory_services.h"
#include "toolkit/dos_block.h"
#include "toolkit/dos_call.h"
#include "toolkit/files.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/strings.h"
#include "util/destination_directory.h"
#include "util/tool_boxes.h"

namespace txpc::util {
namespace {

constexpr int32_t kCountExistingBelowBytes = 2'000'000;
constexpr uint32_t kFullBufferBytes = 15'360;
constexpr uint32_t kFullBufferFreeBytes = 15'460;
constexpr uint32_t kBufferReserveBytes = 612;
constexpr int16_t kMessageTicks = 40;
constexpr int16_t kSamePathTicks = 60;
constexpr ToolBox kSamePathBox{{60, 200, 390, 250}, 12, 8, 4, 4, 77, 216, 9};

enum class After { kNextFile, kEndRun };
enum class Wait { kTicks, kKey };

struct Outcome {
  After after = After::kNextFile;
  Wait wait = Wait::kTicks;
};

struct Run {
  bool move = false;
  std::string destPath;
  std::string destDrive;
  int32_t freeBytes = 0;
  uint32_t clusterBytes = 0;
  toolkit::MachineBuffer buffer;
};

// The listed directory: drive, colon, path and a backslash ("C:\" for a root).
std::string SourcePath(UtilContext& ctx) {
  const std::string drive(1, static_cast<char>(toolkit::CurrentDrive(ctx)));
  std::string directory = toolkit::GetCurDir(ctx, drive);
  if (directory == "\\") directory.clear();
  return drive + ":" + directory + "\\";
}

// A directory path without the backslash that ends it (a root keeps its own).
std::string DirectoryName(const std::string& path) {
  return path.size() > 3 && path.back() == '\\' ? path.substr(0, path.size() - 1) : path;
}

// Both paths reach one directory: DOS gives them one true name, also when
// they are spelt differently or one reaches the other through a link.
bool SamePath(UtilContext& ctx, const std::string& destPath, const std::string& sourcePath) {
  toolkit::DosCallFrame frame(ctx.kit);
  bool same = false;
  frame.Run([&] { same = toolkit::SameFile(frame, DirectoryName(destPath), DirectoryName(sourcePath)); });
  return same;
}

// A size in whole clusters; an empty file takes none.
int64_t ClusterRounded(int64_t sizeBytes, uint32_t clusterBytes) {
  if (clusterBytes == 0) return sizeBytes;
  return (sizeBytes + clusterBytes - 1) / clusterBytes * clusterBytes;
}

// The bytes DOS can give the copy buffer: the largest free block.
uint32_t FreeMemoryBytes(machine::Machine& pc) {
  machine::Regs request;
  request.SetAh(0x48);  // INT 21h AH=48h with BX=FFFFh: fails, BX the largest block in paragraphs
  request.bx = 0xFFFF;
  pc.Int(0x21, request);
  return uint32_t{request.bx} * 16;
}

uint32_t BufferBytes(machine::Machine& pc) {
  const uint32_t free = FreeMemoryBytes(pc);
  if (free > kFullBufferFreeBytes) return kFullBufferBytes;
  if (free < kBufferReserveBytes) return 0;
  return (free - kBufferReserveBytes) / 512 * 512;
}

// " Copy All Tagged Files " or " Move All Tagged Files "; nothing for Esc.
std::optional<bool> AskMove(UtilContext& ctx, std::string_view homePath) {
  const int16_t chosen = PopUpMenu(ctx, homePath, {"", " Copy All Tagged Files ", " Move All Tagged Files "},
                                   "      Copy Options     ", 12, 50, 25);
  toolkit::MouseShow(ctx);
  if (chosen == 0) return std::nullopt;
  return chosen == 2;
}

// What a copy's dosErrorNumber shows, and whether the run goes on.
Outcome Report(UtilContext& ctx, const Run& run, const FileListEntry& line, int16_t error) {
  std::string text;
  Outcome outcome{After::kEndRun, Wait::kKey};
  switch (error) {
    case 67:
      text = "Directory full on " + run.destDrive + " Drive.";
      break;
    case 61:
      text = "Disk full on " + run.destDrive + " Drive.";
      break;
    case 70:
      text = "Disk write-protected !";
      outcome.wait = Wait::kTicks;
      break;
    case 75:
    case 87:  // the toolkit's own number for a read-only target
      text = run.destPath + std::string(line.Columns(1, 12)) + " is a READ ONLY file!";
      outcome = {After::kNextFile, Wait::kTicks};
      break;
    case 25:
    case 57:
    case 71:
    case 72:
      text = "Drive " + run.destDrive + " Not Ready!";
      outcome = {After::kNextFile, Wait::kTicks};
      break;
    default:
      text = "Undefined Error! Press Any-Key.";
      break;
  }
  ShowToolBox(ctx, kRunMessageBox, text);
  if (outcome.wait == Wait::kKey) {
    WaitForAnyKey(ctx);
  } else {
    toolkit::WaitTicks(ctx, kMessageTicks);
  }
  return outcome;
}

// A good copy of a move: the source goes; when it cannot, the copy stays and
// the box says so.
void DeleteSource(UtilContext& ctx, const std::string& name) {
  toolkit::DeleteFile(ctx, name);
  if (toolkit::DosErrorPending(ctx)) {
    ShowToolBoxFor(ctx, kRunMessageBox, name + " could not be deleted", kMessageTicks);
  }
}

// One tagged line: the space test, the copy, its outcome.
After CopyOne(UtilContext& ctx, Run& run, const FileListEntry& line, int16_t& rereadFlag) {
  const std::string name = toolkit::StripBlanks(line.Columns(1, 12));
  const int64_t need = ClusterRounded(line.Size(), run.clusterBytes);
  if (run.freeBytes < kCountExistingBelowBytes && toolkit::FileExists(ctx, run.destPath + name)) {
    const int32_t existing = toolkit::FileSize(ctx, run.destPath + name);
    if (existing > 0) run.freeBytes += static_cast<int32_t>(ClusterRounded(existing, run.clusterBytes));
  }
  if (need > run.freeBytes) {
    ShowToolBox(ctx, kRunMessageBox, "Disk full on " + run.destDrive + " Drive.");
    WaitForAnyKey(ctx);
    return After::kEndRun;
  }
  ShowToolBox(ctx, kStatusBox, (run.move ? "Moving: " : "Copying: ") + name);
  if (run.move) rereadFlag = -1;
  int16_t stage = 0;
  toolkit::CopyFile(ctx, name, run.destPath + name, run.buffer, stage);
  const int16_t error = toolkit::DosErrorNumber(ctx);
  if (error != 0) return Report(ctx, run, line, error).after;
  if (run.move) DeleteSource(ctx, name);
  run.freeBytes -= static_cast<int32_t>(need);
  return After::kNextFile;
}

}  // namespace

void CopyMoveTaggedFiles(UtilContext& ctx, FileList& fileList, int16_t firstFileLine, int16_t lastFileLine,
                         int16_t& rereadFlag, std::string_view homePath) {
  const std::optional<bool> move = AskMove(ctx, homePath);
  if (!move) return;
  const std::string sourcePath = SourcePath(ctx);
  const Destination destination = PickDestinationDirectory(ctx, kCopyDestination, homePath);
  if (destination.outcome == Destination::Outcome::kDriveNotReady) rereadFlag = -1;
  if (destination.outcome != Destination::Outcome::kChosen) return;
  if (SamePath(ctx, destination.path, sourcePath)) {
    ShowToolBoxFor(ctx, kSamePathBox, "Cannot copy files to same path !!", kSamePathTicks);
    return;
  }
  Run run;
  run.move = *move;
  run.destPath = destination.path;
  run.destDrive = destination.path.substr(0, 2);
  run.freeBytes = toolkit::DiskFreeBytes(ctx, run.destDrive);
  const toolkit::DiskInfo disk = toolkit::GetDiskInfo(ctx, run.destDrive);
  run.clusterBytes = static_cast<uint32_t>(std::max<int16_t>(disk.bytesPerSector, 0)) *
                     static_cast<uint32_t>(std::max<int16_t>(disk.sectorsPerCluster, 0));
  const uint32_t bufferBytes = BufferBytes(ctx.machine);
  const toolkit::DosBlock block(ctx.machine, bufferBytes);
  if (const auto at = block.At()) run.buffer = {*at, static_cast<uint16_t>(bufferBytes)};
  for (int16_t i = firstFileLine; i <= lastFileLine; ++i) {
    const FileListEntry& line = fileList[static_cast<size_t>(i)];
    if (!line.IsTagged()) continue;
    if (CopyOne(ctx, run, line, rereadFlag) == After::kEndRun) break;
  }
}

}  // namespace txpc::util
