#include "toolkit/data_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/files.h"
#include "runtime/runtime.h"
#include "runtime/runtime_error.h"
#include "toolkit/testing/toolkit_fixture.h"

namespace txpc::toolkit {
namespace {

using testing::ReadHostFile;
using testing::ToolkitPc;
using testing::WriteHostFile;

// C: as usual, D: with room for 16 clusters of 512 bytes.
std::vector<machine::DriveConfig> DrivesWithQuota() {
  std::vector<machine::DriveConfig> drives = testing::StandardDrives();
  machine::DriveConfig small;
  small.letter = 'D';
  small.sectorsPerCluster = 1;
  small.quotaBytes = 16 * 512;
  drives.push_back(small);
  return drives;
}

class DataFilesTest : public ::testing::Test {
 protected:
  // Lines of ten characters and CR LF.
  static TextFileWriter Lines(int count) {
    return [count](runtime::Files& files, int number) {
      for (int i = 0; i < count; ++i) files.PrintLine(number, std::string(10, static_cast<char>('a' + i)));
    };
  }
  std::vector<std::string> HostNames(char drive) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(pc_.Host(drive)))
      names.push_back(entry.path().filename().string());
    return names;
  }

  ToolkitPc pc_{DrivesWithQuota()};
};

TEST(TemporaryNameTest, TheExtensionBecomesThreeDollars) {
  EXPECT_EQ(TemporaryNameFor("C:\\TALVEX\\TX_NOW.IFO"), "C:\\TALVEX\\TX_NOW.$$$");
  EXPECT_EQ(TemporaryNameFor("UTIL$$$.IFO"), "UTIL$$$.$$$");
  EXPECT_EQ(TemporaryNameFor("D:APP_RUN.BAT"), "D:APP_RUN.$$$");
  EXPECT_EQ(TemporaryNameFor("C:\\A.B\\NOEXT"), "C:\\A.B\\NOEXT.$$$");
}

TEST_F(DataFilesTest, AWholeWriteReplacesTheOldFileAndLeavesNothingElse) {
  WriteHostFile(pc_.Host('C', "DATA.DAT"), "old contents that are longer\r\n");
  WriteFileWhole(pc_.Ctx(), "C:\\DATA.DAT", Lines(2));
  EXPECT_EQ(ReadHostFile(pc_.Host('C', "DATA.DAT")), "aaaaaaaaaa\r\nbbbbbbbbbb\r\n");
  EXPECT_EQ(HostNames('C'), std::vector<std::string>{"DATA.DAT"});
  EXPECT_EQ(pc_.Rt().Files().FreeFile(), 1);
  // A stray temporary file from an earlier power cut is taken over.
  WriteHostFile(pc_.Host('C', "DATA.$$$"), "stray");
  WriteFileWhole(pc_.Ctx(), "DATA.DAT", Lines(1));
  EXPECT_EQ(ReadHostFile(pc_.Host('C', "DATA.DAT")), "aaaaaaaaaa\r\n");
  EXPECT_EQ(HostNames('C'), std::vector<std::string>{"DATA.DAT"});
}

// The quota runs out in the middle of the write: the old file stays as it was, or
// there is none, and the temporary file is gone; the error goes on.
TEST_F(DataFilesTest, AWriteThatRunsOutOfRoomLeavesTheOldFileOrNone) {
  WriteHostFile(pc_.Host('D', "DATA.DAT"), "old\r\n");
  for (const bool oldFile : {true, false}) {
    if (!oldFile) std::filesystem::remove(pc_.Host('D', "DATA.DAT"));
    try {
      WriteFileWhole(pc_.Ctx(), "D:\\DATA.DAT", Lines(700));
      ADD_FAILURE() << "no error";
    } catch (const runtime::RuntimeError& error) {
      EXPECT_EQ(error.Number(), static_cast<int>(runtime::ErrorNumber::kDiskFull));
    }
    EXPECT_EQ(HostNames('D'), oldFile ? std::vector<std::string>{"DATA.DAT"} : std::vector<std::string>{});
    if (oldFile) {
      EXPECT_EQ(ReadHostFile(pc_.Host('D', "DATA.DAT")), "old\r\n");
    }
    EXPECT_EQ(pc_.Rt().Files().FreeFile(), 1);
  }
  // A file that fits: the next write works.
  WriteFileWhole(pc_.Ctx(), "D:\\DATA.DAT", Lines(2));
  EXPECT_EQ(ReadHostFile(pc_.Host('D', "DATA.DAT")), "aaaaaaaaaa\r\nbbbbbbbbbb\r\n");
}

TEST_F(DataFilesTest, AFileMadeByTheCallerGoesInPlaceTheSameWay) {
  pc_.Machine().Poke8(0x7000, 0, 0x42);
  MakeFileWhole(pc_.Ctx(), "C:\\PIC.ICN", [&](const std::string& path) {
    pc_.Rt().Files().SaveImage(path, machine::FarPtr{0x7000, 0}, 1);
  });
  EXPECT_EQ(ReadHostFile(pc_.Host('C', "PIC.ICN")), std::string("\xFD\x00\x70\x00\x00\x01\x00\x42", 8));
  WriteHostFile(pc_.Host('D', "PIC.ICN"), "old");
  EXPECT_THROW(MakeFileWhole(pc_.Ctx(), "D:\\PIC.ICN",
                             [&](const std::string& path) {
                               pc_.Rt().Files().SaveImage(path, machine::FarPtr{0x7000, 0}, 10000);
                             }),
               runtime::RuntimeError);
  EXPECT_EQ(HostNames('D'), std::vector<std::string>{"PIC.ICN"});
  EXPECT_EQ(ReadHostFile(pc_.Host('D', "PIC.ICN")), "old");
}

// A line longer than a string makes the file a bad one: the reader says so,
// the file is closed; other errors go on.
TEST_F(DataFilesTest, AnOverLongLineIsABadFile) {
  WriteHostFile(pc_.Host('C', "LONG.DAT"), "short\r\n" + std::string(32'768, 'x') + "\r\n");
  std::vector<std::string> lines;
  const auto read = [&](runtime::Files& files, int number) {
    while (!files.Eof(number)) lines.push_back(files.LineInput(number));
  };
  EXPECT_FALSE(ReadDataFile(pc_.Ctx(), "LONG.DAT", read));
  EXPECT_EQ(lines, std::vector<std::string>{"short"});
  EXPECT_EQ(pc_.Rt().Files().FreeFile(), 1);
  lines.clear();
  WriteHostFile(pc_.Host('C', "LONG.DAT"), "short\r\n" + std::string(32'767, 'x') + "\r\n");
  EXPECT_TRUE(ReadDataFile(pc_.Ctx(), "LONG.DAT", read));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].size(), 32'767u);
  EXPECT_THROW(ReadDataFile(pc_.Ctx(), "MISSING.DAT", read), runtime::RuntimeError);
}

}  // namespace
}  // namespace txpc::toolkit
