/*
 * Checks the path and handle calls of INT 21h from both sides: through registers and scratch
 * memory as a program sees them, and through the host directory behind drive C. Call passes a path
 * and Handle an open file's number, and a failure shows as the carry flag with an error code in
 * AX. Tests also change the host directory behind DOS's back, to show which host files are visible
 * and what happens when they vanish. Host contents are compared after the handle is closed, and
 * some tests start a second machine with a changed drive configuration.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "machine/dos/dos.h"
#include "machine/dos/file_system.h"
#include "machine/dos/processes.h"
#include "machine/dos/programs.h"
#include "machine/testing/dos_test_support.h"

namespace txpc::machine {
namespace {

using testing::GetBytes;
using testing::kScratchSegment;
using testing::PutBytes;
using testing::TempDir;

using testing::kBuffer;
using testing::kDta;
using testing::kPath;
using testing::kPath2;

class DosFilesTest : public testing::DosDriveTest {};

TEST_F(DosFilesTest, CreateWriteSeekReadClose) {
  const Regs created = Call(0x3C00, "c:\\notes.txt", 0);
  ASSERT_FALSE(created.Carry());
  EXPECT_GE(created.ax, 5);  // after the standard handles
  PutBytes(*pc_, kScratchSegment, kBuffer, "hello, world");
  // Writes "hello, "; the next call adds "world" from seven bytes further on, for a file of 12
  // bytes.
  EXPECT_EQ(Handle(0x4000, created.ax, 7).ax, 7);
  EXPECT_EQ(Handle(0x4000, created.ax, 5, kBuffer + 7).ax, 5);  // a second write to a non-empty file
  // Back to offset 7 and read to the end; then nothing more.
  Regs seek = Handle(0x4200, created.ax, 0, 7);
  EXPECT_EQ(seek.ax, 7);
  // Asks for 100 bytes with five left: a short count without carry marks the end of the file.
  Regs read = Handle(0x3F00, created.ax, 100, kBuffer + 0x100);
  EXPECT_FALSE(read.Carry());
  EXPECT_EQ(read.ax, 5);
  EXPECT_EQ(GetBytes(*pc_, kScratchSegment, kBuffer + 0x100, 5), "world");
  EXPECT_EQ(Handle(0x3F00, created.ax, 100).ax, 0);
  // Far past the end: the position is unsigned 32-bit and reads give nothing.
  seek = Handle(0x4200, created.ax, 0x8000, 0);
  EXPECT_EQ(seek.dx, 0x8000);
  EXPECT_EQ(Handle(0x3F00, created.ax, 10).ax, 0);
  // From the end the offset is signed: FFFFh:FFFEh is -2, and 12 - 2 = 10.
  seek = Handle(0x4202, created.ax, 0xFFFF, 0xFFFE);  // end - 2
  EXPECT_EQ(seek.ax, 10);
  EXPECT_FALSE(Handle(0x3E00, created.ax).Carry());
  // The number is free after the first close, so a second close must report an error.
  EXPECT_EQ(Handle(0x3E00, created.ax).ax, Code(DosError::kInvalidHandle));
  // Created upper case on the host.
  EXPECT_EQ(HostBytes("NOTES.TXT"), "hello, world");
}

TEST_F(DosFilesTest, NamesMatchWithoutCaseAndOddHostNamesAreInvisible) {
  c_.Write("readme.txt", "lower");
  // These two names differ only in case on the host and would be one name in DOS, so neither can
  // be opened or listed.
  c_.Write("dup.txt", "1");
  c_.Write("DUP.TXT", "2");
  c_.Write("much-too-long-name.txt", "x");
  c_.Write("two.dots.txt", "x");
  c_.Write("caf\xe9.txt", "not UTF-8");
  // 250 characters: long for DOS, but still within what common host file systems accept as a name.
  c_.Write(std::string(300, 'n').substr(0, 250), "long");
  ::mkfifo((c_.Path() / "PIPE").c_str(), 0666);
  // Host files under device names: DOS would open the device, so they are not shown.
  for (const char* device : {"CON", "aux.txt", "NUL", "CLOCK$", "PRN.DAT", "COM4", "lpt1.x"})
    c_.Write(device, "x");
  const Regs opened = Call(0x3D00, "README.TXT");
  ASSERT_FALSE(opened.Carry());
  EXPECT_EQ(Handle(0x3F00, opened.ax, 10).ax, 5);
  // Mask 16h also admits hidden files, system files and directories, so the files missing from the
  // list are not merely filtered by attribute.
  EXPECT_EQ(Names("*.*", 0x16), "README.TXT ");
  EXPECT_EQ(Call(0x3D00, "DUP.TXT").ax, Code(DosError::kFileNotFound));
  EXPECT_EQ(Call(0x3D00, "PIPE").ax, Code(DosError::kFileNotFound));
}

TEST_F(DosFilesTest, OpenModesAndReadOnlyFiles) {
  MakeFile("RO.TXT", "keep");
  // Access codes run from 0 to 2; 3 is refused as such, although the file exists.
  EXPECT_EQ(Call(0x3D03, "RO.TXT").ax, Code(DosError::kInvalidAccess));
  // 21h is read-only (01h) with archive (20h).
  ASSERT_FALSE(Call(0x4301, "RO.TXT", 0x21).Carry());
  EXPECT_EQ(Call(0x4300, "RO.TXT").cx, 0x21);
  EXPECT_EQ(Call(0x3D01, "RO.TXT").ax, Code(DosError::kAccessDenied));
  EXPECT_EQ(Call(0x3D02, "RO.TXT").ax, Code(DosError::kAccessDenied));
  // Create would empty an existing file, so it must fail before it touches the contents checked
  // below.
  EXPECT_EQ(Call(0x3C00, "RO.TXT").ax, Code(DosError::kAccessDenied));
  EXPECT_EQ(Call(0x4100, "RO.TXT").ax, Code(DosError::kAccessDenied));
  EXPECT_FALSE(Call(0x3D00, "RO.TXT").Carry());
  EXPECT_EQ(HostBytes("RO.TXT"), "keep");
  // A write-only handle cannot read.
  ASSERT_FALSE(Call(0x4301, "RO.TXT", 0x20).Carry());
  const Regs writeOnly = Call(0x3D01, "RO.TXT");
  EXPECT_EQ(Handle(0x3F00, writeOnly.ax, 4).ax, Code(DosError::kAccessDenied));
  EXPECT_EQ(Call(0x3D00, "MISSING.TXT").ax, Code(DosError::kFileNotFound));
  // A missing directory and a missing file have different error codes.
  EXPECT_EQ(Call(0x3D00, "NODIR\\X.TXT").ax, Code(DosError::kPathNotFound));
  // 5Bh creates only new files, where 3Ch would truncate the existing one.
  EXPECT_EQ(Call(0x5B00, "RO.TXT").ax, Code(DosError::kFileExists));
}

TEST_F(DosFilesTest, DefaultAttributesComeFromTheHost) {
  c_.Write("PLAIN.TXT", "x");
  c_.Write("LOCKED.TXT", "x");
  std::filesystem::create_directory(c_.Path() / "SUB");
  ::chmod((c_.Path() / "LOCKED.TXT").c_str(), 0444);
  EXPECT_EQ(Call(0x4300, "PLAIN.TXT").cx, 0x20);
  // The host mode 0444 has no write permission, which DOS shows as read-only beside the archive
  // bit.
  EXPECT_EQ(Call(0x4300, "LOCKED.TXT").cx, 0x21);
  EXPECT_EQ(Call(0x4300, "SUB").cx, 0x10);
  // Attribute 0 differs from the default 20h, so it must be stored explicitly or the next query
  // would show the archive bit again.
  ASSERT_FALSE(Call(0x4301, "PLAIN.TXT", 0).Carry());
  EXPECT_EQ(Call(0x4300, "PLAIN.TXT").cx, 0);
  // Starts as a value that is not expected, so a read that stores nothing cannot pass for 0.
  uint8_t stored = 0xFF;
  ASSERT_EQ(::getxattr((c_.Path() / "PLAIN.TXT").c_str(), "user.dos.attrib", &stored, 1), 1);
  EXPECT_EQ(stored, 0);
  // A write gives the archive bit back.
  const Regs opened = Call(0x3D01, "PLAIN.TXT");
  Handle(0x4000, opened.ax, 1);
  Handle(0x3E00, opened.ax);
  EXPECT_EQ(Call(0x4300, "PLAIN.TXT").cx, 0x20);
  // 08h marks a volume label, which a file cannot be turned into.
  EXPECT_EQ(Call(0x4301, "PLAIN.TXT", 0x08).ax, Code(DosError::kAccessDenied));
}

TEST_F(DosFilesTest, RenameNeverOverwrites) {
  MakeFile("OLD.TXT", "old bytes");
  MakeFile("TARGET.TXT", "target bytes");
  // The target is given in lower case, so the clash must be found without regard to case.
  EXPECT_EQ(RenameCall("OLD.TXT", "target.txt").ax, Code(DosError::kAccessDenied));
  EXPECT_EQ(HostBytes("TARGET.TXT"), "target bytes");
  EXPECT_EQ(RenameCall("NONE.TXT", "NEW.TXT").ax, Code(DosError::kFileNotFound));
  EXPECT_EQ(RenameCall("OLD.TXT", "D:NEW.TXT").ax, Code(DosError::kNotSameDevice));
  ASSERT_FALSE(Call(0x3900, "SUB").Carry());
  // A rename may move a file to another directory of the same drive.
  EXPECT_FALSE(RenameCall("OLD.TXT", "SUB\\MOVED.TXT").Carry());
  EXPECT_EQ(HostBytes("SUB/MOVED.TXT"), "old bytes");
  EXPECT_FALSE(RenameCall("SUB", "DIR2").Carry());
  EXPECT_EQ(Call(0x4300, "DIR2").cx, 0x10);
}

TEST_F(DosFilesTest, DirectoriesAndTheCurrentDirectory) {
  ASSERT_FALSE(Call(0x3900, "C:\\ONE").Carry());
  EXPECT_EQ(Call(0x3900, "ONE").ax, Code(DosError::kAccessDenied));
  ASSERT_FALSE(Call(0x3900, "ONE\\TWO").Carry());
  EXPECT_EQ(Call(0x3900, "NONE\\TWO").ax, Code(DosError::kPathNotFound));
  // The root has no parent, so going up from it is an error and not a stay in place.
  EXPECT_EQ(Call(0x3B00, "..").ax, Code(DosError::kPathNotFound));
  // Forward slashes and lower case are accepted; the answer below comes back in upper case with
  // backslashes.
  ASSERT_FALSE(Call(0x3B00, "one/two").Carry());
  Regs cwd;
  cwd.ax = 0x4700;
  cwd.ds = kScratchSegment;
  cwd.si = kBuffer;
  EXPECT_FALSE(testing::Int21(*pc_, cwd).Carry());
  // 47h gives the path without drive or leading backslash, closed by a NUL.
  EXPECT_EQ(GetBytes(*pc_, kScratchSegment, kBuffer, 8), std::string("ONE\\TWO\0", 8));
  EXPECT_EQ(Call(0x3A00, "C:\\ONE\\TWO").ax, Code(DosError::kCurrentDirectory));
  EXPECT_EQ(Call(0x3A00, "\\ONE").ax, Code(DosError::kAccessDenied));  // not empty
  // A path relative to the drive's current directory; two steps up from ONE\TWO lead to the root.
  ASSERT_FALSE(Call(0x3B00, "C:..\\..").Carry());
  EXPECT_FALSE(testing::Int21(*pc_, cwd).Carry());
  EXPECT_EQ(pc_->Peek8(kScratchSegment, kBuffer), 0);  // the root: empty
  // The same directory that was refused above can go now that it is no longer current.
  EXPECT_FALSE(Call(0x3A00, "ONE\\TWO").Carry());
  cwd.dx = 0;
  cwd.SetDl(5);  // E: does not exist
  EXPECT_EQ(testing::Int21(*pc_, cwd).ax, Code(DosError::kInvalidDrive));
}

// The limit is the directory's: in a directory of 63 characters files of any
// name are made, found, listed and opened; a directory longer than 64 is not.
TEST_F(DosFilesTest, TheSixtyFourCharacterLimitIsTheDirectorys) {
  std::string path;
  // Seven levels of 8 characters: "\" + 7 * 9 - 1 = 63 characters.
  for (int i = 0; i < 7; ++i) {
    // Each level adds nine characters, the backslash included, so the seventh ends at 63.
    path += "\\DIRNAME" + std::to_string(i);
    ASSERT_FALSE(Call(0x3900, path).Carry()) << path;
  }
  MakeFile(path + "\\LONGNAME.TXT", "abc");  // 76 characters in all
  EXPECT_FALSE(Call(0x3B00, path).Carry());
  EXPECT_EQ(Names("*.*", 0x27), "LONGNAME.TXT ");
  EXPECT_EQ(Names(path + "\\*.*", 0x27), "LONGNAME.TXT ");
  const Regs opened = Call(0x3D00, "LONGNAME.TXT");
  ASSERT_FALSE(opened.Carry());
  EXPECT_FALSE(Handle(0x3E00, opened.ax).Carry());
  MakeFile("X", "");
  // A directory of 63 + 2 characters is not made.
  EXPECT_EQ(Call(0x3900, path + "\\A").ax, Code(DosError::kPathNotFound));
  // The name given is a single letter; the limit is applied to the full path it stands for.
  EXPECT_EQ(Call(0x3900, "A").ax, Code(DosError::kPathNotFound));
}

TEST_F(DosFilesTest, FindFirstAndNext) {
  MakeFile("B.TXT", "12345");
  MakeFile("A.DAT", "");
  MakeFile("HIDDEN.TXT", "");
  ASSERT_FALSE(Call(0x4301, "HIDDEN.TXT", 0x02).Carry());
  ASSERT_FALSE(Call(0x3900, "SUB").Carry());
  // Creation order, and the mask rule for hidden files and directories.
  EXPECT_EQ(Names("*.*", 0x00), "B.TXT A.DAT ");
  EXPECT_EQ(Names("*.*", 0x27), "B.TXT A.DAT HIDDEN.TXT ");
  EXPECT_EQ(Names("*.*", 0x10), "B.TXT A.DAT SUB ");
  // A subdirectory lists its two dot entries, while the root's listing above has none.
  EXPECT_EQ(Names("SUB\\*.*", 0x10), ". .. ");
  // A pattern without a match and a directory that does not exist are told apart.
  EXPECT_EQ(Call(0x4E00, "*.XYZ", 0x27).ax, Code(DosError::kFileNotFound));
  EXPECT_EQ(Call(0x4E00, "NODIR\\*.*", 0x27).ax, Code(DosError::kPathNotFound));
  ASSERT_FALSE(Call(0x4E00, "b.*", 0x27).Carry());
  EXPECT_EQ(DtaName(), "B.TXT");
  EXPECT_EQ(DtaAttribute(), 0x20);
  // In the transfer area the time is at offset 22, the date at 24 and the size at 26.
  EXPECT_EQ(pc_->Peek32(kScratchSegment, kDta + 26), 5u);
  // A date packs the years since 1980, the month and the day: 0, 1 and 1 give 0021h.
  EXPECT_EQ(pc_->Peek16(kScratchSegment, kDta + 24), (0 << 9) | (1 << 5) | 1);  // the machine's 1980 clock
  EXPECT_EQ(testing::Int21(*pc_, 0x4F00).ax, Code(DosError::kNoMoreFiles));
}

TEST_F(DosFilesTest, DeletingDuringASearchSkipsNothing) {
  for (const char* name : {"F1", "F2", "F3", "F4"}) MakeFile(name, "x");
  std::string deleted;
  // Find-next runs after the file it last returned is gone, so the search cannot rely on a plain
  // position in the directory.
  for (Regs r = Call(0x4E00, "F*", 0); !r.Carry(); r = testing::Int21(*pc_, 0x4F00)) {
    const std::string name = DtaName();
    // The name is copied to the path area, away from the transfer area, whose search state must
    // survive the deletion.
    PutBytes(*pc_, kScratchSegment, kPath, name + '\0');
    Regs del;
    del.ax = 0x4100;
    del.ds = kScratchSegment;
    del.dx = kPath;
    EXPECT_FALSE(testing::Int21(*pc_, del).Carry());
    deleted += name;
  }
  EXPECT_EQ(deleted, "F1F2F3F4");
}

TEST_F(DosFilesTest, DateAndTimeAreAppliedAtClose) {
  MakeFile("STAMP.TXT", "x");
  const Regs opened = Call(0x3D02, "STAMP.TXT");
  Regs set;
  set.ax = 0x5701;
  set.bx = opened.ax;
  // 10:30:14, with the seconds stored in units of two: 14 becomes 7.
  set.cx = (10 << 11) | (30 << 5) | 7;
  // 15 March 1994, the year stored as 14 after 1980.
  set.dx = (14 << 9) | (3 << 5) | 15;
  ASSERT_FALSE(testing::Int21(*pc_, set).Carry());
  Regs get = set;
  get.ax = 0x5700;
  get = testing::Int21(*pc_, get);
  // The new stamp is already reported while the file is open; the search after the close shows
  // that it reached the file.
  EXPECT_EQ(get.cx, set.cx);
  Handle(0x3E00, opened.ax);
  ASSERT_FALSE(Call(0x4E00, "STAMP.TXT", 0).Carry());
  EXPECT_EQ(pc_->Peek16(kScratchSegment, kDta + 22), set.cx);
  EXPECT_EQ(pc_->Peek16(kScratchSegment, kDta + 24), set.dx);
}

TEST_F(DosFilesTest, StandardHandlesAndDevices) {
  EXPECT_EQ(Handle(0x4400, 1).dx & 0x80, 0x80);  // CON is a device
  // The device is recognised by its last component, even though this test makes no directory SUB.
  const Regs nul = Call(0x3D02, "SUB\\..\\NUL");
  ASSERT_FALSE(nul.Carry());
  // Bit 7 marks a device and bit 2 the NUL device; writes to it are taken in full and reads return
  // nothing.
  EXPECT_EQ(Handle(0x4400, nul.ax).dx, 0x8084);
  EXPECT_EQ(Handle(0x4000, nul.ax, 10).ax, 10);
  EXPECT_EQ(Handle(0x3F00, nul.ax, 10).ax, 0);
  MakeFile("FILE.TXT", "abc");
  const Regs file = Call(0x3D00, "FILE.TXT");
  // The low bits give the drive, 2 for C, and bit 6 stays set until the file is written.
  EXPECT_EQ(Handle(0x4400, file.ax).dx, 0x0042);  // drive C, not written
  const Regs dup = Handle(0x4500, file.ax);
  ASSERT_FALSE(dup.Carry());
  Handle(0x3F00, file.ax, 1);
  // A move by 0 from the current position changes nothing and returns the position.
  EXPECT_EQ(Handle(0x4201, dup.ax, 0, 0).ax, 1);  // the duplicate shares the position
  Handle(0x3E00, file.ax);
  // Closing the original leaves the duplicate usable: two of the three bytes remain after the one
  // read.
  EXPECT_EQ(Handle(0x3F00, dup.ax, 5).ax, 2);
  Regs force;
  force.ax = 0x4600;
  force.bx = dup.ax;
  // 46h opens a chosen number, here 19, the last of the 20 handles a process has by default.
  force.cx = 19;
  EXPECT_FALSE(testing::Int21(*pc_, force).Carry());
  EXPECT_EQ(Handle(0x4201, 19, 0, 0).ax, 3);
}

TEST_F(DosFilesTest, QuotaGivesShortWritesAndFreeSpace) {
  MachineConfig config = testing::ConfigWithDriveC(c_.Path());
  config.drives[0].quotaBytes = 10;
  // Sectors and clusters of one byte make the cluster counts below equal to bytes.
  config.drives[0].bytesPerSector = 1;
  config.drives[0].sectorsPerCluster = 1;
  Boot(config);
  const Regs created = Call(0x3C00, "BIG.DAT", 0);
  const Regs written = Handle(0x4000, created.ax, 25);
  EXPECT_FALSE(written.Carry());
  EXPECT_EQ(written.ax, 10);
  // A full disk is not an error to 40h: the count written says so, here 0 of 1.
  EXPECT_EQ(Handle(0x4000, created.ax, 1).ax, 0);
  Regs space;
  space.ax = 0x3600;
  space = testing::Int21(*pc_, space);
  EXPECT_EQ(space.bx, 0);  // free clusters
  Handle(0x3E00, created.ax);
  EXPECT_FALSE(Call(0x4100, "BIG.DAT").Carry());
  space.ax = 0x3600;
  space.dx = 3;
  // Deleting the file gives its 10 bytes back to the quota.
  EXPECT_EQ(testing::Int21(*pc_, space).bx, 10);
  space.ax = 0x3600;
  space.dx = 4;
  // Drive 4 is D, which this configuration does not have.
  EXPECT_EQ(testing::Int21(*pc_, space).ax, 0xFFFF);
}

TEST_F(DosFilesTest, DrivesSelectAndOverlapIsRefused) {
  TempDir d;
  MachineConfig config = testing::ConfigWithDriveC(c_.Path());
  DriveConfig second;
  second.letter = 'D';
  second.hostRoot = d.Path();
  config.drives.push_back(second);
  Boot(config);
  // 19h and 0Eh count drives from 0, so 2 is C and 3 is D.
  EXPECT_EQ(testing::Int21(*pc_, 0x1900).Al(), 2);
  Regs select;
  select.ax = 0x0E00;
  select.dx = 3;
  // 0Eh returns the number of drive letters, which is 5 although two drives are configured.
  EXPECT_EQ(testing::Int21(*pc_, select).Al(), 5);
  EXPECT_EQ(testing::Int21(*pc_, 0x1900).Al(), 3);
  select.dx = 7;
  testing::Int21(*pc_, select);
  // Selecting a drive that does not exist is ignored, and D stays current.
  EXPECT_EQ(testing::Int21(*pc_, 0x1900).Al(), 3);

  // A root inside another would give one host file two DOS names, on different drives; the
  // constructor refuses this and equal roots alike.
  config.drives[1].hostRoot = c_.Path() / "INNER";
  std::filesystem::create_directory(config.drives[1].hostRoot);
  EXPECT_THROW(Machine{config}, std::invalid_argument);
  config.drives[1].hostRoot = c_.Path();
  EXPECT_THROW(Machine{config}, std::invalid_argument);
}

TEST_F(DosFilesTest, NothingOutsideTheRootIsReached) {
  TempDir outside;
  outside.Write("SECRET.TXT", "secret");
  std::filesystem::create_directory(c_.Path() / "REAL");
  c_.Write("REAL/INSIDE.TXT", "inside");
  std::filesystem::create_directory_symlink(outside.Path(), c_.Path() / "OUT");
  std::filesystem::create_symlink("../../" + outside.Path().filename().string(), c_.Path() / "UP");
  std::filesystem::create_directory_symlink("REAL", c_.Path() / "LINK");
  EXPECT_EQ(Call(0x3D00, "OUT\\SECRET.TXT").ax, Code(DosError::kPathNotFound));
  EXPECT_EQ(Call(0x3B00, "UP").ax, Code(DosError::kPathNotFound));
  // A host path with forward slashes is read as a DOS path below the root of C, where it does not
  // exist.
  EXPECT_EQ(Call(0x3D00, outside.Path().string() + "/SECRET.TXT").ax, Code(DosError::kPathNotFound));
  EXPECT_EQ(Call(0x3D00, "..\\..\\SECRET.TXT").ax, Code(DosError::kPathNotFound));
  // A link whose target stays inside the root is followed like a real directory.
  const Regs inside = Call(0x3D00, "LINK\\INSIDE.TXT");
  ASSERT_FALSE(inside.Carry());
  EXPECT_EQ(Handle(0x3F00, inside.ax, 20).ax, 6);
  // The links that lead outside do not show up in a listing either.
  EXPECT_EQ(Names("*.*", 0x10), "REAL LINK ");
}

TEST_F(DosFilesTest, FilesVanishingBetweenCalls) {
  MakeFile("GONE.TXT", "x");
  MakeFile("STAYS.TXT", "y");
  ASSERT_FALSE(Call(0x4E00, "*.TXT", 0).Carry());
  // Removed after the search began but before it was returned, so find-next must look at the host
  // again or check what it remembered.
  std::filesystem::remove(c_.Path() / "STAYS.TXT");
  EXPECT_EQ(testing::Int21(*pc_, 0x4F00).ax, Code(DosError::kNoMoreFiles));
  const Regs opened = Call(0x3D00, "GONE.TXT");
  std::filesystem::remove(c_.Path() / "GONE.TXT");
  EXPECT_EQ(Handle(0x3F00, opened.ax, 5).ax, 1);  // the open file still reads
  EXPECT_EQ(Call(0x4100, "GONE.TXT").ax, Code(DosError::kFileNotFound));
  std::filesystem::remove_all(c_.Path());
  EXPECT_EQ(Call(0x3D00, "ANY.TXT").ax, Code(DosError::kFileNotFound));
  // With the root directory gone, opening reports a missing file, while creating is refused.
  EXPECT_EQ(Call(0x3C00, "NEW.TXT").ax, Code(DosError::kAccessDenied));
}

TEST_F(DosFilesTest, DeepTreesStayWithinTheLimit) {
  std::filesystem::path deep = c_.Path();
  for (int i = 0; i < 100; ++i) deep /= "D";
  std::filesystem::create_directories(deep);
  std::string path;
  // 32 levels of two characters make exactly 64, which is still allowed; one level more makes 66.
  for (int i = 0; i < 32; ++i) path += "\\D";
  EXPECT_FALSE(Call(0x3B00, path).Carry());
  EXPECT_EQ(Call(0x3B00, path + "\\D").ax, Code(DosError::kPathNotFound));
  EXPECT_EQ(Call(0x3B00, std::string(200, 'A')).ax, Code(DosError::kPathNotFound));
}

TEST_F(DosFilesTest, SizesOf2GiBOrMoreAreClamped) {
  c_.Write("HUGE.DAT", "");
  std::filesystem::resize_file(c_.Path() / "HUGE.DAT", uint64_t{3} << 30);  // sparse on the host
  ASSERT_FALSE(Call(0x4E00, "HUGE.DAT", 0).Carry());
  // The size field is held at the largest signed 32-bit value, although the file has 3 GiB.
  EXPECT_EQ(pc_->Peek32(kScratchSegment, kDta + 26), 0x7FFFFFFFu);
  const Regs opened = Call(0x3D00, "HUGE.DAT");
  const Regs end = Handle(0x4202, opened.ax, 0, 0);
  EXPECT_EQ(uint32_t{end.dx} << 16 | end.ax, 0xC0000000u);  // positions are unsigned 32-bit
}

TEST_F(DosFilesTest, ConsoleReadsALineWithEchoThroughAHandle) {
  const std::string keys = "ab\bc\r";
  size_t next = 0;
  // Hands out the next key on each INT 16h call, whatever AH asks for, so it depends on the
  // console making one call per key.
  ServiceHandle keyboard =
      pc_->Interrupts().Install([&](Regs& regs) { regs.ax = static_cast<uint8_t>(keys[next++]); });
  pc_->Interrupts().SetVector(0x16, keyboard.Address());
  Regs read = Handle(0x3F00, 0, 3);
  EXPECT_EQ(read.ax, 3);
  // The edited line is "ac" with CR and LF, four bytes; this read takes three and the LF is kept
  // for the next.
  EXPECT_EQ(GetBytes(*pc_, kScratchSegment, kBuffer, 3), "ac\r");
  read = Handle(0x3F00, 0, 10);  // the rest of the same line
  EXPECT_EQ(read.ax, 1);
  EXPECT_EQ(pc_->Peek8(kScratchSegment, kBuffer), '\n');
  EXPECT_EQ(pc_->Peek8(0xB800, 0), 'a');
  // The second cell, which first showed "b", now holds the "c" typed after the backspace.
  EXPECT_EQ(pc_->Peek8(0xB800, 2), 'c');
}

TEST_F(DosFilesTest, ChildrenInheritHandlesAndWhatTheyLeaveOpenIsClosedAtTheirEnd) {
  MakeFile("SHARED.TXT", "abcdef");
  const uint16_t shared = Call(0x3D00, "SHARED.TXT").ax;
  std::string childRead;
  struct Child : Program {
    std::function<void()> body;
    explicit Child(std::function<void()> b) : body(std::move(b)) {}
    void Run(Machine&) override { body(); }
  };
  const auto ended = pc_->Dos().ProcessTable().Run(
      [&] {
        // The lambdas hold references to the test's variables, which is possible because Run
        // returns only after the child has ended.
        return std::make_unique<Child>([&] {
          // The child uses the parent's handle number directly, as an inherited handle keeps its
          // number.
          EXPECT_EQ(Handle(0x3F00, shared, 2).ax, 2);
          childRead = GetBytes(*pc_, kScratchSegment, kBuffer, 2);
          const Regs left = Call(0x3C00, "LEFT.TXT", 0);  // written, never closed
          PutBytes(*pc_, kScratchSegment, kBuffer, "x");
          Handle(0x4000, left.ax, 1);
        });
      },
      ExecRequest{.path = "C:\\CHILD.EXE", .tail = {}});
  ASSERT_TRUE(ended.Ok());
  EXPECT_EQ(childRead, "ab");
  EXPECT_EQ(Handle(0x3F00, shared, 2).ax, 2);  // the parent's handle, at the shared position
  EXPECT_EQ(GetBytes(*pc_, kScratchSegment, kBuffer, 2), "cd");
  // The end closed LEFT.TXT, which gave it the machine's date (1980) rather than the host's.
  ASSERT_FALSE(Call(0x4E00, "LEFT.TXT", 0).Carry());
  EXPECT_EQ(pc_->Peek16(kScratchSegment, kDta + 24), (0 << 9) | (1 << 5) | 1);
}

TEST_F(DosFilesTest, ExtendedErrorDescribesTheLastFailure) {
  Call(0x3D00, "MISSING.TXT");
  Regs error;
  error.ax = 0x5900;
  error = testing::Int21(*pc_, error);
  EXPECT_EQ(error.ax, Code(DosError::kFileNotFound));
  // BH is the class of the error and CH the place where it arose.
  EXPECT_EQ(error.Bh(), 8);  // not found
  EXPECT_EQ(error.Ch(), 2);  // block device
}

// With standard output on a file, as an interpreter's "> FILE" leaves it, the
// character functions write there, tabs as they are; back on CON they do not.
TEST_F(DosFilesTest, CharacterOutputFollowsARedirectedStandardOutput) {
  const Regs file = Call(0x3C00, "OUT.TXT", 0);
  ASSERT_FALSE(file.Carry());
  // Keeps the console open under a second number, from which standard output is restored below.
  const Regs saved = Handle(0x4500, 1);
  ASSERT_FALSE(saved.Carry());
  // Handle 1 now refers to the file, so calls that name no handle write there.
  ASSERT_FALSE(Handle(0x4600, file.ax, 1).Carry());
  Regs put;
  put.ax = 0x0200;
  put.dx = 'A';
  testing::Int21(*pc_, put);
  PutBytes(*pc_, kScratchSegment, kBuffer, "B\tC$");
  Handle(0x0900, 0);
  // 06h with a DL other than FFh is output, so this writes "D".
  put.ax = 0x0600;
  put.dx = 'D';
  testing::Int21(*pc_, put);
  ASSERT_FALSE(Handle(0x4600, saved.ax, 1).Carry());
  put.ax = 0x0200;
  put.dx = 'E';
  testing::Int21(*pc_, put);
  ASSERT_FALSE(Handle(0x3E00, saved.ax).Carry());
  ASSERT_FALSE(Handle(0x3E00, file.ax).Carry());
  // "E" was written after the console was restored and is missing here; the "$" ends the string
  // and is not written.
  EXPECT_EQ(HostBytes("OUT.TXT"), "AB\tCD");
}

}  // namespace
}  // namespace txpc::machine
