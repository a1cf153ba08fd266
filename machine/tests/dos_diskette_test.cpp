// Diskette drives: their sizes' layouts as DOS reports them, and formatting,
// which empties the host directory without ever leaving it.

#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <filesystem>
#include <string>

#include "machine/diskette.h"
#include "machine/dos/dos.h"
#include "machine/dos/drives.h"
#include "machine/dos/file_system.h"
#include "machine/testing/dos_test_support.h"
#include "machine/testing/headless_machine.h"
#include "machine/testing/temp_dir.h"

namespace txpc::machine {
namespace {

using testing::TempDir;

struct LayoutCase {
  std::string_view text;
  DisketteSize size;
  // The data area alone, without boot sector, FATs and root directory: for 1.44M, 2,847 clusters
  // of 512 bytes make 1,457,664.
  uint64_t capacityBytes;
};

TEST(DisketteLayout, EachSizeHasItsStandardCapacity) {
  // The texts mix upper and lower case because the parser must take both.
  const LayoutCase cases[] = {
      {"360K", DisketteSize::k360K, 362'496},
      {"720k", DisketteSize::k720K, 730'112},
      {"1.2M", DisketteSize::k1200K, 1'213'952},
      {"1.44m", DisketteSize::k1440K, 1'457'664},
  };
  for (const LayoutCase& c : cases) {
    const auto size = ParseDisketteSize(c.text);
    ASSERT_TRUE(size) << c.text;
    EXPECT_EQ(*size, c.size) << c.text;
    EXPECT_EQ(LayoutOf(*size).CapacityBytes(), c.capacityBytes) << c.text;
  }
  // An unknown size and an empty text give no value rather than a default.
  EXPECT_FALSE(ParseDisketteSize("2.88M"));
  EXPECT_FALSE(ParseDisketteSize(""));
  // The arguments are sectors per track, then cylinders; nine sectors occur at both 40 and 80
  // cylinders, so both numbers are needed.
  EXPECT_EQ(DisketteOfShape(9, 80), DisketteSize::k720K);
  EXPECT_EQ(DisketteOfShape(9, 40), DisketteSize::k360K);
  EXPECT_FALSE(DisketteOfShape(10, 80));
  // The drive comes first and the diskette second. A larger drive writes the smaller size of its
  // own family, but 1.44M does not write 1.2M.
  EXPECT_TRUE(DriveWrites(DisketteSize::k1440K, DisketteSize::k720K));
  EXPECT_TRUE(DriveWrites(DisketteSize::k1200K, DisketteSize::k360K));
  EXPECT_FALSE(DriveWrites(DisketteSize::k720K, DisketteSize::k1440K));
  EXPECT_FALSE(DriveWrites(DisketteSize::k1440K, DisketteSize::k1200K));
}

class DisketteDrive : public ::testing::Test {
 protected:
  DisketteDrive() {
    a_.Write("OLD.TXT", "old bytes");
    a_.Write("SUB/DEEP/INNER.DAT", "inner");
    outside_.Write("KEEP.TXT", "outside");
    // Links to a directory and to a file outside the root: formatting has to remove the links
    // themselves and leave their targets alone.
    std::filesystem::create_symlink(outside_.Path(), a_.Path() / "LINKDIR");
    std::filesystem::create_symlink(outside_.Path() / "KEEP.TXT", a_.Path() / "LINK.TXT");
  }

  // Passing false for removable gives a drive A that is fixed and yet has a diskette size, which
  // the drive table must refuse.
  MachineConfig Config(bool removable = true) {
    MachineConfig config = testing::ConfigWithDriveC(c_.Path());
    DriveConfig a;
    a.letter = 'A';
    a.hostRoot = a_.Path();
    a.removable = removable;
    a.diskette = DisketteSize::k1440K;
    a.label = "OLDLABEL";
    config.drives.push_back(a);
    return config;
  }

  TempDir c_, a_, outside_;
};

TEST_F(DisketteDrive, ReportsItsSizesLayoutAndFormatsToAnother) {
  HeadlessMachine pc(Config());
  Drive* a = pc.Machine().Dos().Files().Drives().Find(0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Geometry().totalClusters, 2847);
  EXPECT_EQ(a->Geometry().bytesPerSector, 512);
  EXPECT_EQ(a->Geometry().sectorsPerCluster, 1);

  ASSERT_TRUE(a->Format(DisketteSize::k720K).Ok());
  // Nested directories and links count as entries too, so all of them must be gone, while the root
  // itself must still exist to be examined.
  EXPECT_TRUE(std::filesystem::is_empty(a_.Path()));
  // Nothing the links named is touched.
  EXPECT_TRUE(std::filesystem::exists(outside_.Path() / "KEEP.TXT"));
  // The label from the configuration must not come back after a format.
  EXPECT_FALSE(a->Label());
  const DiskGeometry geometry = a->Geometry();
  // The product is compared because 720K may use other clusters than 1.44M. The first factor is
  // widened so that the multiplication is done in 64 bits.
  EXPECT_EQ(uint64_t{geometry.bytesPerSector} * geometry.sectorsPerCluster * geometry.totalClusters,
            730'112u);
  EXPECT_EQ(geometry.freeClusters, geometry.totalClusters);
  // The drive is still a 1.44M drive: it formats its own size again.
  EXPECT_EQ(a->Settings().diskette, DisketteSize::k1440K);
  ASSERT_TRUE(a->Format(DisketteSize::k1440K).Ok());
  EXPECT_EQ(a->Geometry().totalClusters, 2847);
}

TEST_F(DisketteDrive, RefusesWhatItCannotFormatAndTouchesNothing) {
  HeadlessMachine pc(Config());
  Drive* a = pc.Machine().Dos().Files().Drives().Find(0);
  // The size is refused before anything is deleted, as the checks on the host files below confirm.
  EXPECT_FALSE(a->Format(DisketteSize::k1200K).Ok());
  a->Settings().mediaPresent = false;
  EXPECT_FALSE(a->Format(DisketteSize::k1440K).Ok());
  // Looked up on the host, because the drive now reports no disk.
  EXPECT_TRUE(std::filesystem::exists(a_.Path() / "OLD.TXT"));
  EXPECT_TRUE(std::filesystem::exists(a_.Path() / "SUB/DEEP/INNER.DAT"));
  // Drive C has no diskette size and so cannot be formatted at all.
  EXPECT_FALSE(pc.Machine().Dos().Files().Drives().Find(2)->Format(DisketteSize::k1440K).Ok());
}

TEST_F(DisketteDrive, AFixedDriveCannotBeADisketteDrive) {
  const auto table = DriveTable::Create(Config(false).drives);
  ASSERT_FALSE(table.Ok());
  // The message must name the setting at fault, so that a user can correct the configuration.
  EXPECT_NE(table.Error().find("removable"), std::string::npos) << table.Error();
}

// 44h 0Dh on block device BL with the parameter block at 8000:0000.
Regs BlockIoctl(Machine& machine, uint8_t drive, uint8_t function) {
  Regs regs;
  regs.ax = 0x440D;
  regs.bx = drive;
  // CH = 08h selects the disk category and CL the function: 60h gets the parameters, 40h sets
  // them, 42h formats a track.
  regs.cx = static_cast<uint16_t>(0x0800 | function);
  regs.ds = testing::kScratchSegment;
  regs.dx = 0;
  machine.Int(0x21, regs);
  return regs;
}

TEST_F(DisketteDrive, TheBlockDeviceControlFormatsTheLayoutSet) {
  HeadlessMachine pc(Config());
  Machine& machine = pc.Machine();
  // Block devices count from 1 here, so 1 is A and 3 is C, while Find counts from 0.
  ASSERT_FALSE(BlockIoctl(machine, 1, 0x60).Carry());
  const std::string a = testing::GetBytes(machine, testing::kScratchSegment, 0, 32);
  EXPECT_EQ(a[1], 7);      // 1.44M
  EXPECT_EQ(a[2] & 1, 0);  // removable
  EXPECT_EQ(a[4], 80);     // cylinders
  EXPECT_EQ(a[20], 18);    // sectors a track
  ASSERT_FALSE(BlockIoctl(machine, 3, 0x60).Carry());
  // Type 5 is a fixed disk, and bit 0 of the attributes says the medium cannot be removed.
  EXPECT_EQ(testing::GetBytes(machine, testing::kScratchSegment, 1, 2),
            std::string("\x05\x01", 2));  // fixed C:

  std::string block(32, '\0');
  block[4] = 80;
  // 80 cylinders with 15 sectors a track is the 1.2M shape; the call answers 13, invalid data.
  block[20] = 15;  // 1.2M: not a size this drive writes
  testing::PutBytes(machine, testing::kScratchSegment, 0, block);
  EXPECT_EQ(BlockIoctl(machine, 1, 0x40).ax, 13);
  block[20] = 9;  // 720K
  testing::PutBytes(machine, testing::kScratchSegment, 0, block);
  ASSERT_FALSE(BlockIoctl(machine, 1, 0x40).Carry());
  // 42h reads a different block at the same address; zeros name head 0 and cylinder 0. That one
  // request empties the whole directory.
  testing::PutBytes(machine, testing::kScratchSegment, 0, std::string(7, '\0'));
  ASSERT_FALSE(BlockIoctl(machine, 1, 0x42).Carry());
  EXPECT_TRUE(std::filesystem::is_empty(a_.Path()));
  Regs space;
  space.ax = 0x3600;  // INT 21h AH=36h of A:
  space.dx = 1;
  machine.Int(0x21, space);
  // AX is sectors per cluster, CX bytes per sector and DX total clusters, so the product shows
  // that the layout set by 40h was used.
  EXPECT_EQ(uint32_t{space.ax} * space.cx * space.dx, 730'112u);
  EXPECT_EQ(BlockIoctl(machine, 3, 0x42).ax, 1);  // C: takes no diskettes
  machine.Dos().Files().Drives().Find(0)->Settings().mediaPresent = false;
  // With the disk out the answer is 21, drive not ready, rather than a refusal of the function.
  EXPECT_EQ(BlockIoctl(machine, 1, 0x42).ax, 21);
}

}  // namespace
}  // namespace txpc::machine
