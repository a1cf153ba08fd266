/*
 * Runs whole sessions without a window, in temporary directories, and checks the exit code, the
 * error text, the input log and the files left behind. RunInputLog is the usual path: it lays out
 * a drive, parses a script, runs the session and gathers the results into an Outcome. Tests that
 * need another program, or none, build their Session themselves. The log is a vector shared
 * between the program inside the machine and the test, which reads it once Run has returned.
 */
#include "host/session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "host/headless.h"
#include "host/testing/input_log_program.h"
#include "host/tests/program_script.h"
#include "machine/dos/programs.h"
#include "machine/testing/dos_test_support.h"
#include "machine/testing/temp_dir.h"
#include "shellkit/drive_layout.h"
#include "standins/standins.h"

namespace txpc::host {
namespace {

namespace fs = std::filesystem;

using TemporaryDirectory = machine::testing::TempDir;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so a caller comparing two files must first check that one has content.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Outcome {
  int exitCode = -1;
  std::string error;
  std::vector<std::string> log;
};

// A C: drive laid out from the shell kit, with INPUTLOG's marker in its root.
machine::MachineConfig ConfigWithInputLog(const fs::path& dir) {
  // InitDrive has to come first, since the stream below creates the file but not its directory.
  // Two runs in one directory pass through here twice, so InitDrive must also succeed on a drive
  // that is already laid out.
  const fs::path c = dir / "c";
  EXPECT_TRUE(shellkit::InitDrive(c).Ok());
  std::ofstream(c / "INPUTLOG.EXE", std::ios::binary) << machine::ProgramMarker(kInputLogName);
  return machine::testing::ConfigWithDriveC(c);
}

void InstallWithStandins(machine::ProgramRegistry& registry, std::shared_ptr<std::vector<std::string>> log) {
  standins::RegisterStandins(registry);
  InstallInputLog(registry, std::move(log));
}

// INPUTLOG reached through the command interpreter, as --exec INPUTLOG does.
Outcome RunInputLog(const std::string& scriptText, const fs::path& dir) {
  const machine::MachineConfig config = ConfigWithInputLog(dir);
  RunPlan plan;
  plan.command = std::string(kInputLogName);
  const auto script = ParseScript(scriptText, "test");
  EXPECT_TRUE(script.Ok()) << script.Error();
  plan.script = *script;
  // Sixty seconds in microseconds of machine time. A script that neither powers off nor ends the
  // program runs into this limit.
  plan.maxTimeUs = 60'000'000;
  plan.textDump = dir / "screen.txt";
  auto log = std::make_shared<std::vector<std::string>>();
  HeadlessFrontEnd frontEnd;
  // The lambda keeps its own shared_ptr, so the vector lives as long as either the installer or
  // this function still needs it.
  Session session(config, plan, frontEnd,
                  [log](machine::ProgramRegistry& registry) { InstallWithStandins(registry, log); });
  Outcome outcome;
  outcome.exitCode = session.Run();
  outcome.error = session.ErrorText();
  outcome.log = *log;
  return outcome;
}

// Waiting for the banner first keeps the input from reaching the command interpreter before the
// program has started. The short wait lets the last click show before the shot is taken, and
// Escape comes last so that the shot still sees the running program.
std::string Script(const fs::path& shot) {
  return "until-text \"INPUT LOG\"\n"
         "move 100 200\n"
         "click 100 200\n"
         "type \"hi\"\n"
         "key Enter\n"
         "click 300 50 right\n"
         "wait 200ms\n"
         "shot " +
         shot.string() +
         "\n"
         "key Escape\n";
}

TEST(SessionTest, ScriptMovesClicksAndTypesIntoTheProgram) {
  const TemporaryDirectory dir;
  const Outcome outcome = RunInputLog(Script(dir.Path() / "a.png"), dir.Path());
  EXPECT_EQ(outcome.exitCode, kExitPoweredOff) << outcome.error;
  // Text mode: the 640x400 screen over the driver's 640x200, whole cells of 8.
  const std::vector<std::string> expected = {
      "left down at 96,96", "left up at 96,96",     "key 2368 h",         "key 1769 i",
      "key 1C0D .",         "right down at 296,24", "right up at 296,24", "key 011B .",
  };
  // The click at 100,200 becomes 100,100 when 400 lines are halved to 200, then 96,96 when rounded
  // down to cells of 8; 300,50 becomes 300,25 and then 296,24. A key is its BIOS scan code
  // followed by its character: 2368 is scan code 23h with 68h, 'h'. The plain move leaves no
  // entry.
  EXPECT_EQ(outcome.log, expected);
  const std::string dump = ReadFile(dir.Path() / "screen.txt");
  EXPECT_NE(dump.find("INPUT LOG: keys and clicks"), std::string::npos) << dump;
  EXPECT_NE(dump.find("right down at 296,24"), std::string::npos) << dump;
}

TEST(SessionTest, TheSameScriptGivesTheSameScreenBitForBit) {
  const TemporaryDirectory dir;
  const Outcome first = RunInputLog(Script(dir.Path() / "first.png"), dir.Path());
  const Outcome second = RunInputLog(Script(dir.Path() / "second.png"), dir.Path());
  ASSERT_EQ(first.exitCode, kExitPoweredOff) << first.error;
  ASSERT_EQ(second.exitCode, kExitPoweredOff) << second.error;
  const std::string a = ReadFile(dir.Path() / "first.png");
  // Two missing files would both read as empty and compare equal, so the first must have content.
  ASSERT_FALSE(a.empty());
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole PNG files.
  EXPECT_TRUE(a == ReadFile(dir.Path() / "second.png"));
}

TEST(SessionTest, TextThatNeverComesFailsTheRunInMachineTime) {
  const TemporaryDirectory dir;
  const Outcome outcome =
      RunInputLog("until-text \"INPUT LOG\"\nuntil-text \"Never shown\" 2s\n", dir.Path());
  EXPECT_EQ(outcome.exitCode, kExitScriptFailed);
  EXPECT_EQ(
      outcome.error,
      "script line 2: \"Never shown\" did not appear on the screen within 2s of machine time (looked in "
      "the text screen's rows)");
  EXPECT_TRUE(fs::exists(dir.Path() / "screen.txt")) << "the dump is written at power-off all the same";
}

TEST(SessionTest, PowerOffStepAndTimeLimitEndTheRun) {
  const TemporaryDirectory dir;
  EXPECT_EQ(RunInputLog("wait 1s\npoweroff\n", dir.Path()).exitCode, kExitPoweredOff);
  // With an empty script the program just waits for input, and reaching the time limit counts as a
  // power-off, not as a failure.
  EXPECT_EQ(RunInputLog("", dir.Path()).exitCode, kExitPoweredOff) << "the 60 s limit";
}

// The interpreter says so and stays at its prompt.
TEST(SessionTest, AnUnknownFirstCommandLeavesThePrompt) {
  const TemporaryDirectory dir;
  RunPlan plan;
  plan.command = "NOSUCH arguments";
  // The first step proves that the message appears, the second that the prompt does. After that
  // nothing is left to do, and the 10 s limit ends the run.
  plan.script = *ParseScript("until-text \"Bad command or file name\" 5s\nuntil-text \"C:\\>\" 5s\n", "test");
  plan.maxTimeUs = 10'000'000;
  HeadlessFrontEnd frontEnd;
  Session session(ConfigWithInputLog(dir.Path()), plan, frontEnd,
                  [](machine::ProgramRegistry& registry) { standins::RegisterStandins(registry); });
  EXPECT_EQ(session.Run(), kExitPoweredOff) << session.ErrorText();
}

TEST(SessionTest, NoCommandInterpreterIsAClearError) {
  machine::MachineConfig config;
  config.clockStartLocalUs = 0;
  HeadlessFrontEnd frontEnd;
  // The installer registers nothing, so the interpreter is missing. Building the session still
  // succeeds; the error comes out of Run.
  Session session(config, RunPlan{}, frontEnd, [](machine::ProgramRegistry&) {});
  EXPECT_EQ(session.Run(), kExitRunFailed);
  EXPECT_EQ(session.ErrorText(), "no program named 'COMMAND' is installed");
}

// A program that leaves a text page behind, switches to the graphics screen
// and writes there with the BIOS teletype, then waits for keys.
class GraphicsWriter : public machine::Program {
 public:
  void Run(machine::Machine& machine) override {
    for (const char c : std::string("stale page")) {
      machine::Regs out;
      out.ax = static_cast<uint16_t>(0x0E00 | static_cast<uint8_t>(c));  // INT 10h AH=0Eh: teletype
      machine.Int(0x10, out);
    }
    machine::Regs mode;
    // Bit 7 of AL is clear, which asks the BIOS to clear the screen on the switch.
    mode.ax = 0x0012;  // INT 10h AH=00h: mode 12h
    machine.Int(0x10, mode);
    for (const char c : std::string("\r\n\r\nGraphics at last")) {
      machine::Regs out;
      out.ax = static_cast<uint16_t>(0x0E00 | static_cast<uint8_t>(c));
      out.bx = 0x000E;  // yellow
      machine.Int(0x10, out);
    }
    // AH=00h waits for a key and the loop has no exit, so the run ends through the script's
    // poweroff.
    for (;;) {
      machine::Regs read;
      read.ax = 0x0000;
      machine.Int(0x16, read);
    }
  }
};

TEST(SessionTest, TheTextDumpOfTheGraphicsScreenReadsItsTextGrid) {
  const TemporaryDirectory dir;
  machine::MachineConfig config = ConfigWithInputLog(dir.Path());
  std::ofstream(dir.Path() / "c" / "GRAPHICS.EXE", std::ios::binary) << machine::ProgramMarker("GRAPHICS");
  RunPlan plan;
  plan.command = "GRAPHICS";
  plan.script = *ParseScript("wait 2s\npoweroff\n", "test");
  plan.maxTimeUs = 10'000'000;
  plan.textDump = dir.Path() / "screen.txt";
  HeadlessFrontEnd frontEnd;
  Session session(config, plan, frontEnd, [](machine::ProgramRegistry& registry) {
    standins::RegisterStandins(registry);
    registry.Register("GRAPHICS", [] { return std::make_unique<GraphicsWriter>(); });
  });
  ASSERT_EQ(session.Run(), kExitPoweredOff) << session.ErrorText();
  const std::string dump = ReadFile(dir.Path() / "screen.txt");
  EXPECT_TRUE(dump.starts_with(std::string(kGraphicsDumpHeading) + "\n")) << dump;
  EXPECT_NE(dump.find("\n" + std::string("Graphics at last") + std::string(64, ' ') + "\n"),
            std::string::npos)
      << dump;
  EXPECT_EQ(dump.find("stale page"), std::string::npos) << dump;
  // One heading line and 30 text rows: mode 12h is 480 lines high with characters of 16. The row
  // searched for above is likewise 80 columns wide, 16 characters of text and 64 spaces.
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 31);
}

}  // namespace
}  // namespace txpc::host
