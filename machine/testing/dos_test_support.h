#pragma once
// Small helpers for the DOS kernel's tests and the layers above: drive C: over
// a temporary host directory, a machine with a fixed clock, and INT 21h calls
// with guest buffers.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "machine/machine.h"
#include "machine/testing/temp_dir.h"

namespace txpc::machine::testing {

inline MachineConfig FixedClock() {
  MachineConfig config;
  config.clockStartLocalUs = 0;
  return config;
}

inline MachineConfig ConfigWithDriveC(const std::filesystem::path& root) {
  MachineConfig config;
  config.clockStartLocalUs = 0;
  DriveConfig drive;
  drive.letter = 'C';
  drive.hostRoot = root;
  config.drives.push_back(drive);
  return config;
}

// Guest memory the tests hand to DOS; well above anything DOS allocates first.
inline constexpr uint16_t kScratchSegment = 0x8000;

inline void PutBytes(Machine& machine, uint16_t seg, uint16_t off, std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    machine.Poke8(seg, static_cast<uint16_t>(off + i), static_cast<uint8_t>(bytes[i]));
  }
}

inline std::string GetBytes(Machine& machine, uint16_t seg, uint16_t off, size_t count) {
  std::string bytes;
  for (size_t i = 0; i < count; ++i)
    bytes.push_back(static_cast<char>(machine.Peek8(seg, static_cast<uint16_t>(off + i))));
  return bytes;
}

inline Regs Int21(Machine& machine, Regs regs) {
  machine.Int(0x21, regs);
  return regs;
}

inline Regs Int21(Machine& machine, uint16_t ax) {
  Regs regs;
  regs.ax = ax;
  return Int21(machine, regs);
}

// INT 21h AH=1Ah: the disk transfer area at scratch memory offset off.
inline void SetDta(Machine& machine, uint16_t off) {
  Regs regs;
  regs.ax = 0x1A00;
  regs.ds = kScratchSegment;
  regs.dx = off;
  machine.Int(0x21, regs);
}

}  // namespace txpc::machine::testing
