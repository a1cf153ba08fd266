/*
 * Reads and writes the icon editor's files. Text files go through WriteWholeTextFile, and reads
 * that fail fall back to defaults, so a damaged settings file does not stop the editor. Icons pass
 * through a DOS memory block between the file and the Work preview on the screen: loading checks
 * the image before drawing it, and saving captures the preview and then writes the file. Icon
 * names are checked as bare 8.3 names in both directions.
 */
#include "iconutil/icon_files.h"

#include <array>
#include <cstdint>

#include "iconutil/editor_board.h"
#include "machine/machine.h"
#include "runtime/runtime.h"
#include "toolkit/data_files.h"
#include "toolkit/directory_services.h"
#include "toolkit/dos_block.h"
#include "toolkit/file_forms.h"
#include "toolkit/files.h"
#include "toolkit/strings.h"

namespace txpc::iconutil {
namespace {

// The icon is loaded into and saved from a buffer of 1,500 words.
constexpr uint32_t kIconBufferBytes = 3000;
constexpr uint8_t kReadOnly = 0x01;

// A DOS 8.3 name without drive, directory or wildcards.
bool IsBareFileName(std::string_view name) {
  // The separators are refused here because the name is later appended to the icon directory, and
  // a "\" or ":" in it would lead elsewhere.
  if (name.find_first_of("\\:/*?") != std::string_view::npos || !toolkit::IsValidPath(name)) return false;
  const size_t dot = name.find('.');
  const size_t baseChars = dot == std::string_view::npos ? name.size() : dot;
  const size_t extensionChars = dot == std::string_view::npos ? 0 : name.size() - dot - 1;
  // TALVEX01.ICN has 8 characters before the dot and 3 after it, the longest form accepted. A name
  // without a dot is fine; one that starts with a dot has no base and is refused.
  return baseChars >= 1 && baseChars <= 8 && extensionChars <= 3;
}

// A file with too few lines gives empty strings for the rest.
std::string LineOrEmpty(runtime::Files& files, int number) {
  return files.Eof(number) ? std::string() : files.LineInput(number);
}

// The failure of a save in the user's words.
std::string_view SaveFailureText(int errorNumber) {
  switch (static_cast<runtime::ErrorNumber>(errorNumber)) {
    case runtime::ErrorNumber::kDiskFull:
      return "Disk Full !!";
    case runtime::ErrorNumber::kPermissionDenied:
      return "Disk Write Protected !";
    case runtime::ErrorNumber::kDiskNotReady:
      return "Disk Drive Not Ready!!!";
    case runtime::ErrorNumber::kPathNotFound:
      return "Path Not Found !!";
    default:
      return "Icon Not Saved !!";
  }
}

// The icon file, whole or not at all.
void SaveImageWhole(IconContext& ctx, const std::string& target, machine::FarPtr from, uint16_t lengthBytes) {
  // The image goes to the path handed to the callback, which need not be target itself.
  toolkit::MakeFileWhole(ctx, target,
                         [&](const std::string& path) { ctx.rt.Files().SaveImage(path, from, lengthBytes); });
}

}  // namespace

void WriteWholeTextFile(IconContext& ctx, std::string_view name, const std::vector<std::string>& lines) {
  toolkit::WriteFileWhole(ctx, name, [&](runtime::Files& files, int number) {
    for (const std::string& line : lines) files.PrintLine(number, line);
  });
}

namespace {

// The current drive and directory, as a fresh TX_ICON.PTH holds them.
std::vector<std::string> CurrentPathLines(IconContext& ctx) {
  const std::string drive(1, static_cast<char>(toolkit::CurrentDrive(ctx)));
  std::string directory = toolkit::GetCurDir(ctx, drive);
  // The root is stored as an empty line because ReadIconPath adds the final backslash itself: "C"
  // and "" give "C:\", and "C" and "\ICONS" give "C:\ICONS\".
  if (directory == "\\") directory.clear();
  return {drive, directory};
}

}  // namespace

// An existing file is left alone whatever it holds; ReadIconPath deals with one that cannot be
// read.
void CreateEditPathWhenMissing(IconContext& ctx) {
  if (toolkit::FileExists(ctx, kEditPathFile)) return;
  WriteWholeTextFile(ctx, kEditPathFile, CurrentPathLines(ctx));
}

std::string ReadIconPath(IconContext& ctx) {
  std::vector<std::string> lines(2);
  if (!toolkit::ReadDataFile(ctx, kEditPathFile, [&](runtime::Files& files, int number) {
        for (std::string& line : lines) line = LineOrEmpty(files, number);
      })) {
    // Both lines are replaced, so a drive read before the failure is not combined with another
    // directory.
    lines = CurrentPathLines(ctx);  // a bad file counts as a missing one
  }
  return lines[0] + ":" + toolkit::StripBlanks(lines[1]) + "\\";
}

std::optional<std::string> ReadIconList(IconContext& ctx) {
  if (!toolkit::FileExists(ctx, kIconListFile)) return std::nullopt;
  std::string name;
  if (!toolkit::ReadDataFile(ctx, kIconListFile,
                             [&](runtime::Files& files, int number) { name = LineOrEmpty(files, number); })) {
    return std::nullopt;
  }
  // An empty first line has no base name and so gives kFirstIcon, while a missing or unreadable
  // file gave nothing above and leaves the caller's name alone.
  return IsBareFileName(name) ? name : std::string(kFirstIcon);
}

void WriteIconList(IconContext& ctx, std::string_view iconName, bool withMark) {
  std::vector<std::string> lines{std::string(iconName)};
  if (withMark) lines.emplace_back(" 1 ");
  WriteWholeTextFile(ctx, kIconListFile, lines);
}

bool NoGridFileExists(IconContext& ctx) { return toolkit::FileExists(ctx, kNoGridFile); }

// The file means "no grid", so deleting it returns 1 and creating it returns 0, matching how
// Reload derives gridOn from it.
int16_t ToggleNoGridFile(IconContext& ctx) {
  if (NoGridFileExists(ctx)) {
    ctx.rt.Files().Kill(kNoGridFile);
    return 1;
  }
  WriteWholeTextFile(ctx, kNoGridFile, {"NoGrid"});
  return 0;
}

bool LoadIconOntoWorkPreview(IconContext& ctx, std::string_view file) {
  // Only the part after the last "\" or ":" is tested as a name. With neither present,
  // find_last_of gives npos, and adding 1 wraps to 0, so the whole string is tested.
  if (!IsBareFileName(file.substr(file.find_last_of("\\:") + 1)) || !toolkit::FileExists(ctx, file)) {
    return false;
  }
  machine::Machine& pc = ctx.machine;
  const toolkit::DosBlock buffer(pc, kIconBufferBytes);
  if (!buffer.At()) return false;
  const machine::FarPtr at = *buffer.At();
  uint32_t loaded = 0;
  try {
    loaded = ctx.rt.Files().LoadImage(file, at, kIconBufferBytes);
  } catch (const runtime::RuntimeError&) {
    return false;
  }
  // Put takes the picture's size from the image itself, so the length and both size words must be
  // right before anything is drawn.
  if (loaded != toolkit::kIconImageBytes || pc.Peek16(at.seg, at.off) != toolkit::kIconSide ||
      pc.Peek16(at.seg, static_cast<uint16_t>(at.off + 2)) != toolkit::kIconSide) {
    return false;
  }
  ctx.rt.Graphics().Put(kWorkX1, kWorkY1, at);
  return true;
}

std::optional<std::string_view> SaveIcon(IconContext& ctx, std::string_view iconPath,
                                         std::string_view iconName) {
  const std::string name = toolkit::StripBlanks(iconName);
  if (name.empty() || !IsBareFileName(name)) return "Not A Valid Filename !!";
  if (!toolkit::DriveReady(ctx, iconPath.substr(0, 1))) return "Disk Drive Not Ready!!!";
  const std::string target = std::string(iconPath) + name;
  // Tested ahead of the save because SaveFailureText has no message for a read-only file.
  if (toolkit::FileExists(ctx, target) && (toolkit::GetFileAttr(ctx, target) & kReadOnly) != 0) {
    return "File is marked READ ONLY!";
  }
  machine::Machine& pc = ctx.machine;
  const toolkit::DosBlock buffer(pc, kIconBufferBytes);
  if (!buffer.At()) return "Icon Not Saved !!";
  const machine::FarPtr at = *buffer.At();
  // Clears the block first, so that a byte Capture does not fill is saved as 0 and not as leftover
  // memory.
  for (uint16_t i = 0; i < kIconBufferBytes; ++i) pc.Poke8(at.seg, static_cast<uint16_t>(at.off + i), 0);
  ctx.rt.Graphics().Capture(kWorkX1, kWorkY1, kWorkX2, kWorkY2, at);
  try {
    SaveImageWhole(ctx, target, at, static_cast<uint16_t>(toolkit::kIconImageBytes));
  } catch (const runtime::RuntimeError& error) {
    // The messages are string literals, so the returned view stays valid after this function ends.
    return SaveFailureText(error.Number());
  }
  return std::nullopt;
}

}  // namespace txpc::iconutil
