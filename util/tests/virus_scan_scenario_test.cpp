// The virus-scan tool in TX_UTIL's window: the menu, the switches in
// SCAN.OPT, and SCAN run by the batch over the listing or the tagged files,
// with the anti-virus test file found and named by its DOS path.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "util/tests/file_tools_fixture.h"

namespace txpc::util::testing {
namespace {

constexpr int kScanCellX = 592, kScanCellY = 225;

std::string EicarText() {
  return std::string("X5O!P%@AP[4\\PZX54(P^)7CC)7}$") + "EICAR-STANDARD-ANTIVIRUS-" + "TEST-FILE!$H+H*";
}

class VirusScanScenario : public ToolsScenario {
 protected:
  void ListWork() {
    PutDir("WORK");
    PutText("WORK/EICAR.COM", EicarText());
    // Directory order is birth order, which the host stamps with a coarse clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(kBirthTickMs));
    PutText("WORK/CLEAN.TXT", "nothing to see");
    PutText("TALVEX/TX_NOW.IFO", "C:\\WORK\\*.*\r\n");
  }
  void OpenMenu() { Click(kScanCellX, kScanCellY, 0, 1'000 * kMs); }
};

TEST_F(VirusScanScenario, WithNothingTaggedTheWholeSpecIsScannedAndTheFindingShown) {
  ListWork();
  Start();
  OpenMenu();
  Check([this] { EXPECT_TRUE(pc_->ScreenHasText("Virus Scan Menu")); });
  Key("Enter", 8'000 * kMs);
  Check([this] {
    EXPECT_EQ(HostFile("TALVEX/APP_RUN.BAT"),
              "@ECHO OFF\r\nCLS\r\nSCAN C:\\WORK\\*.*/a/m/bell/nopause\r\nPAUSE\r\nCLS\r\nTX_UTIL ");
    EXPECT_EQ(HostFile("TALVEX/SCANLIST.DAT"), "/a/m/bell/nopause\r\n");
    EXPECT_TRUE(pc_->ScreenHasText("C:\\WORK\\EICAR.COM  Found: Txpc.Test.EICAR"));
    EXPECT_TRUE(pc_->ScreenHasText("2 file(s) scanned."));
  });
  Boot();
}

// SCAN.OPT's first item is the switches: a comma ends it.
TEST_F(VirusScanScenario, TaggedFilesGoThroughTheListWithTheStoredSwitches) {
  ListWork();
  PutText("TALVEX/SCAN.OPT", "  /a/nopause, and the rest\r\n");
  Start();
  Choose(6, 300 * kMs);
  OpenMenu();
  Key("Enter", 8'000 * kMs);
  Check([this] {
    EXPECT_EQ(HostFile("TALVEX/SCANLIST.DAT"), "/a/nopause\r\nC:\\WORK\\clean.txt\r\n");
    EXPECT_NE(HostFile("TALVEX/APP_RUN.BAT").find("\r\nSCAN @C:\\TALVEX\\SCANLIST.DAT\r\n"),
              std::string::npos);
    EXPECT_TRUE(pc_->ScreenHasText("1 file(s) scanned."));
    EXPECT_TRUE(pc_->ScreenHasText("No viruses found."));
  });
  Boot();
}

// The switches dialog: Enter stores them without blanks around them and shows
// the menu again, Esc keeps SCAN.OPT as it was; with every file tagged the
// scan names the listing spec with the stored switches.
TEST_F(VirusScanScenario, TheSwitchesAreEditedAndStoredThenUsedForTheWholeListing) {
  ListWork();
  Start();
  OpenMenu();
  Choose(1);
  Check([this] {
    EXPECT_TRUE(SystemTextAt(*pc_, SystemFont(), "Enter Scan Options/Switches", 140, 279 - 7, 9, true, 15));
    EXPECT_TRUE(pc_->ScreenHasText("/a/m/bell/nopause"));
  });
  Retype("  /a/sub/nopause  ", 800 * kMs);
  Check([this] {
    EXPECT_EQ(HostFile("TALVEX/SCAN.OPT"), "/a/sub/nopause\r\n");
    EXPECT_TRUE(pc_->ScreenHasText("      Virus Scan Menu      "));
  });
  Choose(1);
  Check([this] { EXPECT_TRUE(pc_->ScreenHasText("/a/sub/nopause")) << "the field starts from SCAN.OPT"; });
  Type("/bell");
  Key("Esc", 800 * kMs);
  Check([this] {
    EXPECT_EQ(HostFile("TALVEX/SCAN.OPT"), "/a/sub/nopause\r\n");
    EXPECT_TRUE(pc_->ScreenHasText("      Virus Scan Menu      "));
  });
  Key("Esc", 800 * kMs);
  Key("+");
  OpenMenu();
  Key("Enter", 8'000 * kMs);
  Check([this] {
    EXPECT_EQ(HostFile("TALVEX/APP_RUN.BAT"),
              "@ECHO OFF\r\nCLS\r\nSCAN C:\\WORK\\*.*/a/sub/nopause\r\nPAUSE\r\nCLS\r\nTX_UTIL ");
    EXPECT_EQ(HostFile("TALVEX/SCANLIST.DAT"),
              "/a/sub/nopause\r\nC:\\WORK\\eicar.com\r\nC:\\WORK\\clean.txt\r\n");
  });
  Boot();
}

// A disk too full for the new switches: TX_UTIL ends with the runtime's
// error, and SCAN.OPT keeps the switches it held.
TEST_F(VirusScanScenario, ADiskTooFullForTheSwitchesKeepsTheOldOnes) {
  ListWork();
  PutText("TALVEX/SCAN.OPT", "/a/old\r\n");
  Start();
  OpenMenu();
  Choose(1);
  Check([this] {
    EXPECT_TRUE(pc_->ScreenHasText("/a/old"));
    PutText("FILL.BIN", std::string(1 << 20, 'f'));  // the rest of the disk taken
  });
  Retype("/new", 800 * kMs);
  Check([this] { EXPECT_TRUE(pc_->ScreenHasText("Disk full")); });
  Boot();
  EXPECT_EQ(HostFile("TALVEX/SCAN.OPT"), "/a/old\r\n");
}

// A SCAN.OPT whose line is too long for a string holds no switches: the
// defaults serve, as for a missing file.
TEST_F(VirusScanScenario, AnOptionsLineTooLongForAStringGivesTheDefaults) {
  ListWork();
  PutText("TALVEX/SCAN.OPT", std::string(40'000, 'x') + "\r\n");
  Start();
  OpenMenu();
  Key("Enter", 8'000 * kMs);
  Check([this] {
    EXPECT_EQ(HostFile("TALVEX/APP_RUN.BAT"),
              "@ECHO OFF\r\nCLS\r\nSCAN C:\\WORK\\*.*/a/m/bell/nopause\r\nPAUSE\r\nCLS\r\nTX_UTIL ");
  });
  Boot();
}

}  // namespace
}  // namespace txpc::util::testing
