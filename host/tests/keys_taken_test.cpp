#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "host/headless.h"
#include "host/session.h"
#include "machine/dos/programs.h"
#include "machine/machine.h"
#include "standins/standins.h"

namespace txpc::host {
namespace {

namespace fs = std::filesystem;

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

struct Outcome {
  int exitCode = -1;
  std::string error;
  int keysRead = 0;
};

Outcome RunPager(const std::string& scriptText, bool takesKeys = true) {
  std::random_device random;
  const fs::path dir = fs::temp_directory_path() / ("txpc-keys-test-" + std::to_string(random()));
  fs::create_directories(dir);
  std::ofstream(dir / "PAGER.EXE", std::ios::binary) << machine::ProgramMarker("PAGER");
  machine::MachineConfig config;
  config.clockStartLocalUs = 0;
  machine::DriveConfig c;
  c.letter = 'C';
  c.hostRoot = dir;
  config.drives.push_back(c);
  RunPlan plan;
  plan.command = "PAGER";
  plan.script = *ParseScript(scriptText, "test");
  plan.maxTimeUs = 30'000'000;
  auto keysRead = std::make_shared<int>(0);
  HeadlessFrontEnd frontEnd;
  Session session(config, plan, frontEnd, [&](machine::ProgramRegistry& registry) {
    standins::RegisterStandins(registry);
    registry.Register("PAGER", [&] { return std::make_unique<Pager>(keysRead, takesKeys); });
  });
  Outcome outcome;
  outcome.exitCode = session.Run();
  outcome.error = session.ErrorText();
  outcome.keysRead = *keysRead;
  fs::remove_all(dir);
  return outcome;
}

std::string Repeat(const std::string& lines, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += lines;
  return text;
}

TEST(KeysTakenTest, KeysSentBackToBackAreLostToTheRedrawAndKeysTakenKeepsThem) {
  const Outcome backToBack = RunPager("wait 1s\n" + Repeat("key Down\n", 6) + "wait 1s\npoweroff\n");
  EXPECT_EQ(backToBack.exitCode, kExitPoweredOff) << backToBack.error;
  EXPECT_LT(backToBack.keysRead, 6) << "the type-ahead emptied after a redraw drops keys sent meanwhile";
  const Outcome waited = RunPager("wait 1s\n" + Repeat("key Down\nkeys-taken\n", 6) + "poweroff\n");
  EXPECT_EQ(waited.exitCode, kExitPoweredOff) << waited.error;
  EXPECT_EQ(waited.keysRead, 6);
}

TEST(KeysTakenTest, AProgramThatTakesNoKeysFailsTheStep) {
  const Outcome outcome = RunPager("wait 1s\nkey Down\nkeys-taken 2s\n", false);
  EXPECT_EQ(outcome.exitCode, kExitScriptFailed);
  EXPECT_EQ(outcome.error, "script line 3: the program did not take the keys within 2s of machine time");
}

}  // namespace
}  // namespace txpc::host
