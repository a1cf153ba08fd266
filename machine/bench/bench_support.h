#pragma once
// Shared by the benchmarks: a machine with a fixed clock in the graphics mode.

#include "machine/machine.h"

namespace txpc::machine::bench {

inline MachineConfig BenchConfig() {
  MachineConfig config;
  config.clockStartLocalUs = 0;
  return config;
}

inline void SetGraphicsMode(Machine& machine) {
  Regs regs;
  regs.ax = 0x0012;
  machine.Int(0x10, regs);
}

}  // namespace txpc::machine::bench
