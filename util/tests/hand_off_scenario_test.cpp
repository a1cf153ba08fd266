// The hand-off tools in TX_UTIL's window, through the command interpreter:
// the batch runs the program in the listing's directory and starts TX_UTIL
// again, which lists the same directory.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "standins/dos_api.h"
#include "util/tests/util_scenario.h"

namespace txpc::util::testing {
namespace {

constexpr int kEditCellX = 592, kEditCellY = 143;
constexpr int kRunCellX = 428, kRunCellY = 225;
constexpr int kFirstCellX = 428, kTopRowY = 143;

// What a program started by the batch was given.
struct Started {
  std::string tail;
  std::string place;
  friend bool operator==(const Started&, const Started&) = default;
  friend void PrintTo(const Started& s, std::ostream* os) {
    *os << "{\"" << s.tail << "\" in " << s.place << "}";
  }
};

class HandOffScenario : public UtilScenario {
 protected:
  // TX_WORD records its command tail and where it runs.
  void WatchEditor() {
    Install("TX_WORD", [this](machine::Machine& machine) {
      standins::DosApi dos(machine);
      const int drive = dos.CurrentDrive();
      const auto dir = dos.CurrentDirectory(drive);
      editor_.push_back({dos.CommandTail(), std::string{static_cast<char>('A' + drive), ':', '\\'} + *dir});
    });
  }
  // C:\WORK listed from TX_NOW.IFO: "..", [-A-], [-B-], then the files.
  void ListWork(const std::vector<std::string>& files) {
    PutDir("WORK");
    for (const std::string& name : files) PutFile("WORK/" + name, 10, 1994, 3, 1, 10, 0);
    PutText("TALVEX/TX_NOW.IFO", "C:\\WORK\\*.*\r\n");
  }

  std::vector<Started> editor_;
};

TEST_F(HandOffScenario, EditRunsTheAssignedEditorOnTheTaggedFileAndComesBack) {
  ListWork({"NOTE.TXT"});
  WatchEditor();
  Start();
  Keys({"Down", "Down", "Down", "Enter"});
  Click(kEditCellX, kEditCellY, 0, 5'000 * kMs);
  Check([this] {
    EXPECT_EQ(editor_, (std::vector<Started>{{" note.txt", "C:\\WORK"}}));
    EXPECT_TRUE(pc_->ScreenHasText("C:\\WORK\\*.*"));
    EXPECT_EQ(ListRow(4).substr(0, 8), "note.txt");
    EXPECT_FALSE(std::filesystem::exists(C("TALVEX/TX_NOW.IFO")));
  });
  Boot();
}

TEST_F(HandOffScenario, AUserToolRunsEachPartInTheListingsDirectory) {
  ListWork({});
  PutText("TALVEX/UTOOLS.PAG", "TOOLS\r\n");
  std::string tools = "\"\",\"Two runs\",\"TX_WORD one^TX_WORD two\"\r\n";
  for (int k = 2; k <= 15; ++k) tools += "\"\",\"\",\"\"\r\n";
  PutText("TALVEX/UTOOLS.DAT", tools);
  WatchEditor();
  Start();
  Click(kFirstCellX, kTopRowY, 0, 5'000 * kMs);
  Check([this] {
    EXPECT_EQ(editor_, (std::vector<Started>{{" one", "C:\\WORK"}, {" two", "C:\\WORK"}}));
    EXPECT_TRUE(pc_->ScreenHasText("C:\\WORK\\*.*"));
  });
  Boot();
}

// A tagged batch file runs without CALL: when it ends the interpreter does not
// go back to APP_RUN.BAT, so TX_UTIL does not start again.
TEST_F(HandOffScenario, ATaggedBatchFileRunsWithItsSwitchesAndDoesNotReturn) {
  ListWork({"GO.BAT"});
  PutText("WORK/GO.BAT", "@ECHO OFF\r\nTX_WORD %1\r\n");
  WatchEditor();
  Start();
  Keys({"Down", "Down", "Down", "Enter"});
  Click(kRunCellX, kRunCellY, 0, 1'000 * kMs);
  Check([this] { EXPECT_TRUE(pc_->ScreenHasText("go.bat")); });
  Type("/x");
  Key("Enter", 5'000 * kMs);
  Check([this] {
    EXPECT_NE(HostFile("TALVEX/APP_RUN.BAT").find("\r\ngo.bat /x\r\n"), std::string::npos);
    EXPECT_EQ(editor_, (std::vector<Started>{{" /x", "C:\\WORK"}}));
    EXPECT_TRUE(pc_->ScreenHasText("C:\\WORK>"));
  });
  Boot();
}

}  // namespace
}  // namespace txpc::util::testing
