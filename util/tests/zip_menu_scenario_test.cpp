// The ZIP tool run as a user runs it: ZIP Up to the diskette and to D:,
// Un ZIP of whole archives and of picked members, the self-extractor made and
// run, View and Test paged by MORE, Fix, and the options files; the batch
// lines, ZIPLIST.DAT and the archives checked by their bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "util/tests/zip_scenario.h"

namespace txpc::util::testing {
namespace {

namespace fs = std::filesystem;

class ZipUpTest : public ZipScenario {};

// Every file tagged: the batch names the directory, so PKZIP takes the whole
// of it (the hidden file and the subdirectories stay out).
TEST_F(ZipUpTest, EveryFileTaggedZipsTheDirectoryOntoTheDiskette) {
  ListWork();
  WatchArchivers();
  Start();
  Key("+");
  ZipItem(0);
  Type("backup");
  Key("Enter");
  Check([this] { EXPECT_TRUE(pc_->ScreenHasText("-a")) << "the options field starts with PKZIP's default"; });
  Key("Enter");
  PickDestination(0, 0);
  Check([this] {
    EXPECT_EQ(HostFile("TALVEX/APP_RUN.BAT"),
              "@ECHO OFF\r\nCLS\r\nPKZIP -a A:\\BACKUP C:\\WORK\\*.*\r\nTX_UTIL ");
    ASSERT_EQ(zips_.size(), 1u);
    EXPECT_EQ(zips_[0].tail, " -a A:\\BACKUP C:\\WORK\\*.*");
    EXPECT_EQ(zips_[0].zipList,
              "C:\\WORK\\zeta.txt\r\nC:\\WORK\\alpha.dat\r\nC:\\WORK\\readme\r\nC:\\WORK\\mid.c\r\n"
              "C:\\WORK\\locked.txt\r\nC:\\WORK\\secret.sys\r\n");
    EXPECT_EQ(Members(A("BACKUP.ZIP")), "ZETA.TXT\nALPHA.DAT\nREADME\nMID.C\nLOCKED.TXT\n");
    // TX_UTIL is back on its listing, and the list of files is gone with its start.
    EXPECT_TRUE(pc_->ScreenHasText("C:\\WORK\\*.*"));
    EXPECT_FALSE(fs::exists(C("TALVEX/ZIPLIST.DAT")));
  });
  Boot();
}

// Some files tagged: the batch hands PKZIP the list; ZIPUP.OPT's first item
// is the switches.
TEST_F(ZipUpTest, SomeTaggedFilesGoThroughTheListWithTheStoredSwitches) {
  ListWork();
  PutText("TALVEX/ZIPUP.OPT", "-ex, packed hard" + std::string(44, ' ') + "\r\n");
  WatchArchivers();
  Start();
  TagZetaAndReadme();
  ZipItem(0);
  Check([this] {
    EXPECT_TRUE(SystemTextAt(*pc_, SystemFont(), "Enter ZIP Filename:", 110, 245 - 4, 8, false, 15));
  });
  Type("two.zip");
  Key("Enter", 1'200 * kMs);
  Check([this] {
    EXPECT_TRUE(SystemTextAt(*pc_, SystemFont(), "Enter ZIP Options", 140, 279 - 7, 9, true, 15));
    EXPECT_EQ(toolkit::testing::CellsAt(*pc_, 16, 34, 12, 0, 7), "two.zip     ") << "the name as it was left";
    EXPECT_EQ(toolkit::testing::CellsAt(*pc_, 20, 10, 5, 1, 7), "-ex  ") << "the options being edited";
  });
  Key("Enter");
  PickDestination(3, 1);
  Check([this] {
    EXPECT_EQ(HostFile("TALVEX/APP_RUN.BAT"),
              "@ECHO OFF\r\nCLS\r\nPKZIP -ex D:\\DEST\\TWO.ZIP @ZIPLIST.DAT\r\nTX_UTIL ");
    ASSERT_EQ(zips_.size(), 1u);
    EXPECT_EQ(zips_[0].zipList, "C:\\WORK\\zeta.txt\r\nC:\\WORK\\readme\r\n");
    EXPECT_EQ(Members(D("DEST/TWO.ZIP")), "ZETA.TXT\nREADME\n");
  });
  Boot();
}

// A name that is no path ends ZIP Up after its message; so does Esc in any of
// its dialogs and menus. Nothing runs, and no list is left behind.
TEST_F(ZipUpTest, EveryCancelEndsWithoutABatchAndWithoutAList) {
  ListWork();
  Start();
  TagZetaAndReadme();
  // An old list in the shell's directory, then ZIP Up to name.
  const auto zipUpTo = [this](std::string_view name, uint64_t thenUs = 400 * kMs) {
    PutTextNow("TALVEX/ZIPLIST.DAT", "C:\\OLD\\PICK\r\n");
    ZipItem(0);
    Type(name);
    Key("Enter", thenUs);
  };
  zipUpTo("a?b", 300 * kMs);
  Check([this] {
    EXPECT_TRUE(SystemTextAt(*pc_, SystemFont(), "A?B, Non Valid Filename !!", 110, 245 - 4, 8, false, 14));
  });
  Wait(3'000 * kMs);
  Check([this] { EXPECT_FALSE(fs::exists(C("TALVEX/ZIPLIST.DAT"))); });
  // Each return of the menu reads the listing again: the tags are gone.
  TagRow(8);
  zipUpTo("fine");
  Key("Esc");  // the options
  Check([this] { EXPECT_FALSE(fs::exists(C("TALVEX/ZIPLIST.DAT"))); });
  // Each return of the menu reads the listing again: the tags are gone.
  TagRow(8);
  zipUpTo("fine");
  Key("Enter");
  Key("Esc", 1'000 * kMs);  // the drive menu
  Check([this] {
    EXPECT_FALSE(fs::exists(C("TALVEX/ZIPLIST.DAT")));
    EXPECT_FALSE(fs::exists(C("TALVEX/APP_RUN.BAT")));
    EXPECT_TRUE(PointerVisible());
  });
  Boot();
}

class UnzipTest : public ZipScenario {
 protected:
  void ListPack(int members = 3) {
    std::vector<std::pair<std::string, std::string>> content;
    for (int i = 1; i <= members; ++i)
      content.emplace_back("M" + std::to_string(100 + i) + ".TXT", std::string(i, 'm'));
    ListArc({{"pack.zip", Archive(content)}, {"other.zip", Archive({{"OTHER.TXT", "other"}})}});
  }
  // Un ZIP (tag) on pack.zip alone: its member list, whose strip's row is
  // returned.
  int OpenMemberPick(int members) {
    ListPack(members);
    Start();
    Choose(4, 300 * kMs);
    ZipItem(2, 1'000 * kMs);
    return PickBottom(members);
  }
};

// Two archives tagged: Un ZIP (tag) extracts both whole, with UNZIP.OPT's switches.
TEST_F(UnzipTest, TwoTaggedArchivesAreExtractedWholeIntoThePickedDirectory) {
  ListPack();
  PutText("TALVEX/UNZIP.OPT", "-o\r\n");
  WatchArchivers();
  Start();
  Choose(4, 300 * kMs);
  Choose(0, 300 * kMs);
  ZipItem(2);
  Key("Enter");
  PickDestination(3, 1);
  Check([this] {
    EXPECT_EQ(HostFile("TALVEX/APP_RUN.BAT"),
              "@ECHO OFF\r\nCLS\r\nPKUNZIP C:\\ARC\\pack.zip D:\\DEST\\ -o\r\n"
              "PKUNZIP C:\\ARC\\other.zip D:\\DEST\\ -o\r\nTX_UTIL ");
    EXPECT_EQ(unzips_.size(), 2u);
    EXPECT_EQ(toolkit::testing::ReadHostFile(D("DEST/M102.TXT")), "mm");
    EXPECT_TRUE(fs::exists(D("DEST/M101.TXT")));
    EXPECT_TRUE(fs::exists(D("DEST/M103.TXT")));
    EXPECT_TRUE(fs::exists(D("DEST/OTHER.TXT")));
  });
  Boot();
}

// One archive tagged: its members are picked by keys; the totals follow the
// tags; U ends the pick, and only the picked members are extracted.
TEST_F(UnzipTest, PickedMembersByKeysGoThroughTheMemberList) {
  ListPack();
  WatchArchivers();
  Start();
  Choose(4, 300 * kMs);
  PutTextNow("TALVEX/ZIPLIST.DAT", "M102.TXT\r\n");  // an earlier pick's
  ZipItem(2, 1'000 * kMs);
  Check([this] {
    EXPECT_TRUE(SystemTextAt(*pc_, SystemFont(), "ZIP File: pack.zip", 228, 66 - 4, 8, false, 15));
    EXPECT_EQ(toolkit::testing::CellsAtPixel(*pc_, 224, 80, 25, 8, 9, 0), "Tag  Filename    Size    ");
    EXPECT_EQ(toolkit::testing::CellsAtPixel(*pc_, 225, PickBottom(3) + 36, 29, 8, 8, 7),
              "Files  Size      Tagged  Size");
    EXPECT_TRUE(SystemTextAt(*pc_, SystemFont(), "+", 362, PickBottom(3) + 1 - 7, 8, true, 13, false));
    EXPECT_TRUE(SystemTextAt(*pc_, SystemFont(), "-", 388, PickBottom(3) + 1 - 7, 8, true, 13, false));
    EXPECT_TRUE(SystemTextAt(*pc_, SystemFont(), "Un-Zip", 439, PickBottom(3) + 3 - 4, 8, false, 15, false));
    EXPECT_EQ(PickTag(1, true), " ");
    EXPECT_EQ(toolkit::testing::CellsAt(*pc_, 7, 30, 3, 12, 1), " | ");
    EXPECT_EQ(toolkit::testing::CellsAt(*pc_, 8, 30, 3, 12, 8), " | ");
    EXPECT_EQ(PickRow(1, true), "M101.TXT     1       ");
    EXPECT_EQ(PickRow(3), "M103.TXT     3       ");
    EXPECT_EQ(Totals(3), "3     |6     ");
    EXPECT_EQ(PickedTotals(3), "0     |0     ");
  });
  Keys({"Enter", "Down", "Enter"});
  Check([this] {
    EXPECT_EQ(PickTag(1), "*");
    EXPECT_EQ(PickTag(2), " ");
    EXPECT_EQ(PickTag(3, true), "*");
    EXPECT_EQ(PickedTotals(3), "2     |4     ");
  });
  Key("u");
  Key("Enter");
  PickDestination(3, 1);
  Check([this] {
    EXPECT_EQ(HostFile("TALVEX/APP_RUN.BAT"),
              "@ECHO OFF\r\nCLS\r\nPKUNZIP C:\\ARC\\pack.zip D:\\DEST\\ @ZIPLIST.DAT -e -o -d\r\nTX_UTIL ");
    ASSERT_EQ(unzips_.size(), 1u);
    EXPECT_EQ(unzips_[0].zipList, "M101.TXT\r\nM103.TXT\r\n");
    EXPECT_TRUE(fs::exists(D("DEST/M101.TXT")));
    EXPECT_FALSE(fs::exists(D("DEST/M102.TXT")));
    EXPECT_TRUE(fs::exists(D("DEST/M103.TXT")));
  });
  Boot();
}

// Thirty members: clicks on the strip and on rows, the held Down button that
// runs to the end, a page back; Esc leaves nothing to extract.
TEST_F(UnzipTest, TheMemberListByClicksAndAHeldButton) {
  const int l = OpenMemberPick(30);
  Click(262, l + 7);       // line down
  Click(300, 16 * 9 + 8);  // row 4: the cursor there, the entry tagged, the cursor on
  Check([this] {
    EXPECT_EQ(PickTag(4), "*");
    EXPECT_EQ(PickRow(5, true), "M105.TXT     5       ");
    EXPECT_EQ(PickedTotals(30), "1     |4     ");
  });
  // The first two steps of a hold wait 5 ticks each: a short hold moves twice.
  HoldButton(249, 30, 400 * kMs);
  Check([this] { EXPECT_EQ(PickRow(7, true), "M107.TXT     7       "); });
  HoldButton(249, 30, 4'000 * kMs);
  Check([this] {
    EXPECT_EQ(PickRow(1), "M118.TXT     18      ");
    EXPECT_EQ(PickRow(13, true), "M130.TXT     30      ");
  });
  Click(288, l + 7);  // page up
  Check([this] {
    EXPECT_EQ(PickRow(1), "M105.TXT     5       ");
    EXPECT_EQ(PickRow(13, true), "M117.TXT     17      ");
  });
  Click(366, l + 7);  // tag all
  Check([this] { EXPECT_EQ(PickedTotals(30), "30    |465   "); });
  Click(392, l + 7);  // untag all
  Check([this] { EXPECT_EQ(PickedTotals(30), "0     |0     "); });
  Key("Enter");
  Click(418, l + 7);  // Esc
  Check([this] {
    EXPECT_FALSE(fs::exists(C("TALVEX/ZIPLIST.DAT")));
    EXPECT_FALSE(fs::exists(C("TALVEX/APP_RUN.BAT")));
    EXPECT_TRUE(pc_->ScreenHasText("C:\\ARC\\*.*"));
  });
  Boot();
}

// Thirty members by the page keys and the strip's other buttons: a page down,
// the last page brought up to the end, lines up, a page back, the Enter
// button's toggle and the Un-Zip box that finishes.
TEST_F(UnzipTest, PagesLinesTheToggleButtonAndTheUnZipBox) {
  WatchArchivers();
  const int l = OpenMemberPick(30);
  Key("PgDn");
  Check([this] { EXPECT_EQ(PickRow(1, true), "M114.TXT     14      "); });
  Click(314, l + 7);  // page down: the last page, the cursor on its last row
  Check([this] {
    EXPECT_EQ(PickRow(1), "M118.TXT     18      ");
    EXPECT_EQ(PickRow(13, true), "M130.TXT     30      ");
  });
  Key("Up");
  Click(236, l + 7);  // line up
  Check([this] { EXPECT_EQ(PickRow(11, true), "M128.TXT     28      "); });
  Key("PgUp");
  Check([this] {
    EXPECT_EQ(PickRow(1), "M105.TXT     5       ");
    EXPECT_EQ(PickRow(11, true), "M115.TXT     15      ");
  });
  Click(340, l + 7);  // the Enter button
  Check([this] {
    EXPECT_EQ(PickTag(11), "*");
    EXPECT_EQ(PickRow(12, true), "M116.TXT     16      ");
    EXPECT_EQ(PickedTotals(30), "1     |15    ");
  });
  Click(462, l + 7);  // Un-Zip
  Key("Enter");
  PickDestination(3, 1);
  Check([this] {
    ASSERT_EQ(unzips_.size(), 1u);
    EXPECT_EQ(unzips_[0].zipList, "M115.TXT\r\n");
    EXPECT_EQ(toolkit::testing::ReadHostFile(D("DEST/M115.TXT")), std::string(15, 'm'));
  });
  Boot();
}

// Fewer than 13 members: the page keys and buttons do nothing.
TEST_F(UnzipTest, AShortListDoesNotPage) {
  const int l = OpenMemberPick(3);
  Key("Down");
  Keys({"PgDn", "PgUp"});
  Click(314, l + 7);
  Click(288, l + 7);
  Check([this] {
    EXPECT_EQ(PickRow(1), "M101.TXT     1       ");
    EXPECT_EQ(PickRow(2, true), "M102.TXT     2       ");
  });
  Key("Esc", 800 * kMs);
  Check([this] { EXPECT_TRUE(pc_->ScreenHasText("C:\\ARC\\*.*")); });
  Boot();
}

// Every member picked: the whole archive, no list; nothing picked: nothing runs.
TEST_F(UnzipTest, EveryMemberPickedExtractsTheWholeArchiveAndNonePickedNothing) {
  ListPack();
  WatchArchivers();
  Start();
  Choose(4, 300 * kMs);
  PutTextNow("TALVEX/ZIPLIST.DAT", "M102.TXT\r\n");  // an earlier pick's: not this one's
  ZipItem(2, 1'000 * kMs);
  Key("U", 1'000 * kMs);
  Check([this] { EXPECT_FALSE(fs::exists(C("TALVEX/APP_RUN.BAT"))); });
  TagRow(5);
  ZipItem(2, 1'000 * kMs);
  Key("+");
  Key("U");
  Key("Enter");
  PickDestination(3, 1);
  Check([this] {
    EXPECT_EQ(HostFile("TALVEX/APP_RUN.BAT"),
              "@ECHO OFF\r\nCLS\r\nPKUNZIP C:\\ARC\\pack.zip D:\\DEST\\ -e -o -d\r\nTX_UTIL ");
    EXPECT_TRUE(fs::exists(D("DEST/M102.TXT")));
  });
  Boot();
}

// A file without an end record is no archive to pick from: the message, and
// the command ends.
TEST_F(UnzipTest, AFileWithoutASignatureHasNoMembersToPick) {
  ListArc({{"fake.zip", std::string(2000, 'z')}});
  Start();
  Choose(4, 300 * kMs);
  ZipItem(2, 300 * kMs);
  Check([this] {
    EXPECT_TRUE(
        SystemTextAt(*pc_, SystemFont(), "ZIP signature cannot be found !!", 160, 240 - 7, 10, true, 12));
  });
  Wait(3'000 * kMs);
  Check([this] {
    EXPECT_FALSE(fs::exists(C("TALVEX/APP_RUN.BAT")));
    EXPECT_TRUE(pc_->ScreenHasText("C:\\ARC\\*.*"));
  });
  Boot();
}

// ZIP To EXE converts the archive and refuses the text file; Un ZIP then runs
// the self-extractor, and skips an .EXE that holds no archive.
TEST_F(UnzipTest, ASelfExtractorIsMadeAndRunByUnzip) {
  ListArc({{"pack.zip", Archive({{"INNER.TXT", "inner"}})},
           {"note.txt", "text"},
           {"tool.exe", "MZ not an archive"}});
  Start();
  Choose(4, 300 * kMs);
  Choose(0, 300 * kMs);
  ZipItem(3, 1'500 * kMs);
  Check([this] {
    EXPECT_TRUE(pc_->ScreenHasText("  note.txt  Is not a ZIP file."));
    EXPECT_TRUE(pc_->ScreenHasText("  Only ZIP files can be converted to EXE files !!"));
    EXPECT_TRUE(fs::exists(C("ARC/PACK.EXE")));
  });
  Wait(3'000 * kMs);
  // Listed again, nothing tagged: pack.zip, note.txt, tool.exe, pack.exe on
  // rows 5 to 8; a click on a row tags it.
  Click(120, 16 * (7 + 7) + 8, 0, 400 * kMs);
  Click(120, 16 * (7 + 8) + 8, 0, 400 * kMs);
  ZipItem(1);
  Key("Enter");
  PickDestination(3, 1, 300 * kMs);
  Check([this] { EXPECT_TRUE(MessageAt("tool.exe  Is not a ZIP file.")); });
  Wait(8'000 * kMs);
  Check([this] {
    EXPECT_EQ(HostFile("TALVEX/APP_RUN.BAT"),
              "@ECHO OFF\r\nCLS\r\nC:\\ARC\\pack.exe D:\\DEST\\ -e -o -d\r\nTX_UTIL ");
    EXPECT_EQ(toolkit::testing::ReadHostFile(D("DEST/INNER.TXT")), "inner");
  });
  Boot();
}

class ZipChildTest : public ZipScenario {};

// View pages a long listing through MORE and waits after it; Test reports.
TEST_F(ZipChildTest, ViewAndTestArePagedByMoreAndWaitForAKey) {
  std::vector<std::pair<std::string, std::string>> members;
  for (int i = 1; i <= 40; ++i) members.emplace_back("F" + std::to_string(100 + i) + ".TXT", "x");
  ListArc({{"many.zip", Archive(members)}});
  WatchArchivers();
  Start();
  Choose(4, 300 * kMs);
  ZipItem(4);
  Key("Enter", 2'000 * kMs);
  Check([this] {
    EXPECT_TRUE(pc_->ScreenHasText("F121.TXT"));
    EXPECT_TRUE(pc_->ScreenHasText("-- More --"));
    EXPECT_FALSE(pc_->ScreenHasText("Press <ANY-KEY> To Continue."));
  });
  Key("Space", 2'000 * kMs);
  Check([this] {
    EXPECT_TRUE(pc_->ScreenHasText("F140.TXT"));
    EXPECT_TRUE(pc_->ScreenHasText("Press <ANY-KEY> To Continue."));
  });
  Key("Space", 1'500 * kMs);
  Check([this] { EXPECT_TRUE(pc_->ScreenHasText("C:\\ARC\\*.*")); });
  TagRow(5);
  ZipItem(5);
  Key("Enter", 2'500 * kMs);
  Check([this] { EXPECT_TRUE(pc_->ScreenHasText("-- More --")); });
  Key("Space", 2'000 * kMs);
  Check([this] {
    EXPECT_TRUE(pc_->ScreenHasText("No errors detected in compressed data of C:\\ARC\\many.zip."));
    EXPECT_TRUE(pc_->ScreenHasText("Press <ANY-KEY> To Continue."));
  });
  Click(300, 460, 0, 1'500 * kMs);  // a mouse button ends the wait too
  Check([this] {
    EXPECT_TRUE(pc_->ScreenHasText("C:\\ARC\\*.*"));
    ASSERT_EQ(unzips_.size(), 2u);
    EXPECT_EQ(unzips_[0].tail, " many.zip -vn ");
    EXPECT_NE(unzips_[0].screen.find("\n  Viewing: many.zip "), std::string::npos) << unzips_[0].screen;
    EXPECT_EQ(unzips_[1].tail, " many.zip -t ");
    EXPECT_NE(unzips_[1].screen.find("\n  Testing: many.zip "), std::string::npos) << unzips_[1].screen;
  });
  Boot();
}

// Fix writes a repaired copy of an archive that lost its directory's end.
TEST_F(ZipChildTest, FixRepairsADamagedArchiveIntoACopy) {
  std::string damaged = Archive({{"KEEP.TXT", "kept data"}, {"ALSO.TXT", "also"}});
  damaged.resize(damaged.size() - 30);
  ListArc({{"broken.zip", damaged}});
  Start();
  Choose(4, 300 * kMs);
  ZipItem(6, 4'000 * kMs);
  Check([this] {
    EXPECT_TRUE(pc_->ScreenHasText("  Fix: broken.zip"));
    EXPECT_TRUE(pc_->ScreenHasText("Press <ANY-KEY> To Continue."));
    EXPECT_EQ(Members(C("ARC/PKFIXED.ZIP")), "KEEP.TXT\nALSO.TXT\n");
  });
  Key("Enter", 1'500 * kMs);
  Boot();
}

// The defaults dialog writes the field as it came back, blank padded; Esc
// writes nothing; Un ZIP starts from the file's switches.
TEST_F(ZipChildTest, TheDefaultOptionsAreKeptInTheirFiles) {
  ListArc({{"pack.zip", Archive({{"ONE.TXT", "1"}})}});
  Start();
  Choose(4, 300 * kMs);
  ZipItem(7);
  Choose(2);  // VIEW
  Check([this] {
    EXPECT_TRUE(
        SystemTextAt(*pc_, SystemFont(), "Enter Default Options For PKZIP VIEW", 140, 279 - 7, 10, true, 15));
  });
  Key("Enter", 600 * kMs);
  Check([this] { EXPECT_EQ(HostFile("TALVEX/VIEW.OPT"), "-vn" + std::string(57, ' ') + "\r\n"); });
  TagRow(5);
  ZipItem(7);
  Choose(1);  // UNZIP
  Key("Delete");
  Key("Delete");
  Key("Delete");
  Key("Enter", 600 * kMs);
  Check([this] { EXPECT_EQ(HostFile("TALVEX/UNZIP.OPT"), "-o -d" + std::string(55, ' ') + "\r\n"); });
  TagRow(5);
  ZipItem(7);
  Choose(3);  // TEST
  Type("xyz");
  Key("Esc", 600 * kMs);
  Check([this] { EXPECT_FALSE(fs::exists(C("TALVEX/TEST.OPT"))); });
  TagRow(5);
  ZipItem(1);
  Key("Enter");
  PickDestination(3, 1);
  Check([this] {
    EXPECT_EQ(HostFile("TALVEX/APP_RUN.BAT"),
              "@ECHO OFF\r\nCLS\r\nPKUNZIP C:\\ARC\\pack.zip D:\\DEST\\ -o -d\r\nTX_UTIL ");
  });
  Boot();
}

// Each row of the defaults menu names its command's file, label and built-in
// switches; Enter writes them as the field gives them back.
TEST_F(ZipChildTest, EachDefaultsRowEditsItsOwnFile) {
  struct Row {
    std::string file, label, defaults;
  };
  const std::vector<Row> rows = {{"ZIPUP.OPT", "PKZIP", "-a"},
                                 {"UNZIP.OPT", "PKUNZIP", "-e -o -d"},
                                 {"VIEW.OPT", "PKZIP VIEW", "-vn"},
                                 {"TEST.OPT", "PKZIP TEST", "-t"}};
  ListArc({{"pack.zip", Archive({{"ONE.TXT", "1"}})}});
  Start();
  for (size_t i = 0; i < rows.size(); ++i) {
    TagRow(5);
    ZipItem(7);
    Choose(static_cast<int>(i));
    const Row& row = rows[i];
    Check([this, row] {
      EXPECT_TRUE(SystemTextAt(*pc_, SystemFont(), "Enter Default Options For " + row.label, 140, 279 - 7, 10,
                               true, 15))
          << row.file;
    });
    Key("Enter", 600 * kMs);
    Check([this, row] {
      EXPECT_EQ(HostFile("TALVEX/" + row.file),
                row.defaults + std::string(60 - row.defaults.size(), ' ') + "\r\n");
    });
  }
  Boot();
}

}  // namespace
}  // namespace txpc::util::testing
