/*
 * Checks the toolkit's file and disk calls against files in the host directory behind drive C. The
 * fixture lays down a small tree for each test, and the tests compare both the result and the DOS
 * error number left behind. That number is shared by the calls on one context, so it is read
 * before another call can replace it. The disk test builds its own machine with an extra drive
 * instead.
 */
#include "toolkit/files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/dos_call.h"
#include "toolkit/testing/toolkit_fixture.h"

namespace txpc::toolkit {
namespace {

using testing::ToolkitPc;
using testing::WriteHostFile;

class FilesTest : public ::testing::Test {
 protected:
  // Later tests rely on these sizes: 5 bytes, empty, and 70,000, which does not fit in 16 bits.
  FilesTest() {
    WriteHostFile(pc_.Host('C', "ONE.TXT"), "12345");
    WriteHostFile(pc_.Host('C', "TWO.TXT"), "");
    WriteHostFile(pc_.Host('C', "THREE.DOC"), std::string(70'000, 'x'));
    std::filesystem::create_directories(pc_.Host('C', "SUB"));
    WriteHostFile(pc_.Host('C', "SUB/INNER.TXT"), "in");
  }
  Toolkit& Kit() { return pc_.Kit(); }
  ProgramContext& Ctx() { return pc_.Ctx(); }
  int Number() { return DosErrorNumber(pc_.Ctx()); }

  ToolkitPc pc_;
};

TEST_F(FilesTest, FileExists) {
  struct Case {
    std::string spec;
    bool want;
    int number;
  };
  // No match in an existing directory leaves 0; an unknown directory gives 76 and an unknown drive
  // 77.
  const std::vector<Case> cases = {
      {"ONE.TXT", true, 0},
      {"one.txt", true, 0},
      {"*.DOC", true, 0},
      {"C:\\SUB\\INNER.TXT", true, 0},
      {"MISSING.TXT", false, 0},
      {"SUB", false, 0},  // directories do not count
      {"NODIR\\ONE.TXT", false, 76},
      {"Q:ONE.TXT", false, 77},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileExists(Ctx(), c.spec), c.want) << c.spec;
    EXPECT_EQ(Number(), c.number) << c.spec;
  }
}

TEST_F(FilesTest, CountFiles) {
  // A count of 3 leaves out both SUB and the file inside it.
  EXPECT_EQ(CountFiles(Ctx(), "*.*"), 3);
  EXPECT_EQ(CountFiles(Ctx(), "*.TXT"), 2);
  EXPECT_EQ(CountFiles(Ctx(), "*.XYZ"), 0);
  EXPECT_EQ(Number(), 0);
  EXPECT_EQ(CountFiles(Ctx(), "NODIR\\*.*"), 0);
  EXPECT_EQ(Number(), 76);
}

TEST_F(FilesTest, FileSize) {
  EXPECT_EQ(FileSize(Ctx(), "ONE.TXT"), 5);
  EXPECT_EQ(FileSize(Ctx(), "TWO.TXT"), 0);
  EXPECT_EQ(FileSize(Ctx(), "THREE.DOC"), 70'000);
  // An empty file already gives 0, so failure needs the separate value -1.
  EXPECT_EQ(FileSize(Ctx(), "MISSING.TXT"), -1);
  EXPECT_EQ(Number(), 53);
}

TEST_F(FilesTest, AttributesDeleteAndReadOnly) {
  EXPECT_EQ(GetFileAttr(Ctx(), "ONE.TXT"), 32);
  SetFileAttr(Ctx(), "ONE.TXT", 0);
  EXPECT_EQ(Number(), 0);
  EXPECT_EQ(GetFileAttr(Ctx(), "ONE.TXT"), 0);
  EXPECT_EQ(GetFileAttr(Ctx(), "SUB"), 16);
  EXPECT_EQ(GetFileAttr(Ctx(), "MISSING.TXT"), -1);
  EXPECT_EQ(Number(), 53);
  SetFileAttr(Ctx(), "MISSING.TXT", 0);
  EXPECT_EQ(Number(), 53);

  // Attribute 1 is read-only: the delete fails with 75 and the host file stays.
  SetFileAttr(Ctx(), "TWO.TXT", 1);
  DeleteFile(Ctx(), "TWO.TXT");
  EXPECT_EQ(Number(), 75);
  EXPECT_TRUE(std::filesystem::exists(pc_.Host('C', "TWO.TXT")));
  DeleteFile(Ctx(), "ONE.TXT");
  EXPECT_EQ(Number(), 0);
  EXPECT_FALSE(std::filesystem::exists(pc_.Host('C', "ONE.TXT")));
  DeleteFile(Ctx(), "ONE.TXT");
  EXPECT_EQ(Number(), 53);
}

TEST(DiskTest, CapacityOfTheGeometry) {
  machine::DriveConfig d;
  d.letter = 'D';
  d.bytesPerSector = 512;
  d.sectorsPerCluster = 4;
  d.totalClusters = 1000;
  // A cluster holds 4 * 512 = 2048 bytes, so this quota leaves 10 of the 1000 clusters free.
  d.quotaBytes = 2048 * 10;
  std::vector<machine::DriveConfig> drives = testing::StandardDrives();
  drives.push_back(d);
  ToolkitPc pc(drives);
  const DiskInfo info = GetDiskInfo(pc.Ctx(), "d");
  EXPECT_EQ(info.bytesPerSector, 512);
  EXPECT_EQ(info.sectorsPerCluster, 4);
  EXPECT_EQ(info.totalClusters, 1000);
  EXPECT_EQ(info.freeClusters, 10);
  EXPECT_EQ(DiskTotalBytes(pc.Ctx(), "D"), 2048 * 1000);
  EXPECT_EQ(DiskFreeBytes(pc.Ctx(), "D:"), 2048 * 10);
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 0);
  EXPECT_EQ(DiskFreeBytes(pc.Ctx(), "Q"), 0);
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 77);
  const DiskInfo none = GetDiskInfo(pc.Ctx(), "Q");
  // The OR is 0 only if all four fields are 0.
  EXPECT_EQ(none.bytesPerSector | none.sectorsPerCluster | none.freeClusters | none.totalClusters, 0);
  EXPECT_EQ(DiskTotalBytes(pc.Ctx(), "Q"), 0);
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 77);
  EXPECT_GT(DiskTotalBytes(pc.Ctx(), ""), 0);  // the current drive
}

// Positions count from 1, so "b" at index 3 gives 4, and 0 means no entry has text.
TEST(LastNonEmptyTest, Cases) {
  const std::vector<std::string> list = {"", "a", "", "b", "", ""};
  EXPECT_EQ(LastNonEmpty(list), 4);
  EXPECT_EQ(LastNonEmpty(std::span(list).first(3)), 2);
  EXPECT_EQ(LastNonEmpty(std::span(list).first(1)), 0);
  EXPECT_EQ(LastNonEmpty(std::span(list).first(0)), 0);
}

}  // namespace
}  // namespace txpc::toolkit
