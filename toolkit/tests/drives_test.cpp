/*
 * Checks the drive routines on an emulated PC where A has no disk, B is write-protected, C is the
 * current drive and Q does not exist. Results are confirmed through the error number, the current
 * drive or the host directory behind the drive. Labels and the current drive carry over from step
 * to step within a test, so the order of the steps matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "toolkit/dos_call.h"
#include "toolkit/files.h"
#include "toolkit/testing/toolkit_fixture.h"

namespace txpc::toolkit {
namespace {

using testing::ReadHostFile;
using testing::ToolkitPc;
using testing::WriteHostFile;

TEST(DriveWritableTest, LeavesNoTestFileAndNeverTouchesAUsersFile) {
  ToolkitPc pc;
  EXPECT_TRUE(DriveWritable(pc.Ctx(), "C"));
  EXPECT_TRUE(DriveWritable(pc.Ctx(), ""));
  // C's host directory starts empty, so a test file left by either call would show up here.
  EXPECT_TRUE(std::filesystem::is_empty(pc.Host('C')));

  WriteHostFile(pc.Host('C', "LIKE-WOW.MAN"), "the user's own");
  EXPECT_TRUE(DriveWritable(pc.Ctx(), "c"));
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 0);
  EXPECT_EQ(ReadHostFile(pc.Host('C', "LIKE-WOW.MAN")), "the user's own");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pc.Host('C')), {}), 1);
}

TEST(DriveWritableTest, FailuresGiveTheirNumbers) {
  ToolkitPc pc;
  EXPECT_FALSE(DriveWritable(pc.Ctx(), "B"));
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 70);
  EXPECT_FALSE(DriveWritable(pc.Ctx(), "A"));
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 71);
  EXPECT_FALSE(DriveWritable(pc.Ctx(), "Q"));
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 77);
  EXPECT_TRUE(std::filesystem::is_empty(pc.Host('B')));
}

TEST(DriveReadyTest, Cases) {
  ToolkitPc pc;
  EXPECT_TRUE(DriveReady(pc.Ctx(), "C"));
  EXPECT_TRUE(DriveReady(pc.Ctx(), ""));
  EXPECT_FALSE(DriveReady(pc.Ctx(), "A"));
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 71);
  EXPECT_FALSE(DriveReady(pc.Ctx(), "Q"));
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 77);
}

TEST(VolumeLabelTest, GetAndSet) {
  ToolkitPc pc;
  EXPECT_EQ(GetVolumeLabel(pc.Ctx(), "C"), "");
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 53);
  // Cut at 11 characters, the size of a DOS name field; the shorter WORK below comes back padded
  // with seven blanks to the same 11.
  SetVolumeLabel(pc.Ctx(), "C", "LONGER THAN ELEVEN");
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 0);
  EXPECT_EQ(GetVolumeLabel(pc.Ctx(), "C"), "LONGER THAN");
  SetVolumeLabel(pc.Ctx(), "", "WORK");
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 0);
  EXPECT_EQ(GetVolumeLabel(pc.Ctx(), ""), "WORK       ");
  EXPECT_EQ(GetVolumeLabel(pc.Ctx(), "A"), "");
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 71);
  SetVolumeLabel(pc.Ctx(), "Q", "X");
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 77);
}

// What TX_UTIL's label field can type: DOS upper-cases it on create and on
// rename alike and keeps code-page letters; a character DOS refuses in a name
// gives 67 on create and 75 on rename.
TEST(VolumeLabelTest, WhatTheDialogTypes) {
  ToolkitPc pc;
  // No label exists yet, so this one is created; the next two calls find one and rename it. A
  // refused rename leaves the old label standing.
  SetVolumeLabel(pc.Ctx(), "C", "my disk");
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 0);
  EXPECT_EQ(GetVolumeLabel(pc.Ctx(), "C"), "MY DISK    ");
  // The space after \x82 also ends the hex escape; a letter from a to f there would be read as
  // part of it.
  SetVolumeLabel(pc.Ctx(), "C", "caf\x82 ok");
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 0);
  EXPECT_EQ(GetVolumeLabel(pc.Ctx(), "C"), "CAF\x82 OK    ");
  SetVolumeLabel(pc.Ctx(), "C", "no.dots");
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 75);
  EXPECT_EQ(GetVolumeLabel(pc.Ctx(), "C"), "CAF\x82 OK    ");
  SetVolumeLabel(pc.Ctx(), "C", "");  // a cleared field: no label
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 0);
  EXPECT_EQ(GetVolumeLabel(pc.Ctx(), "C"), "");
  // Relies on the label having been removed just above: with one present this would be a rename
  // and give 75.
  SetVolumeLabel(pc.Ctx(), "C", "a+b");
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 67);
}

TEST(DriveListTest, CurrentSelectExistsAndLast) {
  ToolkitPc pc;
  SetDosErrorNumber(pc.Ctx(), 99);
  EXPECT_EQ(CurrentDrive(pc.Ctx()), 'C');
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 0);

  // An empty name is an error here, though DriveReady accepts it; DriveExists answers false for it
  // and leaves the number at 0.
  SetDrive(pc.Ctx(), "");
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 82);
  EXPECT_EQ(CurrentDrive(pc.Ctx()), 'C');
  SetDrive(pc.Ctx(), "q");
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 77);
  EXPECT_EQ(CurrentDrive(pc.Ctx()), 'C');
  SetDrive(pc.Ctx(), "b:");
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 0);
  EXPECT_EQ(CurrentDrive(pc.Ctx()), 'B');

  SetDosErrorNumber(pc.Ctx(), 99);
  EXPECT_FALSE(DriveExists(pc.Ctx(), ""));
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 0);
  EXPECT_TRUE(DriveExists(pc.Ctx(), "a"));  // a drive without a disk can still be made current
  EXPECT_TRUE(DriveExists(pc.Ctx(), "C"));
  EXPECT_FALSE(DriveExists(pc.Ctx(), "Q"));
  EXPECT_EQ(CurrentDrive(pc.Ctx()), 'B');

  // Asked once from B and once from C: the answer must not depend on the current drive, nor change
  // it.
  EXPECT_EQ(LastDrive(pc.Ctx()), 'C');
  EXPECT_EQ(CurrentDrive(pc.Ctx()), 'B');
  SetDrive(pc.Ctx(), "C");
  EXPECT_EQ(LastDrive(pc.Ctx()), 'C');
}

}  // namespace
}  // namespace txpc::toolkit
