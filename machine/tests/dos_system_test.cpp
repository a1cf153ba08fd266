/*
 * Checks the DOS version calls against the configured version, and the Ctrl-Break flag through
 * reading, setting and exchanging it.
 */
#include <gtest/gtest.h>

#include "machine/testing/dos_test_support.h"

namespace txpc::machine {
namespace {

using testing::Int21;

TEST(DosSystemTest, VersionComesFromTheConfiguration) {
  Machine five(testing::FixedClock());
  const Regs v5 = Int21(five, 0x3000);
  EXPECT_EQ(v5.Al(), 5);
  EXPECT_EQ(v5.Ah(), 0);
  MachineConfig config = testing::FixedClock();
  config.dosMajor = 2;
  config.dosMinor = 11;
  Machine two(config);
  // The major version comes in AL and the minor in AH, so 2.11 reads as 2 and 11.
  const Regs v2 = Int21(two, 0x3000);
  EXPECT_EQ(v2.Al(), 2);
  EXPECT_EQ(v2.Ah(), 11);
  EXPECT_EQ(Int21(two, 0x3306).Al(), 0xFF);  // no true version before DOS 5
  const Regs trueVersion = Int21(five, 0x3306);
  EXPECT_EQ(trueVersion.Bl(), 5);
  EXPECT_EQ(trueVersion.Bh(), 0);
}

TEST(DosSystemTest, CtrlBreakFlagIsKeptAndExchanged) {
  Machine machine(testing::FixedClock());
  EXPECT_EQ(Int21(machine, 0x3300).Dl(), 0);
  Regs set;
  set.ax = 0x3301;
  set.dx = 0x0001;
  Int21(machine, set);
  EXPECT_EQ(Int21(machine, 0x3300).Dl(), 1);
  Regs exchange;
  exchange.ax = 0x3302;
  exchange.dx = 0x0000;
  // The exchange returns the old flag in DL while storing the new one.
  EXPECT_EQ(Int21(machine, exchange).Dl(), 1);
  EXPECT_EQ(Int21(machine, 0x3300).Dl(), 0);
  // An unknown subfunction answers FFh in AL.
  EXPECT_EQ(Int21(machine, 0x3377).Al(), 0xFF);
}

}  // namespace
}  // namespace txpc::machine
