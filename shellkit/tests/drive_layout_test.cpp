// Laying out a fresh C: drive in a host directory, and never overwriting.

#include "shellkit/drive_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "machine/dos/program_file.h"
#include "machine/dos/programs.h"
#include "machine/machine.h"
#include "machine/testing/temp_dir.h"
#include "shellkit/kit_files.h"

namespace txpc::shellkit {
namespace {

namespace fs = std::filesystem;

// Each test works on its own drive directory. Read and Write take paths relative to it in host
// form, while the report's lists are searched by DOS path.
class DriveLayoutTest : public testing::Test {
 protected:
  std::string Read(const fs::path& relative) const {
    std::ifstream in(dir_ / relative, std::ios::binary);
    // An ASSERT cannot be used in a function that returns a value, so a missing file is recorded
    // as a failure and read as "".
    EXPECT_TRUE(in) << relative;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const fs::path& relative, const std::string& text) const {
    // Makes the drive directory as well when it is missing, so a test can put files in place
    // before the first InitDrive.
    fs::create_directories((dir_ / relative).parent_path());
    std::ofstream(dir_ / relative, std::ios::binary) << text;
  }
  // The comparison is exact, so the path must be spelled in upper case as the layout spells it.
  bool Has(const std::vector<std::string>& paths, const std::string& path) const {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
  }

  // Must be declared before dir_, whose initializer calls tmp_.Path().
  machine::testing::TempDir tmp_;
  // Not there yet: the lay-out creates it.
  fs::path dir_ = tmp_.Path() / "drive";
};

TEST_F(DriveLayoutTest, LaysOutTheRootTheShellTheOutsideProgramsAndTemp) {
  InitReport report;
  machine::Result<machine::Done, std::string> done = InitDrive(dir_, report);
  ASSERT_TRUE(done) << done.Error();
  // The directory did not exist, so nothing could have been there to skip.
  EXPECT_TRUE(report.skipped.empty());

  EXPECT_EQ(Read("COMMAND.COM"), "TXPC-PROGRAM COMMAND\r\n");
  EXPECT_EQ(Read("AUTOEXEC.BAT"), "CD \\TALVEX\r\nTX_UTIL\r\n");
  for (std::string program :
       {"TALVEX", "TX_SETUP", "TX_UTIL", "TX_WORD", "TX_ICON", "TX_VIEW", "TX_PHON", "TX_DIAL"}) {
    EXPECT_EQ(Read("TALVEX/" + program + ".EXE"), "TXPC-PROGRAM " + program + "\r\n");
  }
  for (std::string program :
       {"PKZIP.EXE", "PKUNZIP.EXE", "ZIP2EXE.EXE", "PKZIPFIX.EXE", "SCAN.EXE", "FORMAT.COM", "MORE.COM"}) {
    // The marker carries the name without its extension: FORMAT.COM holds "TXPC-PROGRAM FORMAT".
    // Both .EXE and .COM occur here, so the list gives full file names.
    EXPECT_EQ(Read("DOS/" + program), "TXPC-PROGRAM " + program.substr(0, program.find('.')) + "\r\n");
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "TEMP"));
  EXPECT_TRUE(fs::is_empty(dir_ / "TEMP"));

  // Six lines, as the programs' reset of the shell's state file writes them.
  EXPECT_EQ(Read("TALVEX/LASTREAD.DAT"),
            "Talvex SHELL\r\nTX000000.TXN\r\nC:\\TALVEX\\\r\nTX_UTIL.EXE\r\n 0 \r\n 0 \r\n");
  EXPECT_FALSE(Read("TALVEX/TALVEX.VER").empty());
  for (const KitFile& file : KitFiles()) {
    EXPECT_EQ(Read(fs::path("TALVEX") / std::string(file.name)),
              std::string(file.bytes.begin(), file.bytes.end()))
        << file.name;
  }
  EXPECT_TRUE(Has(report.created, "C:\\TALVEX\\TX_UTIL.HLP"));
  // Directories are reported like files, even one that receives no files.
  EXPECT_TRUE(Has(report.created, "C:\\TEMP"));
  EXPECT_FALSE(fs::exists(dir_ / "TALVEX" / "TALVEX.FOT")) << "no settings: the programs' defaults hold";
}

// What EXEC reads of the laid-out executables names the registered programs.
TEST_F(DriveLayoutTest, TheMachineFindsTheProgramsByTheirMarkers) {
  ASSERT_TRUE(InitDrive(dir_));
  machine::MachineConfig config;
  machine::DriveConfig drive;
  // The machine reads the same host directory that InitDrive filled, so the DOS paths below lead
  // to the laid-out files.
  drive.hostRoot = dir_;
  config.drives.push_back(drive);
  machine::Machine machine(config);
  struct Case {
    std::string path;
    std::string program;
  } cases[] = {
      {std::string(kCommandInterpreterPath), "COMMAND"},
      {std::string(kShellDirectory) + "\\TALVEX.EXE", "TALVEX"},
      {std::string(kShellDirectory) + "\\TX_SETUP.EXE", "TX_SETUP"},
      {"C:\\TALVEX\\TX_DIAL.EXE", "TX_DIAL"},
      {std::string(kOutsideProgramsDirectory) + "\\FORMAT.COM", "FORMAT"},
      {"C:\\DOS\\PKUNZIP.EXE", "PKUNZIP"},
  };
  for (const Case& c : cases) {
    const auto file = machine::ReadProgramFile(machine, c.path);
    // Stops here when the file cannot be read, since the next line dereferences the result.
    ASSERT_TRUE(file) << c.path;
    EXPECT_EQ(machine::ParseProgramMarker(file->bytes), c.program) << c.path;
  }
}

TEST_F(DriveLayoutTest, ASecondLayOutSkipsEverythingAndChangesNothing) {
  ASSERT_TRUE(InitDrive(dir_));
  // The changed text tells a skipped file from one rewritten with the same bytes, which would
  // otherwise look alike.
  Write("TALVEX/TALVEX.VER", "the user's own\r\n");
  InitReport report;
  ASSERT_TRUE(InitDrive(dir_, report));
  // Covers the directories too: MakeDirectory lists an existing one as skipped.
  EXPECT_TRUE(report.created.empty());
  EXPECT_TRUE(Has(report.skipped, "C:\\TALVEX\\TALVEX.VER"));
  EXPECT_TRUE(Has(report.skipped, "C:\\COMMAND.COM"));
  EXPECT_EQ(Read("TALVEX/TALVEX.VER"), "the user's own\r\n");
}

TEST_F(DriveLayoutTest, NamesMatchWithoutRegardToCaseAndMissingFilesAreAdded) {
  Write("autoexec.bat", "ECHO mine\r\n");
  Write("talvex/tx_util.exe", "my own build\r\n");
  // TALVEX7.FNT is also a kit file's name, so the rule is checked for embedded files as well as
  // programs.
  Write("talvex/TALVEX7.FNT", "glyphs of my own");
  InitReport report;
  ASSERT_TRUE(InitDrive(dir_, report));
  EXPECT_EQ(Read("autoexec.bat"), "ECHO mine\r\n");
  EXPECT_EQ(Read("talvex/tx_util.exe"), "my own build\r\n");
  EXPECT_EQ(Read("talvex/TALVEX7.FNT"), "glyphs of my own");
  // This check and the next need a host file system that tells letter case apart; elsewhere
  // "TALVEX" would find "talvex".
  EXPECT_FALSE(fs::exists(dir_ / "TALVEX")) << "talvex already is C:\\TALVEX";
  EXPECT_FALSE(fs::exists(dir_ / "AUTOEXEC.BAT"));
  // A missing program is added inside the existing lower-case directory, under its upper-case
  // name.
  EXPECT_EQ(Read("talvex/TX_WORD.EXE"), "TXPC-PROGRAM TX_WORD\r\n");
  for (std::string path :
       {"C:\\AUTOEXEC.BAT", "C:\\TALVEX", "C:\\TALVEX\\TX_UTIL.EXE", "C:\\TALVEX\\TALVEX7.FNT"}) {
    // The report gives the layout's spelling, not the host's: "autoexec.bat" appears as
    // C:\AUTOEXEC.BAT.
    EXPECT_TRUE(Has(report.skipped, path)) << path;
  }
  EXPECT_TRUE(Has(report.created, "C:\\TALVEX\\TX_WORD.EXE"));
}

TEST_F(DriveLayoutTest, ADirectoryOfTheLayoutThatIsAFileFails) {
  // TEMP is the last directory made, so the root's files and the other two directories already
  // exist when the run fails.
  Write("TEMP", "not a directory");
  machine::Result<machine::Done, std::string> done = InitDrive(dir_);
  ASSERT_FALSE(done);
  EXPECT_NE(done.Error().find("C:\\TEMP"), std::string::npos) << done.Error();
  EXPECT_EQ(Read("TEMP"), "not a directory");
}

// A directory of the layout that is a symbolic link out of the drive is
// refused, and nothing is written where it points.
TEST_F(DriveLayoutTest, ASymbolicLinkOutOfTheDriveIsNotFollowed) {
  // The suffix is added to the string, not as a path component, which puts the target beside the
  // drive and not inside it.
  const fs::path outside = dir_.string() + "_outside";
  fs::remove_all(outside);
  fs::create_directories(outside);
  fs::create_directories(dir_);
  // The link's lower-case name shows that links, too, are found without regard to case.
  fs::create_directory_symlink(outside, dir_ / "talvex");
  machine::Result<machine::Done, std::string> done = InitDrive(dir_);
  ASSERT_FALSE(done);
  EXPECT_NE(done.Error().find("C:\\TALVEX is a symbolic link"), std::string::npos) << done.Error();
  // The root's files were written before the link was met, but into the drive itself.
  EXPECT_TRUE(fs::is_empty(outside));
  fs::remove_all(outside);
}

TEST_F(DriveLayoutTest, ADriveDirectoryThatIsAFileFails) {
  Write("plain", "x");
  // The drive directory itself is checked before any file is written, so the run ends at once.
  machine::Result<machine::Done, std::string> done = InitDrive(dir_ / "plain");
  ASSERT_FALSE(done);
  EXPECT_EQ(Read("plain"), "x");
}

}  // namespace
}  // namespace txpc::shellkit
