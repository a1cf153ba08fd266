#pragma once
// The runtime's way into DOS: INT 21h calls with their names and paths passed
// in a scratch block of the program's own memory, and every failure turned into
// the runtime error of its kind. A critical error (a drive not ready, write
// protected, a printer out of paper) reaches the runtime's INT 24h handler,
// which answers "fail" and leaves its code here, so that the failed call
// raises 71, 70, 72, 57, 25, 27 or 68 instead of what DOS returned.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/address.h"
#include "machine/interrupts.h"

namespace txpc::machine {
class Machine;
struct Regs;
}  // namespace txpc::machine

namespace txpc::runtime {

// The runtime error of a DOS error code (AX after a failed INT 21h call).
int RuntimeErrorOfDos(uint16_t dosError);
// The runtime error of a critical-error code (DI of INT 24h); device: not a disk.
int RuntimeErrorOfCritical(uint8_t code, bool device);

class DosCalls {
 public:
  enum class Access : uint8_t { kRead = 0, kWrite = 1, kReadWrite = 2 };
  enum class Whence : uint8_t { kStart = 0, kCurrent = 1, kEnd = 2 };

  explicit DosCalls(machine::Machine& machine);
  ~DosCalls();
  machine::Machine& Host() { return machine_; }
  DosCalls(const DosCalls&) = delete;
  DosCalls& operator=(const DosCalls&) = delete;

  // Puts the runtime's INT 24h handler in place for the program's life; the
  // destructor puts the previous one back.
  void InstallCriticalHandler();

  // Each throws the RuntimeError of a failure.
  uint16_t Open(std::string_view path, Access access);
  std::optional<uint16_t> OpenIfExists(std::string_view path, Access access);
  uint16_t Create(std::string_view path);
  void Close(uint16_t handle);
  size_t Read(uint16_t handle, std::span<uint8_t> bytes);
  size_t Write(uint16_t handle, std::span<const uint8_t> bytes);
  // Straight between a file and guest memory.
  uint16_t ReadTo(uint16_t handle, machine::FarPtr buffer, uint16_t count);
  uint16_t WriteFrom(uint16_t handle, machine::FarPtr buffer, uint16_t count);
  uint32_t Seek(uint16_t handle, int64_t offset, Whence whence);
  bool IsDevice(uint16_t handle);
  void Delete(std::string_view path);
  void Rename(std::string_view from, std::string_view to);
  void MakeDirectory(std::string_view path);
  void RemoveDirectory(std::string_view path);
  void ChangeDirectory(std::string_view path);
  bool Exists(std::string_view path);
  // The names (no directory) of the plain files matching a pattern, in
  // directory order.
  std::vector<std::string> FindFiles(std::string_view pattern);

  // Guest memory for calls that need a buffer (EXEC blocks, command tails).
  machine::FarPtr Scratch(uint16_t offset);
  static constexpr uint16_t kPathBytes = 256;
  static constexpr uint16_t kDataOffset = 2 * kPathBytes + 128;
  static constexpr uint16_t kDataBytes = 0x2000 - kDataOffset;

  // INT 21h with the critical-error latch cleared before and checked after:
  // the runtime error of a failure, or nothing.
  std::optional<int> Call(machine::Regs& regs);
  // The same, throwing the error.
  void CallOrThrow(machine::Regs& regs);

 private:
  void EnsureScratch();
  machine::FarPtr PutPath(std::string_view path, uint16_t slot);
  machine::Regs& WithPath(machine::Regs& regs, std::string_view path);
  uint16_t Transfer(uint16_t ax, uint16_t handle, machine::FarPtr buffer, uint16_t count);
  void OnCriticalError(machine::Regs& regs);
  void SetCriticalVector(machine::FarPtr handler);

  machine::Machine& machine_;
  std::optional<uint16_t> scratchSegment_;
  std::optional<int> criticalError_;
  machine::ServiceHandle criticalHandler_;
  machine::FarPtr previousCriticalVector_{};
  int uncaughtAtStart_ = 0;
};

}  // namespace txpc::runtime
