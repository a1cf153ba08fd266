#pragma once
// A headless machine for TX_UTIL's listing: drives A to E over temporary host
// directories (A and B removable, B write-protected, C to E fixed), a fixed
// clock, a mouse, and the ROM's 8x16 font loaded as the system font. The
// test's body runs as the machine's program with a UtilContext on the
// graphics screen, C: current.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "machine/bios/keys.h"
#include "machine/dos/dos_time.h"
#include "machine/testing/headless_machine.h"
#include "machine/vga/rom_fonts.h"
#include "runtime/runtime.h"
#include "toolkit/files.h"
#include "toolkit/mouse.h"
#include "toolkit/settings.h"
#include "toolkit/testing/toolkit_fixture.h"
#include "toolkit/toolkit.h"
#include "util/utility_state.h"

namespace txpc::util::testing {

inline constexpr uint64_t kMs = 1000;

constexpr uint16_t DosDate(int year, int month, int day) {
  return static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}
constexpr uint16_t DosTime(int hour, int minute) {
  return static_cast<uint16_t>((hour << 11) | (minute << 5));
}

class ListingPc {
 public:
  // 1994-03-07 09:45:00 local.
  static constexpr int64_t kClockStartLocalUs = (int64_t{8831} * 86'400 + 9 * 3600 + 45 * 60) * 1'000'000;

  explicit ListingPc(bool diskInA = true) : machine_(Config(dir_, diskInA)) {}

  machine::HeadlessMachine& Hm() { return machine_; }
  std::filesystem::path Host(char drive, const std::string& name = "") const {
    return dir_.Path() / std::string(1, drive) / name;
  }

  void MakeDir(char drive, const std::string& path) {
    std::filesystem::create_directories(Host(drive, path));
  }
  // A host file of sizeBytes with the DOS date and time the listing shows.
  void MakeFile(char drive, const std::string& path, std::size_t sizeBytes,
                uint16_t date = DosDate(1994, 3, 7), uint16_t time = DosTime(9, 45)) {
    toolkit::testing::WriteHostFile(Host(drive, path), std::string(sizeBytes, 'x'));
    const std::time_t seconds = machine::HostFromStamp(machine::DosStamp{time, date});
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    if (::utimensat(AT_FDCWD, Host(drive, path).c_str(), times, 0) != 0)
      throw std::runtime_error("utimensat");
  }

  void Run(const std::function<void(UtilContext&)>& body) {
    machine_.Run([&](machine::Machine& pc) {
      auto kit = toolkit::Toolkit::Create(pc);
      if (!kit) throw std::runtime_error("no memory for the toolkit");
      runtime::Runtime rt(pc);
      rt.Screen().SetMode(machine::VideoMode::kGraphics640x480);
      toolkit::UtilShellSettings settings = toolkit::UtilDefaults();
      settings.systemFontPointer = LoadFont(pc);
      UtilContext ctx{{pc, **kit, rt}, settings, PickerMemory{}, std::string()};
      toolkit::MouseReset(ctx);
      toolkit::SetDrive(ctx, "C");
      body(ctx);
    });
  }

  void Key(uint64_t atUs, std::string_view name) {
    const std::optional<machine::KeyStroke> stroke = machine::ParseKeyName(name);
    if (!stroke) throw std::invalid_argument("no key named " + std::string(name));
    machine_.KeyAt(atUs, *stroke);
    machine_.KeyUpAt(atUs + 20 * kMs, stroke->key);
  }

 private:
  static machine::MachineConfig Config(const toolkit::testing::TempDir& dir, bool diskInA) {
    machine::MachineConfig config;
    config.clockStartLocalUs = kClockStartLocalUs;
    config.mousePresent = true;
    for (const char letter : {'A', 'B', 'C', 'D', 'E'}) {
      machine::DriveConfig drive;
      drive.letter = letter;
      drive.hostRoot = dir.Path() / std::string(1, letter);
      drive.removable = letter <= 'B';
      drive.mediaPresent = letter != 'A' || diskInA;
      drive.writeProtected = letter == 'B';
      std::filesystem::create_directories(drive.hostRoot);
      config.drives.push_back(drive);
    }
    return config;
  }

  // The system font's 4,096 bytes in a block of DOS memory.
  static machine::FarPtr LoadFont(machine::Machine& pc) {
    const std::span<const uint8_t> font = machine::RomFont8x16();
    machine::Regs regs;
    regs.SetAh(0x48);  // INT 21h AH=48h: allocate memory
    regs.bx = static_cast<uint16_t>((font.size() + 15) / 16);
    pc.Int(0x21, regs);
    if (regs.Carry()) throw std::runtime_error("no memory for the font");
    for (std::size_t i = 0; i < font.size(); ++i) pc.Poke8(regs.ax, static_cast<uint16_t>(i), font[i]);
    return machine::FarPtr{regs.ax, 0};
  }

  toolkit::testing::TempDir dir_;
  machine::HeadlessMachine machine_;
};

}  // namespace txpc::util::testing
