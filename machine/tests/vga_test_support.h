#pragma once
// Shared by the VGA tests: a machine with a fixed clock and the register
// writes a program makes.

#include <cstdint>

#include "machine/machine.h"
#include "machine/vga/vga.h"

namespace txpc::testing {

inline MachineConfig FixedClockConfig() {
  MachineConfig config;
  config.clockStartLocalUs = 0;
  return config;
}

inline void SetMode(Machine& machine, uint8_t mode) {
  Regs regs;
  regs.ax = mode;
  machine.Int(0x10, regs);
}

// OUT DX,AX with DX = 3CEh: index in AL, value in AH.
inline void Gc(Machine& machine, uint8_t index, uint8_t value) {
  machine.Out16(0x3CE, static_cast<uint16_t>(value << 8 | index));
}

inline void MapMask(Machine& machine, uint8_t planes) {
  machine.Out16(0x3C4, static_cast<uint16_t>(planes << 8 | 2));
}

}  // namespace txpc::testing
