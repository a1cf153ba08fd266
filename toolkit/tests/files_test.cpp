#include "toolkit/files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/dos_call.h"
#include "toolkit_fixture.h"

namespace txpc::toolkit {
namespace {

using testing::ToolkitPc;
using testing::WriteHostFile;

class FilesTest : public ::testing::Test {
 protected:
  FilesTest() {
    WriteHostFile(pc_.Host('C', "ONE.TXT"), "12345");
    WriteHostFile(pc_.Host('C', "TWO.TXT"), "");
    WriteHostFile(pc_.Host('C', "THREE.DOC"), std::string(70'000, 'x'));
    std::filesystem::create_directories(pc_.Host('C', "SUB"));
    WriteHostFile(pc_.Host('C', "SUB/INNER.TXT"), "in");
  }
  Toolkit& Kit() { return pc_.Kit(); }
  int Number() { return DosErrorNumber(pc_.Kit()); }

  ToolkitPc pc_;
};

TEST_F(FilesTest, FileExists) {
  struct Case {
    std::string spec;
    bool want;
    int number;
  };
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
    EXPECT_EQ(FileExists(Kit(), c.spec), c.want) << c.spec;
    EXPECT_EQ(Number(), c.number) << c.spec;
  }
}

TEST_F(FilesTest, CountFiles) {
  EXPECT_EQ(CountFiles(Kit(), "*.*"), 3);
  EXPECT_EQ(CountFiles(Kit(), "*.TXT"), 2);
  EXPECT_EQ(CountFiles(Kit(), "*.XYZ"), 0);
  EXPECT_EQ(Number(), 0);
  EXPECT_EQ(CountFiles(Kit(), "NODIR\\*.*"), 0);
  EXPECT_EQ(Number(), 76);
}

TEST_F(FilesTest, FileSize) {
  EXPECT_EQ(FileSize(Kit(), "ONE.TXT"), 5);
  EXPECT_EQ(FileSize(Kit(), "TWO.TXT"), 0);
  EXPECT_EQ(FileSize(Kit(), "THREE.DOC"), 70'000);
  EXPECT_EQ(FileSize(Kit(), "MISSING.TXT"), -1);
  EXPECT_EQ(Number(), 53);
}

TEST_F(FilesTest, AttributesDeleteAndReadOnly) {
  EXPECT_EQ(GetFileAttr(Kit(), "ONE.TXT"), 32);
  SetFileAttr(Kit(), "ONE.TXT", 0);
  EXPECT_EQ(Number(), 0);
  EXPECT_EQ(GetFileAttr(Kit(), "ONE.TXT"), 0);
  EXPECT_EQ(GetFileAttr(Kit(), "SUB"), 16);
  EXPECT_EQ(GetFileAttr(Kit(), "MISSING.TXT"), -1);
  EXPECT_EQ(Number(), 53);
  SetFileAttr(Kit(), "MISSING.TXT", 0);
  EXPECT_EQ(Number(), 53);

  SetFileAttr(Kit(), "TWO.TXT", 1);
  DeleteFile(Kit(), "TWO.TXT");
  EXPECT_EQ(Number(), 75);
  EXPECT_TRUE(std::filesystem::exists(pc_.Host('C', "TWO.TXT")));
  DeleteFile(Kit(), "ONE.TXT");
  EXPECT_EQ(Number(), 0);
  EXPECT_FALSE(std::filesystem::exists(pc_.Host('C', "ONE.TXT")));
  DeleteFile(Kit(), "ONE.TXT");
  EXPECT_EQ(Number(), 53);
}

TEST(DiskTest, CapacityOfTheGeometry) {
  machine::DriveConfig d;
  d.letter = 'D';
  d.bytesPerSector = 512;
  d.sectorsPerCluster = 4;
  d.totalClusters = 1000;
  d.quotaBytes = 2048 * 10;
  std::vector<machine::DriveConfig> drives = testing::StandardDrives();
  drives.push_back(d);
  ToolkitPc pc(drives);
  const DiskInfo info = GetDiskInfo(pc.Kit(), "d");
  EXPECT_EQ(info.bytesPerSector, 512);
  EXPECT_EQ(info.sectorsPerCluster, 4);
  EXPECT_EQ(info.totalClusters, 1000);
  EXPECT_EQ(info.freeClusters, 10);
  EXPECT_EQ(DiskTotalBytes(pc.Kit(), "D"), 2048 * 1000);
  EXPECT_EQ(DiskFreeBytes(pc.Kit(), "D:"), 2048 * 10);
  EXPECT_EQ(DosErrorNumber(pc.Kit()), 0);
  EXPECT_EQ(DiskFreeBytes(pc.Kit(), "Q"), 0);
  EXPECT_EQ(DosErrorNumber(pc.Kit()), 77);
  const DiskInfo none = GetDiskInfo(pc.Kit(), "Q");
  EXPECT_EQ(none.bytesPerSector | none.sectorsPerCluster | none.freeClusters | none.totalClusters, 0);
  EXPECT_EQ(DiskTotalBytes(pc.Kit(), "Q"), 0);
  EXPECT_EQ(DosErrorNumber(pc.Kit()), 77);
  EXPECT_GT(DiskTotalBytes(pc.Kit(), ""), 0);  // the current drive
}

TEST(LastNonEmptyTest, Cases) {
  const std::vector<std::string> list = {"", "a", "", "b", "", ""};
  EXPECT_EQ(LastNonEmpty(list), 4);
  EXPECT_EQ(LastNonEmpty(std::span(list).first(3)), 2);
  EXPECT_EQ(LastNonEmpty(std::span(list).first(1)), 0);
  EXPECT_EQ(LastNonEmpty(std::span(list).first(0)), 0);
}

}  // namespace
}  // namespace txpc::toolkit
