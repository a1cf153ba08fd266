#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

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

// Clusters of 64 bytes, 1,000 of them: a directory below the root takes one
// for "." and ".." and another for every two entries more.
class DosSpaceUpkeepTest : public DosSpaceTest {
 protected:
  DosSpaceUpkeepTest() {
    MachineConfig config = testing::ConfigWithDriveC(c_.Path());
    config.drives[0].bytesPerSector = 64;
    config.drives[0].sectorsPerCluster = 1;
    config.drives[0].quotaBytes = 64'000;
    Boot(config);
  }
  // Opens (3D02h) or creates (3Ch) a file, writes count bytes at position at
  // (none: the size becomes at) and closes it.
  void WriteAt(const std::string& path, bool create, uint32_t at, uint16_t count) {
    const Regs opened = Call(create ? 0x3C00 : 0x3D02, path);
    ASSERT_FALSE(opened.Carry()) << path;
    Handle(0x4200, opened.ax, static_cast<uint16_t>(at >> 16), static_cast<uint16_t>(at));
    PutBytes(*pc_, kScratchSegment, testing::kBuffer, std::string(count, 'w'));
    ASSERT_FALSE(Handle(0x4000, opened.ax, count).Carry()) << path;
    ASSERT_FALSE(Handle(0x3E00, opened.ax).Carry()) << path;
  }
};

// Free space asked after every change, the count kept between the changes,
// is what a fresh count of the drive gives.
TEST_F(DosSpaceUpkeepTest, FreeSpaceStaysExactThroughWritesTruncationsCreatesAndDeletes) {
  struct Step {
    const char* what;
    std::function<void()> change;
    uint16_t freeClusters;
  };
  const std::vector<Step> steps = {
      {"a directory", [&] { ASSERT_FALSE(Call(0x3900, "SUB").Carry()); }, 999},
      {"an empty file in it", [&] { WriteAt("SUB\\A.DAT", true, 0, 0); }, 998},
      {"100 bytes written", [&] { WriteAt("SUB\\A.DAT", false, 0, 100); }, 996},
      {"overwritten inside its clusters", [&] { WriteAt("SUB\\A.DAT", false, 10, 50); }, 996},
      {"grown past its end", [&] { WriteAt("SUB\\A.DAT", false, 200, 1); }, 994},
      {"cut to 10 bytes", [&] { WriteAt("SUB\\A.DAT", false, 10, 0); }, 997},
      {"created again over it", [&] { WriteAt("SUB\\A.DAT", true, 0, 0); }, 998},
      {"a file in the root", [&] { WriteAt("B.DAT", true, 0, 129); }, 995},
      {"moved into the directory", [&] { ASSERT_FALSE(RenameCall("B.DAT", "SUB\\B.DAT").Carry()); }, 995},
      {"a third entry there", [&] { ASSERT_FALSE(Call(0x3900, "SUB\\INNER").Carry()); }, 993},
      {"renamed in its directory", [&] { ASSERT_FALSE(RenameCall("SUB\\B.DAT", "SUB\\C.DAT").Carry()); },
       993},
      {"the file deleted", [&] { ASSERT_FALSE(Call(0x4100, "SUB\\C.DAT").Carry()); }, 997},
      {"the inner directory removed", [&] { ASSERT_FALSE(Call(0x3A00, "SUB\\INNER").Carry()); }, 998},
      {"the last file deleted", [&] { ASSERT_FALSE(Call(0x4100, "SUB\\A.DAT").Carry()); }, 999},
      {"the directory removed", [&] { ASSERT_FALSE(Call(0x3A00, "SUB").Carry()); }, 1000},
  };
  EXPECT_EQ(FreeSpace().freeClusters, 1000);
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(FreeSpace().freeClusters, step.freeClusters) << step.what;
  }
}

// What the host writes into the drive while the machine runs is counted at the next question.
TEST_F(DosSpaceUpkeepTest, WhatTheHostWritesIsCounted) {
  WriteAt("KEPT.DAT", true, 0, 64);
  EXPECT_EQ(FreeSpace().freeClusters, 999);
  c_.Write("HOST.DAT", std::string(1000, 'h'));
  EXPECT_EQ(FreeSpace().freeClusters, 983);
  std::filesystem::remove(c_.Path() / "HOST.DAT");
  EXPECT_EQ(FreeSpace().freeClusters, 999);
  // Grown by the host inside its first host block, and in a new directory.
  std::ofstream(c_.Path() / "KEPT.DAT", std::ios::binary | std::ios::app) << std::string(100, 'k');
  EXPECT_EQ(FreeSpace().freeClusters, 997);
  ASSERT_FALSE(Call(0x3900, "NEW").Carry());
  EXPECT_EQ(FreeSpace().freeClusters, 996);
  c_.Write("NEW/HOST.DAT", std::string(65, 'h'));
  EXPECT_EQ(FreeSpace().freeClusters, 993);
}

}  // namespace
}  // namespace txpc::machine
