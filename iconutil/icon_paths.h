#pragma once
// The icon directory's two files in the current directory: EDITPATH.IFO,
// the icon directory the editor rebuilds its path from at every reload, and
// LASTPATH.DAT, the recent icon directories newest first, one full path with
// its final backslash a line ("C:\" for a root).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "iconutil/icon_state.h"

namespace txpc::iconutil {

inline constexpr std::string_view kLastPathFile = "LASTPATH.DAT";
// New Path offers at most this many recent directories.
inline constexpr size_t kLastPathsShown = 5;

// EDITPATH.IFO: the drive letter, then the directory from the root with its
// leading backslash ("" for the root).
void WriteEditPath(IconContext& ctx, char drive, std::string_view directory);

// True when the directory (with its final backslash) holds a *.ICN file and
// the test reports no DOS error.
bool HoldsIcons(IconContext& ctx, std::string_view directory);

// LASTPATH.DAT's first five lines that are not blank, without their blanks;
// nothing when the file is missing.
std::optional<std::vector<std::string>> ReadLastPaths(IconContext& ctx);

// What LASTPATH.DAT holds after newPath was chosen from a directory tree,
// given the lines read (none: no file); nothing when the file stays as it
// is. A missing file gets newPath alone; a path already listed leaves the
// file; else newPath when it holds icons, then those of the first three old
// lines that still hold icons, in their order.
std::optional<std::vector<std::string>> LastPathsAfter(
    const std::optional<std::vector<std::string>>& lines, const std::string& newPath,
    const std::function<bool(const std::string&)>& holdsIcons);

// LASTPATH.DAT brought up to date for a directory chosen from the tree.
void RememberIconPath(IconContext& ctx, const std::string& newPath);

}  // namespace txpc::iconutil
