#pragma once
// What the archive commands (PKZIP, PKUNZIP, ZIP2EXE, PKZIPFIX) read from
// their command lines alike, and how the host tools' reports are shown.

#include <string>
#include <string_view>
#include <vector>

#include "standins/dos_api.h"

namespace txpc::standins {

// The archive's copy in a command's scratch directory on the host.
inline constexpr std::string_view kScratchArchive = "ARCHIVE.ZIP";

// A command word that is a switch: "-" or "/" first.
bool IsSwitch(std::string_view word);

// The full DOS path of the archive a command names, ".ZIP" added to a name
// without an extension.
std::string ArchivePath(DosApi& dos, std::string_view word);

// The specs as they stand, with every @list file's lines in its place; a list
// that cannot be read is named on the console and left out.
std::vector<std::string> ExpandLists(DosApi& dos, const std::vector<std::string>& specs);

// A host tool's report with the scratch archive's name replaced by the
// archive's name as the user knows it.
std::string ShownOutput(std::string output, std::string_view scratchName, std::string_view archive);

}  // namespace txpc::standins
