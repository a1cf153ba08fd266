#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standins/dos_api.h"
#include "standins/tests/standins_test_support.h"
#include "toolkit/keyboard_timer.h"

namespace txpc::standins {
namespace {

using standins::DosApi;

constexpr uint32_t kVideoModeAddress = 0x449;  // 0040:0049

std::string CurrentPlace(machine::Machine& machine) {
  DosApi dos(machine);
  const int drive = dos.CurrentDrive();
  const auto directory = dos.CurrentDirectory(drive);
  return std::string{static_cast<char>('A' + drive), ':', '\\'} + (directory ? *directory : "?");
}

// The utility hands over to the shell as it does when it ends: TALVEX.EXE in
// its place. The shell's menu then starts the editor in its own place, from
// the shell directory, and Esc there ends to the prompt.
TEST_F(StandinsTest, ShellMenuStartsAProgramInItsPlace) {
  int utilRuns = 0;
  std::vector<std::string> editorRuns;
  Install("TX_UTIL", [&](machine::Machine& machine) {
    if (++utilRuns > 1) return;
    (void)DosApi(machine).ChangeDirectory("C:\\");
    machine.Dos().ReplaceProgram("C:\\TALVEX\\TALVEX.EXE", "");
  });
  Install("TX_WORD", [&](machine::Machine& machine) {
    editorRuns.push_back(CurrentPlace(machine) + "|" + DosApi(machine).ProgramPath());
    // Back to the shell, whose menu is left with Esc this time.
    if (editorRuns.size() == 1) machine.Dos().ReplaceProgram("C:\\TALVEX\\TALVEX.EXE", "");
  });
  pc_->At(1'000'000, [&](machine::Machine&) { EXPECT_TRUE(pc_->ScreenHasText("TX_WORD")) << Screen(); });
  TypeSlowly(1'000'000, "2");
  pc_->KeyAt(2'000'000, *machine::ParseKeyName("Esc"));
  Boot(3'000'000);
  EXPECT_EQ(utilRuns, 1);
  EXPECT_EQ(editorRuns, std::vector<std::string>{"C:\\TALVEX|C:\\TALVEX\\TX_WORD.EXE"});
  EXPECT_NE(Screen().find("C:\\TALVEX>"), std::string::npos) << Screen();
}

class SetupTest : public StandinsTest {
 protected:
  // Starts TX_SETUP as the utility does: through the interpreter, from the
  // graphics screen.
  void RunSetup(const std::string& argument) {
    pc_->Run([](machine::Machine& machine) {
      machine::Regs regs;
      regs.ax = 0x0012;  // INT 10h: mode 12h
      machine.Int(0x10, regs);
    });
    RunCommand("C:\\TALVEX\\TX_SETUP " + argument);
  }
  uint8_t VideoMode() { return pc_->Machine().Memory().Read8(kVideoModeAddress); }
};

TEST_F(SetupTest, RunsTheEditorOnTheUserToolsAndLeavesTheGraphicsMode) {
  for (const std::string argument : {"C:\\TALVEX\\", "*C:\\TALVEX\\"}) {
    std::vector<std::string> editorTails;
    Install("TX_WORD", [&](machine::Machine& machine) {
      machine::Regs regs;
      regs.ax = 0x0003;  // the editor leaves the text mode behind
      machine.Int(0x10, regs);
      editorTails.push_back(DosApi(machine).CommandTail());
    });
    RunSetup(argument);
    EXPECT_EQ(editorTails, std::vector<std::string>{" C:\\TALVEX\\UTOOLS.DAT"}) << argument;
    EXPECT_EQ(VideoMode(), 0x12) << argument;
  }
  // It writes nothing: no UTOOLS.DAT of its own.
  EXPECT_FALSE(std::filesystem::exists(c_.Path() / "TALVEX" / "UTOOLS.DAT"));
}

TEST_F(SetupTest, WithoutTheEditorItShowsWhereTheToolsLiveAndWaitsForAKey) {
  // TX_WORD.EXE is on the drive but names no registered program yet.
  bool shown = false;
  pc_->At(500'000, [&](machine::Machine&) {
    shown = pc_->ScreenHasText("The user tools live in C:\\TALVEX\\UTOOLS.DAT:");
  });
  TypeSlowly(1'000'000, "x");
  RunSetup("C:\\TALVEX\\");
  EXPECT_TRUE(shown);
  EXPECT_GE(pc_->Machine().Clock().NowUs(), 1'000'000u);  // it waited for the key
  EXPECT_EQ(VideoMode(), 0x12);
}

}  // namespace
}  // namespace txpc::standins
