#pragma once
// The DOS kernel: INT 21h over host directories. Each service group (handles,
// directories, searches, FCBs, memory, processes, console, date and time) is a
// class of its own that registers its functions in the dispatch table here.

#include <array>
#include <cstdint>
#include <functional>

#include "machine/dos/dos_error.h"
#include "machine/dos/process.h"
#include "machine/interrupts.h"
#include "machine/regs.h"

namespace txpc {

class Machine;

class Dos {
 public:
  using Service = std::function<void(Regs&)>;

  explicit Dos(Machine& machine);
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // Registers the handler of INT 21h function AH; AL sub-functions are its own.
  void Register(uint8_t function, Service service);

  // Carry clear, or carry set with the error in AX: the only place where an
  // error value becomes DOS's register convention.
  static void Succeed(Regs& regs) { regs.SetCarry(false); }
  static void FailWith(Regs& regs, DosError error) {
    regs.ax = Code(error);
    regs.SetCarry(true);
  }

  Machine& Host() { return machine_; }

 private:
  void Dispatch(Regs& regs);

  Machine& machine_;
  std::array<Service, 256> services_{};
  ServiceHandle int21_;
};

}  // namespace txpc
