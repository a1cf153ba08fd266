#pragma once
// The stand-ins' way into DOS: INT 21h calls with names and buffers in a
// scratch block of the program's own memory (48h), each failure as a DosError.
// One instance belongs to one running program.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/address.h"
#include "machine/dos/dos_error.h"
#include "machine/dos/records.h"
#include "machine/regs.h"
#include "machine/result.h"

namespace txpc::machine {
class Machine;
}  // namespace txpc::machine

namespace txpc::standins {

// Directory entry attributes.
using machine::attribute::kDirectory;
using machine::attribute::kHidden;
using machine::attribute::kReadOnly;
using machine::attribute::kSystem;
using machine::attribute::kVolume;

inline constexpr uint16_t kStdIn = 0;
inline constexpr uint16_t kStdOut = 1;
inline constexpr uint16_t kStdErr = 2;

struct FoundFile {
  std::string name;  // "NAME.EXT"
  uint8_t attributes = 0;
  uint16_t time = 0;  // DOS packed forms
  uint16_t date = 0;
  uint32_t sizeBytes = 0;
};

struct DiskSpace {
  uint32_t freeBytes = 0;
  uint32_t totalBytes = 0;
};

class DosApi {
 public:
  enum class Access : uint8_t { kRead = 0, kWrite = 1, kReadWrite = 2 };
  enum class Whence : uint8_t { kStart = 0, kCurrent = 1, kEnd = 2 };

  explicit DosApi(machine::Machine& machine) : machine_(machine) {}
  DosApi(const DosApi&) = delete;
  DosApi& operator=(const DosApi&) = delete;

  machine::Machine& Host() { return machine_; }

  // Handles: 3Ch, 5Bh, 3Dh, 3Eh, 3Fh, 40h, 42h, 45h, 46h, 44h 00h, 57h.
  machine::Result<uint16_t, machine::DosError> Create(std::string_view path);
  machine::Result<uint16_t, machine::DosError> CreateNew(std::string_view path);
  machine::Result<uint16_t, machine::DosError> Open(std::string_view path, Access access);
  void Close(uint16_t handle);
  machine::Result<std::string, machine::DosError> Read(uint16_t handle, size_t maxBytes);
  machine::Result<size_t, machine::DosError> Write(uint16_t handle, std::string_view bytes);
  machine::Result<uint32_t, machine::DosError> Seek(uint16_t handle, uint32_t offset, Whence whence);
  machine::Result<uint16_t, machine::DosError> Duplicate(uint16_t handle);
  machine::Result<machine::Done, machine::DosError> ForceDuplicate(uint16_t handle, uint16_t target);
  bool IsDevice(uint16_t handle);
  machine::Result<std::pair<uint16_t, uint16_t>, machine::DosError> FileStamp(uint16_t handle);  // time, date
  machine::Result<machine::Done, machine::DosError> SetFileStamp(uint16_t handle, uint16_t time,
                                                                 uint16_t date);

  // Names and directories: 41h, 56h, 39h, 3Ah, 3Bh, 43h 00h, 47h.
  machine::Result<machine::Done, machine::DosError> Delete(std::string_view path);
  machine::Result<machine::Done, machine::DosError> Rename(std::string_view from, std::string_view to);
  machine::Result<machine::Done, machine::DosError> MakeDirectory(std::string_view path);
  machine::Result<machine::Done, machine::DosError> RemoveDirectory(std::string_view path);
  machine::Result<machine::Done, machine::DosError> ChangeDirectory(std::string_view path);
  machine::Result<uint8_t, machine::DosError> Attributes(std::string_view path);
  // 43h 01h.
  machine::Result<machine::Done, machine::DosError> SetAttributes(std::string_view path, uint8_t attributes);
  // The current directory of a drive (0 A:) without drive and leading "\".
  machine::Result<std::string, machine::DosError> CurrentDirectory(int drive);

  // Drives: 19h, 0Eh, 36h, and the label through an extended FCB search (11h).
  int CurrentDrive();
  // True when the drive exists and is now the current one.
  bool SelectDrive(int drive);
  machine::Result<DiskSpace, machine::DosError> FreeSpace(int drive);
  std::optional<std::string> VolumeLabel(int drive);
  // The label of a drive that has none, through an extended FCB create (16h).
  bool CreateVolumeLabel(int drive, std::string_view label);

  // Searches: 4Eh, 4Fh, through the scratch block's transfer area.
  machine::Result<FoundFile, machine::DosError> FindFirst(std::string_view spec, uint8_t attributes);
  machine::Result<FoundFile, machine::DosError> FindNext();
  // Every entry matching the spec: the plain files, or with the attributes given.
  std::vector<FoundFile> FindAll(std::string_view spec, uint8_t attributes);

  // Processes: 4Bh 00h with the environment block at environmentSegment (0:
  // the caller's), 4Dh, 62h, 48h, 49h, 4Ah.
  machine::Result<machine::Done, machine::DosError> Exec(std::string_view path, std::string_view tail,
                                                         uint16_t environmentSegment);
  uint16_t ExitStatus();
  uint16_t CurrentPsp();
  machine::Result<uint16_t, machine::DosError> Allocate(uint16_t paragraphs);
  void Free(uint16_t segment);

  // Vectors: 35h, 25h.
  machine::FarPtr Vector(uint8_t number);
  void SetVector(uint8_t number, machine::FarPtr address);

  // Console: 0Ah (up to maxChars characters), 08h, 01h, 02h, 0Bh, 0Ch; 30h.
  std::string ReadLine(int maxChars);
  uint8_t ReadKey();
  uint8_t ReadKeyEcho();
  void PutChar(char c);
  bool KeyWaiting();
  void FlushKeys();
  std::pair<int, int> Version();

  // The program's command tail, environment and own path (after the
  // environment, from DOS 3 on) from its PSP.
  std::string CommandTail();
  // The whole command line after the program's name: the tail, or CMDLINE of
  // the environment when it holds this program's line that the PSP cut.
  std::string CommandLine();
  std::vector<std::string> Environment();
  std::string ProgramPath();

  // 44h 0Dh: the generic IOCTL of block device drive (0 A:), category 08h,
  // function CL on the parameter block given; the block as DOS left it.
  machine::Result<std::vector<uint8_t>, machine::DosError> BlockIoctl(int drive, uint8_t function,
                                                                      const std::vector<uint8_t>& block);

  // INT 21h itself, for what has no wrapper.
  void Call(machine::Regs& regs);

 private:
  uint16_t Scratch();
  machine::FarPtr PutPath(std::string_view path, uint16_t slot);
  // A request with AX and the path at DS:DX.
  machine::Regs PathRegs(uint16_t ax, std::string_view path);
  machine::Result<machine::Done, machine::DosError> PathCall(uint8_t function, std::string_view path);
  machine::Result<uint16_t, machine::DosError> CallForAx(machine::Regs& regs);
  FoundFile FoundInDta();

  machine::Machine& machine_;
  std::optional<uint16_t> scratch_;
};

}  // namespace txpc::standins
