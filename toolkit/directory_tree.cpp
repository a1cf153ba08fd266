// GetTree: a pre-order walk of a drive's directories. Each child is entered by
// its full path from the root, so siblings need no change back between them.

#include <optional>

#include "machine/machine.h"
#include "toolkit/directory_services.h"
#include "toolkit/dos_block.h"
#include "toolkit/dos_call.h"
#include "toolkit/files.h"
#include "toolkit/strings.h"

namespace txpc::toolkit {
namespace {

// The root is listed at depth 5 and every level adds 5: the root and eight
// levels below it are listed.
constexpr int kRootDepth = 5;
constexpr int kDepthStep = 5;
constexpr int kDeepestListed = 45;

// What one GetTree keeps between the steps of its walk.
struct TreeScan {
  std::string driveLetter;  // named in the argument, else empty
  char listedDrive = 'A';   // the letter the entries carry
  std::string spec;         // the drive and *.*: the current directory, wherever the walk is
  int next = 1;
};

// The names of the current directory's plain subdirectories, in directory order.
std::vector<std::string> SubdirNames(ProgramContext& ctx, const TreeScan& scan) {
  const int16_t count = CountSubdirs(ctx, scan.spec);
  if (count <= 0) return {};
  DosBlock block(ctx.machine, static_cast<uint32_t>(count) * kSubdirNameBytes);
  if (!block.At()) return {};
  const machine::FarPtr at = *block.At();
  ListSubdirNamesAt(ctx, scan.spec, at, count);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    std::string record;
    for (size_t b = 0; b < kSubdirNameBytes; ++b) {
      record.push_back(static_cast<char>(
          ctx.machine.Peek8(at.seg, static_cast<uint16_t>(at.off + i * kSubdirNameBytes + b))));
    }
    if (std::string name = StripBlanks(record); !name.empty()) names.push_back(std::move(name));
  }
  return names;
}

void ScanDirs(ProgramContext& ctx, TreeScan& scan, int depth, std::vector<std::string>& list) {
  if (depth > kDeepestListed || scan.next > kTreeEntries) return;
  std::string current = GetCurDir(ctx, "");
  while (!current.empty() && current.back() == ' ') current.pop_back();
  if (current.empty()) return;
  list[static_cast<size_t>(scan.next++)] = std::string{scan.listedDrive, ':'} + current;
  const std::string base = current == "\\" ? std::string() : current;
  for (const std::string& name : SubdirNames(ctx, scan)) {
    // A directory that cannot be entered (gone, a path too long, a bad
    // medium) is left out with what lies below it.
    ChangeDir(ctx, base + "\\" + name);
    if (DosErrorPending(ctx)) continue;
    ScanDirs(ctx, scan, depth + kDepthStep, list);
  }
}

}  // namespace

void GetTree(ProgramContext& ctx, std::string_view driveSpec, std::vector<std::string>& list) {
  list.assign(static_cast<size_t>(kTreeEntries) + 1, std::string());
  TreeScan scan;
  scan.spec = std::string(driveSpec) + "*.*";
  if (driveSpec.size() >= 2 && driveSpec[1] == ':') scan.driveLetter = std::string(1, FoldCase(driveSpec[0]));

  const std::string keptDirectory = GetCurDir(ctx, scan.driveLetter);
  const auto keptDrive = static_cast<char>(CurrentDrive(ctx));
  bool onDrive = true;
  if (!scan.driveLetter.empty()) {
    SetDrive(ctx, scan.driveLetter);
    onDrive = !DosErrorPending(ctx);
  }
  if (onDrive && !keptDirectory.empty()) {
    scan.listedDrive = static_cast<char>(CurrentDrive(ctx));
    ChangeDir(ctx, "\\");
    if (!DosErrorPending(ctx)) ScanDirs(ctx, scan, kRootDepth, list);
    ChangeDir(ctx, keptDirectory);  // on the tree's drive, which is still current
  }
  if (!scan.driveLetter.empty()) SetDrive(ctx, std::string(1, keptDrive));
}

}  // namespace txpc::toolkit
