/*
 * Lays out a C: drive in a host directory and adds only what is missing. LayoutFiles builds the
 * full set of files in memory; InitDrive then writes the root's files, makes the directories and
 * fills each of them. One InitReport is passed down through these steps and collects the DOS path
 * of whatever was created or skipped. Entries are looked up without regard to letter case before a
 * write. The first failure ends the run and leaves what was already made, so a later run skips
 * that and carries on.
 */
#include "shellkit/drive_layout.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <system_error>

#include "machine/dos/programs.h"
#include "shellkit/kit_files.h"

namespace txpc::shellkit {
namespace {

namespace fs = std::filesystem;

struct LayoutFile {
  std::string directory;  // "" for the root, else one directory name
  std::string name;
  std::string bytes;
};

// Programs started by their executable's name: file name, registered name.
struct ProgramFile {
  // Either "" or a name in kDirectories: InitDrive writes files only for those.
  std::string_view directory;
  // Must be in upper case, because FindEntry compares it with the upper-cased host name.
  std::string_view fileName;
};

constexpr ProgramFile kPrograms[] = {
    {"", "COMMAND.COM"},       {"TALVEX", "TALVEX.EXE"},  {"TALVEX", "TX_SETUP.EXE"},
    {"TALVEX", "TX_UTIL.EXE"}, {"TALVEX", "TX_WORD.EXE"}, {"TALVEX", "TX_ICON.EXE"},
    {"TALVEX", "TX_VIEW.EXE"}, {"TALVEX", "TX_PHON.EXE"}, {"TALVEX", "TX_DIAL.EXE"},
    {"DOS", "PKZIP.EXE"},      {"DOS", "PKUNZIP.EXE"},    {"DOS", "ZIP2EXE.EXE"},
    {"DOS", "PKZIPFIX.EXE"},   {"DOS", "SCAN.EXE"},       {"DOS", "FORMAT.COM"},
    {"DOS", "MORE.COM"},
};

// Created in this order. TEMP stays empty because no layout file names it.
constexpr std::string_view kDirectories[] = {"TALVEX", "DOS", "TEMP"};

// The shell's state file: its name, the file last read, the shell directory
// and the program last started, then two counters.
constexpr std::string_view kLastRead =
    "Talvex SHELL\r\nTX000000.TXN\r\nC:\\TALVEX\\\r\nTX_UTIL.EXE\r\n 0 \r\n 0 \r\n";
constexpr std::string_view kVersion = "TXPC SHELL KIT 1.0\r\n";
// The change of directory comes first, so that TX_UTIL is found in the current directory.
constexpr std::string_view kAutoexec = "CD \\TALVEX\r\nTX_UTIL\r\n";

std::vector<LayoutFile> LayoutFiles() {
  std::vector<LayoutFile> files;
  for (const ProgramFile& program : kPrograms) {
    // "TX_UTIL.EXE" has its point at 7, so the marker name is the first 7 characters, "TX_UTIL". A
    // name without a point would be taken whole.
    const std::string_view name = program.fileName.substr(0, program.fileName.find('.'));
    files.push_back(
        {std::string(program.directory), std::string(program.fileName), machine::ProgramMarker(name)});
  }
  files.push_back({"", "AUTOEXEC.BAT", std::string(kAutoexec)});
  files.push_back({"TALVEX", "TALVEX.VER", std::string(kVersion)});
  files.push_back({"TALVEX", "LASTREAD.DAT", std::string(kLastRead)});
  for (const KitFile& file : KitFiles()) {
    // Built from a range, so zero bytes inside a font or icon are kept.
    files.push_back({"TALVEX", std::string(file.name), std::string(file.bytes.begin(), file.bytes.end())});
  }
  return files;
}

// DosPath("TALVEX", "TX_UTIL.EXE") gives C:\TALVEX\TX_UTIL.EXE; with an empty directory, "TEMP"
// gives C:\TEMP, which is how MakeDirectory names a directory itself.
std::string DosPath(std::string_view directory, std::string_view name) {
  std::string path = "C:\\";
  if (!directory.empty()) {
    path.append(directory).append("\\");
  }
  return path.append(name);
}

std::string Upper(std::string text) {
  for (char& c : text) {
    // toupper is undefined for negative values, which a plain char above 127 may have; hence the
    // cast to unsigned char first.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

// The host entry that DOS sees under this name: the names match without
// regard to case, so "talvex" already is C:\TALVEX.
std::optional<fs::path> FindEntry(const fs::path& parent, std::string_view dosName) {
  // A parent that cannot be opened gives an empty iteration and so counts as having no such entry;
  // the attempt to create one then reports the trouble.
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(parent, error)) {
    // Only the host's side is upper-cased, so dosName must already be in upper case.
    if (Upper(entry.path().filename().string()) == dosName) {
      return entry.path();
    }
  }
  return std::nullopt;
}

// The created file is written whole or removed again, so that a second run
// writes it anew rather than keeping half of it.
machine::Result<bool, std::string> CreateFile(const fs::path& path, std::string_view bytes) {
  // The "x" makes fopen fail when the file exists, so even a file that appears after FindEntry
  // looked is not overwritten.
  std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "wbx"), &std::fclose);
  if (!file) {
    if (errno == EEXIST) {
      // Not a failure: false tells MakeFile to report the file as skipped.
      return false;
    }
    return machine::Fail("cannot create " + path.string() + ": " + std::strerror(errno));
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  // Buffered bytes may fail to reach the disk only at the close, so its result counts too. It
  // stands first in the condition so that the file is closed after a short write as well, and
  // release() keeps the pointer from closing it twice.
  if (std::fclose(file.release()) != 0 || !written) {
    std::error_code ignored;
    fs::remove(path, ignored);
    return machine::Fail("cannot write " + path.string());
  }
  return true;
}

machine::Result<fs::path, std::string> MakeDirectory(const fs::path& parent, std::string_view name,
                                                     InitReport& report) {
  const std::string dosPath = DosPath("", name);
  if (const std::optional<fs::path> existing = FindEntry(parent, name)) {
    // What is laid out stays inside the drive's directory.
    if (fs::is_symlink(*existing)) {
      return machine::Fail(dosPath +
                           " is a symbolic link, and nothing is laid out through one: " + existing->string());
    }
    // is_directory follows links and would accept a link to a directory, which is why the link
    // test has to come first.
    if (!fs::is_directory(*existing)) {
      return machine::Fail(dosPath + " exists and is not a directory: " + existing->string());
    }
    report.skipped.push_back(dosPath);
    // The host's own spelling is returned, so that files go into an existing "talvex" and not into
    // a second directory.
    return *existing;
  }
  std::error_code error;
  const fs::path path = parent / std::string(name);
  // create_directory also returns false, without an error, when the directory is already there;
  // only false with an error is a failure.
  if (!fs::create_directory(path, error) && error) {
    return machine::Fail("cannot create " + path.string() + ": " + error.message());
  }
  report.created.push_back(dosPath);
  return path;
}

machine::Result<machine::Done, std::string> MakeFile(const fs::path& directory, const LayoutFile& file,
                                                     InitReport& report) {
  const std::string dosPath = DosPath(file.directory, file.name);
  // Any entry of that name counts, even a directory.
  if (FindEntry(directory, file.name)) {
    report.skipped.push_back(dosPath);
    return machine::Done{};
  }
  machine::Result<bool, std::string> created = CreateFile(directory / file.name, file.bytes);
  if (!created) {
    return machine::Fail(created.Error());
  }
  (*created ? report.created : report.skipped).push_back(dosPath);
  return machine::Done{};
}

}  // namespace

machine::Result<machine::Done, std::string> InitDrive(const fs::path& dir) {
  InitReport report;
  return InitDrive(dir, report);
}

machine::Result<machine::Done, std::string> InitDrive(const fs::path& dir, InitReport& report) {
  std::error_code error;
  // The outcome is judged by is_directory below; the error only supplies the message.
  fs::create_directories(dir, error);
  if (!fs::is_directory(dir)) {
    return machine::Fail("cannot use " + dir.string() +
                         " as a drive: " + (error ? error.message() : std::string("not a directory")));
  }
  // Pairs the layout's name with the real host path, which may differ in case.
  std::vector<std::pair<std::string_view, fs::path>> directories;
  const std::vector<LayoutFile> files = LayoutFiles();
  // The root's files first, so that the drive lists COMMAND.COM and
  // AUTOEXEC.BAT before the directories, as a formatted system disk does.
  for (const LayoutFile& file : files) {
    if (file.directory.empty()) {
      if (machine::Result<machine::Done, std::string> made = MakeFile(dir, file, report); !made) {
        return made;
      }
    }
  }
  // All directories are made before any is filled, so a plain file named TEMP stops the run while
  // \TALVEX has received nothing yet.
  for (std::string_view name : kDirectories) {
    machine::Result<fs::path, std::string> made = MakeDirectory(dir, name, report);
    if (!made) {
      return machine::Fail(made.Error());
    }
    directories.emplace_back(name, *made);
  }
  for (const auto& [name, hostPath] : directories) {
    for (const LayoutFile& file : files) {
      if (file.directory == name) {
        if (machine::Result<machine::Done, std::string> made = MakeFile(hostPath, file, report); !made) {
          return made;
        }
      }
    }
  }
  return machine::Done{};
}

}  // namespace txpc::shellkit
