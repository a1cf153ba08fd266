/*
 * Runs the toolkit's DOS routines on an emulated PC and checks both what they return and the error
 * number they leave in the program context. Some tests go through public routines such as
 * FileSize; others open a DosCallFrame and use its path, search and refine steps directly. A frame
 * takes over interrupt 24h for its lifetime, so its scope decides when vectors are compared. To
 * provoke a failure, a test registers its own handler for one DOS function.
 */
#include "toolkit/dos_call.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "machine/dos/dos.h"
#include "toolkit/directory_services.h"
#include "toolkit/files.h"
#include "toolkit/testing/toolkit_fixture.h"

namespace txpc::toolkit {
namespace {

using testing::InterruptSpy;
using testing::ToolkitPc;

TEST(DosErrorNumberTest, PendingForEveryNonZeroNumber) {
  ToolkitPc pc;
  for (const int16_t number : {1, 14, 53, 127, -1}) {
    SetDosErrorNumber(pc.Ctx(), number);
    EXPECT_TRUE(DosErrorPending(pc.Ctx())) << number;
    EXPECT_EQ(DosErrorNumber(pc.Ctx()), number);
  }
  SetDosErrorNumber(pc.Ctx(), 0);
  EXPECT_FALSE(DosErrorPending(pc.Ctx()));
}

// Only the frame's own requests (vectors, version) are allowed for a bad name.
int MainWorkRequests(const InterruptSpy& spy) {
  // Each request adds 1 or 0. In AH, 25h and 35h set and get a vector and 30h asks the version; a
  // 4Eh request counts.
  int count = 0;
  for (const auto& r : spy.Requests()) count += r.in.Ah() != 0x25 && r.in.Ah() != 0x35 && r.in.Ah() != 0x30;
  return count;
}

TEST(PathToAsciizTest, OneToSixtyFourCharactersReachDos) {
  ToolkitPc pc;
  const std::string longest = "C:\\" + std::string(57, 'A') + ".TXT";
  ASSERT_EQ(longest.size(), 64u);
  InterruptSpy spy(pc.Machine(), 0x21);
  EXPECT_FALSE(FileExists(pc.Ctx(), longest));
  // The file is missing anyway, so the false result proves little; the find-first request shows
  // that the length was accepted.
  EXPECT_GT(spy.Count(0x4E), 0);
  // The buffer holds the text and its NUL.
  const machine::FarPtr buffer = pc.Kit().PathBuffer();
  for (size_t i = 0; i < longest.size(); ++i)
    EXPECT_EQ(pc.Machine().Peek8(buffer.seg, buffer.off + i), longest[i]);
  EXPECT_EQ(pc.Machine().Peek8(buffer.seg, buffer.off + 64), 0);

  for (const std::string& bad : {std::string(), std::string(65, 'A')}) {
    spy.Clear();
    SetDosErrorNumber(pc.Ctx(), 0);
    EXPECT_FALSE(FileExists(pc.Ctx(), bad));
    EXPECT_EQ(DosErrorNumber(pc.Ctx()), 64) << bad.size();
    EXPECT_EQ(MainWorkRequests(spy), 0) << bad.size();
    EXPECT_EQ(GetFileAttr(pc.Ctx(), bad), -1);
    EXPECT_EQ(DosErrorNumber(pc.Ctx()), 64);
    EXPECT_EQ(FileSize(pc.Ctx(), bad), -1);
    DeleteFile(pc.Ctx(), bad);
    EXPECT_EQ(DosErrorNumber(pc.Ctx()), 64);
    // The spy was last cleared before FileExists, so this count covers the four routines together.
    EXPECT_EQ(MainWorkRequests(spy), 0) << bad.size();
  }
}

TEST(DosCallFrameTest, EveryRoutineStartsWithNoError) {
  ToolkitPc pc;
  EXPECT_EQ(FileSize(pc.Ctx(), "MISSING.TXT"), -1);
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 53);
  testing::WriteHostFile(pc.Host('C', "HERE.TXT"), "abc");
  EXPECT_EQ(FileSize(pc.Ctx(), "HERE.TXT"), 3);
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 0);
}

TEST(DosCallFrameTest, CriticalErrorsBecomeNumbersWithoutAPrompt) {
  ToolkitPc pc;
  const machine::FarPtr vectorBefore = pc.Machine().Interrupts().Vector(0x24);
  const std::string screenBefore = pc.TextScreen();
  EXPECT_FALSE(DriveReady(pc.Ctx(), "A"));
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 71);
  EXPECT_FALSE(DriveWritable(pc.Ctx(), "a"));
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 71);
  // B can be read but not written, so it passes the ready check and fails the write check with 70;
  // A fails both with 71.
  EXPECT_TRUE(DriveReady(pc.Ctx(), "B"));
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 0);
  EXPECT_FALSE(DriveWritable(pc.Ctx(), "B"));
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 70);
  EXPECT_TRUE(DriveReady(pc.Ctx(), "C"));
  EXPECT_TRUE(DriveWritable(pc.Ctx(), "C"));
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 0);
  EXPECT_EQ(pc.Machine().Interrupts().Vector(0x24), vectorBefore);
  EXPECT_EQ(pc.TextScreen(), screenBefore);
}

TEST(RefinerTest, CreateAndRenameDenied) {
  ToolkitPc pc;
  testing::WriteHostFile(pc.Host('C', "PLAIN.TXT"), "x");
  testing::WriteHostFile(pc.Host('C', "LOCKED.TXT"), "x");
  SetFileAttr(pc.Ctx(), "LOCKED.TXT", 1);
  ASSERT_EQ(DosErrorNumber(pc.Ctx()), 0);
  DosCallFrame frame(pc.Kit());
  // Each call overwrites the kit's one path buffer, so a returned pointer stands for its name only
  // until the next call.
  auto name = [&](const char* text) {
    EXPECT_TRUE(frame.PathToAsciiz(text));
    return pc.Kit().PathBuffer();
  };
  // A denied create (5) is told apart by what is at the path: nothing gives 22, a read-only file
  // 32, and an ordinary file leaves 5. The 3 passes through unchanged. DosErrorTable turns 22 into
  // 67 and 32 into 87.
  EXPECT_EQ(frame.RefineCreateDenied(5, name("NONE.TXT")), 22);
  EXPECT_EQ(frame.RefineCreateDenied(5, name("LOCKED.TXT")), 32);
  EXPECT_EQ(frame.RefineCreateDenied(5, name("PLAIN.TXT")), 5);
  EXPECT_EQ(frame.RefineCreateDenied(3, name("NONE.TXT")), 3);
  // For a rename the existing name is the special case: 5 becomes 20, and a missing name leaves 5.
  EXPECT_EQ(frame.RefineRenameDenied(5, name("PLAIN.TXT")), 20);
  EXPECT_EQ(frame.RefineRenameDenied(5, name("NONE.TXT")), 5);
  EXPECT_EQ(frame.RefineRenameDenied(2, name("PLAIN.TXT")), 2);
}

TEST(DosCallFrameTest, HandlerIsInstalledOnlyWhileARoutineRuns) {
  ToolkitPc pc;
  const machine::FarPtr before = pc.Machine().Interrupts().Vector(0x24);
  machine::FarPtr during{};
  {
    DosCallFrame frame(pc.Kit());
    during = pc.Machine().Interrupts().Vector(0x24);
  }
  EXPECT_NE(during, before);
  EXPECT_TRUE(pc.Machine().Interrupts().Vector(0x24) == before);
  EXPECT_FALSE(pc.Machine().Interrupts().IsService(during));
}

// A DOS function of the test's own that raises a critical error with the given
// code while 59h reports the given extended error, as SHARE would.
class CriticalStandIn {
 public:
  static constexpr uint8_t kFunction = 0xE0;
  // The handlers keep this object and pc by address, so neither may move or go away while the
  // function can still be called.
  CriticalStandIn(ToolkitPc& pc, uint8_t code, uint16_t extended) {
    pc.Machine().Dos().Register(kFunction, [this, &pc, code](machine::Regs& regs) {
      machine::Regs critical;
      // Interrupt 24h takes the error code in the low half of DI and the drive in AL, where 2 is
      // C; bit 7 of AH clear means a disk error.
      critical.SetAh(0x00);
      critical.SetAl(2);
      critical.di = code;
      pc.Machine().Int(0x24, critical);
      answer = critical.Al();
      regs.ax = 5;
      regs.SetCarry(true);
    });
    pc.Machine().Dos().Register(0x59, [extended](machine::Regs& regs) {
      regs.ax = extended;
      regs.bx = 0;
      regs.SetCarry(false);
    });
  }
  int answer = -1;  // what the handler told DOS to do
};

// Raises one critical error inside Run and returns the number left after the frame has closed. The
// error abandons the rest of the Run body, so the flag stays false. The same request made after
// Run comes back to its caller as a failure, so later steps can go on.
int CriticalNumber(uint8_t dosMajor, uint8_t code, uint16_t extended) {
  ToolkitPc pc(testing::StandardDrives(), dosMajor);
  const CriticalStandIn standIn(pc, code, extended);
  bool reachedTheNextStep = false;
  int afterRun = -1;
  {
    DosCallFrame frame(pc.Kit());
    frame.Run([&] {
      (void)frame.Call(DosRequest(CriticalStandIn::kFunction));
      reachedTheNextStep = true;
    });
    // The clean-up's requests come back failed rather than abandoning again.
    const DosAnswer again = frame.Call(DosRequest(CriticalStandIn::kFunction));
    afterRun = again.Ok() ? 0 : 1;
  }
  EXPECT_FALSE(reachedTheNextStep);
  EXPECT_EQ(afterRun, 1);
  EXPECT_EQ(standIn.answer, 0);  // ignore: DOS goes on without asking, never fail (3)
  return DosErrorNumber(pc.Ctx());
}

TEST(CriticalErrorHandlerTest, SharingAndLockViolationsOnDosThreeAndLater) {
  struct Case {
    uint8_t dosMajor, code;
    uint16_t extended;
    int want;
  };
  // Extended 32 and 33 decide the number on DOS 3 and 5: code 12 alone gives 57, but 32 turns it
  // into 86. On DOS 2 the same pair stays 57, and code 9 with 33 stays 27. Extended 19, 21, 34 and
  // 0 leave the critical code in charge.
  const std::vector<Case> cases = {
      {5, 12, 32, 86},                   // sharing violation
      {5, 12, 33, 85},                   // lock violation
      {3, 12, 32, 86}, {5, 2, 21, 71},   // not ready: the critical code's number
      {5, 0, 19, 70},  {2, 12, 32, 57},  // DOS 2 has no extended error: the critical code's number
      {2, 9, 33, 27},  {5, 13, 34, 127}, {5, 0xFF, 0, 127},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CriticalNumber(c.dosMajor, c.code, c.extended), c.want)
        << "DOS " << int{c.dosMajor} << " code " << int{c.code} << " extended " << c.extended;
  }
}

TEST(RefinerTest, ShareAndInvalidFunction) {
  ToolkitPc pc;
  DosCallFrame frame(pc.Kit());
  EXPECT_EQ(frame.RefineInvalidFunction(1), 29);
  EXPECT_EQ(frame.RefineShareDenied(6), 6);
  // From here 59h answers 32, so a denied 5 is refined to 31; later 33 gives 30, and 5 leaves 5.
  pc.Machine().Dos().Register(0x59, [](machine::Regs& regs) { regs.ax = 32; });
  EXPECT_EQ(frame.RefineShareDenied(5), 31);
  EXPECT_EQ(frame.RefineInvalidFunction(5), 31);
  pc.Machine().Dos().Register(0x59, [](machine::Regs& regs) { regs.ax = 33; });
  EXPECT_EQ(frame.RefineShareDenied(5), 30);
  pc.Machine().Dos().Register(0x59, [](machine::Regs& regs) { regs.ax = 5; });
  EXPECT_EQ(frame.RefineShareDenied(5), 5);
  EXPECT_EQ(frame.RefineInvalidFunction(6), 5);
}

TEST(RefinerTest, ShareDeniedPassesOnDosTwo) {
  ToolkitPc pc(testing::StandardDrives(), 2);
  // 59h is set to answer 32, yet the 5 stands: DOS 2 has no such function, so its answer must not
  // count.
  pc.Machine().Dos().Register(0x59, [](machine::Regs& regs) { regs.ax = 32; });
  DosCallFrame frame(pc.Kit());
  EXPECT_EQ(frame.RefineShareDenied(5), 5);
}

TEST(InitSearchFcbTest, ExtendedFcbWithWildcardName) {
  ToolkitPc pc;
  const machine::FarPtr fcb = pc.Kit().SearchFcb();
  // The 55h filler exposes bytes that InitSearchFcb fails to write, since most of the expected
  // block is zero.
  for (uint16_t i = 0; i < 44; ++i) pc.Machine().Poke8(fcb.seg, fcb.off + i, 0x55);
  DosCallFrame frame(pc.Kit());
  frame.InitSearchFcb(8);
  std::vector<uint8_t> got;
  for (uint16_t i = 0; i < 44; ++i) got.push_back(pc.Machine().Peek8(fcb.seg, fcb.off + i));
  std::vector<uint8_t> want(44, 0);
  // FFh marks an extended FCB: a 7-byte prefix with the attribute at 6, then a 37-byte FCB, 44 in
  // all. Byte 7 is the drive, where 0 is the current one, and 8 to 18 hold the 11 name characters.
  want[0] = 0xFF;
  want[6] = 8;
  for (int i = 8; i < 19; ++i) want[i] = '?';
  EXPECT_EQ(got, want);
}

// The drive goes away between find first and find next: the count is the
// failure's number and 0, never the part counted before it.
TEST(CriticalErrorHandlerTest, ACriticalErrorDuringFindNextGivesACountOfZero) {
  ToolkitPc pc;
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) testing::WriteHostFile(pc.Host('C', name), "x");
  std::filesystem::create_directories(pc.Host('C', "D1"));
  std::filesystem::create_directories(pc.Host('C', "D2"));
  std::filesystem::create_directories(pc.Host('C', "D3"));
  ASSERT_EQ(CountFiles(pc.Ctx(), "*.*"), 3);
  // Registered after the first count, so that the 3 above comes from the normal find next. Find
  // first is untouched, so the failure strikes in the middle of the search.
  pc.Machine().Dos().Register(0x4F, [&pc](machine::Regs& regs) {
    machine::Regs critical;
    critical.SetAh(0x00);
    critical.di = 2;  // not ready
    pc.Machine().Int(0x24, critical);
    regs.ax = 0x15;
    regs.SetCarry(true);
  });
  EXPECT_EQ(CountFiles(pc.Ctx(), "*.*"), 0);
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 71);
  EXPECT_EQ(CountSubdirs(pc.Ctx(), "*.*"), 0);
  EXPECT_EQ(DosErrorNumber(pc.Ctx()), 71);
}

}  // namespace
}  // namespace txpc::toolkit
