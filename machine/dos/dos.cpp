/*
 * Sets up the INT 21h kernel and routes its calls. The constructor installs Dispatch as the
 * interrupt handler, then builds the service groups, which enter their handlers in a 256-slot
 * table through Register. A call then runs from the vector to Dispatch, which picks the slot by AH
 * and passes the caller's registers on for the handler to change in place.
 */
#include "machine/dos/dos.h"

#include "machine/dos/clock_services.h"
#include "machine/dos/console.h"
#include "machine/dos/file_system.h"
#include "machine/dos/memory_arena.h"
#include "machine/dos/memory_services.h"
#include "machine/dos/process_services.h"
#include "machine/dos/processes.h"
#include "machine/dos/programs.h"
#include "machine/dos/system_services.h"
#include "machine/machine.h"

namespace txpc::machine {
namespace {

// Conventional memory for programs: from segment 0100h (the BIOS data area and
// DOS's own tables lie below) up to the 640 KiB line.
constexpr uint16_t kArenaFirstSegment = 0x0100;
constexpr uint16_t kArenaEndSegment = 0xA000;

}  // namespace

// Members are built in declaration order, so the arena and the program registry exist before
// Processes takes references to them.
Dos::Dos(Machine& machine)
    : machine_(machine),
      arena_(std::make_unique<MemoryArena>(kArenaFirstSegment, kArenaEndSegment)),
      programs_(std::make_unique<ProgramRegistry>()),
      processes_(std::make_unique<Processes>(machine, *arena_, *programs_)) {
  int21_ = machine_.Interrupts().Install([this](Regs& regs) { Dispatch(regs); });
  machine_.Interrupts().SetVector(0x21, int21_.Address());
  processServices_ = std::make_unique<ProcessServices>(*this);
  memoryServices_ = std::make_unique<MemoryServices>(*this);
  systemServices_ = std::make_unique<SystemServices>(*this);
  clockServices_ = std::make_unique<ClockServices>(*this);
  consoleServices_ = std::make_unique<ConsoleServices>(*this);
  files_ = std::make_unique<DosFileSystem>(machine_, *this);
}

// Defined here because the header only forward-declares the types its unique_ptr members must
// delete.
Dos::~Dos() = default;

void Dos::Register(uint8_t function, Service service) { services_[function] = std::move(service); }

Process& Dos::CurrentProcess() { return processes_->Current(); }

DosError Dos::ReplaceProgram(const std::string& path, const std::string& tail) {
  return processes_->Replace(path, tail);
}

void Dos::Dispatch(Regs& regs) {
  const Service& service = services_[regs.Ah()];
  if (!service) {
    // Unknown functions: AL 0, as DOS 5 answers them.
    regs.SetAl(0);
    return;
  }
  service(regs);
}

}  // namespace txpc::machine
