#pragma once
// DOS's system file table: every open file or device once, however many
// handles name it. A process's handle table (Process::handles) maps handles to
// entries of this table; duplicated and inherited handles share an entry and
// its position.

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "machine/dos/dos_error.h"
#include "machine/dos/dos_path.h"
#include "machine/dos/dos_time.h"
#include "machine/dos/host_tree.h"
#include "machine/dos/kernel_only.h"
#include "machine/dos/process.h"
#include "machine/result.h"

namespace txpc::machine {

class MachineClock;

enum class AccessMode : uint8_t { kRead = 0, kWrite = 1, kReadWrite = 2 };

// 3Dh bits 4-6: what other opens of the same file are denied.
enum class Sharing : uint8_t {
  kCompatibility = 0,
  kDenyAll = 1,
  kDenyWrite = 2,
  kDenyRead = 3,
  kDenyNone = 4
};

// A host file, whatever name or link reached it.
struct HostFileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const HostFileId&) const = default;

  static HostFileId Of(const HostEntry& entry) { return HostFileId{entry.device, entry.inode}; }
};

struct OpenFile {
  int references = 0;
  std::optional<DeviceName> device;  // a character device instead of a file
  UniqueFd fd;
  int drive = 0;  // 0 = A
  AccessMode access = AccessMode::kRead;
  uint32_t position = 0;
  bool written = false;
  std::optional<DosStamp> stampAtClose;  // set by 57h 01h
  std::optional<HostFileId> identity;    // every open file, for the sharing check
  Sharing sharing = Sharing::kCompatibility;
  bool raw = false;  // 44h 01h bit 5 on a device: CON hands out single keys

  bool CanRead() const { return access != AccessMode::kWrite; }
  bool CanWrite() const { return access != AccessMode::kRead; }
};

class FileTable {
 public:
  static constexpr int kSystemFiles = 40;  // FILES=40
  static constexpr uint16_t kStandardHandles = 5;

  explicit FileTable(const MachineClock& clock) : clock_(clock) {}

  // Handles 0-2 on CON, 3 on AUX, 4 on PRN, as DOS gives the first program.
  void OpenStandardHandles(Process& process);

  // Whether Open would find a free handle and a free entry.
  bool HasRoom(const Process& process) const;
  // A new entry and the lowest free handle of the process for it.
  Result<uint16_t, DosError> Open(Process& process, OpenFile file);
  // The entry behind a handle; invalid handle when it is not open.
  Result<OpenFile*, DosError> Get(const Process& process, uint16_t handle);
  Result<Done, DosError> Close(Process& process, uint16_t handle);
  Result<uint16_t, DosError> Duplicate(Process& process, uint16_t handle);
  Result<Done, DosError> ForceDuplicate(Process& process, uint16_t handle, uint16_t target);

  // Whether every open of the file allows one more with this access and
  // sharing mode, as SHARE decides; compatibility mode counts as deny none.
  bool SharingAllows(const HostFileId& identity, AccessMode access, Sharing sharing) const;
  // Whether any process holds the file open: DOS with file sharing refuses to
  // delete or rename it then.
  bool IsOpen(const HostFileId& identity) const;

  // A child inherits every open handle of its parent; a process that ends
  // closes what it still holds.
  void Inherit(const Process& parent, Process& child);
  void CloseAll(Process& process);

 private:
  void Release(uint8_t index);
  std::optional<uint8_t> FreeEntry() const;

  const MachineClock& clock_;
  std::array<OpenFile, kSystemFiles> files_{};
};

}  // namespace txpc::machine
