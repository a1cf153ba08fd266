// Run Batch: BATCHDOS.BAT's bytes as the command interpreter finds them, the
// text mode while it runs, the graphics mode after it, the file gone, and the
// drive and directory the batch left.

#include "editor/batch_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "machine/dos/dos.h"
#include "machine/dos/processes.h"
#include "machine/dos/programs.h"
#include "machine/testing/dos_test_support.h"
#include "machine/testing/headless_machine.h"
#include "machine/testing/lambda_program.h"
#include "runtime/runtime.h"
#include "toolkit/testing/toolkit_fixture.h"

namespace txpc::editor::testing {
namespace {

using toolkit::testing::ReadHostFile;

// RunBatches writes the environment strings here and passes the segment on when it starts the
// program.
constexpr uint16_t kEnvironmentSegment = 0x8000;
constexpr uint8_t kBiosVideoMode = 0x49;  // in the BIOS data area at 0040h

class BatchRunTest : public ::testing::Test {
 protected:
  BatchRunTest() {
    machine::MachineConfig config = machine::testing::ConfigWithDriveC(dir_.Path());
    hm_ = std::make_unique<machine::HeadlessMachine>(config);
    std::filesystem::create_directories(dir_.Path() / "WORD");
    std::filesystem::create_directories(dir_.Path() / "DOCS");
    // This program stands in for the command interpreter. It does not carry out the batch; it
    // records its command tail, the batch file's bytes and the video mode at that moment.
    Install("COMMAND", "COMMAND.COM", [this](machine::Machine& m) {
      runtime::Runtime rt(m);
      Run run;
      run.tail = rt.CommandTail();
      // Must be read while the program runs, as the file is gone once RunBatch has returned.
      run.batch = ReadHostFile(dir_.Path() / "WORD" / "BATCHDOS.BAT");
      run.videoMode = m.Peek8(0x40, kBiosVideoMode);
      runs_.push_back(run);
      // Does what a CD in the batch would do, since the batch's lines are not executed.
      if (changeDirectory_) rt.Files().ChDir("\\DOCS");
    });
  }

  // A program needs two things: a marker file on the drive that carries its name, and the body
  // registered under that name. Each start gets its own copy of body.
  void Install(const std::string& name, const std::string& file,
               std::function<void(machine::Machine&)> body) {
    dir_.Write(file, machine::ProgramMarker(name));
    hm_->Machine().Dos().Programs().Register(
        name, [body] { return std::make_unique<machine::testing::LambdaProgram>(body); });
  }

  // Runs the batch times from a program started with COMSPEC set.
  void RunBatches(const TextLines& lines, int16_t count, int times) {
    Install("TX_TEST", "TX_TEST.EXE", [&, count, times](machine::Machine& m) {
      auto kit = toolkit::Toolkit::Create(m);
      ASSERT_TRUE(kit);
      runtime::Runtime rt(m);
      rt.Execute([&](runtime::Runtime& runtime) {
        // Starting in a graphics mode makes both the switch to text and the way back visible.
        runtime.Screen().SetMode(machine::VideoMode::kGraphics640x480);
        EditorContext ctx{{m, **kit, runtime}, {}, "C:\\WORD\\"};
        // The runs share one program and one context, so whatever a run failed to give back would
        // add up.
        for (int i = 0; i < times; ++i) RunBatch(ctx, lines, count, drive_, dir_text_);
        modeAfter_ = m.Peek8(0x40, kBiosVideoMode);
      });
    });
    // Each string of a DOS environment ends with a zero byte, and one more zero ends the block.
    const std::string strings = std::string("COMSPEC=C:\\COMMAND.COM") + '\0' + "PATH=C:\\" + '\0' + '\0';
    machine::testing::PutBytes(hm_->Machine(), kEnvironmentSegment, 0, strings);
    hm_->Run([&](machine::Machine& machine) {
      auto result = machine.Dos().ProcessTable().Exec(machine::ExecRequest{
          .path = "C:\\TX_TEST.EXE", .tail = "", .environmentSegment = kEnvironmentSegment});
      ASSERT_TRUE(result.Ok());
    });
  }

  struct Run {
    std::string tail;
    std::string batch;
    uint8_t videoMode = 0;
  };

  // Declared before hm_, so the machine that uses this directory is destroyed first.
  machine::testing::TempDir dir_;
  std::unique_ptr<machine::HeadlessMachine> hm_;
  std::vector<Run> runs_;
  bool changeDirectory_ = false;
  std::string drive_;
  std::string dir_text_;
  uint8_t modeAfter_ = 0;
};

TEST_F(BatchRunTest, RunsTheTextAsABatchOnTheTextScreen) {
  // Lines count from 1 and element 0 is not used, hence the one extra.
  TextLines lines(kLastTextLine + 1);
  lines[1] = "@ECHO OFF";
  lines[2] = "DIR\xFF";
  lines[3] = "REM end";
  RunBatches(lines, 3, 1);
  ASSERT_EQ(runs_.size(), 1u);
  EXPECT_EQ(runs_[0].tail, "/C C:\\WORD\\BATCHDOS.BAT");
  EXPECT_EQ(runs_[0].batch, "@ECHO OFF\r\nDIR\r\nREM end\r\n");
  // Mode 03h is the 80-column text screen, 12h below the 640x480 graphics one.
  EXPECT_EQ(runs_[0].videoMode, 0x03);
  EXPECT_EQ(modeAfter_, 0x12);
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "WORD" / "BATCHDOS.BAT"));
  EXPECT_EQ(lines[2], "DIR\xFF");  // the text keeps its paragraph mark
}

TEST_F(BatchRunTest, TheDirectoryTheBatchLeftIsTaken) {
  changeDirectory_ = true;
  TextLines lines(kLastTextLine + 1);
  lines[1] = "CD DOCS";
  RunBatches(lines, 1, 1);
  // The drive comes without its colon and the directory with its leading backslash; both were
  // empty before the run.
  EXPECT_EQ(drive_, "C");
  EXPECT_EQ(dir_text_, "\\DOCS");
}

TEST_F(BatchRunTest, TwentyRunsInARow) {
  TextLines lines(kLastTextLine + 1);
  lines[1] = "REM again";
  RunBatches(lines, 1, 20);
  EXPECT_EQ(runs_.size(), 20u);
  EXPECT_EQ(modeAfter_, 0x12);
}

}  // namespace
}  // namespace txpc::editor::testing
