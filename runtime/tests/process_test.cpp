/*
 * Runs small lambda programs on a headless DOS machine to check how a runtime program sees its
 * command line and environment, starts children, hands over to another program and ends. Install
 * puts a program on drive C under a name and Start then launches it from the harness, so a test
 * installs first and starts after. The lambdas write what they saw into the test's locals, which
 * are compared once Start has returned. The last test needs no program and reads date and time
 * straight from a machine's clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/dos/dos.h"
#include "machine/dos/processes.h"
#include "machine/dos/programs.h"
#include "machine/testing/dos_test_support.h"
#include "runtime/date_time.h"
#include "runtime/tests/runtime_test_support.h"

namespace txpc::runtime::testing {
namespace {

class ProcessTest : public ::testing::Test {
 protected:
  static constexpr uint16_t kEnvironmentSegment = 0x8000;

  // Drive C is the temporary directory. The clock start is copied over from FixedClockConfig
  // because the drive helper returns a whole config of its own.
  ProcessTest() {
    machine::MachineConfig config = machine::testing::ConfigWithDriveC(dir_.Path());
    config.clockStartLocalUs = FixedClockConfig().clockStartLocalUs;
    pc_ = std::make_unique<machine::HeadlessMachine>(config);
  }

  // A program has two halves that must agree on the name: a marker file on drive C, which Exec can
  // find by path, and a registered factory that makes the LambdaProgram. The factory keeps a copy
  // of body, but what body captured by reference must outlive the Start call.
  void Install(const std::string& name, const std::string& file,
               std::function<void(machine::Machine&)> body) {
    dir_.Write(file, machine::ProgramMarker(name));
    pc_->Machine().Dos().Programs().Register(name, [body] { return std::make_unique<LambdaProgram>(body); });
  }

  // Runs C:\name from the harness with COMSPEC set; the exit status it ended with.
  machine::ExitStatus Start(const std::string& path, const std::string& tail) {
    // A DOS environment block is a run of NUL-ended strings closed by one more NUL, hence the two
    // at the end. They are added as chars because a NUL inside a literal would cut it short.
    const std::string strings = std::string("COMSPEC=C:\\COMMAND.COM") + '\0' + "PATH=C:\\" + '\0' + '\0';
    machine::testing::PutBytes(pc_->Machine(), kEnvironmentSegment, 0, strings);
    machine::ExitStatus status;
    pc_->Run([&](machine::Machine& machine) {
      auto result = machine.Dos().ProcessTable().Exec(
          machine::ExecRequest{.path = path, .tail = tail, .environmentSegment = kEnvironmentSegment});
      // ASSERT leaves just this lambda, so after a failed Exec the test is marked failed and Start
      // returns the default status.
      ASSERT_TRUE(result.Ok());
      status = *result;
    });
    return status;
  }

  // Declared before pc_ because the constructor needs its path for the machine's config; it is
  // also destroyed after the machine that uses it.
  machine::testing::TempDir dir_;
  std::unique_ptr<machine::HeadlessMachine> pc_;
};

// The tail arrives without its leading blanks and in capitals, and the lower-case name "comspec"
// still finds COMSPEC.
TEST_F(ProcessTest, CommandTailProgramPathAndEnvironment) {
  std::string tail, path, comspec;
  Install("TX_TEST", "TX_TEST.EXE", [&](machine::Machine& m) {
    Runtime rt(m);
    tail = rt.CommandTail();
    path = rt.ProgramPath();
    comspec = rt.Environment("comspec").value_or("?");
  });
  Start("C:\\TX_TEST.EXE", "   readme.txt /p");
  EXPECT_EQ(tail, "README.TXT /P");
  EXPECT_EQ(path, "C:\\TX_TEST.EXE");
  EXPECT_EQ(comspec, "C:\\COMMAND.COM");
}

// A command reaches the interpreter behind "/C ", while Shell without one passes an empty tail.
// The capitals in "/C DIR /W" match what CommandTail gives for any lower-case tail in these tests.
TEST_F(ProcessTest, ShellRunsTheCommandThroughComspecAndReturns) {
  std::vector<std::string> interpreterTails;
  Install("COMMAND", "COMMAND.COM", [&](machine::Machine& m) {
    Runtime rt(m);
    interpreterTails.push_back(rt.CommandTail());
  });
  bool returned = false;
  Install("TX_TEST", "TX_TEST.EXE", [&](machine::Machine& m) {
    Runtime rt(m);
    rt.Execute([&](Runtime& r) {
      r.Files().Open("C:\\KEPT.TXT", FileMode::kOutput, 1);
      r.Shell("dir /w");
      r.Shell();
      // An error here or in either Shell would keep returned false, since the lambda would be left
      // before the next line.
      r.Files().PrintLine(1, "still open");  // the program's files survive the child
      returned = true;
    });
  });
  Start("C:\\TX_TEST.EXE", "");
  EXPECT_TRUE(returned);
  EXPECT_EQ(interpreterTails, (std::vector<std::string>{"/C DIR /W", ""}));
}

// The caption, the child's five lines, then the runtime's own lines below them.
TEST_F(ProcessTest, OutputAfterShellGoesOnBelowTheChildsOutput) {
  Install("COMMAND", "COMMAND.COM", [&](machine::Machine& m) {
    // The child writes through DOS and not through the runtime, so the parent has to pick up the
    // cursor where DOS left it. A position remembered from before the Shell would put the next
    // lines over "one" and "two".
    for (const char* line : {"one\r\n$", "two\r\n$", "three\r\n$", "four\r\n$", "five\r\n$"}) {
      machine::testing::PutBytes(m, 0x9000, 0, std::string(line));
      machine::Regs regs;
      regs.ax = 0x0900;  // INT 21h AH=09h: the '$'-ended string at DS:DX
      regs.ds = 0x9000;
      regs.dx = 0;
      m.Int(0x21, regs);
    }
  });
  Install("TX_TEST", "TX_TEST.EXE", [&](machine::Machine& m) {
    Runtime rt(m);
    rt.Execute([&](Runtime& r) {
      r.Screen().Cls();
      r.Screen().PrintLine("  Viewing: A.ZIP");
      r.Shell("PKUNZIP A.ZIP -vn |MORE");
      r.Screen().PrintLine("");
      r.Screen().PrintLine("Press <ANY-KEY> To Continue.");
    });
  });
  Start("C:\\TX_TEST.EXE", "");
  const std::vector<std::string> expected = {
      "  Viewing: A.ZIP", "one", "two", "three", "four", "five", "", "Press <ANY-KEY> To Continue."};
  for (size_t row = 0; row < expected.size(); ++row) {
    std::string text = pc_->TextRow(static_cast<int>(row));
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
    // erased and compares equal to "".
    text.erase(text.find_last_not_of(' ') + 1);
    EXPECT_EQ(text, expected[row]) << "row " << row;
  }
}

// A command line longer than the PSP holds reaches the interpreter whole
// through CMDLINE, and never a stale one of the program's own.
TEST_F(ProcessTest, ShellPassesALongLineWhole) {
  std::vector<std::string> interpreterTails;
  Install("COMMAND", "COMMAND.COM", [&](machine::Machine& m) {
    Runtime rt(m);
    interpreterTails.push_back(rt.CommandTail());
  });
  // With "/C " and the two paths the tail comes to 32 + 200 = 232 characters, against the 128
  // bytes a PSP has for it.
  const std::string members(200, 'm');
  Install("TX_TEST", "TX_TEST.EXE", [&](machine::Machine& m) {
    Runtime rt(m);
    rt.Execute([&](Runtime& r) {
      r.Shell("PKUNZIP A:\\ARCH.ZIP C:\\DEST\\ " + members);
      // The short command comes second on purpose: if the long line's CMDLINE were still in force,
      // the interpreter would report that one again.
      r.Shell("VER");
    });
  });
  Start("C:\\TX_TEST.EXE", "");
  EXPECT_EQ(interpreterTails, (std::vector<std::string>{
                                  "/C PKUNZIP A:\\ARCH.ZIP C:\\DEST\\ " + std::string(200, 'M'), "/C VER"}));
}

// COMSPEC names C:\COMMAND.COM, but no such program is installed here. Shell is called outside
// Execute so that the error reaches this catch instead of ending the program.
TEST_F(ProcessTest, ShellWithAMissingInterpreterIsFileNotFound) {
  int error = 0;
  Install("TX_TEST", "TX_TEST.EXE", [&](machine::Machine& m) {
    Runtime rt(m);
    try {
      rt.Shell("dir");
    } catch (const RuntimeError& e) {
      error = e.Number();
    }
  });
  Start("C:\\TX_TEST.EXE", "");
  EXPECT_EQ(error, 53);
}

// Replace runs the end routines first, then the other program, and control comes back neither to
// the line after it nor to the one after Execute. Of two end routines with the same name the first
// stays and the second is dropped. The status 4 is the one TALVEX ended with.
TEST_F(ProcessTest, ReplaceEndsTheProgramAndStartsTheOtherInItsPlace) {
  std::vector<std::string> events;
  Install("TALVEX", "TALVEX.EXE", [&](machine::Machine& m) {
    Runtime rt(m);
    events.push_back("shell " + rt.CommandTail());
    rt.End(4);
  });
  Install("TX_TEST", "TX_TEST.EXE", [&](machine::Machine& m) {
    Runtime rt(m);
    rt.Execute([&](Runtime& r) {
      r.AddEndRoutine("restore", [&] { events.push_back("end routine"); });
      r.AddEndRoutine("restore", [&] { events.push_back("registered twice"); });
      r.Replace("C:\\TALVEX.EXE", "back");
      events.push_back("after replace");
    });
    events.push_back("after execute");
  });
  const machine::ExitStatus status = Start("C:\\TX_TEST.EXE", "");
  EXPECT_EQ(events, (std::vector<std::string>{"end routine", "shell BACK"}));
  EXPECT_EQ(status.code, 4);
}

// An end routine runs once whether the body returns, calls End or throws. The exit code is then 0,
// the number given to End, or the error's number, 61 for a full disk.
TEST_F(ProcessTest, EndRoutinesRunOnEveryKindOfEnd) {
  struct Case {
    std::string name;
    std::function<void(Runtime&)> body;
    uint8_t exitCode;
  };
  const std::vector<Case> cases = {
      {"return", [](Runtime&) {}, 0},
      {"end", [](Runtime& r) { r.End(3); }, 3},
      {"error", [](Runtime&) { throw RuntimeError(ErrorNumber::kDiskFull); }, 61},
  };
  for (const Case& c : cases) {
    int ran = 0;
    Install("TX_TEST", "TX_TEST.EXE", [&](machine::Machine& m) {
      Runtime rt(m);
      rt.Execute([&](Runtime& r) {
        r.AddEndRoutine("count", [&] { ++ran; });
        // Adds 100 so that the count tells the cases apart: 1 means the first routine ran once,
        // 100 that the second took its place, 101 that both ran.
        r.AddEndRoutine("count", [&] { ran += 100; });
        c.body(r);
      });
    });
    // Set relative to the present time because the cases share one machine, whose clock has moved
    // on since the previous case.
    pc_->KeyAt(pc_->Machine().Clock().NowUs() + 1'000'000,
               machine::KeyStroke{machine::Key::kEnter});  // for the error screen
    const machine::ExitStatus status = Start("C:\\TX_TEST.EXE", "");
    EXPECT_EQ(ran, 1) << c.name;
    EXPECT_EQ(status.code, c.exitCode) << c.name;
  }
}

// SetMem returns the bytes now held: 4096 after the request and 0 after giving them back, when the
// free count must return exactly to its start. While they are held the free count may drop by more
// than 4096, hence the LE.
TEST_F(ProcessTest, MemoryBudgetsAndThePool) {
  Install("TX_TEST", "TX_TEST.EXE", [&](machine::Machine& m) {
    Runtime rt(m);
    EXPECT_EQ(rt.FreeStringSpace(), Runtime::kDefaultStringSpaceBytes);
    rt.SetStringSpaceBudget(1000);
    EXPECT_EQ(rt.FreeStringSpace(), 1000u);
    const uint32_t free = rt.FreeFarMemory();
    EXPECT_GT(free, 100'000u);
    EXPECT_EQ(rt.SetMem(4096), 4096u);
    EXPECT_LE(rt.FreeFarMemory(), free - 4096);
    EXPECT_EQ(rt.SetMem(-4096), 0u);
    EXPECT_EQ(rt.FreeFarMemory(), free);
    // Lies well below the 100,000 bytes checked above, so the budget and not the machine's memory
    // sets the result.
    rt.SetFarMemoryBudget(50'000);
    EXPECT_EQ(rt.FreeFarMemory(), 50'000u);
  });
  Start("C:\\TX_TEST.EXE", "");
}

TEST(DateTimeTest, DateTimeAndTimerComeFromTheMachineClock) {
  machine::MachineConfig config;
  // 2024-02-29 13:05:09.5 local.
  config.clockStartLocalUs = (int64_t{19782} * 86400 + 13 * 3600 + 5 * 60 + 9) * 1'000'000 + 500'000;
  machine::Machine machine(config);
  EXPECT_EQ(Date(machine), "02-29-2024");
  EXPECT_EQ(Time(machine), "13:05:09");
  // Time drops the half second but Timer keeps it: 46800 + 300 + 9.5 = 47109.5 seconds since
  // midnight, give or take 0.06.
  const double seconds = 13 * 3600 + 5 * 60 + 9.5;
  EXPECT_NEAR(Timer(machine), seconds, 0.06);
}

}  // namespace
}  // namespace txpc::runtime::testing
