/*
 * Runs CopyFile on an emulated PC whose drives have host directories behind them: a test seeds
 * files from the host side, copies them through the toolkit, then checks the target on the host,
 * the toolkit's DOS error number and the stage reported. Handle counts taken before and after the
 * copy reveal a path that leaves a file open. A spy on interrupt 21h tells which DOS functions
 * were asked for where the result alone can't.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "machine/dos/dos.h"
#include "toolkit/dos_call.h"
#include "toolkit/files.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/testing/toolkit_fixture.h"

namespace txpc::toolkit {
namespace {

using testing::InterruptSpy;
using testing::ReadHostFile;
using testing::ToolkitPc;
using testing::WriteHostFile;

// 31 is odd, so the bytes repeat only after 256 of them: the 200 bytes sent through the 65-byte
// buffer all differ, and a block dropped, doubled or moved shows.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 31 + 7);
  return bytes;
}

// A copy buffer in machine memory, from DOS like a program's far memory.
MachineBuffer Buffer(ToolkitPc& pc, uint16_t sizeBytes) {
  machine::Regs regs;
  regs.SetAh(0x48);
  // DOS hands out memory in paragraphs of 16 bytes, so the size is rounded up: 65 bytes take (65 +
  // 15) / 16 = 5 paragraphs. The returned buffer still says 65, the size CopyFile has to work
  // with.
  regs.bx = static_cast<uint16_t>((sizeBytes + 15) / 16);
  regs = pc.Dos(regs);
  EXPECT_FALSE(regs.Carry());
  return MachineBuffer{machine::FarPtr{regs.ax, 0}, sizeBytes};
}

// The DOS date and time words of a file (5700h on an open handle).
std::pair<uint16_t, uint16_t> Stamp(ToolkitPc& pc, const std::string& name) {
  const machine::FarPtr at = pc.Kit().PathBuffer();
  for (size_t i = 0; i <= name.size(); ++i)
    pc.Machine().Poke8(at.seg, at.off + i, i < name.size() ? name[i] : 0);
  machine::Regs open = pc.Dos(DosRequestAt(0x3D, 0, at));
  EXPECT_FALSE(open.Carry()) << name;
  // 5700h answers with the time in CX and the date in DX, hence the order of the returned pair.
  // The handle is closed next so that later handle counts stay true.
  const machine::Regs stamp = pc.Dos(WithBx(DosRequest(0x57, 0), open.ax));
  pc.Dos(WithBx(DosRequest(0x3E), open.ax));
  return {stamp.dx, stamp.cx};
}

uint8_t CtrlBreak(ToolkitPc& pc) { return pc.Dos(DosRequest(0x33, 0)).Dl(); }
void SetCtrlBreak(ToolkitPc& pc, uint8_t on) {
  machine::Regs regs = DosRequest(0x33, 1);
  regs.SetDl(on);
  pc.Dos(regs);
}

int OpenHandles(ToolkitPc& pc) {
  const machine::Process& process = pc.Machine().Dos().CurrentProcess();
  return static_cast<int>(std::count_if(process.handles.begin(), process.handles.end(),
                                        [](uint8_t h) { return h != machine::Process::kNoFile; }));
}

// 64 bytes are refused with 83 at stage 0, before a single open; the next test shows that 65 are
// enough. Starting stage at -1 proves that CopyFile sets it even when it gives up at once.
TEST(CopyFileTest, BufferOfSixtyFourBytesDoesNothing) {
  ToolkitPc pc;
  WriteHostFile(pc.Host('C', "SRC.TXT"), "data");
  InterruptSpy spy(pc.Machine(), 0x21);
  int16_t stage = -1;
  CopyFile(pc.Ctx(), "SRC.TXT", "DST.TXT", Buffer(pc, 64), stage);
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 83);
  EXPECT_EQ(stage, 0);
  EXPECT_EQ(spy.Count(0x3D), 0);
  EXPECT_FALSE(std::filesystem::exists(pc.Host('C', "DST.TXT")));
}

TEST(CopyFileTest, CopiesInBlocksOfTheBufferAndKeepsDateAndTime) {
  ToolkitPc pc;
  const std::string data = Pattern(200);
  WriteHostFile(pc.Host('C', "SRC.TXT"), data);
  // The source is made 400 days old, since a target merely stamped with the present moment could
  // otherwise match.
  std::filesystem::last_write_time(
      pc.Host('C', "SRC.TXT"),
      std::filesystem::last_write_time(pc.Host('C', "SRC.TXT")) - std::chrono::hours(24 * 400));
  std::filesystem::create_directories(pc.Host('C', "OUT"));
  const int handles = OpenHandles(pc);
  StuffKeys(pc.Ctx(), "abc");
  InterruptSpy spy(pc.Machine(), 0x21);
  int16_t stage = -1;
  CopyFile(pc.Ctx(), "SRC.TXT", "C:\\OUT\\DST.TXT", Buffer(pc, 65), stage);
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 0);
  EXPECT_EQ(stage, 2);
  EXPECT_EQ(ReadHostFile(pc.Host('C', "OUT/DST.TXT")), data);
  std::vector<uint16_t> reads;
  for (const auto& r : spy.Requests()) {
    if (r.in.Ah() == 0x3F) reads.push_back(r.in.cx);
  }
  EXPECT_EQ(reads, std::vector<uint16_t>(5, 65));  // 65, 65, 65, 5 bytes, then the end
  EXPECT_EQ(Stamp(pc, "SRC.TXT"), Stamp(pc, "OUT\\DST.TXT"));
  EXPECT_EQ(pc.Machine().Peek16(0x40, 0x1A), pc.Machine().Peek16(0x40, 0x1C));  // the type-ahead emptied
  EXPECT_EQ(spy.Count(0x0C), 1);
  // AL = 0 makes function 0Ch flush and return; an input function's number there would go on to
  // wait for a key.
  for (const auto& r : spy.Requests()) {
    if (r.in.Ah() == 0x0C) {
      EXPECT_EQ(r.in.Al(), 0);
    }
  }
  EXPECT_EQ(OpenHandles(pc), handles);
}

// The target must be cut to the new length: writing over the old bytes without that would leave
// "newer and longer".
TEST(CopyFileTest, OverwritesAnExistingTarget) {
  ToolkitPc pc;
  WriteHostFile(pc.Host('C', "SRC.TXT"), "new");
  WriteHostFile(pc.Host('C', "DST.TXT"), "older and longer");
  int16_t stage = -1;
  CopyFile(pc.Ctx(), "SRC.TXT", "DST.TXT", Buffer(pc, 4096), stage);
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 0);
  EXPECT_EQ(ReadHostFile(pc.Host('C', "DST.TXT")), "new");
}

TEST(CopyFileTest, DiskFullLeavesNoPartialTarget) {
  std::vector<machine::DriveConfig> drives = testing::StandardDrives();
  machine::DriveConfig small;
  small.letter = 'D';
  small.quotaBytes = 100;
  drives.push_back(small);
  ToolkitPc pc(drives);
  WriteHostFile(pc.Host('C', "BIG.TXT"), Pattern(1000));
  const int handles = OpenHandles(pc);
  int16_t stage = -1;
  CopyFile(pc.Ctx(), "BIG.TXT", "D:BIG.TXT", Buffer(pc, 512), stage);
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 61);
  EXPECT_EQ(stage, 2);
  EXPECT_FALSE(std::filesystem::exists(pc.Host('D', "BIG.TXT")));
  EXPECT_EQ(OpenHandles(pc), handles);
}

TEST(CopyFileTest, DriveFailingAfterTheFirstBlockLeavesNoTarget) {
  // Both Ctrl-Break settings are tried, since with one alone a copy that forces that value would
  // look like one that restores it.
  for (const uint8_t ctrlBreak : {0, 1}) {
    std::vector<machine::DriveConfig> drives = testing::StandardDrives();
    machine::DriveConfig failing;
    failing.letter = 'E';
    // Exactly one 512-byte buffer fits, so the failure comes with the second block, when there is
    // a partial target to remove.
    failing.failAfterBytesWritten = 512;
    drives.push_back(failing);
    ToolkitPc pc(drives);
    WriteHostFile(pc.Host('C', "SRC.TXT"), Pattern(3000));
    SetCtrlBreak(pc, ctrlBreak);
    // Vector 24h is DOS's critical error handler. It must be back after the copy, and the
    // unchanged screen shows that no error prompt was left there.
    const machine::FarPtr vector = pc.Machine().Interrupts().Vector(0x24);
    const int handles = OpenHandles(pc);
    const std::string screen = pc.TextScreen();
    int16_t stage = -1;
    CopyFile(pc.Ctx(), "SRC.TXT", "E:\\DST.TXT", Buffer(pc, 512), stage);
    EXPECT_NE(DosErrorNumber(pc.Ctx()), 0);
    EXPECT_EQ(stage, 2);
    EXPECT_FALSE(std::filesystem::exists(pc.Host('E', "DST.TXT")));
    EXPECT_EQ(OpenHandles(pc), handles);
    EXPECT_EQ(CtrlBreak(pc), ctrlBreak);
    EXPECT_EQ(pc.Machine().Interrupts().Vector(0x24), vector);
    EXPECT_EQ(pc.TextScreen(), screen);
  }
}

// Creating a file truncates an existing one, so the copy has to notice that both names mean one
// file before that, or the source is lost.
TEST(CopyFileTest, OntoItselfUnderAnotherSpellingTouchesNothing) {
  ToolkitPc pc;
  std::filesystem::create_directories(pc.Host('C', "SUB"));
  WriteHostFile(pc.Host('C', "SUB/SRC.TXT"), "keep me");
  const int handles = OpenHandles(pc);
  for (const char* target : {"c:\\sub\\src.txt", "SUB\\..\\SUB\\.\\SRC.TXT", "C:SUB\\SRC.TXT"}) {
    int16_t stage = -1;
    CopyFile(pc.Ctx(), "SUB\\SRC.TXT", target, Buffer(pc, 512), stage);
    EXPECT_EQ(DosErrorNumber(pc.Ctx()), 75) << target;
    EXPECT_EQ(stage, 2) << target;
    EXPECT_EQ(ReadHostFile(pc.Host('C', "SUB/SRC.TXT")), "keep me") << target;
  }
  EXPECT_EQ(OpenHandles(pc), handles);
}

TEST(CopyFileTest, OntoALinkToItselfTouchesNothing) {
  ToolkitPc pc;
  WriteHostFile(pc.Host('C', "SRC.TXT"), "keep me");
  std::filesystem::create_symlink("SRC.TXT", pc.Host('C', "SOFT.TXT"));
  std::filesystem::create_hard_link(pc.Host('C', "SRC.TXT"), pc.Host('C', "HARD.TXT"));
  // The hard link is a directory entry of its own, so resolving paths can't show that it is the
  // source; that takes the file's identity.
  for (const char* target : {"SOFT.TXT", "HARD.TXT"}) {
    int16_t stage = -1;
    CopyFile(pc.Ctx(), "SRC.TXT", target, Buffer(pc, 512), stage);
    EXPECT_EQ(DosErrorNumber(pc.Ctx()), 75) << target;
    EXPECT_EQ(ReadHostFile(pc.Host('C', "SRC.TXT")), "keep me") << target;
  }
}

TEST(CopyFileTest, FailuresAndTheirStages) {
  ToolkitPc pc;
  WriteHostFile(pc.Host('C', "SRC.TXT"), "source");
  WriteHostFile(pc.Host('C', "LOCKED.TXT"), "read-only");
  SetFileAttr(pc.Ctx(), "LOCKED.TXT", 1);
  const int handles = OpenHandles(pc);
  struct Case {
    std::string source, target;
    int number, stage;
  };
  // Stage 1 marks a failure on the source, stage 2 one on the target. The cases share one machine,
  // so each must leave the source, the locked file and the handle count as they were. A: and Q:
  // come with and without a root backslash because both forms must give the same number.
  const std::vector<Case> cases = {
      {"MISSING.TXT", "DST.TXT", 53, 1},
      {std::string(65, 'S'), "DST.TXT", 64, 1},
      {"SRC.TXT", "", 64, 2},
      {"SRC.TXT", "NODIR\\DST.TXT", 76, 2},
      {"SRC.TXT", "LOCKED.TXT", 87, 2},
      {"SRC.TXT", "B:DST.TXT", 70, 2},
      {"SRC.TXT", "A:DST.TXT", 71, 2},
      {"SRC.TXT", "A:\\DST.TXT", 71, 2},
      {"SRC.TXT", "Q:DST.TXT", 77, 2},
      {"SRC.TXT", "Q:\\DST.TXT", 77, 2},
  };
  for (const Case& c : cases) {
    int16_t stage = -1;
    CopyFile(pc.Ctx(), c.source, c.target, Buffer(pc, 512), stage);
    EXPECT_EQ(DosErrorNumber(pc.Ctx()), c.number) << c.source << " -> " << c.target;
    EXPECT_EQ(stage, c.stage) << c.source << " -> " << c.target;
    EXPECT_EQ(OpenHandles(pc), handles) << c.target;
  }
  EXPECT_EQ(ReadHostFile(pc.Host('C', "LOCKED.TXT")), "read-only");
  EXPECT_EQ(ReadHostFile(pc.Host('C', "SRC.TXT")), "source");
}

}  // namespace
}  // namespace txpc::toolkit
