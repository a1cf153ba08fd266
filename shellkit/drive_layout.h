#pragma once
// A fresh C: drive laid out in a host directory: the command interpreter and
// AUTOEXEC.BAT in the root, the shell and its programs in \TALVEX, the
// outside programs in \DOS, an empty \TEMP.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "machine/result.h"

namespace txpc::shellkit {

inline constexpr std::string_view kCommandInterpreterPath = "C:\\COMMAND.COM";
inline constexpr std::string_view kShellDirectory = "C:\\TALVEX";
inline constexpr std::string_view kOutsideProgramsDirectory = "C:\\DOS";
inline constexpr std::string_view kTempDirectory = "C:\\TEMP";

// What a lay-out did, as DOS paths ("C:\TALVEX\TX_UTIL.EXE").
struct InitReport {
  std::vector<std::string> created;
  std::vector<std::string> skipped;  // already there (in any letter case): left as they were
};

// Creates dir when it is missing and every directory and file of the drive
// that is not there yet; never overwrites, never deletes. Fails when a
// directory of the layout exists as a file, or the host refuses a write.
machine::Result<machine::Done, std::string> InitDrive(const std::filesystem::path& dir);
machine::Result<machine::Done, std::string> InitDrive(const std::filesystem::path& dir, InitReport& report);

}  // namespace txpc::shellkit
