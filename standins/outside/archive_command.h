#pragma once
// What the archive commands (PKZIP, PKUNZIP, ZIP2EXE, PKZIPFIX) read from
// their command lines alike, and how the host tools' reports are shown.

#include <functional>
#include <optional>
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

// A command tail of switches, the archive and the words after it.
struct ArchiveTail {
  std::string archive;             // its full DOS path
  std::vector<std::string> words;  // the others, in order
};
// Every switch's letters (after "-" or "/") go to takeSwitch, which answers
// false for one it does not know ("Invalid switch: " is shown); the first
// other word is the archive (without it the usage line is shown).
std::optional<ArchiveTail> ReadArchiveTail(DosApi& dos, std::string_view tail, std::string_view usage,
                                           const std::function<bool(std::string_view)>& takeSwitch);

// The specs as they stand, with every @list file's lines in its place; a list
// that cannot be read is named on the console and left out.
std::vector<std::string> ExpandLists(DosApi& dos, const std::vector<std::string>& specs);

// A host tool's report with the scratch archive's name replaced by the
// archive's name as the user knows it.
std::string ShownOutput(std::string output, std::string_view scratchName, std::string_view archive);

}  // namespace txpc::standins
