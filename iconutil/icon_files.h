#pragma once
// The icon editor's files: the icon file itself (loaded onto the Work preview
// and saved from it), TALVEX.LST (the icon last edited), PAINTGRD.IFO (the
// board without cell frames) and the creation and reading of EDITPATH.IFO (the
// icon directory). Settings and lists are in the current directory, the shell's.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "iconutil/icon_state.h"

namespace txpc::iconutil {

inline constexpr std::string_view kIconListFile = "TALVEX.LST";
inline constexpr std::string_view kNoGridFile = "PAINTGRD.IFO";
inline constexpr std::string_view kEditPathFile = "EDITPATH.IFO";
inline constexpr std::string_view kFirstIcon = "TALVEX01.ICN";

// Writes the lines, each with CR LF, under a temporary name beside the file
// and renames that over it once complete; a failed write leaves the old file
// and raises the runtime's error.
void WriteWholeTextFile(IconContext& ctx, std::string_view name, const std::vector<std::string>& lines);

// EDITPATH.IFO from the current drive and directory when it is missing.
void CreateEditPathWhenMissing(IconContext& ctx);
// The icon directory EDITPATH.IFO names: drive, ":", directory, "\".
std::string ReadIconPath(IconContext& ctx);

// TALVEX.LST's line 1 when the file exists. Only a bare file name is taken
// (no drive, no directory), so that a save stays in the icon directory; any
// other line gives TALVEX01.ICN.
std::optional<std::string> ReadIconList(IconContext& ctx);
// At exit the name alone; after the Options menu and a picture-list pick the
// name and " 1 ".
void WriteIconList(IconContext& ctx, std::string_view iconName, bool withMark);

bool NoGridFileExists(IconContext& ctx);
// Deletes PAINTGRD.IFO or writes it with "NoGrid"; gives the new gridOn.
int16_t ToggleNoGridFile(IconContext& ctx);

// Puts the icon file on the Work preview when it is an icon picture (a
// memory image of 518 bytes, 32 by 32; no more is read); false, and nothing
// drawn, otherwise.
bool LoadIconOntoWorkPreview(IconContext& ctx, std::string_view file);
// Writes the Work preview to iconPath + iconName as an icon file of 525 bytes
// (whole or not at all). Nothing on success, else the message to show.
std::optional<std::string_view> SaveIcon(IconContext& ctx, std::string_view iconPath,
                                         std::string_view iconName);

}  // namespace txpc::iconutil
