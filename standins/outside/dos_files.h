#pragma once
// The stand-ins' file work on the machine's drives, always through DOS, so
// every path stays inside its drive's root: specs expanded by DOS's own
// wildcard search, files read whole and written whole (a temporary name
// beside the target, then a rename), list files, console text.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standins/dos_api.h"

namespace txpc::standins {

// "C:\DIR\NAME" from a path relative to the current drive and directory.
std::string FullDosPath(DosApi& dos, std::string_view path);
// A full path up to and including its last "\" (or its "X:").
std::string DirectoryPart(std::string_view path);
std::string NamePart(std::string_view path);

// The full paths of the plain files (neither hidden nor system) a spec
// matches, in directory order; a directory stands for all of its files.
std::vector<std::string> ExpandDosSpec(DosApi& dos, std::string_view spec);

std::optional<std::string> ReadDosFile(DosApi& dos, std::string_view path);
bool WriteDosFileWhole(DosApi& dos, std::string_view path, std::string_view bytes);

// The lines of a list file, blanks trimmed, empty lines dropped.
std::optional<std::vector<std::string>> ReadListFile(DosApi& dos, std::string_view path);

// Text on standard output, with every line ending as CR LF.
void Print(DosApi& dos, std::string_view text);

// A valid upper-case 8.3 name made from any name: characters DOS does not
// allow become "_", the base is cut to 8 and the extension to 3.
std::string ToDosName(std::string_view name);
bool IsDeviceName(std::string_view name);

// The program's whole command line (through CMDLINE when the PSP cut it);
// a line that was cut all the same is used with a warning.
std::string WholeCommandLine(DosApi& dos);

// The words of a command tail, split at blanks and tabs.
std::vector<std::string> TailWords(std::string_view tail);

}  // namespace txpc::standins

namespace txpc::standins {

// DOS packed time and date and the host's clock, in local time.
std::time_t HostTimeOf(uint16_t time, uint16_t date);
std::pair<uint16_t, uint16_t> DosStampOf(std::time_t when);  // time, date
// A file's time stamp on its drive as host time; nothing when it cannot be read.
std::optional<std::time_t> DosFileTime(DosApi& dos, std::string_view path);

}  // namespace txpc::standins
