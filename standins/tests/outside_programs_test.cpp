/*
 * Runs the archiver, scanner and pager commands through COMMAND.COM on a headless machine and
 * checks what they leave behind. A test first lays out files in the host directory behind D:, then
 * runs a DOS command line, then compares the host files and the text on the screen. Keys and timed
 * checks have to be scheduled before RunCommand, because that call returns only when the command
 * has ended. Archives are listed by the host's own unzip, so PKZIP's work is judged apart from
 * PKUNZIP.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "machine/testing/zip_writer.h"
#include "standins/outside/host_process.h"
#include "standins/tests/standins_test_support.h"

namespace txpc::standins {
namespace {

using machine::testing::BuildZip;
using machine::testing::ZipLayout;

// The anti-virus test file, put together here so that no scanner of the
// build machine takes this source for it.
std::string EicarText() {
  // The + on a std::string joins the pieces at run time; literals merely set side by side would be
  // merged into one whole string in the binary.
  return std::string("X5O!P%@AP[4\\PZX54(P^)7CC)7}$") + "EICAR-STANDARD-ANTIVIRUS-" + "TEST-FILE!$H+H*";
}

// The base fixture gives each test a new machine and an empty D:. Within one test the drive, clock
// and screen carry over from command to command, and Screen() holds just the 25 visible rows, so a
// message has to be checked before later output scrolls it away.
class OutsideProgramsTest : public StandinsTest {
 protected:
  void WriteD(const std::string& relative, const std::string& bytes) {
    // Host paths take forward slashes and keep the case given, while the command lines name the
    // same files with D: and backslashes. For a file in the root the parent is the drive's own
    // directory, which exists already.
    const std::filesystem::path path = d_.Path() / relative;
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(WriteHostFile(path, bytes));
  }

  // The member names of an archive on D:, as unzip lists them.
  std::string Members(const std::string& relative) {
    // -Z1 prints one name per line in archive order, so the comparisons check the order of the
    // members too. The name is relative to D:'s host directory, where unzip is started.
    const HostRun run = RunHostProgram({"unzip", "-Z1", relative}, d_.Path());
    return run.output;
  }

  // A file that can't be opened reads as an empty string, so comparing with a non-empty text also
  // proves that the file exists.
  std::string DFile(const std::string& relative) { return HostFile(d_.Path() / relative); }
};

TEST_F(OutsideProgramsTest, ZipStoresDosNamesAndUnzipBringsThemBack) {
  WriteD("SRC/ONE.TXT", "one\r\n");
  // The lower-case host name checks that *.TXT matches regardless of case and that the member is
  // stored as TWO.TXT.
  WriteD("SRC/two.txt", "two\r\n");
  WriteD("SRC/SKIP.DOC", "doc");
  WriteD("LIST.DAT", "D:\\SRC\\SKIP.DOC\r\n");
  std::filesystem::create_directories(d_.Path() / "OUT");
  // ARC has no extension and becomes ARC.ZIP. The pattern's files come before those of the list,
  // and the members carry no SRC directory.
  RunCommand("PKZIP -a D:\\OUT\\ARC D:\\SRC\\*.TXT @D:\\LIST.DAT");
  EXPECT_EQ(Members("OUT/ARC.ZIP"), "ONE.TXT\nTWO.TXT\nSKIP.DOC\n") << Screen();
  RunCommand("PKUNZIP D:\\OUT\\ARC.ZIP D:\\OUT\\ TWO.TXT skip.doc");
  EXPECT_EQ(DFile("OUT/TWO.TXT"), "two\r\n");
  EXPECT_EQ(DFile("OUT/SKIP.DOC"), "doc");
  // ONE.TXT is in the archive but was not asked for, so it must not appear.
  EXPECT_FALSE(std::filesystem::exists(d_.Path() / "OUT/ONE.TXT"));
  EXPECT_EQ(Screen().find(d_.Path().string()), std::string::npos) << "a host path shown";
  // unzip's report names the archive as the user does, not its scratch copy.
  RunCommand("PKUNZIP -v D:\\OUT\\ARC");
  EXPECT_NE(Screen().find("D:\\OUT\\ARC.ZIP"), std::string::npos) << Screen();
  EXPECT_EQ(Screen().find("ARCHIVE.ZIP"), std::string::npos) << Screen();
}

// -m removes a file only once the archive holds it: with -f a file that is
// not in the archive yet stays where it is.
TEST_F(OutsideProgramsTest, MoveRemovesOnlyTheFilesTheArchiveTook) {
  WriteD("SRC/OLD.TXT", "old");
  RunCommand("PKZIP D:\\ARC D:\\SRC\\OLD.TXT");
  ASSERT_EQ(Members("ARC.ZIP"), "OLD.TXT\n") << Screen();
  // -f takes a file only when it is newer than its member, and ZIP times count in steps of two
  // seconds. An hour's difference makes OLD.TXT clearly newer; with equal times it would not be
  // taken, and -m would have no reason to remove it.
  std::filesystem::last_write_time(
      d_.Path() / "SRC/OLD.TXT",
      std::filesystem::last_write_time(d_.Path() / "SRC/OLD.TXT") + std::chrono::hours(1));
  WriteD("SRC/NEW.TXT", "new");
  RunCommand("PKZIP -f -m D:\\ARC D:\\SRC\\*.TXT");
  EXPECT_EQ(Members("ARC.ZIP"), "OLD.TXT\n") << Screen();
  EXPECT_FALSE(std::filesystem::exists(d_.Path() / "SRC/OLD.TXT")) << Screen();
  EXPECT_EQ(DFile("SRC/NEW.TXT"), "new") << Screen();
  RunCommand("PKZIP -m D:\\ARC D:\\SRC\\NEW.TXT");
  EXPECT_EQ(Members("ARC.ZIP"), "OLD.TXT\nNEW.TXT\n") << Screen();
  EXPECT_FALSE(std::filesystem::exists(d_.Path() / "SRC/NEW.TXT")) << Screen();
  // -d takes members out; -z asks for the archive's comment, also with no
  // file to add.
  RunCommand("PKZIP -d D:\\ARC old.txt");
  EXPECT_EQ(Members("ARC.ZIP"), "NEW.TXT\n") << Screen();
  // The start is relative to the clock because the earlier commands have used up machine time. The
  // ten keys, Enter included, arrive from 200 ms to 380 ms after now, while PKZIP waits at its
  // prompt.
  TypeSlowly(pc_->Machine().Clock().NowUs() + 200'000, "Kept safe\r");
  RunCommand("PKZIP -z D:\\ARC");
  EXPECT_NE(Screen().find("Enter a comment for the archive: Kept safe"), std::string::npos) << Screen();
  // A ZIP file holds its comment as plain bytes, so a search of the raw file finds it.
  EXPECT_NE(HostFile(d_.Path() / "ARC.ZIP").find("Kept safe"), std::string::npos);
}

TEST_F(OutsideProgramsTest, SwitchesNotKnownDoNothing) {
  WriteD("A.TXT", "a");
  RunCommand("PKZIP -q D:\\ARC D:\\A.TXT");
  EXPECT_NE(Screen().find("Invalid switch: -q"), std::string::npos) << Screen();
  EXPECT_FALSE(std::filesystem::exists(d_.Path() / "ARC.ZIP"));
  // D:\ARC.ZIP doesn't exist here, yet the complaint is about the switch: switches are checked
  // before the archive is opened.
  RunCommand("PKUNZIP -x D:\\ARC");
  EXPECT_NE(Screen().find("Invalid switch: -x"), std::string::npos) << Screen();
  // The switch follows the pattern without a blank and still has to be split off as /DEL.
  RunCommand("SCAN D:\\*.*/DEL");
  EXPECT_NE(Screen().find("Invalid switch: /DEL"), std::string::npos) << Screen();
  // Switches alone name no archive.
  RunCommand("PKZIP -a");
  EXPECT_NE(Screen().find("Usage: PKZIP [options] zipfile"), std::string::npos) << Screen();
  RunCommand("PKUNZIP -o");
  EXPECT_NE(Screen().find("Usage: PKUNZIP [options] zipfile"), std::string::npos) << Screen();
}

// Without -o an existing file is replaced only when the user says so; a list
// entry of twelve characters (a name as the member pick cuts it) takes the
// member whose name starts with it.
TEST_F(OutsideProgramsTest, UnzipAsksBeforeReplacingAndTakesCutNamesFromAList) {
  ZipLayout layout;
  layout.members = {{"ONE.TXT", "new one"},
                    {"TWO.TXT", "new two"},
                    {"a_long_member_name.text", "long"},
                    {"a_long_other.txt", "other"}};
  WriteD("ARC.ZIP", BuildZip(layout));
  WriteD("OUT/ONE.TXT", "old one");
  WriteD("OUT/TWO.TXT", "old two");
  // One key answers each question: n keeps ONE.TXT, and Y, 20 ms later, replaces TWO.TXT. The
  // capital checks that either case is accepted.
  TypeSlowly(pc_->Machine().Clock().NowUs() + 200'000, "nY");
  RunCommand("PKUNZIP D:\\ARC D:\\OUT\\ ONE.TXT two.txt");
  EXPECT_NE(Screen().find("  D:\\OUT\\ONE.TXT exists. Overwrite (y/n)? n"), std::string::npos) << Screen();
  EXPECT_EQ(DFile("OUT/ONE.TXT"), "old one");
  EXPECT_EQ(DFile("OUT/TWO.TXT"), "new two");
  // These twelve characters begin a_long_member_name.text but not a_long_other.txt, which differs
  // at the eighth. The extracted file gets the 8.3 name A_LONG_M.TEX, and as no such file exists
  // yet, no question is asked and no key is needed.
  WriteD("LIST.DAT", "A_LONG_MEMBE\r\n");
  RunCommand("PKUNZIP D:\\ARC D:\\OUT\\ @D:\\LIST.DAT");
  EXPECT_EQ(DFile("OUT/A_LONG_M.TEX"), "long") << Screen();
  EXPECT_FALSE(std::filesystem::exists(d_.Path() / "OUT/A_LONG_O.TXT"));
}

// A batch line longer than a command tail holds reaches PKZIP whole.
TEST_F(OutsideProgramsTest, ALongBatchLineReachesTheArchiverWhole) {
  std::string line = "PKZIP D:\\ARC";
  std::string expected;
  for (int i = 10; i < 20; ++i) {
    const std::string name = "FILE" + std::to_string(i) + ".TXT";
    WriteD("SRC/" + name, name);
    line += " D:\\SRC\\" + name;
    expected += name + "\n";
  }
  // The line is 12 characters plus ten arguments of 18 each, 192 in all. Typed directly it would
  // have to fit in the tail of COMMAND.COM; from GO.BAT only the short batch name goes there.
  ASSERT_GT(line.size(), 126u);
  WriteD("GO.BAT", line + "\r\n");
  RunCommand("D:\\GO.BAT");
  EXPECT_EQ(Members("ARC.ZIP"), expected) << Screen();
  EXPECT_EQ(Screen().find("was cut"), std::string::npos) << Screen();
}

TEST_F(OutsideProgramsTest, HostileMembersAreRefusedAndNothingLeavesTheDestination) {
  ZipLayout layout;
  // The mode 0120777 marks LINK as a symbolic link, whose data is the path it points to. The long
  // name and -D are unusual but allowed, and must come out as ordinary files.
  layout.members = {{"../EVIL.TXT", "evil"}, {"/ABS.TXT", "abs"},  {"LINK", "/etc/passwd", 0120777},
                    {"NUL.TXT", "device"},   {"C:X.TXT", "drive"}, {"a_very_long_name.text", "long"},
                    {"-D", "dash"},          {"GOOD.TXT", "good"}};
  WriteD("IN/BAD.ZIP", BuildZip(layout));
  // The destination lies one level below IN, so ../EVIL.TXT would land at IN/EVIL.TXT, still
  // inside the temporary drive where the test can look for it.
  std::filesystem::create_directories(d_.Path() / "IN/OUT");
  RunCommand("PKUNZIP -o D:\\IN\\BAD D:\\IN\\OUT\\");
  const std::string screen = Screen();
  for (const char* refused : {"../EVIL.TXT (path outside", "/ABS.TXT (absolute", "LINK (symbolic link",
                              "NUL.TXT (device name", "C:X.TXT (drive letter"}) {
    EXPECT_NE(screen.find(std::string("Refused: ") + refused), std::string::npos) << refused << "\n"
                                                                                  << screen;
  }
  EXPECT_EQ(DFile("IN/OUT/GOOD.TXT"), "good");
  EXPECT_EQ(DFile("IN/OUT/A_VERY_L.TEX"), "long");
  EXPECT_EQ(DFile("IN/OUT/-D"), "dash");
  EXPECT_FALSE(std::filesystem::exists(d_.Path() / "IN/EVIL.TXT"));
  EXPECT_FALSE(std::filesystem::exists(d_.Path() / "IN/OUT/LINK"));
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(d_.Path())) {
    written.push_back(entry.path().lexically_relative(d_.Path()).string());
  }
  // The directory iterator promises no order, so the names are sorted before the comparison.
  // Listing the whole drive also catches stray files that no single check names.
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"IN", "IN/BAD.ZIP", "IN/OUT", "IN/OUT/-D",
                                               "IN/OUT/A_VERY_L.TEX", "IN/OUT/GOOD.TXT"}));
}

TEST_F(OutsideProgramsTest, ListFilesCannotReachOutsideTheDrive) {
  WriteD("LIST.DAT", "D:\\..\\..\\etc\\passwd\r\n/etc/passwd\r\n");
  // Neither list entry yields a file, so PKZIP has nothing to add and must not create an empty
  // archive.
  RunCommand("PKZIP D:\\ARC @D:\\LIST.DAT");
  EXPECT_FALSE(std::filesystem::exists(d_.Path() / "ARC.ZIP")) << Screen();
  EXPECT_NE(Screen().find("nothing to do"), std::string::npos) << Screen();
}

TEST_F(OutsideProgramsTest, SelfExtractorRunsThroughTheExtractor) {
  WriteD("A.TXT", "alpha");
  WriteD("GO.BAT", "D:\r\nCD \\\r\nPKZIP ARC A.TXT\r\nDEL A.TXT\r\nZIP2EXE ARC\r\nARC -o D:\\\r\n");
  RunCommand("D:\\GO.BAT");
  EXPECT_TRUE(DFile("ARC.EXE").starts_with("MZ")) << Screen();
  EXPECT_EQ(DFile("A.TXT"), "alpha") << Screen();
  // Another .EXE that is no program keeps the interpreter's error.
  WriteD("JUNK.EXE", "MZ" + std::string(300, 'x'));
  RunCommand("D:\\JUNK");
  EXPECT_NE(Screen().find("not a program of this machine"), std::string::npos) << Screen();
}

TEST_F(OutsideProgramsTest, FixWritesARepairedCopy) {
  ZipLayout layout;
  layout.members = {{"ONE.TXT", "one"}, {"TWO.TXT", "two"}};
  const std::string whole = BuildZip(layout);
  // A ZIP file keeps its central directory and end record last, and that record takes at least 22
  // bytes. Losing 30 bytes damages this index but leaves the members at the front, from which the
  // copy can be rebuilt.
  WriteD("BROKEN.ZIP", whole.substr(0, whole.size() - 30));
  WriteD("GO.BAT", "D:\r\nCD \\\r\nPKZIPFIX BROKEN.ZIP\r\n");
  RunCommand("D:\\GO.BAT");
  EXPECT_EQ(Members("PKFIXED.ZIP"), "ONE.TXT\nTWO.TXT\n") << Screen();
}

TEST_F(OutsideProgramsTest, MorePagesWithAPromptAndAKey) {
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\r\n";
  WriteD("LONG.TXT", text);
  bool checked = false;
  pc_->At(20'000'000, [&](machine::Machine&) {
    checked = true;
    EXPECT_TRUE(pc_->ScreenHasText("-- More --")) << Screen();
    EXPECT_TRUE(pc_->ScreenHasText("line 24")) << Screen();
    EXPECT_FALSE(pc_->ScreenHasText("line 25")) << Screen();
  });
  pc_->TypeAt(21'000'000, " ");
  RunCommand("TYPE D:\\LONG.TXT |MORE");
  // Without this, a command that never paused could end before the callback ran, and its checks
  // would be skipped unnoticed.
  EXPECT_TRUE(checked);
  EXPECT_TRUE(pc_->ScreenHasText("line 30")) << Screen();
}

TEST_F(OutsideProgramsTest, ScanFindsTheTestFileByItsDosPath) {
  WriteD("VIR/EICAR.COM", EicarText());
  WriteD("VIR/CLEAN.TXT", "nothing here");
  WriteD("VIR/SUB/NOTE.TXT", EicarText() + "\r\n");
  RunCommand("SCAN D:\\VIR\\*.*/A/M/NOPAUSE");
  std::string screen = Screen();
  EXPECT_NE(screen.find("D:\\VIR\\EICAR.COM  Found: Txpc.Test.EICAR"), std::string::npos) << screen;
  // EICAR.COM and CLEAN.TXT are counted; NOTE.TXT lies in a subdirectory, which is not entered
  // without /SUB.
  EXPECT_NE(screen.find("2 file(s) scanned."), std::string::npos) << screen;
  EXPECT_NE(screen.find("Memory scan not applicable"), std::string::npos) << screen;
  EXPECT_EQ(DFile("VIR/EICAR.COM"), EicarText()) << "SCAN never changes a file";
  // A list file: switches on line 1, then paths; /SUB goes below.
  WriteD("SCANLIST.DAT", "/a/sub/nopause\r\nD:\\VIR\\CLEAN.TXT\r\nD:\\VIR\\SUB\\NOTE.TXT\r\n");
  RunCommand("SCAN @D:\\SCANLIST.DAT");
  screen = Screen();
  EXPECT_NE(screen.find("D:\\VIR\\SUB\\NOTE.TXT  Found"), std::string::npos) << screen;
  EXPECT_NE(screen.find("1 infected file(s):"), std::string::npos) << screen;
}

// Without /NOPAUSE a long report (15 findings, then the 15 named again) waits
// for a key after each screen.
TEST_F(OutsideProgramsTest, ScanPagesItsReportWithoutNoPause) {
  // The names run from F10.COM to F24.COM. The 30 lines that name them overflow the 25 rows once,
  // so the single space typed below is enough to finish the report.
  for (int i = 10; i < 25; ++i) WriteD("MANY/F" + std::to_string(i) + ".COM", EicarText());
  bool checked = false;
  pc_->At(20'000'000, [&](machine::Machine&) {
    checked = true;
    EXPECT_TRUE(pc_->ScreenHasText("-- More --")) << Screen();
  });
  pc_->TypeAt(21'000'000, " ");
  RunCommand("SCAN D:\\MANY\\*.*");
  EXPECT_TRUE(checked);
  EXPECT_NE(Screen().find("15 infected file(s):"), std::string::npos) << Screen();
}

// Without clamscan SCAN says so in one line and scans nothing.
TEST_F(OutsideProgramsTest, ScanWithoutTheScannerSaysSo) {
  WriteD("VIR/EICAR.COM", EicarText());
  // The value is copied because setenv may invalidate the pointer that getenv returned.
  const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  // PATH now names a directory that doesn't exist, so clamscan can't be found even where it is
  // installed. The variable belongs to the whole test process and is put back right after the
  // command, before the checks.
  setenv("PATH", (d_.Path() / "nothing").c_str(), 1);
  RunCommand("SCAN D:\\VIR\\*.*/A/NOPAUSE");
  setenv("PATH", path.c_str(), 1);
  EXPECT_NE(Screen().find("SCAN: the virus scanner clamscan is not installed; nothing was scanned."),
            std::string::npos)
      << Screen();
  EXPECT_EQ(Screen().find("Scanning"), std::string::npos) << Screen();
}

}  // namespace
}  // namespace txpc::standins
