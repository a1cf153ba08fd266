#include <gtest/gtest.h>

#include <string>

#include "machine/dos/dos.h"
#include "machine/testing/dos_test_support.h"

namespace txpc::machine {
namespace {

using testing::kScratchSegment;
using testing::PutBytes;

struct Space {
  uint16_t freeClusters = 0;
  uint16_t totalClusters = 0;
};

class DosSpaceTest : public testing::DosDriveTest {
 protected:
  void BootCounted(std::optional<uint64_t> quotaBytes, std::optional<uint16_t> totalClusters,
                   uint8_t sectorsPerCluster) {
    MachineConfig config = testing::ConfigWithDriveC(c_.Path());
    config.drives[0].quotaBytes = quotaBytes;
    config.drives[0].totalClusters = totalClusters;
    config.drives[0].sectorsPerCluster = sectorsPerCluster;
    Boot(config);
  }
  // 36h on C:.
  Space FreeSpace() {
    Regs regs;
    regs.ax = 0x3600;
    regs.dx = 3;
    regs = testing::Int21(*pc_, regs);
    return Space{regs.bx, regs.dx};
  }
};

// With 32 KiB clusters a 1,000,000-byte quota is 30 clusters; every file and
// directory takes whole ones.
TEST_F(DosSpaceTest, AQuotaDriveCountsWholeClusters) {
  BootCounted(1'000'000, std::nullopt, 64);
  EXPECT_EQ(FreeSpace().totalClusters, 30);
  EXPECT_EQ(FreeSpace().freeClusters, 30);
  MakeFile("ONE.TXT", "1");
  MakeFile("TWO.TXT", "2");
  ASSERT_FALSE(Call(0x3900, "SUB").Carry());
  EXPECT_EQ(FreeSpace().freeClusters, 27);
  MakeFile("SUB\\BIG.DAT", std::string(32768 + 1, 'b'));
  EXPECT_EQ(FreeSpace().freeClusters, 25);
  ASSERT_FALSE(Call(0x4100, "SUB\\BIG.DAT").Carry());
  ASSERT_FALSE(Call(0x4100, "ONE.TXT").Carry());
  EXPECT_EQ(FreeSpace().freeClusters, 28);
  EXPECT_EQ(FreeSpace().totalClusters, 30);
}

// A write may fill the last cluster of its file and the free ones, no more.
TEST_F(DosSpaceTest, AWriteStopsAtTheLastFreeCluster) {
  BootCounted(4 * 512, std::nullopt, 1);  // four clusters of 512 bytes
  MakeFile("SMALL.TXT", "s");
  const Regs created = Call(0x3C00, "FILL.DAT");
  ASSERT_FALSE(created.Carry());
  PutBytes(*pc_, kScratchSegment, testing::kBuffer, std::string(4000, 'f'));
  EXPECT_EQ(Handle(0x4000, created.ax, 4000).ax, 3 * 512);
  EXPECT_EQ(FreeSpace().freeClusters, 0);
  ASSERT_FALSE(Handle(0x3E00, created.ax).Carry());
  // The rest of SMALL.TXT's cluster is still its own.
  const Regs small = Call(0x3D02, "SMALL.TXT");
  ASSERT_FALSE(small.Carry());
  Handle(0x4202, small.ax, 0, 0);
  EXPECT_EQ(Handle(0x4000, small.ax, 600).ax, 511);
  ASSERT_FALSE(Handle(0x3E00, small.ax).Carry());
}

// A configured geometry is the capacity, and the files take from it as well;
// a smaller quota leaves only its room.
TEST_F(DosSpaceTest, TheConfiguredSizeIsTheCapacity) {
  c_.Write("OLD.TXT", std::string(5000, 'o'));
  BootCounted(std::nullopt, 100, 2);
  EXPECT_EQ(FreeSpace().totalClusters, 100);
  EXPECT_EQ(FreeSpace().freeClusters, 95);
  BootCounted(20 * 1024, 100, 2);
  EXPECT_EQ(FreeSpace().totalClusters, 100);
  EXPECT_EQ(FreeSpace().freeClusters, 15);
}

}  // namespace
}  // namespace txpc::machine
