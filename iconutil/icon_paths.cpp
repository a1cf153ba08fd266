/*
 * Maintains the file naming the current icon directory and the short list of recent ones.
 * RememberIconPath reads the old list, lets LastPathsAfter work out the new one and writes it only
 * if there is something to change. The file test is passed in as a function, so the rule for the
 * list itself touches no disk.
 */
#include "iconutil/icon_paths.h"

#include <algorithm>

#include "iconutil/icon_files.h"
#include "runtime/files.h"
#include "runtime/runtime.h"
#include "toolkit/data_files.h"
#include "toolkit/dos_call.h"
#include "toolkit/files.h"
#include "toolkit/sort.h"
#include "toolkit/strings.h"

namespace txpc::iconutil {
namespace {

// The old lines that are looked at again when a new directory is remembered.
constexpr size_t kLastPathsKept = 3;

}  // namespace

void WriteEditPath(IconContext& ctx, char drive, std::string_view directory) {
  WriteWholeTextFile(ctx, kEditPathFile, {std::string(1, drive), std::string(directory)});
}

bool HoldsIcons(IconContext& ctx, std::string_view directory) {
  const int16_t count = toolkit::CountFiles(ctx, std::string(directory) + "*.ICN");
  return count > 0 && !toolkit::DosErrorPending(ctx);
}

std::optional<std::vector<std::string>> ReadLastPaths(IconContext& ctx) {
  if (!toolkit::FileExists(ctx, kLastPathFile)) return std::nullopt;
  std::vector<std::string> lines;
  const bool read = toolkit::ReadDataFile(ctx, kLastPathFile, [&](runtime::Files& files, int number) {
    // Blank lines do not count towards the limit, so the reading goes on past them to the fifth
    // path or the end of the file.
    while (lines.size() < kLastPathsShown && !files.Eof(number)) {
      std::string line = toolkit::StripBlanks(files.LineInput(number));
      if (!line.empty()) lines.push_back(std::move(line));
    }
  });
  if (!read) return std::nullopt;  // a bad file counts as a missing one
  return lines;
}

std::optional<std::vector<std::string>> LastPathsAfter(
    const std::optional<std::vector<std::string>>& lines, const std::string& newPath,
    const std::function<bool(const std::string&)>& holdsIcons) {
  // A first path is stored without asking whether it holds icons.
  if (!lines) return std::vector<std::string>{newPath};
  const auto same = [&](const std::string& line) { return toolkit::CompareNoCase(line, newPath) == 0; };
  // A path already listed, in upper or lower case, also keeps its place; it is not moved to the
  // front.
  if (std::any_of(lines->begin(), lines->end(), same)) return std::nullopt;
  std::vector<std::string> kept;
  if (holdsIcons(newPath)) kept.push_back(newPath);
  // With A, B, C and D listed and B now without icons, a new N that holds some gives N, A, C: B
  // fails the test, and D lies beyond the first three. At most four lines result, and there may be
  // none.
  for (size_t i = 0; i < lines->size() && i < kLastPathsKept; ++i) {
    if (holdsIcons((*lines)[i])) kept.push_back((*lines)[i]);
  }
  return kept;
}

void RememberIconPath(IconContext& ctx, const std::string& newPath) {
  const std::optional<std::vector<std::string>> lines = LastPathsAfter(
      ReadLastPaths(ctx), newPath, [&](const std::string& path) { return HoldsIcons(ctx, path); });
  if (lines) WriteWholeTextFile(ctx, kLastPathFile, *lines);
}

}  // namespace txpc::iconutil
