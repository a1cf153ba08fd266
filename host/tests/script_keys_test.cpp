#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/tests/program_script.h"
#include "machine/dos/programs.h"
#include "machine/machine.h"
#include "machine/testing/temp_dir.h"

namespace txpc::host {
namespace {

// A program that pages as the system's lists do: it reads a key, redraws
// (polls of the tick count) and empties the type-ahead, then reads again.
// With `takesKeys` false it never reads the keyboard at all.
class Pager : public machine::Program {
 public:
  Pager(std::shared_ptr<int> keysRead, bool takesKeys)
      : keysRead_(std::move(keysRead)), takesKeys_(takesKeys) {}

  void Run(machine::Machine& machine) override {
    for (;;) {
      machine::Regs read;
      read.ax = takesKeys_ ? 0x0000 : 0x0200;  // INT 16h AH=00h: wait for a key; AH=02h: shift flags
      machine.Int(0x16, read);
      if (takesKeys_) ++*keysRead_;
      for (int i = 0; i < 20; ++i) {
        machine::Regs ticks;
        ticks.ax = 0x0000;  // INT 1Ah AH=00h: the tick count
        machine.Int(0x1A, ticks);
      }
      machine.Poke16(0x40, 0x1A, 0x1E);  // the ring emptied: head and tail at its start
      machine.Poke16(0x40, 0x1C, 0x1E);
    }
  }

 private:
  std::shared_ptr<int> keysRead_;
  bool takesKeys_;
};

// Reads keys and, right after each, the shift flags, as a program that
// marks text with Shift and the cursor keys does.
class ShiftReader : public machine::Program {
 public:
  explicit ShiftReader(std::shared_ptr<std::vector<std::pair<uint16_t, uint16_t>>> read)
      : read_(std::move(read)) {}

  void Run(machine::Machine& machine) override {
    for (;;) {
      machine::Regs key;
      key.ax = 0x1000;  // INT 16h AH=10h: wait for an extended key
      machine.Int(0x16, key);
      machine::Regs flags;
      flags.ax = 0x0200;  // INT 16h AH=02h: shift flags
      machine.Int(0x16, flags);
      read_->emplace_back(key.ax, flags.ax & 0x0F);
    }
  }

 private:
  std::shared_ptr<std::vector<std::pair<uint16_t, uint16_t>>> read_;
};

using Outcome = ScriptOutcome;

Outcome RunProgram(const std::string& scriptText, const machine::ProgramFactory& factory) {
  const machine::testing::TempDir dir;
  return RunProgramScript(dir.Path(), "PAGER", factory, scriptText);
}

struct PagerOutcome : Outcome {
  int keysRead = 0;
};

PagerOutcome RunPager(const std::string& scriptText, bool takesKeys = true) {
  auto keysRead = std::make_shared<int>(0);
  const Outcome run = RunProgram(scriptText, [&] { return std::make_unique<Pager>(keysRead, takesKeys); });
  return PagerOutcome{run, *keysRead};
}

std::string Repeat(const std::string& lines, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += lines;
  return text;
}

TEST(KeysTakenTest, KeysSentBackToBackAreLostToTheRedrawAndKeysTakenKeepsThem) {
  const PagerOutcome backToBack = RunPager("wait 1s\n" + Repeat("key Down\n", 6) + "wait 1s\npoweroff\n");
  EXPECT_EQ(backToBack.exitCode, kExitPoweredOff) << backToBack.error;
  EXPECT_LT(backToBack.keysRead, 6) << "the type-ahead emptied after a redraw drops keys sent meanwhile";
  const PagerOutcome waited = RunPager("wait 1s\n" + Repeat("key Down\nkeys-taken\n", 6) + "poweroff\n");
  EXPECT_EQ(waited.exitCode, kExitPoweredOff) << waited.error;
  EXPECT_EQ(waited.keysRead, 6);
}

TEST(KeysTakenTest, AProgramThatTakesNoKeysFailsTheStep) {
  const PagerOutcome outcome = RunPager("wait 1s\nkey Down\nkeys-taken 2s\n", false);
  EXPECT_EQ(outcome.exitCode, kExitScriptFailed);
  EXPECT_EQ(outcome.error, "script line 3: the program did not take the keys within 2s of machine time");
}

TEST(ScriptKeysTest, AKeyNamedWithAModifierHoldsItWhileTheProgramReadsTheFlags) {
  auto read = std::make_shared<std::vector<std::pair<uint16_t, uint16_t>>>();
  const Outcome outcome =
      RunProgram("wait 1s\nkey Shift-Right\nkey Right\nkey Ctrl-Left\nkey Alt-C\nwait 1s\npoweroff\n",
                 [&] { return std::make_unique<ShiftReader>(read); });
  EXPECT_EQ(outcome.exitCode, kExitPoweredOff) << outcome.error;
  constexpr uint16_t kLeftShift = 0x02, kCtrl = 0x04, kAlt = 0x08;
  const std::vector<std::pair<uint16_t, uint16_t>> want = {
      {0x4DE0, kLeftShift}, {0x4DE0, 0}, {0x73E0, kCtrl}, {0x2E00, kAlt}};
  EXPECT_EQ(*read, want);
}

}  // namespace
}  // namespace txpc::host
