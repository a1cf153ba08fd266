#pragma once
// Shared by the VGA tests: a machine with a fixed clock and the register
// writes a program makes.

#include <cstdint>
#include <string_view>

#include "machine/frame.h"
#include "machine/machine.h"
#include "machine/vga/vga.h"

namespace txpc::machine::testing {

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

// Draws text in the 8x8 ROM font at any x as the toolkit's graphics text does:
// set/reset colour on all planes, then for each glyph row the bit mask and a
// read-and-write of the two bytes the shifted row covers.
inline void DrawRom8Text(Machine& machine, std::string_view text, int x, int y, uint8_t colour) {
  MapMask(machine, 0x0F);
  Gc(machine, 1, 0x0F);
  Gc(machine, 0, colour);
  machine.Out8(0x3CE, 8);
  for (const char c : text) {
    const int shift = x & 7;
    auto offset = static_cast<uint16_t>(y * 80 + (x >> 3));
    for (int line = 0; line < 8; ++line, offset += 80) {
      const uint8_t row = machine.Peek8(0xF000, static_cast<uint16_t>(0xFA6E + c * 8 + line));
      const auto bits = static_cast<uint16_t>((row << 8) >> shift);
      machine.Out8(0x3CF, static_cast<uint8_t>(bits));
      machine.Poke8(0xA000, offset + 1, machine.Peek8(0xA000, offset + 1));
      machine.Out8(0x3CF, static_cast<uint8_t>(bits >> 8));
      machine.Poke8(0xA000, offset, machine.Peek8(0xA000, offset));
    }
    x += 8;
  }
  Gc(machine, 1, 0x00);
  Gc(machine, 8, 0xFF);
}

}  // namespace txpc::machine::testing
