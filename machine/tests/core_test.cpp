/*
 * Tests the machine's lowest layers on fresh machines: memory addressing, port claims, interrupt
 * vectors and the tick clock. Port claims and interrupt services live as long as the handles
 * returned for them, so some tests drop a handle to see the default behaviour return.
 */
#include <gtest/gtest.h>

#include "machine/machine.h"

namespace txpc::machine {
namespace {

MachineConfig FixedClock() {
  MachineConfig config;
  config.clockStartLocalUs = 0;  // 1970-01-01 00:00:00
  return config;
}

TEST(MemoryTest, AddressesWrapAtOneMegabyte) {
  Machine machine(FixedClock());
  machine.Poke8(0xFFFF, 0x0010, 0x5A);  // FFFF:0010 is linear 100000h, wraps to 0
  EXPECT_EQ(machine.Peek8(0x0000, 0x0000), 0x5A);
  // The low byte goes to linear 1FFFFh and the high byte to 20000h, which is 2000:0000. A word
  // crosses the segment's end and does not wrap to offset 0.
  machine.Poke16(0x1000, 0xFFFF, 0xBEEF);
  EXPECT_EQ(machine.Peek8(0x1000, 0xFFFF), 0xEF);
  EXPECT_EQ(machine.Peek8(0x2000, 0x0000), 0xBE);
  machine.Poke32(0x3000, 0, 0x12345678);
  EXPECT_EQ(machine.Peek32(0x3000, 0), 0x12345678u);
  EXPECT_EQ(machine.Peek16(0x3000, 2), 0x1234);
}

TEST(MemoryTest, RomIgnoresWrites) {
  Machine machine(FixedClock());
  machine.Poke8(0xF000, 0x0010, 0x77);
  EXPECT_EQ(machine.Peek8(0xF000, 0x0010), 0);
}

TEST(PortsTest, UnclaimedPortsReadFFAndOut16WritesIndexThenData) {
  Machine machine(FixedClock());
  EXPECT_EQ(machine.In8(0x0300), 0xFF);
  std::vector<std::pair<uint16_t, uint8_t>> writes;
  // Both ends of the range are included. The handle must be kept, as the claim ends with it.
  PortHandle handle = machine.Ports().Register(
      0x0310, 0x0311, [](uint16_t) -> uint8_t { return 0x42; },
      [&](uint16_t port, uint8_t value) { writes.emplace_back(port, value); });
  // The low byte 02h goes to 0310h first, then 0Fh to 0311h, so an index register is set before
  // its data arrives.
  machine.Out16(0x0310, 0x0F02);
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0], (std::pair<uint16_t, uint8_t>{0x0310, 0x02}));
  EXPECT_EQ(writes[1], (std::pair<uint16_t, uint8_t>{0x0311, 0x0F}));
  EXPECT_EQ(machine.In8(0x0311), 0x42);
  // Assigning an empty handle releases the claim.
  handle = PortHandle();
  EXPECT_EQ(machine.In8(0x0311), 0xFF);
}

TEST(InterruptsTest, SavedVectorBringsTheOldServiceBack) {
  Machine machine(FixedClock());
  int first = 0, second = 0;
  ServiceHandle a = machine.Interrupts().Install([&](Regs&) { ++first; });
  ServiceHandle b = machine.Interrupts().Install([&](Regs&) { ++second; });
  Regs regs;
  machine.Interrupts().SetVector(0x24, a.Address());
  // Only the address is saved; putting it back works because handle a is still alive.
  const FarPtr saved = machine.Interrupts().Vector(0x24);
  machine.Interrupts().SetVector(0x24, b.Address());
  machine.Int(0x24, regs);
  machine.Interrupts().SetVector(0x24, saved);
  machine.Int(0x24, regs);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  // A vector takes four bytes, offset then segment: for 24h they start at 90h, with the segment at
  // 92h.
  EXPECT_EQ(machine.Peek16(0, 0x24 * 4 + 2), Interrupts::kServiceSegment);
}

TEST(InterruptsTest, VectorToNothingActsAsIret) {
  Machine machine(FixedClock());
  Regs regs;
  regs.ax = 0x1234;
  machine.Int(0x60, regs);
  EXPECT_EQ(regs.ax, 0x1234);
  FarPtr gone;
  {
    ServiceHandle handle = machine.Interrupts().Install([&](Regs& r) { r.ax = 0; });
    // The address outlives the block, but the service ends with its handle.
    gone = handle.Address();
  }
  machine.Interrupts().SetVector(0x60, gone);
  machine.Int(0x60, regs);
  EXPECT_EQ(regs.ax, 0x1234);
}

TEST(ClockTest, TickCountAdvancesWhileBusyReadAndRepeats) {
  auto ticksAfterReads = [] {
    Machine machine(FixedClock());
    uint32_t ticks = 0;
    for (int i = 0; i < 100; ++i) ticks = machine.Peek32(0x0040, 0x006C);
    return ticks;
  };
  // 100 reads at 5 ms are 0.5 s: 9 whole ticks at 18.2065 Hz.
  EXPECT_EQ(ticksAfterReads(), 9u);
  EXPECT_EQ(ticksAfterReads(), ticksAfterReads());
}

TEST(ClockTest, MidnightWrapsTheCountAndSetsTheFlag) {
  MachineConfig config;
  config.clockStartLocalUs = MachineClock::kMicrosPerDay - 1000;  // 23:59:59.999
  Machine machine(config);
  // Read through Memory() because a Peek of the count polls, and its 5 ms would cross the midnight
  // that is 1 ms away.
  EXPECT_EQ(machine.Memory().Read32(0x46C), static_cast<uint32_t>(MachineClock::kTicksPerDay - 1));
  EXPECT_EQ(machine.Memory().Read8(0x470), 0);
  machine.AdvanceTime(2000);
  EXPECT_EQ(machine.Peek8(0x40, 0x70), 1);
  // 2 ms on is 1 ms past midnight; with a poll or two added, the count is still below 2.
  EXPECT_LT(machine.Peek32(0x40, 0x6C), 2u);
}

}  // namespace
}  // namespace txpc::machine
