#pragma once
// Small helpers for the DOS kernel's tests and the layers above: drive C: over
// a temporary host directory, a machine with a fixed clock, and INT 21h calls
// with guest buffers.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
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

inline constexpr uint16_t kPath = 0x0000;
inline constexpr uint16_t kPath2 = 0x0100;
inline constexpr uint16_t kBuffer = 0x1000;
inline constexpr uint16_t kDta = 0x0800;
inline constexpr uint16_t kFcbArea = 0x0A00;

// A machine with drive C: on a temporary host directory, and INT 21h calls
// that take their paths and buffers from scratch memory.
class DosDriveTest : public ::testing::Test {
 protected:
  DosDriveTest() { Boot(testing::ConfigWithDriveC(c_.Path())); }

  void Boot(MachineConfig config) {
    pc_.reset();
    pc_ = std::make_unique<Machine>(std::move(config));
    testing::SetDta(*pc_, kDta);
  }

  Regs Call(uint16_t ax, const std::string& path = "", uint16_t cx = 0) {
    PutBytes(*pc_, kScratchSegment, kPath, path + '\0');
    Regs regs;
    regs.ax = ax;
    regs.cx = cx;
    regs.ds = kScratchSegment;
    regs.dx = kPath;
    return testing::Int21(*pc_, regs);
  }
  Regs Handle(uint16_t ax, uint16_t handle, uint16_t cx = 0, uint16_t dx = kBuffer) {
    Regs regs;
    regs.ax = ax;
    regs.bx = handle;
    regs.cx = cx;
    regs.ds = kScratchSegment;
    regs.dx = dx;
    return testing::Int21(*pc_, regs);
  }
  Regs RenameCall(const std::string& from, const std::string& to) {
    PutBytes(*pc_, kScratchSegment, kPath, from + '\0');
    PutBytes(*pc_, kScratchSegment, kPath2, to + '\0');
    Regs regs;
    regs.ax = 0x5600;
    regs.ds = regs.es = kScratchSegment;
    regs.dx = kPath;
    regs.di = kPath2;
    return testing::Int21(*pc_, regs);
  }
  // Creates a file through DOS with the given bytes and closes it.
  void MakeFile(const std::string& path, const std::string& bytes) {
    const Regs created = Call(0x3C00, path, 0);
    ASSERT_FALSE(created.Carry()) << path;
    PutBytes(*pc_, kScratchSegment, kBuffer, bytes);
    const Regs written = Handle(0x4000, created.ax, static_cast<uint16_t>(bytes.size()));
    ASSERT_EQ(written.ax, bytes.size());
    ASSERT_FALSE(Handle(0x3E00, created.ax).Carry());
  }
  std::string HostBytes(const std::string& relative) const {
    std::ifstream in(c_.Path() / relative, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  std::string DtaName() { return GetBytes(*pc_, kScratchSegment, kDta + 30, 13).c_str(); }
  uint8_t DtaAttribute() { return pc_->Peek8(kScratchSegment, kDta + 21); }
  // Every name find first and next give for a spec and mask.
  std::string Names(const std::string& spec, uint16_t mask) {
    std::string names;
    for (Regs r = Call(0x4E00, spec, mask); !r.Carry(); r = testing::Int21(*pc_, 0x4F00))
      names += DtaName() + " ";
    return names;
  }

  TempDir c_;
  std::unique_ptr<Machine> pc_;
};

}  // namespace txpc::machine::testing
