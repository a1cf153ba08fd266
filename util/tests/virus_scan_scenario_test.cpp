// The virus-scan tool in TX_UTIL's window: the menu, the switches in
// SCAN.OPT, and SCAN run by the batch over the listing or the tagged files,
// with the anti-virus test file found and named by its DOS path.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "util/tests/util_scenario.h"

namespace txpc::util::testing {
namespace {

constexpr int kScanCellX = 592, kScanCellY = 225;

std::string EicarText() {
  return std::string("X5O!P%@AP[4\\PZX54(P^)7CC)7}$") + "EICAR-STANDARD-ANTIVIRUS-" + "TEST-FILE!$H+H*";
}

class VirusScanScenario : public UtilScenario {
 protected:
  void ListWork() {
    PutDir("WORK");
    PutText("WORK/EICAR.COM", EicarText());
    // Directory order is birth order, which the host stamps with a coarse clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(kBirthTickMs));
    PutText("WORK/CLEAN.TXT", "nothing to see");
    PutText("TALVEX/TX_NOW.IFO", "C:\\WORK\\*.*\r\n");
  }
};

TEST_F(VirusScanScenario, WithNothingTaggedTheWholeSpecIsScannedAndTheFindingShown) {
  ListWork();
  Start();
  Click(kScanCellX, kScanCellY, 0, 1'000 * kMs);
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
  Keys({"Down", "Down", "Down", "Down", "Enter"});
  Click(kScanCellX, kScanCellY, 0, 1'000 * kMs);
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

}  // namespace
}  // namespace txpc::util::testing
