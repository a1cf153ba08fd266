#pragma once
// The DOS kernel: INT 21h over host directories. Each service group (handles,
// directories, searches, FCBs, memory, processes, console, date and time) is a
// class of its own that registers its functions in the dispatch table here.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "machine/dos/dos_error.h"
#include "machine/dos/process.h"
#include "machine/interrupts.h"
#include "machine/regs.h"

namespace txpc::machine {

class Machine;
class MemoryArena;
class ProgramRegistry;
class Processes;
class ProcessServices;
class MemoryServices;
class SystemServices;
class ClockServices;
class ConsoleServices;
class DosFileSystem;

class Dos {
 public:
  using Service = std::function<void(Regs&)>;

  explicit Dos(Machine& machine);
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // Registers the handler of INT 21h function AH; AL sub-functions are its own.
  void Register(uint8_t function, Service service);

  // Carry clear, or carry set with the error in AX: the only place where an
  // error value becomes DOS's register convention. Every failure is kept for 59h.
  static void Succeed(Regs& regs) { regs.SetCarry(false); }
  void FailWith(Regs& regs, DosError error) {
    RecordError(error);
    // Sharing and lock violations come back as access denied; 59h tells which.
    const bool shared = error == DosError::kSharingViolation || error == DosError::kLockViolation;
    regs.ax = Code(shared ? DosError::kAccessDenied : error);
    regs.SetCarry(true);
  }
  // The FCB functions answer AL=FFh and leave the reason for 59h alone.
  void FailFcb(Regs& regs, DosError error) {
    RecordError(error);
    regs.SetAl(0xFF);
  }

  Machine& Host() { return machine_; }

  // The programs this machine can start, by their DOS names.
  ProgramRegistry& Programs() { return *programs_; }
  // The running program's process, or the root process when none runs.
  Process& CurrentProcess();
  Processes& ProcessTable() { return *processes_; }
  MemoryArena& Arena() { return *arena_; }
  // Ends the running program and starts the one at the path in its slot.
  // Returns only when that program cannot be started.
  DosError ReplaceProgram(const std::string& path, const std::string& tail);

  // Drives, files, directories, searches and FCBs.
  DosFileSystem& Files() { return *files_; }
  // The last error, as 59h reports it; a critical error is recorded while
  // the INT 24h handler runs.
  void RecordError(DosError error) { lastError_ = error; }
  DosError LastError() const { return lastError_; }

 private:
  void Dispatch(Regs& regs);

  Machine& machine_;
  std::array<Service, 256> services_{};
  ServiceHandle int21_;
  std::unique_ptr<MemoryArena> arena_;
  std::unique_ptr<ProgramRegistry> programs_;
  std::unique_ptr<Processes> processes_;
  std::unique_ptr<ProcessServices> processServices_;
  std::unique_ptr<MemoryServices> memoryServices_;
  std::unique_ptr<SystemServices> systemServices_;
  std::unique_ptr<ClockServices> clockServices_;
  std::unique_ptr<ConsoleServices> consoleServices_;
  DosError lastError_ = DosError::kInvalidFunction;
  std::unique_ptr<DosFileSystem> files_;
};

}  // namespace txpc::machine
