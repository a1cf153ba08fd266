/*
 * Tests the keyboard buffer and timer tick routines against the BIOS data area of a simulated PC
 * whose clock starts at noon. KeyboardPc builds the machine, toolkit and runtime. The buffer tests
 * set the ring's head and tail by hand, call the routine, then read the ring back with
 * BufferedKeys; the tick tests compare results and elapsed time with the machine's own clock.
 */
#include "toolkit/keyboard_timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "runtime/runtime.h"
#include "toolkit/program.h"
#include "toolkit/toolkit.h"

namespace txpc::toolkit {
namespace {

using namespace std::string_literals;

machine::MachineConfig FixedClock() {
  machine::MachineConfig config;
  config.clockStartLocalUs = int64_t{12} * 3600 * 1'000'000;  // noon
  return config;
}

// A machine with a toolkit and a runtime, as the routines take them.
class KeyboardPc {
 public:
  // Members are built in the order they are declared: the toolkit and runtime need pc_, and ctx_
  // needs all three, so the declarations must keep this order.
  KeyboardPc() : kit_(MakeKit(pc_)), rt_(pc_), ctx_{pc_, *kit_, rt_} {}
  ProgramContext& Ctx() { return ctx_; }
  machine::Machine& Machine() { return pc_; }

 private:
  static std::unique_ptr<Toolkit> MakeKit(machine::Machine& pc) {
    auto kit = Toolkit::Create(pc);
    if (!kit) throw std::runtime_error("no memory for the toolkit");
    return std::move(*kit);
  }

  machine::Machine pc_{FixedClock()};
  std::unique_ptr<Toolkit> kit_;
  runtime::Runtime rt_;
  ProgramContext ctx_;
};

// Walks the BIOS ring from head (40:1A) to tail (40:1C) without changing it. The sixteen words lie
// at 0x1E to 0x3C, and after 0x3C the walk wraps to 0x1E. Equal head and tail mean empty, which is
// why a full ring holds only 15 keys.
std::vector<uint16_t> BufferedKeys(machine::Machine& pc) {
  std::vector<uint16_t> keys;
  const uint16_t tail = pc.Peek16(0x40, 0x1C);
  for (uint16_t at = pc.Peek16(0x40, 0x1A); at != tail; at = at == 0x3C ? 0x1E : at + 2) {
    keys.push_back(pc.Peek16(0x40, at));
  }
  return keys;
}

TEST(StuffKeysTest, KeysBecomeTheWholeBufferContent) {
  struct Case {
    std::string keys;
    std::vector<uint16_t> want;
  };
  // A plain character fills the low byte, so 'A' is 0x0041. A NUL and the byte after it make one
  // key with that byte high: NUL and '=' give 0x3D00. The s suffix keeps the NULs inside the
  // strings.
  const std::vector<Case> cases = {
      {"AB\r", {0x0041, 0x0042, 0x000D}},
      {"\0>"s, {0x3E00}},  // NUL and 62: F4
      {"x\0=y"s, {0x0078, 0x3D00, 0x0079}},
      {"a\0"s, {0x0061, 0x0000}},  // a NUL with nothing after it is a key of its own
      {"APP_RUN.BAT\r", {'A', 'P', 'P', '_', 'R', 'U', 'N', '.', 'B', 'A', 'T', '\r'}},
      {std::string(20, 'k'), std::vector<uint16_t>(15, 'k')},  // at most 15 keys
  };
  for (const Case& c : cases) {
    KeyboardPc kpc;
    machine::Machine& pc = kpc.Machine();
    pc.Poke16(0x40, 0x1A, 0x30);  // some typing left in the ring
    pc.Poke16(0x40, 0x1C, 0x34);
    StuffKeys(kpc.Ctx(), c.keys);
    // The head moves from 0x30 back to the ring's start, so the two keys waiting there are
    // dropped, not added to.
    EXPECT_EQ(pc.Peek16(0x40, 0x1A), 0x1E);
    EXPECT_EQ(BufferedKeys(pc), c.want) << c.keys;
    EXPECT_TRUE(pc.InterruptsEnabled());
  }
}

// Empty text is not a way to clear the ring: the two waiting words stay.
TEST(StuffKeysTest, EmptyTextLeavesTheBufferAlone) {
  KeyboardPc kpc;
  machine::Machine& pc = kpc.Machine();
  pc.Poke16(0x40, 0x1A, 0x30);
  pc.Poke16(0x40, 0x1C, 0x34);
  StuffKeys(kpc.Ctx(), "");
  EXPECT_EQ(pc.Peek16(0x40, 0x1A), 0x30);
  EXPECT_EQ(pc.Peek16(0x40, 0x1C), 0x34);
}

TEST(ClearKeyBufferTest, HeadAndTailAtTheStart) {
  KeyboardPc kpc;
  machine::Machine& pc = kpc.Machine();
  // The tail lies below the head, so this ring has wrapped: seven words from 0x30 to 0x3C and
  // three from 0x1E.
  pc.Poke16(0x40, 0x1A, 0x30);
  pc.Poke16(0x40, 0x1C, 0x24);
  ClearKeyBuffer(kpc.Ctx());
  EXPECT_EQ(pc.Peek16(0x40, 0x1A), 0x1E);
  EXPECT_EQ(pc.Peek16(0x40, 0x1C), 0x1E);
  EXPECT_TRUE(pc.InterruptsEnabled());
}

TEST(TickTest, TickCountIsTheBiosCount) {
  KeyboardPc kpc;
  machine::Machine& pc = kpc.Machine();
  const uint32_t noon = static_cast<uint32_t>(machine::MachineClock::kTicksPerDay / 2);
  const uint32_t ticks = TickCount(kpc.Ctx());
  // The clock may have run on a little since noon, so one tick more is allowed.
  EXPECT_GE(ticks, noon);
  EXPECT_LE(ticks, noon + 1);
  EXPECT_EQ(ticks, pc.Peek32(0x40, 0x6C));
}

TEST(TickTest, WaitTicksLastsBetweenNMinusOneAndNPeriods) {
  const double tickUs = 1e6 * 86'400 / machine::MachineClock::kTicksPerDay;
  for (const int16_t n : {1, 2, 18}) {
    KeyboardPc kpc;
    machine::Machine& pc = kpc.Machine();
    pc.AdvanceTime(20'000);  // somewhere inside a tick period
    const uint32_t ticksBefore = pc.Clock().TicksSinceMidnight();
    const uint64_t before = pc.Clock().NowUs();
    // The wait counts tick boundaries, and the first comes after less than a full period. Waiting
    // 2 ticks thus lasts between one and two periods, plus at most one poll step before the end is
    // noticed.
    WaitTicks(kpc.Ctx(), n);
    const double elapsed = static_cast<double>(pc.Clock().NowUs() - before);
    EXPECT_EQ(pc.Clock().TicksSinceMidnight(), ticksBefore + static_cast<uint32_t>(n)) << n;
    EXPECT_GE(elapsed, (n - 1) * tickUs) << n;
    EXPECT_LE(elapsed, n * tickUs + pc.Clock().PollQuantumUs()) << n;
  }
}

TEST(TickTest, WaitTicksOfZeroOrLessReturnsAtOnce) {
  KeyboardPc kpc;
  machine::Machine& pc = kpc.Machine();
  const uint64_t before = pc.Clock().NowUs();
  WaitTicks(kpc.Ctx(), 0);
  WaitTicks(kpc.Ctx(), -5);
  EXPECT_EQ(pc.Clock().NowUs(), before);
}

}  // namespace
}  // namespace txpc::toolkit
