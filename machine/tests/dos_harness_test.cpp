/*
 * Runs guest code as DOS processes on a headless machine and checks how each run ends. A test
 * either passes its own function to Run, or writes a marker file to a temporary drive C, registers
 * a factory under the marker's name and calls RunProgram. Keys and power-off are queued with their
 * times before the run, because RunProgram returns when the program has ended or the power has
 * gone. Its result has two layers: an error if the program could not start, else an exit status
 * that is empty after a power-off.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "machine/dos/dos.h"
#include "machine/dos/memory_arena.h"
#include "machine/dos/processes.h"
#include "machine/dos/programs.h"
#include "machine/testing/dos_test_support.h"
#include "machine/testing/headless_machine.h"
#include "machine/tests/vga_test_support.h"

namespace txpc::machine {
namespace {

using testing::GetBytes;
using testing::Int21;

class Reader : public Program {
 public:
  // Reads a line with 0Ah into a block of its own memory and ends with its length.
  void Run(Machine& machine) override {
    testing::SetMode(machine, 0x03);
    Regs ask;
    ask.ax = 0x4800;
    ask.bx = 0x10;
    const uint16_t buffer = Int21(machine, ask).ax;
    // Byte 0 gives 0Ah the room for the text, its closing carriage return included. 200 plus the
    // two leading bytes fits the 10h paragraphs (256 bytes) allocated above.
    machine.Poke8(buffer, 0, 200);
    Regs read;
    read.ax = 0x0A00;
    read.ds = buffer;
    read.dx = 0;
    Int21(machine, read);
    // DOS puts the count, without the carriage return, in byte 1 and the text from byte 2. The
    // count stays below 200, so it fits AL as the exit code.
    line_ = GetBytes(machine, buffer, 2, machine.Peek8(buffer, 1));
    Int21(machine, static_cast<uint16_t>(0x4C00 | line_.size()));
  }

 private:
  std::string line_;
};

TEST(DosHarnessTest, TheTestsFunctionRunsAsAProcessOfItsOwn) {
  HeadlessMachine pc(testing::FixedClock());
  const uint16_t rootPsp = Int21(pc.Machine(), 0x6200).bx;
  const uint16_t freeBefore = pc.Machine().Dos().Arena().LargestFree();
  uint16_t psp = 0;
  bool afterExit = false;
  pc.Run([&](Machine& machine) {
    psp = Int21(machine, 0x6200).bx;
    Regs ask;
    ask.ax = 0x4800;
    ask.bx = 0x100;
    ASSERT_FALSE(Int21(machine, ask).Carry());
    // 4Ch does not come back to the function, so the flag below must stay false. The 100h
    // paragraphs are still allocated here, and the free size checked at the end shows that the
    // exit released them.
    Int21(machine, 0x4C03);
    afterExit = true;
  });
  EXPECT_NE(psp, rootPsp);
  // Word 16h of a PSP holds the parent's PSP segment.
  EXPECT_EQ(pc.Machine().Peek16(psp, 0x16), rootPsp);
  EXPECT_FALSE(afterExit);
  EXPECT_EQ(Int21(pc.Machine(), 0x4D00).ax, 3);
  EXPECT_EQ(pc.Machine().Dos().Arena().LargestFree(), freeBefore);
}

TEST(DosHarnessTest, RunProgramExecsARegisteredProgramThatReadsTypedKeys) {
  testing::TempDir drive;
  drive.Write("READER.EXE", ProgramMarker("READER"));
  HeadlessMachine pc(testing::ConfigWithDriveC(drive.Path()));
  pc.Machine().Dos().Programs().Register("READER", [] { return std::make_unique<Reader>(); });
  pc.TypeAt(100'000, "dir /w");
  // Takes back the "w": five characters remain, hence exit code 5 and a blank in the sixth column
  // of the screen row.
  pc.KeyAt(200'000, KeyStroke{Key::kBackspace});
  pc.KeyAt(300'000, KeyStroke{Key::kEnter});
  const auto ended = pc.RunProgram("C:\\READER.EXE", "");
  ASSERT_TRUE(ended.Ok());
  ASSERT_TRUE(ended->has_value());
  EXPECT_EQ(**ended, (ExitStatus{5, ExitKind::kNormal}));
  EXPECT_EQ(pc.TextRow(0).substr(0, 6), "dir / ");

  const auto missing = pc.RunProgram("C:\\NOWHERE.EXE", "");
  ASSERT_FALSE(missing.Ok());
  EXPECT_EQ(missing.Error(), DosError::kFileNotFound);
}

TEST(DosHarnessTest, CtrlCAtTheKeyboardEndsTheProgramReadingALine) {
  testing::TempDir drive;
  drive.Write("READER.EXE", ProgramMarker("READER"));
  HeadlessMachine pc(testing::ConfigWithDriveC(drive.Path()));
  pc.Machine().Dos().Programs().Register("READER", [] { return std::make_unique<Reader>(); });
  pc.TypeAt(100'000, "abc");
  pc.KeyAt(200'000, KeyStroke{.key = Key::kC, .ctrl = true});
  const auto ended = pc.RunProgram("C:\\READER.EXE", "");
  ASSERT_TRUE(ended.Ok());
  ASSERT_TRUE(ended->has_value());
  // Code 0 shows that Reader never reached its own 4Ch, which would have given 3 for "abc".
  EXPECT_EQ(**ended, (ExitStatus{0, ExitKind::kCtrlC}));
  EXPECT_EQ(pc.TextRow(0).substr(0, 6), "abc^C ");
}

TEST(DosHarnessTest, RunProgramReportsAPowerOffBeforeTheEnd) {
  testing::TempDir drive;
  drive.Write("READER.EXE", ProgramMarker("READER"));
  HeadlessMachine pc(testing::ConfigWithDriveC(drive.Path()));
  pc.Machine().Dos().Programs().Register("READER", [] { return std::make_unique<Reader>(); });
  // No keys are queued, so Reader is still waiting inside 0Ah when the power goes.
  pc.PowerOffAt(1'000'000);
  const auto ended = pc.RunProgram("C:\\READER.EXE", "");
  ASSERT_TRUE(ended.Ok());
  EXPECT_FALSE(ended->has_value());
  // The unfinished process must not stay current: 62h has to give the root PSP again.
  EXPECT_EQ(Int21(pc.Machine(), 0x6200).bx, pc.Machine().Dos().ProcessTable().Root().pspSegment);
}

}  // namespace
}  // namespace txpc::machine
