/*
 * Tests the toolkit's directory functions on an emulated PC: directories and files are set up on
 * the host, a function is called with DOS paths, and its outcome is read from the toolkit's error
 * number, the returned strings and the host's file system. The list functions take the search
 * pattern in element 0 and write from element 1 on into strings the caller has already sized.
 * Several tests also check that the current drive and directory are the same afterwards.
 */
#include "toolkit/directory_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "toolkit/dos_call.h"
#include "toolkit/files.h"
#include "toolkit/testing/toolkit_fixture.h"

namespace txpc::toolkit {
namespace {

using testing::ToolkitPc;
using testing::WriteHostFile;
namespace fs = std::filesystem;

class DirectoryTest : public ::testing::Test {
 protected:
  Toolkit& Kit() { return pc_.Kit(); }
  ProgramContext& Ctx() { return pc_.Ctx(); }
  // Read it straight after the call in question: other services set the number too, GetCurDir
  // among them.
  int Number() { return DosErrorNumber(pc_.Ctx()); }
  void MakeHostDirs(std::initializer_list<const char*> paths) {
    for (const char* path : paths) fs::create_directories(pc_.Host('C', path));
  }
  // A file written through DOS with the given date and time words (5701h).
  void WriteDosFile(const std::string& name, size_t sizeBytes, uint16_t date, uint16_t time) {
    WriteHostFile(pc_.Host('C', name), std::string(sizeBytes, 'x'));
    machine::FarPtr path = Kit().PathBuffer();
    for (size_t i = 0; i <= name.size(); ++i)
      pc_.Machine().Poke8(path.seg, path.off + i, i < name.size() ? name[i] : 0);
    machine::Regs open = DosRequestAt(0x3D, 0x02, path);
    open = pc_.Dos(open);
    // A failed ASSERT leaves this helper but not the test that called it, so the test runs on with
    // an unstamped file.
    ASSERT_FALSE(open.Carry()) << name;
    machine::Regs stamp = WithBx(DosRequest(0x57, 0x01), open.ax);
    stamp.cx = time;
    stamp.dx = date;
    pc_.Dos(stamp);
    pc_.Dos(WithBx(DosRequest(0x3E), open.ax));
  }
  void SetAttribute(const std::string& name, uint8_t attribute) { SetFileAttr(Ctx(), name, attribute); }

  ToolkitPc pc_;
};

// Seven bits of years from 1980, four of month, five of day: 7 March 1994 is (14 << 9) | (3 << 5)
// | 7 = 1C67h.
constexpr uint16_t DosDate(int year, int month, int day) {
  return static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}
// The tree list's length as its callers count it, from index 1.
int Entries(const std::vector<std::string>& list) {
  // Leaving out element 0 makes the result the index of the last entry: 4 when list[1] to list[4]
  // are filled. The list must have an element 0, or subspan(1) is out of range.
  return LastNonEmpty(std::span<const std::string>(list).subspan(1));
}

// Hours start at bit 11 and minutes at bit 5, and the seconds below them stay zero: 9:45 is 4DA0h.
constexpr uint16_t DosTime(int hour, int minute) {
  return static_cast<uint16_t>((hour << 11) | (minute << 5));
}

TEST(FileLineTest, Columns) {
  struct Case {
    uint32_t size;
    uint16_t date;
    uint16_t time;
    std::string want;
  };
  // The cases sit on the edges of the format. Hour 0 is 12a and hour 12 is 12p. The size column
  // holds eight digits, so 99,999,999 is still written out, while 100,000,000 turns into kilobytes
  // rounded up: 97,656.25 becomes 97657K.
  const std::vector<Case> cases = {
      {0, DosDate(1994, 3, 7), DosTime(0, 5), "A.TXT               0 03-07-94 12:05a"},
      {12345, DosDate(2001, 12, 31), DosTime(12, 0), "A.TXT           12345 12-31-01 12:00p"},
      {99'999'999, DosDate(1980, 1, 1), DosTime(23, 59), "A.TXT        99999999 01-01-80 11:59p"},
      {100'000'000, DosDate(1999, 10, 9), DosTime(11, 59), "A.TXT          97657K 10-09-99 11:59a"},
      {7, DosDate(2000, 2, 29), DosTime(13, 1), "A.TXT               7 02-29-00 01:01p"},
  };
  for (const Case& c : cases) {
    const std::string line = FileLine("A.TXT", c.size, c.date, c.time);
    EXPECT_EQ(line, c.want) << c.size;
    EXPECT_EQ(line.size(), kFileLineBytes);
  }
}

TEST_F(DirectoryTest, ListFilesWritesLinesAndKeepsTheRestOfEachElement) {
  WriteDosFile("ONE.TXT", 5, DosDate(1994, 3, 7), DosTime(9, 45));
  WriteDosFile("LONGNAME.DOC", 1234567, DosDate(1994, 12, 1), DosTime(23, 59));
  MakeHostDirs({"SUB"});
  // The length of each string is the room it offers. A line takes 37 characters, so the
  // 40-character element keeps its last three marks, and the fourth element shows that unused ones
  // aren't touched.
  std::vector<std::string> lines = {"C:\\*.*", std::string(40, '#'), std::string(37, '#'),
                                    std::string(37, '#')};
  ListFiles(Ctx(), lines);
  EXPECT_EQ(Number(), 0);
  EXPECT_EQ(lines[1], "ONE.TXT             5 03-07-94 09:45a###");
  EXPECT_EQ(lines[2], "LONGNAME.DOC  1234567 12-01-94 11:59p");
  EXPECT_EQ(lines[3], std::string(37, '#'));  // the directory is no file

  // One character too few stops the listing with 83, but the lines already written stay. Running
  // out of elements, as with noRoom below, gives the same number.
  std::vector<std::string> tooShort = {"*.*", std::string(37, '#'), std::string(36, '#')};
  ListFiles(Ctx(), tooShort);
  EXPECT_EQ(Number(), 83);
  EXPECT_EQ(tooShort[1].substr(0, 7), "ONE.TXT");
  EXPECT_EQ(tooShort[2], std::string(36, '#'));

  std::vector<std::string> noRoom = {"*.*", std::string(37, '#')};
  ListFiles(Ctx(), noRoom);
  EXPECT_EQ(Number(), 83);

  std::vector<std::string> none = {"*.XYZ", std::string(37, '#')};
  ListFiles(Ctx(), none);
  EXPECT_EQ(Number(), 53);
  EXPECT_EQ(none[1], std::string(37, '#'));
}

TEST_F(DirectoryTest, SubdirectoryAttributeFilters) {
  MakeHostDirs({"A_PLAIN", "B_HIDDEN", "C_RDONLY", "D_ARCH"});
  WriteHostFile(pc_.Host('C', "FILE.TXT"), "x");
  // 10h is the directory bit; 12h adds hidden, 11h read-only and 30h archive. CountSubdirs takes
  // just the plain directory and answers 1, while ListSubdirNames finds all four, so the count is
  // no measure of the room the list needs.
  SetAttribute("B_HIDDEN", 0x12);
  SetAttribute("C_RDONLY", 0x11);
  SetAttribute("D_ARCH", 0x30);

  EXPECT_EQ(CountSubdirs(Ctx(), "*.*"), 1);
  EXPECT_EQ(Number(), 0);

  std::vector<std::string> names(6, std::string(14, '#'));
  names[0] = "*.*";
  ListSubdirNames(Ctx(), names);
  EXPECT_EQ(Number(), 0);
  // Names in creation order. Mask 19 finds hidden and read-only directories;
  // the archive one has the directory bit too.
  EXPECT_EQ(names[1], "A_PLAIN     ##");
  EXPECT_EQ(names[2], "B_HIDDEN    ##");
  EXPECT_EQ(names[3], "C_RDONLY    ##");
  EXPECT_EQ(names[4], "D_ARCH      ##");
  EXPECT_EQ(names[5], std::string(14, '#'));

  std::vector<std::string> shortOnes = {"*.*", std::string(12, '#'), std::string(11, '#')};
  ListSubdirNames(Ctx(), shortOnes);
  EXPECT_EQ(Number(), 83);
  EXPECT_EQ(shortOnes[1], "A_PLAIN     ");
  EXPECT_EQ(shortOnes[2], std::string(11, '#'));

  // A directory of files only, and a missing one.
  MakeHostDirs({"A_PLAIN/DEEP"});
  WriteHostFile(pc_.Host('C', "D_ARCH/F.TXT"), "x");
  // An existing directory without subdirectories counts as 0 with no error, but listing the same
  // pattern below gives 53. The number also tells this 0 from that of a missing path, which sets
  // 76.
  EXPECT_EQ(CountSubdirs(Ctx(), "D_ARCH\\*.*"), 0);
  EXPECT_EQ(Number(), 0);
  EXPECT_EQ(CountSubdirs(Ctx(), "NOWHERE\\*.*"), 0);
  EXPECT_EQ(Number(), 76);
  std::vector<std::string> empty = {"D_ARCH\\*.*", std::string(12, '#')};
  ListSubdirNames(Ctx(), empty);
  EXPECT_EQ(Number(), 53);
}

TEST_F(DirectoryTest, ListSubdirNamesAtStopsAtItsCapacity) {
  MakeHostDirs({"A", "B", "C"});
  const machine::FarPtr at = Kit().FontBuffer();
  // 48 bytes are four records of 12, one more than the capacity of 3, so the last record shows a
  // write past the end. The font buffer merely serves as scratch memory here.
  for (uint16_t i = 0; i < 48; ++i) pc_.Machine().Poke8(at.seg, at.off + i, '#');
  auto records = [&](size_t bytes) {
    std::string text;
    for (uint16_t i = 0; i < bytes; ++i)
      text.push_back(static_cast<char>(pc_.Machine().Peek8(at.seg, at.off + i)));
    return text;
  };
  ListSubdirNamesAt(Ctx(), "*.*", at, 3);
  EXPECT_EQ(Number(), 0);
  EXPECT_EQ(records(48), "A           B           C           " + std::string(12, '#'));

  for (uint16_t i = 0; i < 48; ++i) pc_.Machine().Poke8(at.seg, at.off + i, '#');
  ListSubdirNamesAt(Ctx(), "*.*", at, 2);
  EXPECT_EQ(Number(), 83);
  EXPECT_EQ(records(36), "A           B           " + std::string(12, '#'));

  ListSubdirNamesAt(Ctx(), "A\\*.*", at, 3);
  EXPECT_EQ(Number(), 53);
}

TEST_F(DirectoryTest, ChangeMakeRemoveAndCurrentDirectory) {
  EXPECT_EQ(GetCurDir(Ctx(), ""), "\\");
  EXPECT_EQ(GetCurDir(Ctx(), "Q"), "");
  EXPECT_EQ(Number(), 77);

  MakeDir(Ctx(), "C:\\WORK");
  EXPECT_EQ(Number(), 0);
  EXPECT_TRUE(fs::is_directory(pc_.Host('C', "WORK")));
  MakeDir(Ctx(), "C:\\WORK");
  EXPECT_EQ(Number(), 75);
  MakeDir(Ctx(), "NODIR\\NEW");
  EXPECT_EQ(Number(), 76);
  MakeDir(Ctx(), "");
  EXPECT_EQ(Number(), 64);
  MakeDir(Ctx(), "B:\\NEW");
  EXPECT_EQ(Number(), 70);

  ChangeDir(Ctx(), "work");
  EXPECT_EQ(Number(), 0);
  EXPECT_EQ(GetCurDir(Ctx(), "c"), "\\WORK");
  ChangeDir(Ctx(), "NOWHERE");
  EXPECT_EQ(Number(), 76);
  RemoveDir(Ctx(), "C:\\WORK");
  EXPECT_EQ(Number(), 75);  // the current directory
  // DOS won't remove a current directory, so the test steps out to the root before it tries the
  // other refusal.
  ChangeDir(Ctx(), "\\");
  WriteHostFile(pc_.Host('C', "WORK/F.TXT"), "x");
  RemoveDir(Ctx(), "WORK");
  EXPECT_EQ(Number(), 75);  // not empty
  fs::remove(pc_.Host('C', "WORK/F.TXT"));
  RemoveDir(Ctx(), "WORK");
  EXPECT_EQ(Number(), 0);
  EXPECT_FALSE(fs::exists(pc_.Host('C', "WORK")));
  RemoveDir(Ctx(), "WORK");
  EXPECT_EQ(Number(), 76);
  GetCurDir(Ctx(), "A");
  EXPECT_EQ(Number(), 71);  // no disk in A:
}

TEST_F(DirectoryTest, RenameFileOutcomes) {
  WriteHostFile(pc_.Host('C', "OLD.TXT"), "old");
  WriteHostFile(pc_.Host('C', "TAKEN.TXT"), "taken");
  WriteHostFile(pc_.Host('B', "ON_B.TXT"), "b");
  struct Case {
    std::string from, to;
    int number;
  };
  // The successful rename comes last because it uses up OLD.TXT, which the failing cases before it
  // need in place. 58 means the new name is taken, 74 that it lies on another drive.
  const std::vector<Case> cases = {
      {"OLD.TXT", "TAKEN.TXT", 58},      {"OLD.TXT", "A:NEW.TXT", 74}, {"MISSING.TXT", "NEW.TXT", 53},
      {"OLD.TXT", "NODIR\\NEW.TXT", 76}, {"OLD.TXT", "", 64},          {"OLD.TXT", "NEW.TXT", 0},
  };
  for (const Case& c : cases) {
    RenameFile(Ctx(), c.from, c.to);
    EXPECT_EQ(Number(), c.number) << c.from << " -> " << c.to;
  }
  EXPECT_EQ(testing::ReadHostFile(pc_.Host('C', "NEW.TXT")), "old");
  EXPECT_EQ(testing::ReadHostFile(pc_.Host('C', "TAKEN.TXT")), "taken");
  EXPECT_FALSE(fs::exists(pc_.Host('C', "OLD.TXT")));
}

TEST_F(DirectoryTest, RenameDirOutcomesKeepTheCurrentDirectory) {
  MakeHostDirs({"DOCS/SUB", "TAKEN", "WORK"});
  ChangeDir(Ctx(), "\\WORK");
  struct Case {
    std::string path, newName;
    int number;
  };
  // The new name is a bare name of at most 12 characters, so one with a drive or with 13
  // characters gives 64. Order matters at the end: SUB is renamed while its parent is still DOCS,
  // and then DOCS itself, which gives PAPERS\INNER.D.
  const std::vector<Case> cases = {
      {"C:\\", "X", 75},  {"\\DOCS", "TAKEN", 58},         {"\\DOCS", "A:B", 64},
      {"\\DOCS", "", 64}, {"\\DOCS", "THIRTEENCHARS", 64}, {"\\NOWHERE", "X", 76},
      {"", "X", 64},      {"C:\\DOCS\\SUB", "INNER.D", 0}, {"c:\\docs", "papers", 0},
  };
  for (const Case& c : cases) {
    RenameDir(Ctx(), c.path, c.newName);
    EXPECT_EQ(Number(), c.number) << c.path << " -> " << c.newName;
    EXPECT_EQ(GetCurDir(Ctx(), "C"), "\\WORK") << c.path;
  }
  EXPECT_TRUE(fs::is_directory(pc_.Host('C', "PAPERS/INNER.D")));
  EXPECT_FALSE(fs::exists(pc_.Host('C', "DOCS")));
  EXPECT_TRUE(fs::is_directory(pc_.Host('C', "TAKEN")));

  // A current directory of 63 characters is still found again.
  const std::string deep = "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGGG.GGG";
  MakeHostDirs({deep.c_str()});
  // Six names of eight characters with their separators make 54, and GGGGG.GGG brings that to 63;
  // the leading backslash makes 64.
  std::string dosDeep = "\\" + deep;
  std::replace(dosDeep.begin(), dosDeep.end(), '/', '\\');
  ASSERT_EQ(dosDeep.size(), 64u);
  ChangeDir(Ctx(), dosDeep);
  ASSERT_EQ(GetCurDir(Ctx(), "C"), dosDeep);
  RenameDir(Ctx(), "C:\\TAKEN", "GIVEN");
  EXPECT_EQ(Number(), 0);
  EXPECT_EQ(GetCurDir(Ctx(), "C"), dosDeep);
  EXPECT_TRUE(fs::is_directory(pc_.Host('C', "GIVEN")));
  ChangeDir(Ctx(), "\\WORK");

  // Renaming the current directory itself succeeds, but there is no way back.
  RenameDir(Ctx(), "C:\\WORK", "PLAY");
  EXPECT_EQ(Number(), 84);
  EXPECT_TRUE(fs::is_directory(pc_.Host('C', "PLAY")));
}

TEST(RenameDirDriveTest, ThePathsDriveNotTheCurrentOne) {
  machine::DriveConfig c;
  c.letter = 'C';
  machine::DriveConfig d;
  d.letter = 'D';
  ToolkitPc pc({c, d});
  // Both drives have an OLD, so a rename that loses the drive letter would change C: and be
  // caught.
  fs::create_directories(pc.Host('C', "OLD"));
  fs::create_directories(pc.Host('D', "OLD"));
  fs::create_directories(pc.Host('D', "HERE"));
  ChangeDir(pc.Ctx(), "D:\\HERE");
  RenameDir(pc.Ctx(), "D:\\OLD", "NEW");
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 0);
  EXPECT_TRUE(fs::is_directory(pc.Host('D', "NEW")));
  EXPECT_TRUE(fs::is_directory(pc.Host('C', "OLD")));
  EXPECT_EQ(GetCurDir(pc.Ctx(), "D"), "\\HERE");
  EXPECT_EQ(CurrentDrive(pc.Ctx()), 'C');

  // D:'s current directory of 63 characters makes a way back of 66, too long
  // to name: the rename stands and the number says the way back failed.
  const std::string deep = "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGGG.GGG";
  fs::create_directories(pc.Host('D', deep));
  std::string dosDeep = "\\" + deep;
  std::replace(dosDeep.begin(), dosDeep.end(), '/', '\\');
  // With "D:" in front the path would have 66 characters, too many to pass, so the test selects D:
  // and names the directory without its drive.
  pc.SelectDrive('D');
  ChangeDir(pc.Ctx(), dosDeep);
  pc.SelectDrive('C');
  ASSERT_EQ(GetCurDir(pc.Ctx(), "D").size(), 64u);
  RenameDir(pc.Ctx(), "D:\\NEW", "NEWER");
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 84);
  EXPECT_TRUE(fs::is_directory(pc.Host('D', "NEWER")));
}

TEST_F(DirectoryTest, GetTreeOrderAndRestore) {
  MakeHostDirs({"A", "C", "A/B", "A/B/X"});
  fs::create_directories(pc_.Host('B', "ON_B"));
  SetAttribute("C:\\A\\B\\X", 0x12);  // hidden: not a plain directory, not walked
  // The current drive and C:'s current directory both differ from where the walk begins, so the
  // checks at the end catch either one left changed.
  ChangeDir(Ctx(), "\\C");
  pc_.SelectDrive('B');
  std::vector<std::string> list;
  GetTree(Ctx(), "C:", list);
  ASSERT_EQ(list.size(), 501u);
  EXPECT_EQ(Entries(list), 4);
  // A directory is followed by its whole subtree before its next sibling: A\B comes before C,
  // although C was made first.
  EXPECT_EQ(list[1], "C:\\");
  EXPECT_EQ(list[2], "C:\\A");
  EXPECT_EQ(list[3], "C:\\A\\B");
  EXPECT_EQ(list[4], "C:\\C");
  EXPECT_EQ(CurrentDrive(Ctx()), 'B');
  EXPECT_EQ(GetCurDir(Ctx(), "C"), "\\C");

  GetTree(Ctx(), "B:", list);
  // The same list is used again: element 3 held C:\A\B from the first call and must be empty now,
  // so old entries don't survive.
  EXPECT_EQ(list[1], "B:\\");
  EXPECT_EQ(list[2], "B:\\ON_B");
  EXPECT_EQ(list[3], "");
}

TEST_F(DirectoryTest, GetTreeListsEightLevelsAndStopsAt500) {
  MakeHostDirs({"L1/L2/L3/L4/L5/L6/L7/L8/L9/L10"});
  std::vector<std::string> list;
  GetTree(Ctx(), "C:", list);
  // The root and eight levels below it make nine entries; L9 and L10 are left out.
  EXPECT_EQ(Entries(list), 9);
  EXPECT_EQ(list[9], "C:\\L1\\L2\\L3\\L4\\L5\\L6\\L7\\L8");

  fs::remove_all(pc_.Host('C', "L1"));
  // 25 directories with 21 each make 550, and 551 with the root, so the walk has to stop at 500 in
  // the middle of the tree and still return to the root.
  for (int i = 0; i < 25; ++i) {
    for (int j = 0; j < 21; ++j)
      fs::create_directories(pc_.Host('C', "D" + std::to_string(i) + "/E" + std::to_string(j)));
  }
  GetTree(Ctx(), "C:", list);
  EXPECT_EQ(list.size(), 501u);
  EXPECT_EQ(Entries(list), 500);
  EXPECT_EQ(GetCurDir(Ctx(), "C"), "\\");
}

}  // namespace
}  // namespace txpc::toolkit
