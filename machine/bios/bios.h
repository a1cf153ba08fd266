#pragma once
// The system BIOS outside the devices that have their own: the BIOS data area
// as the start-up code leaves it (port tables, equipment word, memory size)
// and the time-of-day service INT 1Ah over the machine clock.

#include "machine/interrupts.h"
#include "machine/regs.h"

namespace txpc::machine {

class Machine;

class Bios {
 public:
  explicit Bios(Machine& machine);
  Bios(const Bios&) = delete;
  Bios& operator=(const Bios&) = delete;

 private:
  void LayOutDataArea();
  void TimeOfDay(Regs& regs);
  void ReadTickCount(Regs& regs);
  void SetTickCount(Regs& regs);

  Machine& machine_;
  ServiceHandle int1a_;
};

}  // namespace txpc::machine
