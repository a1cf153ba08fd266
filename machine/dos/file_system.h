#pragma once
// The file half of the DOS kernel: drives, the file table, the character
// devices, critical errors, and the service groups that register the INT 21h
// functions on files, directories, searches and FCBs. Helpers shared by the
// groups (reading a program's path, resolving it on a drive) live here.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/dos/character_devices.h"
#include "machine/dos/critical_error.h"
#include "machine/dos/dos_path.h"
#include "machine/dos/drives.h"
#include "machine/dos/file_table.h"
#include "machine/dos/kernel_only.h"
#include "machine/dos/process.h"

namespace txpc::machine {

class Dos;
class Machine;
struct Regs;

// How a path's last component is taken.
enum class NameUse {
  kExisting,   // a file or directory that must exist
  kNew,        // a name to create
  kPattern,    // wildcards allowed
  kDirectory,  // the whole path names a directory
};

// A program's path resolved on its drive.
struct Location {
  Drive* drive = nullptr;
  std::vector<std::string> dir;  // DOS directory: the parent, or the directory itself for kDirectory
  std::string name;              // canonical last component; empty for kDirectory
  FcbName pattern{};             // kPattern
  std::optional<DeviceName> device;
  std::string hostDir;  // the host path of dir

  std::string HostPath(const std::string& hostName) const { return HostTree::Child(hostDir, hostName); }
};

class DriveServices;
class DirectoryServices;
class HandleServices;
class SearchServices;
class FcbServices;
class NameServices;

class DosFileSystem : public ProcessObserver {
 public:
  // Refuses a bad drive configuration (std::invalid_argument, with the reason).
  DosFileSystem(Machine& machine, Dos& dos);
  ~DosFileSystem() override;
  DosFileSystem(const DosFileSystem&) = delete;
  DosFileSystem& operator=(const DosFileSystem&) = delete;

  Machine& Host() { return machine_; }
  Dos& Kernel() { return dos_; }
  DriveTable& Drives() { return *drives_; }
  FileTable& Files() { return files_; }
  CharacterDevices& Devices() { return devices_; }

  // An ASCIIZ path from guest memory; path not found when it does not end
  // within 128 bytes.
  Result<std::string, DosError> ReadPath(uint16_t seg, uint16_t off);
  // Parses, checks the medium (a critical error when it cannot be used) and
  // finds the directory on the host.
  Result<Location, DosError> Locate(std::string_view text, NameUse use, bool writing);
  // The drive a 1-based drive number names (0: the current one).
  Result<Drive*, DosError> DriveNumbered(uint8_t number);
  // One critical error: true when the handler asks for a retry.
  bool RaiseCritical(Drive& drive, CriticalCode code, bool writing, DiskArea area,
                     std::optional<DosError> extended = std::nullopt) {
    return critical_.Raise(drive.Index(), code, writing, area, extended);
  }
  // Raises critical errors until the medium can be used or the handler gives up.
  Result<Done, DosError> UseMedium(Drive& drive, bool writing, DiskArea area);
  // 01h-0Ch write to the screen while the running program's standard output
  // is the console; redirected, a byte goes through handle 1 as it is (lost
  // when the handle is closed). False when it is for the screen.
  bool WriteRedirectedOutput(uint8_t byte);
  // 01h-0Ch read the keyboard while the running program's standard input is
  // the console; redirected, they read handle 0: a byte, nothing at its end.
  bool InputRedirected();
  std::optional<uint8_t> ReadRedirectedInput();
  bool RedirectedInputWaiting();
  // The visible entry of a name in a located directory, or nothing.
  Result<std::optional<HostName>, DosError> FindEntry(const Location& where, const std::string& dosName);

  // Program buffers, as linear addresses (wrapping at 1 MiB).
  std::vector<uint8_t> CopyFromGuest(uint32_t linear, size_t sizeBytes);
  void CopyToGuest(uint32_t linear, std::span<const uint8_t> bytes);
  // The machine's date and time as a directory-entry stamp, as a host time.
  std::time_t Now() const;

  // A child inherits its parent's open handles; an ended program's are closed.
  void OnProcessStart(Process& parent, Process& child) override { files_.Inherit(parent, child); }
  void OnProcessEnd(Process& process) override { files_.CloseAll(process); }

 private:
  Machine& machine_;
  Dos& dos_;
  std::unique_ptr<DriveTable> drives_;
  FileTable files_;
  CharacterDevices devices_;
  CriticalErrors critical_;
  std::unique_ptr<DriveServices> driveServices_;
  std::unique_ptr<DirectoryServices> directoryServices_;
  std::unique_ptr<HandleServices> handleServices_;
  std::unique_ptr<SearchServices> searchServices_;
  std::unique_ptr<FcbServices> fcbServices_;
  std::unique_ptr<NameServices> nameServices_;
};

}  // namespace txpc::machine
