#include <gtest/gtest.h>

#include <string>

#include "toolkit/dos_call.h"
#include "toolkit/files.h"
#include "toolkit_fixture.h"

namespace txpc::toolkit {
namespace {

using testing::ReadHostFile;
using testing::ToolkitPc;
using testing::WriteHostFile;

TEST(DriveWritableTest, LeavesNoTestFileAndNeverTouchesAUsersFile) {
  ToolkitPc pc;
  EXPECT_TRUE(DriveWritable(pc.Kit(), "C"));
  EXPECT_TRUE(DriveWritable(pc.Kit(), ""));
  EXPECT_TRUE(std::filesystem::is_empty(pc.Host('C')));

  WriteHostFile(pc.Host('C', "LIKE-WOW.MAN"), "the user's own");
  EXPECT_TRUE(DriveWritable(pc.Kit(), "c"));
  EXPECT_EQ(DosErrorNumber(pc.Kit()), 0);
  EXPECT_EQ(ReadHostFile(pc.Host('C', "LIKE-WOW.MAN")), "the user's own");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pc.Host('C')), {}), 1);
}

TEST(DriveWritableTest, FailuresGiveTheirNumbers) {
  ToolkitPc pc;
  EXPECT_FALSE(DriveWritable(pc.Kit(), "B"));
  EXPECT_EQ(DosErrorNumber(pc.Kit()), 70);
  EXPECT_FALSE(DriveWritable(pc.Kit(), "A"));
  EXPECT_EQ(DosErrorNumber(pc.Kit()), 71);
  EXPECT_FALSE(DriveWritable(pc.Kit(), "Q"));
  EXPECT_EQ(DosErrorNumber(pc.Kit()), 77);
  EXPECT_TRUE(std::filesystem::is_empty(pc.Host('B')));
}

TEST(DriveReadyTest, Cases) {
  ToolkitPc pc;
  EXPECT_TRUE(DriveReady(pc.Kit(), "C"));
  EXPECT_TRUE(DriveReady(pc.Kit(), ""));
  EXPECT_FALSE(DriveReady(pc.Kit(), "A"));
  EXPECT_EQ(DosErrorNumber(pc.Kit()), 71);
  EXPECT_FALSE(DriveReady(pc.Kit(), "Q"));
  EXPECT_EQ(DosErrorNumber(pc.Kit()), 77);
}

TEST(VolumeLabelTest, GetAndSet) {
  ToolkitPc pc;
  EXPECT_EQ(GetVolumeLabel(pc.Kit(), "C"), "");
  EXPECT_EQ(DosErrorNumber(pc.Kit()), 53);
  SetVolumeLabel(pc.Kit(), "C", "LONGER THAN ELEVEN");
  EXPECT_EQ(DosErrorNumber(pc.Kit()), 0);
  EXPECT_EQ(GetVolumeLabel(pc.Kit(), "C"), "LONGER THAN");
  SetVolumeLabel(pc.Kit(), "", "WORK");
  EXPECT_EQ(DosErrorNumber(pc.Kit()), 0);
  EXPECT_EQ(GetVolumeLabel(pc.Kit(), ""), "WORK       ");
  EXPECT_EQ(GetVolumeLabel(pc.Kit(), "A"), "");
  EXPECT_EQ(DosErrorNumber(pc.Kit()), 71);
  SetVolumeLabel(pc.Kit(), "Q", "X");
  EXPECT_EQ(DosErrorNumber(pc.Kit()), 77);
}

TEST(DriveListTest, CurrentSelectExistsAndLast) {
  ToolkitPc pc;
  SetDosErrorNumber(pc.Kit(), 99);
  EXPECT_EQ(CurrentDrive(pc.Kit()), 'C');
  EXPECT_EQ(DosErrorNumber(pc.Kit()), 0);

  SetDrive(pc.Kit(), "");
  EXPECT_EQ(DosErrorNumber(pc.Kit()), 82);
  EXPECT_EQ(CurrentDrive(pc.Kit()), 'C');
  SetDrive(pc.Kit(), "q");
  EXPECT_EQ(DosErrorNumber(pc.Kit()), 77);
  EXPECT_EQ(CurrentDrive(pc.Kit()), 'C');
  SetDrive(pc.Kit(), "b:");
  EXPECT_EQ(DosErrorNumber(pc.Kit()), 0);
  EXPECT_EQ(CurrentDrive(pc.Kit()), 'B');

  SetDosErrorNumber(pc.Kit(), 99);
  EXPECT_FALSE(DriveExists(pc.Kit(), ""));
  EXPECT_EQ(DosErrorNumber(pc.Kit()), 0);
  EXPECT_TRUE(DriveExists(pc.Kit(), "a"));  // a drive without a disk can still be made current
  EXPECT_TRUE(DriveExists(pc.Kit(), "C"));
  EXPECT_FALSE(DriveExists(pc.Kit(), "Q"));
  EXPECT_EQ(CurrentDrive(pc.Kit()), 'B');

  EXPECT_EQ(LastDrive(pc.Kit()), 'C');
  EXPECT_EQ(CurrentDrive(pc.Kit()), 'B');
  SetDrive(pc.Kit(), "C");
  EXPECT_EQ(LastDrive(pc.Kit()), 'C');
}

}  // namespace
}  // namespace txpc::toolkit
