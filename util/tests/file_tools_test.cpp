// TX_UTIL's copy and move, erase, rename and attributes tools, run as a user
// runs them on the fixture tree C:\WORK, with D:, the diskette in A: and the
// empty B: as destinations.

#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "util/destination_directory.h"
#include "util/tests/file_tools_fixture.h"

namespace txpc::util::testing {
namespace {

namespace fs = std::filesystem;

class CopyMoveTest : public ToolsScenario {
 protected:
  CopyMoveTest() { std::filesystem::create_directories(D("DEST")); }
  std::string DFile(const std::string& relative) const { return toolkit::testing::ReadHostFile(D(relative)); }
};

TEST_F(CopyMoveTest, CopiesTheTaggedFilesToADirectoryPickedByKeys) {
  ListWork();
  Start();
  TagZetaAndReadme();
  CopyTo(3, 1);
  Wait(1'000 * kMs);
  Check([this] {
    EXPECT_EQ(DFile("DEST/ZETA.TXT"), std::string(120, 'x'));
    EXPECT_EQ(DFile("DEST/README"), std::string(45, 'x'));
    EXPECT_EQ(fs::last_write_time(D("DEST/ZETA.TXT")), fs::last_write_time(C("WORK/ZETA.TXT")));
    EXPECT_EQ(fs::last_write_time(D("DEST/README")), fs::last_write_time(C("WORK/README")));
    EXPECT_FALSE(fs::exists(D("DEST/MID.C")));
    EXPECT_TRUE(fs::exists(C("WORK/ZETA.TXT")));
    // A copy keeps the tags.
    EXPECT_TRUE(Tagged(8));
    EXPECT_TRUE(Tagged(10));
    EXPECT_FALSE(Tagged(9));
  });
  Boot();
}

TEST_F(CopyMoveTest, MovesAFileToTheDisketteByClicks) {
  ListWork();
  Start();
  Choose(10, 300 * kMs);  // mid.c
  Press(kCopyCell);
  Click(420, 16 * 12 + 8);  // " Move All Tagged Files ", the menu's second line at text row 12
  Click(340, 16 * 12 + 8);  // " A Drive  ", the first line at text row 13
  Wait(500 * kMs);
  Click(260, 16 * 8 + 8);  // "A:\", the tree's only line at row 9
  Wait(1'000 * kMs);
  Check([this] {
    EXPECT_EQ(toolkit::testing::ReadHostFile(A("MID.C")), std::string(3000, 'x'));
    EXPECT_FALSE(fs::exists(C("WORK/MID.C")));
    // The list was read again: mid.c is gone from it, nothing is tagged.
    EXPECT_EQ(ListRow(11).substr(0, 10), "locked.txt");
    EXPECT_FALSE(Tagged(8));
  });
  Boot();
}

// locked.txt is read-only: its move leaves the copy and the source, says so,
// and goes on with secret.sys.
TEST_F(CopyMoveTest, AMoveWhoseSourceStaysSaysSoAndGoesOn) {
  ListWork();
  Start();
  Choose(11, 300 * kMs);  // locked.txt, row 12
  Choose(0, 300 * kMs);   // secret.sys
  CopyTo(3, 1, true);
  Check([this] { EXPECT_TRUE(MessageAt("locked.txt could not be deleted")); });
  Wait(3'000 * kMs);
  Check([this] {
    EXPECT_EQ(DFile("DEST/LOCKED.TXT"), std::string(120, 'x'));
    EXPECT_TRUE(fs::exists(C("WORK/LOCKED.TXT")));
    EXPECT_EQ(DFile("DEST/SECRET.SYS"), std::string(7, 'x'));
    EXPECT_FALSE(fs::exists(C("WORK/SECRET.SYS")));
  });
  Boot();
}

// A directory longer than the menu's line is cut on it only.
TEST(CutTreeLines, CutsTheShownLineTo56Characters) {
  const std::string deep = "D:\\AAAAAAAA.AAA\\BBBBBBBB.BBB\\CCCCCCCC.CCC\\DDDDDDDD.DDD\\GGGGGGGG";
  const TreeMenuLines lines = CutTreeLines({"", "D:\\", deep});
  ASSERT_EQ(lines.shown.size(), 3u);
  EXPECT_EQ(lines.shown[1], "D:\\");
  EXPECT_EQ(lines.shown[2], deep.substr(0, 56));
  EXPECT_EQ(lines.width, 56);
  EXPECT_EQ(CutTreeLines({"", "C:\\"}).width, 23);
}

// D:\SRC listed, and D:\ALIAS a second name of it (a link on the host).
TEST_F(CopyMoveTest, RefusesTheListedDirectoryAlsoByAnotherName) {
  std::filesystem::create_directories(D("SRC"));
  std::ofstream(D("SRC/ONE.TXT")) << "one";
  std::filesystem::create_directory_symlink("SRC", D("ALIAS"));
  PutText("TALVEX/TX_NOW.IFO", "D:\\SRC\\*.*\r\n");
  Start();
  Key("+");
  // D:'s tree sorted: D:\, D:\ALIAS, D:\DEST, D:\SRC.
  for (const int line : {3, 1}) {
    CopyTo(3, line);
    Check([this, line] { EXPECT_TRUE(MessageAt("Cannot copy files to same path !!", 77, 216, 9)) << line; });
    Wait(3'500 * kMs);
  }
  Check([this] { EXPECT_EQ(DFile("SRC/ONE.TXT"), "one"); });
  Boot();
}

// D: holds three clusters of 4,096 bytes, one of them \DEST's: readme and
// zeta take one each, so secret.sys (7 bytes) finds the disk full.
class SpaceTest : public CopyMoveTest {
 protected:
  SpaceTest() {
    machine::DriveConfig& d = config_.drives.back();
    d.quotaBytes = 3 * 4096;
    d.sectorsPerCluster = 8;
  }
};

TEST_F(SpaceTest, AFileNeedsWholeClusters) {
  ListWork();
  Start();
  TagZetaAndReadme();
  Choose(2, 300 * kMs);  // secret.sys, row 13
  CopyTo(3, 1);
  Check([this] {
    EXPECT_TRUE(MessageAt("Disk full on D: Drive."));
    EXPECT_TRUE(fs::exists(D("DEST/ZETA.TXT")));
    EXPECT_TRUE(fs::exists(D("DEST/README")));
    EXPECT_FALSE(fs::exists(D("DEST/SECRET.SYS")));
  });
  Key("a");
  ExpectPickerWaitingAfter("the key that ends the disk-full message");
  Boot();
}

// A fourth cluster holds the secret.sys already there, which counts as free.
TEST_F(SpaceTest, AnExistingTargetCountsAsFree) {
  config_.drives.back().quotaBytes = 4 * 4096;
  std::ofstream(D("DEST/SECRET.SYS")) << "1";
  ListWork();
  Start();
  TagZetaAndReadme();
  Choose(2, 300 * kMs);
  CopyTo(3, 1);
  Wait(500 * kMs);
  Check([this] {
    EXPECT_EQ(DFile("DEST/SECRET.SYS"), std::string(7, 'x'));
    EXPECT_TRUE(fs::exists(D("DEST/README")));
    EXPECT_FALSE(MessageAt("Disk full on D: Drive."));
  });
  Boot();
}

// Each answer of the copy: its message, and whether the second tagged file
// (readme) is copied after the first (zeta.txt) failed.
class CopyErrorTest : public CopyMoveTest {
 protected:
  void CopyBothTo(int drive, int directory) {
    ListWork();
    Start();
    TagZetaAndReadme();
    CopyTo(drive, directory);
  }
};

TEST_F(CopyErrorTest, DirectoryFullEndsTheRun) {
  // A host entry DOS does not show takes zeta.txt's name: the create is refused.
  fs::create_symlink("nowhere", D("DEST/ZETA.TXT"));
  CopyBothTo(3, 1);
  Check([this] { EXPECT_TRUE(MessageAt("Directory full on D: Drive.")); });
  Key("Enter");
  Check([this] { EXPECT_FALSE(fs::exists(D("DEST/README"))); });
  Boot();
}

// readme grew on the host after the listing: the space test passes on its
// listed size, the write finds the disk full, and no part of it is left.
TEST_F(CopyErrorTest, DiskFullWhileWritingEndsTheRunAndLeavesNoPart) {
  machine::DriveConfig& d = config_.drives.back();
  d.quotaBytes = 2 * 4096;  // \DEST and one cluster free
  d.sectorsPerCluster = 8;
  ListWork();
  Start();
  Choose(9, 300 * kMs);  // readme
  Choose(0, 300 * kMs);  // mid.c
  Check([this] { std::ofstream(C("WORK/README")) << std::string(5000, 'y'); });
  CopyTo(3, 1);
  Check([this] { EXPECT_TRUE(MessageAt("Disk full on D: Drive.")); });
  Key("Enter");
  Check([this] {
    EXPECT_FALSE(fs::exists(D("DEST/README")));
    EXPECT_FALSE(fs::exists(D("DEST/MID.C")));
  });
  Boot();
}

TEST_F(CopyErrorTest, AWriteProtectedDisketteEndsTheRun) {
  config_.drives[1].writeProtected = true;
  CopyBothTo(0, 0);
  Check([this] { EXPECT_TRUE(MessageAt("Disk write-protected !")); });
  Wait(3'000 * kMs);
  Check([this] { EXPECT_TRUE(fs::is_empty(A())); });
  Boot();
}

TEST_F(CopyErrorTest, AReadOnlyTargetIsSkipped) {
  std::ofstream(D("DEST/ZETA.TXT")) << "kept";
  const uint8_t readOnly = 0x21;
  ASSERT_EQ(::setxattr(D("DEST/ZETA.TXT").c_str(), "user.dos.attrib", &readOnly, 1, 0), 0);
  CopyBothTo(3, 1);
  Check([this] { EXPECT_TRUE(MessageAt("D:\\DEST\\zeta.txt     is a READ ONLY file!")); });
  Wait(3'000 * kMs);
  Check([this] {
    EXPECT_EQ(DFile("DEST/ZETA.TXT"), "kept");
    EXPECT_EQ(DFile("DEST/README"), std::string(45, 'x'));
  });
  Boot();
}

// The diskette taken out of A: while the run shows that zeta.txt is read-only
// there: readme finds the drive not ready, the run goes on to its end, and
// nothing is left half written.
TEST_F(CopyErrorTest, ADisketteTakenOutMidRunIsNotReady) {
  std::ofstream(A("ZETA.TXT")) << "kept";
  const uint8_t readOnly = 0x21;
  ASSERT_EQ(::setxattr(A("ZETA.TXT").c_str(), "user.dos.attrib", &readOnly, 1, 0), 0);
  CopyBothTo(0, 0);
  Check([this] {
    EXPECT_TRUE(MessageAt("A:\\zeta.txt     is a READ ONLY file!"));
    pc_->DriveSettings('A').mediaPresent = false;
  });
  Wait(2'300 * kMs);
  Check([this] { EXPECT_TRUE(MessageAt("Drive A: Not Ready!")); });
  Wait(3'000 * kMs);
  Check([this] {
    EXPECT_EQ(toolkit::testing::ReadHostFile(A("ZETA.TXT")), "kept");
    EXPECT_FALSE(fs::exists(A("README")));
    EXPECT_TRUE(fs::exists(C("WORK/README")));
  });
  ExpectPickerWaitingAfter("the messages");
  Boot();
}

// zeta.txt vanishes from the host between the listing and the copy.
TEST_F(CopyErrorTest, AFileThatVanishedIsAnUndefinedErrorAndEndsTheRun) {
  ListWork();
  Start();
  TagZetaAndReadme();
  Check([this] { fs::remove(C("WORK/ZETA.TXT")); });
  CopyTo(3, 1);
  Check([this] { EXPECT_TRUE(MessageAt("Undefined Error! Press Any-Key.")); });
  Key("Esc");
  Check([this] {
    EXPECT_FALSE(fs::exists(D("DEST/ZETA.TXT")));
    EXPECT_FALSE(fs::exists(D("DEST/README")));
  });
  Boot();
}

class EraseTest : public ToolsScenario {};

TEST_F(EraseTest, ErasesEveryTaggedFileAndGoesOnPastAReadOnlyOne) {
  ListWork();
  Start();
  TagZetaAndReadme();
  Choose(1, 300 * kMs);  // locked.txt, row 12
  Press(kEraseCell);
  Choose(0, 300 * kMs);
  Check([this] { EXPECT_TRUE(MessageAt("File is marked READ ONLY!")); });
  Wait(2'500 * kMs);
  Check([this] {
    EXPECT_FALSE(fs::exists(C("WORK/ZETA.TXT")));
    EXPECT_FALSE(fs::exists(C("WORK/README")));
    EXPECT_TRUE(fs::exists(C("WORK/LOCKED.TXT")));
    EXPECT_TRUE(fs::exists(C("WORK/MID.C")));
    EXPECT_EQ(ListRow(8).substr(0, 9), "alpha.dat");
  });
  ExpectPickerWaitingAfter("the erase");
  Boot();
}

// Erase, skip, then Esc at the third: it and the rest stay.
TEST_F(EraseTest, AsksForEachFileInThePromptMode) {
  ListWork();
  Start();
  Key("+", 300 * kMs);
  Press(kEraseCell);
  Choose(1);
  Check([this] { EXPECT_TRUE(MessageAt("Erasing: zeta.txt")); });
  Choose(0);
  Choose(1);
  Key("Esc", 600 * kMs);
  Check([this] {
    EXPECT_FALSE(fs::exists(C("WORK/ZETA.TXT")));
    EXPECT_TRUE(fs::exists(C("WORK/ALPHA.DAT")));
    EXPECT_TRUE(fs::exists(C("WORK/README")));
    EXPECT_TRUE(fs::exists(C("WORK/MID.C")));
    EXPECT_TRUE(fs::exists(C("WORK/SECRET.SYS")));
  });
  Boot();
}

using RenameTest = ToolsScenario;

TEST_F(RenameTest, RefusesAnExistingOrInvalidNameThenRenames) {
  ListWork();
  Start();
  Choose(9, 300 * kMs);  // readme, row 10
  Press(kRenameCell);
  Key("Enter", 400 * kMs);  // the name unchanged
  Check([this] { EXPECT_TRUE(pc_->ScreenHasText("File Already Exists !!")); });
  Wait(2'500 * kMs);
  Retype("zeta.txt");
  Check([this] { EXPECT_TRUE(pc_->ScreenHasText("File Already Exists !!")); });
  Wait(2'500 * kMs);
  Retype("bad|name");
  Check([this] { EXPECT_TRUE(pc_->ScreenHasText("Not A Valid Filename !!")); });
  Wait(2'500 * kMs);
  Retype("notes.txt");
  Check([this] {
    EXPECT_FALSE(fs::exists(C("WORK/README")));
    EXPECT_EQ(HostFile("WORK/NOTES.TXT"), std::string(45, 'x'));
    EXPECT_EQ(HostFile("WORK/ZETA.TXT"), std::string(120, 'x'));
  });
  ExpectPickerWaitingAfter("the rename");
  Boot();
}

TEST_F(RenameTest, EscLeavesTheName) {
  ListWork();
  Start();
  Choose(9, 300 * kMs);
  Press(kRenameCell);
  Key("Alt-C", 300 * kMs);
  Type("other");
  Click(20, 460);  // outside the dialog: Esc
  Check([this] {
    EXPECT_TRUE(fs::exists(C("WORK/README")));
    EXPECT_FALSE(fs::exists(C("WORK/OTHER")));
  });
  Boot();
}

class AttributesTest : public ToolsScenario {
 protected:
  uint8_t StoredAttributes(const std::string& relative) {
    uint8_t byte = 0;
    return ::getxattr(C(relative).c_str(), "user.dos.attrib", &byte, 1) == 1 ? byte : 0xFF;
  }
  // The mark of a row (0 Read Only ... 3 Archive): "*" in its box or not.
  bool Marked(int row) {
    constexpr int kMarkY[] = {216, 237, 258, 279};
    return SystemTextAt(*pc_, SystemFont(), "*", 372, kMarkY[row] - 4, 9, false, 13);
  }
};

TEST_F(AttributesTest, ShowsTheFilesAttributesAndWritesTheNewOnes) {
  ListWork();
  Start();
  Choose(12, 300 * kMs);  // secret.sys, row 13: hidden and archive
  Press(kAttributesCell);
  Check([this] {
    EXPECT_FALSE(Marked(0));
    EXPECT_TRUE(Marked(1));
    EXPECT_FALSE(Marked(2));
    EXPECT_TRUE(Marked(3));
  });
  Key("r", 300 * kMs);
  Key("S", 300 * kMs);
  Key("h", 300 * kMs);
  Click(300, 282, 0, 400 * kMs);  // the Archive label
  Check([this] {
    EXPECT_TRUE(Marked(0));
    EXPECT_FALSE(Marked(1));
    EXPECT_TRUE(Marked(2));
    EXPECT_FALSE(Marked(3));
  });
  Click(257, 279, 0, 800 * kMs);  // Enter
  Check([this] { EXPECT_EQ(StoredAttributes("WORK/SECRET.SYS"), 0x05); });
  ExpectPickerWaitingAfter("the attributes");
  Boot();
}

TEST_F(AttributesTest, EscWritesNothing) {
  ListWork();
  Start();
  Choose(12, 300 * kMs);
  Press(kAttributesCell);
  Key("a", 300 * kMs);
  Key("Esc", 600 * kMs);
  Check([this] { EXPECT_EQ(StoredAttributes("WORK/SECRET.SYS"), 0x22); });
  Boot();
}

// The file vanished from the host after the listing: nothing is written from
// a value that was never read.
TEST_F(AttributesTest, AFileThatCannotBeReadIsLeftAlone) {
  ListWork();
  Start();
  Choose(9, 300 * kMs);  // readme
  Check([this] { fs::remove(C("WORK/README")); });
  Press(kAttributesCell);
  Check([this] { EXPECT_TRUE(MessageAt("readme could not be read")); });
  Wait(2'500 * kMs);
  Check([this] { EXPECT_FALSE(fs::exists(C("WORK/README"))); });
  ExpectPickerWaitingAfter("the refusal");
  Boot();
}

}  // namespace
}  // namespace txpc::util::testing
