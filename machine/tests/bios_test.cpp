/*
 * Checks what a new machine leaves in the BIOS data area at segment 40h, and how interrupt 1Ah
 * reads and sets the tick count. Each machine starts from a fixed clock, so expected counts can be
 * worked out by hand. Time then moves by AdvanceTime or by the polls that come with reading the
 * count, which the last test relies on to end its busy loop.
 */
#include <gtest/gtest.h>

#include <vector>

#include "machine/machine.h"
#include "machine/testing/dos_test_support.h"
#include "machine/testing/headless_machine.h"

namespace txpc::machine {
namespace {

MachineConfig FixedClock(int64_t startLocalUs = 0) {
  MachineConfig config;
  config.clockStartLocalUs = startLocalUs;
  return config;
}

// AX picks the service: 0000h reads the count, 0100h sets it from CX:DX. The registers come back
// as the service left them.
Regs Int1A(Machine& machine, uint16_t ax, uint16_t cx = 0, uint16_t dx = 0) {
  Regs regs;
  regs.ax = ax;
  regs.cx = cx;
  regs.dx = dx;
  machine.Int(0x1A, regs);
  return regs;
}

// CX is the high half: 0007h and 0ABCh make 70ABCh.
uint32_t TickCount(const Regs& regs) { return static_cast<uint32_t>(regs.cx) << 16 | regs.dx; }

TEST(BiosDataAreaTest, StartUpLeavesPortTablesEquipmentAndKeyboardRing) {
  MachineConfig config = FixedClock();
  config.serialPorts[0] = SerialConfig{};
  config.serialPorts[1] = SerialConfig{};
  config.printers[0] = PrinterConfig{};
  config.printers[2] = PrinterConfig{};
  // Declared before the machine, so the drive directories outlast it.
  const testing::TempDir root;
  for (const char letter : {'A', 'C'}) {
    DriveConfig drive;
    drive.letter = letter;
    drive.hostRoot = root.Path() / std::string(1, letter);
    std::filesystem::create_directories(drive.hostRoot);
    config.drives.push_back(drive);
  }
  Machine machine(config);
  const uint16_t com[] = {0x3F8, 0x2F8, 0, 0};
  const uint16_t lpt[] = {0x378, 0, 0x3BC, 0};
  // Four words per table, serial from 40:00 and parallel from 40:08. An absent port leaves 0 in
  // its own slot: the third printer stays third and does not move up.
  for (uint16_t port = 0; port < 4; ++port) {
    EXPECT_EQ(machine.Peek16(0x40, 2 * port), com[port]) << "COM" << port + 1;
    EXPECT_EQ(machine.Peek16(0x40, 8 + 2 * port), lpt[port]) << "LPT" << port + 1;
  }
  // Two printers, two serial ports, 80x25 colour, a coprocessor, one floppy drive.
  EXPECT_EQ(machine.Peek16(0x40, 0x10), 0x8423);
  EXPECT_EQ(machine.Peek16(0x40, 0x13), 640);
  // Head and tail are equal, so the ring is empty. It runs from 1Eh up to 3Eh, 32 bytes or 16
  // two-byte entries.
  EXPECT_EQ(machine.Peek16(0x40, 0x1A), 0x1E);
  EXPECT_EQ(machine.Peek16(0x40, 0x1C), 0x1E);
  EXPECT_EQ(machine.Peek16(0x40, 0x80), 0x1E);
  EXPECT_EQ(machine.Peek16(0x40, 0x82), 0x3E);
  // Bit 20h of the shift flags is Num Lock.
  EXPECT_EQ(machine.Peek8(0x40, 0x17), 0x20);
}

TEST(BiosDataAreaTest, AFullSetOfPortsFillsTheTables) {
  MachineConfig config = FixedClock();
  for (auto& port : config.printers) port = PrinterConfig{};
  for (auto& port : config.serialPorts) port = SerialConfig{};
  Machine machine(config);
  EXPECT_EQ(machine.Peek16(0x40, 0x06), 0x2E8);
  EXPECT_EQ(machine.Peek16(0x40, 0x0E), 0x2BC);
  // The printer count has two bits: four ports report three.
  EXPECT_EQ(machine.Peek16(0x40, 0x10), 0xC822);
}

TEST(TimeOfDayTest, ReadGivesTheCountAndTheMidnightFlagOnce) {
  // 23:59:59.9: the count passes midnight within the next few polls.
  Machine machine(FixedClock(MachineClock::kMicrosPerDay - 100'000));
  Regs regs = Int1A(machine, 0x0000);
  EXPECT_EQ(regs.Al(), 0);
  // 100 ms before midnight is about 1.8 ticks of 54.9 ms, so the count stands two below a full
  // day.
  EXPECT_EQ(TickCount(regs), static_cast<uint32_t>(MachineClock::kTicksPerDay - 2));
  machine.AdvanceTime(200'000);
  regs = Int1A(machine, 0x0000);
  EXPECT_EQ(regs.Al(), 1);
  EXPECT_EQ(TickCount(regs), 2u);  // 110 ms past midnight
  // The read before this one cleared the flag, both in the answer and in the byte at 40:70.
  EXPECT_EQ(Int1A(machine, 0x0000).Al(), 0);
  EXPECT_EQ(machine.Peek8(0x40, 0x70), 0);
}

TEST(TimeOfDayTest, SettingTheCountMovesTheTimeOfDay) {
  // Starting on day 3 shows that setting the count leaves the day alone.
  Machine machine(FixedClock(3 * MachineClock::kMicrosPerDay + 1000));
  Int1A(machine, 0x0100, 0x0007, 0x0ABC);
  EXPECT_EQ(machine.Clock().TicksSinceMidnight(), 0x70ABCu);
  EXPECT_EQ(machine.Clock().Day(), 3);
  EXPECT_EQ(machine.Peek32(0x40, 0x6C), 0x70ABCu);
  EXPECT_EQ(TickCount(Int1A(machine, 0x0000)), 0x70ABCu);
  // A count of a whole day or more is no time of day.
  Int1A(machine, 0x0100, 0x0018, 0x00B0);
  // 1800B0h is 1,573,040, exactly one day of ticks. It is refused and the earlier count stays.
  EXPECT_EQ(machine.Clock().TicksSinceMidnight(), 0x70ABCu);
}

TEST(TimeOfDayTest, TickCountAdvancesWhileAProgramBusyReadsIt) {
  // WaitTicks as the programs write it: watch the low byte change n times.
  auto run = [] {
    HeadlessMachine pc(FixedClock(12 * 3600 * MachineClock::kMicrosPerSecond));
    std::vector<uint64_t> changesUs;
    pc.Run([&](Machine& machine) {
      for (int n = 0; n < 20; ++n) {
        const uint8_t start = machine.Peek8(0x40, 0x6C);
        // The body can be empty because each read polls and moves machine time on; otherwise the
        // loop would never end.
        while (machine.Peek8(0x40, 0x6C) == start) {
        }
        changesUs.push_back(machine.Clock().NowUs());
      }
    });
    return changesUs;
  };
  const std::vector<uint64_t> first = run();
  ASSERT_EQ(first.size(), 20u);
  // 20 ticks of 54.9 ms, seen at 5 ms polls.
  EXPECT_GE(first.back(), 19 * 54'925u);
  // 20 ticks are 1,098,500 us, and the last change may be noticed up to one poll late.
  EXPECT_LE(first.back(), 20 * 54'925u + 5'000u);
  EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace txpc::machine
