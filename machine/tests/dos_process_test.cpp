/*
 * Runs programs through the emulated DOS EXEC call (INT 21h, 4Bh) and checks what parent and child
 * see of each other. A test registers a C++ function as a program's body and writes a marker file
 * on a temporary drive C:, and EXEC finds the program through that file. The body runs inside the
 * nested call, so it records what it sees in the test's own variables, often as a Sighting filled
 * by Look, and the test checks them once EXEC returns. Later tests cover what must be put back
 * when a program ends: current PSP, memory, interrupt vectors and disk transfer area.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "machine/dos/dos.h"
#include "machine/dos/memory_arena.h"
#include "machine/dos/processes.h"
#include "machine/dos/programs.h"
#include "machine/dos/psp.h"
#include "machine/testing/dos_test_support.h"

namespace txpc::machine {
namespace {

using testing::GetBytes;
using testing::Int21;
using testing::kScratchSegment;
using testing::PutBytes;

constexpr uint16_t kPathOffset = 0x0000;
constexpr uint16_t kTailOffset = 0x0100;
constexpr uint16_t kBlockOffset = 0x0200;
// 0x100 paragraphs are 4096 bytes, so an environment placed here stays clear of the path, tail and
// parameter block in the scratch segment, which end at offset 0x20E.
constexpr uint16_t kEnvironmentSegment = kScratchSegment + 0x100;

// 4Bh 00h from whatever runs now, with the tail and environment segment given.
Regs Exec(Machine& machine, const std::string& path, const std::string& tail, uint16_t environment = 0) {
  // EXEC reads all of it before the child runs, so nested calls may share it.
  const uint16_t seg = kScratchSegment;
  PutBytes(machine, seg, kPathOffset, path + '\0');
  // The tail has the layout of PSP:80h: a count byte, the text, then a CR that is not counted. "
  // /X FILE.TXT" gives the count 12. The count must fit one byte, and the PSP has 128 bytes for
  // all three parts.
  PutBytes(machine, seg, kTailOffset, std::string(1, static_cast<char>(tail.size())) + tail + "\r");
  // The parameter block starts with the environment segment, where 0 asks for the caller's own
  // environment. The far pointer to the tail follows, offset word first, and then two FCB pointers
  // at 6 and 10, left null here.
  machine.Poke16(seg, kBlockOffset, environment);
  machine.Poke16(seg, kBlockOffset + 2, kTailOffset);
  machine.Poke16(seg, kBlockOffset + 4, seg);
  machine.Poke32(seg, kBlockOffset + 6, 0);
  machine.Poke32(seg, kBlockOffset + 10, 0);
  Regs regs;
  regs.ax = 0x4B00;
  regs.ds = seg;
  regs.dx = kPathOffset;
  regs.es = seg;
  regs.bx = kBlockOffset;
  return Int21(machine, regs);
}

uint16_t CurrentPsp(Machine& machine) { return Int21(machine, 0x6200).bx; }

// Trusts the count byte at 80h, not the CR, so a wrong count shows up as a wrong string.
std::string TailOf(Machine& machine, uint16_t psp) {
  return GetBytes(machine, psp, 0x81, machine.Peek8(psp, 0x80));
}

// What a test program saw, written by the program and read by the test.
struct Sighting {
  uint16_t psp = 0;
  uint16_t parentPsp = 0;
  std::string tail;
  // The byte just past the counted text, which should be the CR.
  uint8_t tailEnd = 0;
  std::vector<std::string> environment;
  // Stays empty when the word after the environment strings is not 1.
  std::string programPath;
  int runsOfThisInstance = 0;
};

// A program whose behaviour the test gives as a function of the machine and
// the instance's own state.
class ScriptedProgram : public Program {
 public:
  using Body = std::function<void(Machine&, ScriptedProgram&)>;
  explicit ScriptedProgram(Body body) : body_(std::move(body)) {}
  void Run(Machine& machine) override {
    // Counted before the body runs, so a body on a fresh instance already reads Runs() as 1.
    ++runs_;
    body_(machine, *this);
  }
  int Runs() const { return runs_; }

 private:
  Body body_;
  int runs_ = 0;  // instance state: a fresh instance starts at 0
};

// Must be called from inside the running program, because it starts from the current PSP; after
// EXEC returns it would describe the parent.
Sighting Look(Machine& machine, const ScriptedProgram& program) {
  Sighting seen;
  seen.psp = CurrentPsp(machine);
  seen.parentPsp = machine.Peek16(seen.psp, psp::kParent);
  seen.tail = TailOf(machine, seen.psp);
  seen.tailEnd = machine.Peek8(seen.psp, static_cast<uint16_t>(0x81 + seen.tail.size()));
  const uint16_t environment = machine.Peek16(seen.psp, psp::kEnvironment);
  seen.environment = ReadEnvironment(machine.Memory(), environment, 0x8000);
  // The path follows the strings' terminating empty string and a count word.
  uint16_t at = 0;
  while (machine.Peek8(environment, at) != 0 || machine.Peek8(environment, at + 1) != 0) ++at;
  // The loop stops on the first of two zero bytes, the one ending the last string. For "A=B" that
  // is at = 3: the second zero is at 4, the count word at 5 and the path at 7.
  if (machine.Peek16(environment, static_cast<uint16_t>(at + 2)) == 1) {
    seen.programPath = *ReadAsciiz(machine.Memory(), FarPtr{environment, static_cast<uint16_t>(at + 4)}, 128);
  }
  seen.runsOfThisInstance = program.Runs();
  return seen;
}

// The drive's directory exists before the machine that maps it.
struct WithDriveC {
  testing::TempDir drive_;
};

// Base classes are built before members and destroyed after them, so drive_ exists when machine_
// is configured and outlives it. Making drive_ a member declared after machine_ would break this.
class DosProcessTest : public ::testing::Test, protected WithDriveC {
 protected:
  // Config runs while machine_ is still being built, so it may use drive_ and its arguments but
  // not the machine.
  explicit DosProcessTest(uint8_t dosMajor = 5, uint8_t dosMinor = 0)
      : machine_(Config(dosMajor, dosMinor)) {}

  MachineConfig Config(uint8_t dosMajor, uint8_t dosMinor) const {
    MachineConfig config = testing::ConfigWithDriveC(drive_.Path());
    config.dosMajor = dosMajor;
    config.dosMinor = dosMinor;
    return config;
  }

  // Registers NAME, running body, with its marker file at relativePath on C:.
  void Install(const std::string& name, const std::string& relativePath, ScriptedProgram::Body body) {
    drive_.Write(relativePath, ProgramMarker(name));
    // The factory makes a new ScriptedProgram each time it is called, so runs_ starts at 0 again,
    // while variables the body captured by reference are shared by all instances and must outlive
    // the runs.
    machine_.Dos().Programs().Register(name, [body] { return std::make_unique<ScriptedProgram>(body); });
  }

  Machine machine_;
};

TEST_F(DosProcessTest, ExecRunsTheProgramWithItsTailAndReportsItsExitCode) {
  std::vector<Sighting> seen;
  Install("TESTPROG", "BIN/TESTPROG.EXE", [&](Machine& m, ScriptedProgram& self) {
    seen.push_back(Look(m, self));
    Regs end;
    // AH is the function and AL the exit code, 0x2A. Control must not come back to the body after
    // this call.
    end.ax = 0x4C2A;
    Int21(m, end);
    ADD_FAILURE() << "4Ch returned";
  });
  const uint16_t rootPsp = CurrentPsp(machine_);
  const Regs result = Exec(machine_, "C:\\BIN\\testprog.exe", " /X FILE.TXT");
  ASSERT_FALSE(result.Carry()) << result.ax;
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].tail, " /X FILE.TXT");
  EXPECT_EQ(seen[0].tailEnd, '\r');
  EXPECT_EQ(seen[0].parentPsp, rootPsp);
  EXPECT_NE(seen[0].psp, rootPsp);
  EXPECT_EQ(seen[0].programPath, "C:\\BIN\\TESTPROG.EXE");
  // The bytes in memory are CD 20; Peek16 reads them low byte first, hence 0x20CD.
  EXPECT_EQ(machine_.Peek16(seen[0].psp, 0), 0x20CD);  // INT 20h at PSP:0, still readable
  EXPECT_EQ(CurrentPsp(machine_), rootPsp);
  // AH 0 says the child ended normally, AL is its code. Reading it clears it, as the next call
  // shows.
  EXPECT_EQ(Int21(machine_, 0x4D00).ax, 0x002A);
  EXPECT_EQ(Int21(machine_, 0x4D00).ax, 0x0000);  // given once
}

TEST_F(DosProcessTest, ReturningFromRunEndsWithCodeZeroAndInt20EndsToo) {
  Install("PLAIN", "PLAIN.EXE", [](Machine&, ScriptedProgram&) {});
  Install("VIA20", "VIA20.EXE", [](Machine& m, ScriptedProgram&) {
    Regs regs;
    m.Int(0x20, regs);
    ADD_FAILURE() << "INT 20h returned";
  });
  Install("SEVEN", "SEVEN.EXE", [](Machine& m, ScriptedProgram&) { Int21(m, 0x4C07); });
  // SEVEN leaves the code 7 behind first, so the zero read after PLAIN must come from PLAIN and
  // not from an untouched initial value. It runs again before VIA20 because 4Dh has cleared the
  // code by then.
  ASSERT_FALSE(Exec(machine_, "C:\\SEVEN.EXE", "").Carry());
  ASSERT_FALSE(Exec(machine_, "C:\\PLAIN.EXE", "").Carry());
  EXPECT_EQ(Int21(machine_, 0x4D00).ax, 0);
  ASSERT_FALSE(Exec(machine_, "C:\\SEVEN.EXE", "").Carry());
  ASSERT_FALSE(Exec(machine_, "C:\\VIA20.EXE", "").Carry());
  EXPECT_EQ(Int21(machine_, 0x4D00).ax, 0);
}

TEST_F(DosProcessTest, ANestedInstanceStartsFreshAndLeavesItsParentAlone) {
  std::vector<Sighting> seen;
  Install("SELF", "SELF.EXE", [&](Machine& m, ScriptedProgram& self) {
    seen.push_back(Look(m, self));
    // Taken before the nested EXEC, since deeper levels add to seen. The local copy remains this
    // level's own depth, 1 to 3.
    const int depth = static_cast<int>(seen.size());
    if (depth < 3) {
      const Regs nested = Exec(m, "C:\\SELF.EXE", " level" + std::to_string(depth + 1));
      ASSERT_FALSE(nested.Carry());
      EXPECT_EQ(Int21(m, 0x4D00).ax, depth + 1);  // the child's code
    }
    EXPECT_EQ(self.Runs(), 1);  // the child's run did not touch this instance
    // Runs after the child has ended, so it also shows that the current PSP is this program's
    // again and that its tail was not overwritten by the child's.
    EXPECT_EQ(TailOf(m, CurrentPsp(m)), " level" + std::to_string(depth));
    Int21(m, static_cast<uint16_t>(0x4C00 | depth));
  });
  ASSERT_FALSE(Exec(machine_, "C:\\SELF.EXE", " level1").Carry());
  ASSERT_EQ(seen.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].runsOfThisInstance, 1) << i;
    EXPECT_EQ(seen[i].tail, " level" + std::to_string(i + 1));
  }
  // Entries are added on the way in, so seen[0] is the outermost program and each later entry is
  // the child of the one before.
  EXPECT_EQ(seen[1].parentPsp, seen[0].psp);
  EXPECT_EQ(seen[2].parentPsp, seen[1].psp);
  EXPECT_EQ(Int21(machine_, 0x4D00).ax, 1);
}

TEST_F(DosProcessTest, ExecRefusals) {
  Install("REAL", "REAL.EXE", [](Machine&, ScriptedProgram&) {});
  drive_.Write("TEXT.EXE", "MZ not a marker");
  drive_.Write("GHOST.EXE", ProgramMarker("GHOST"));  // nobody registered it
  // REAL is registered, but the 200 spaces after its marker make the file a bad format (11).
  drive_.Write("LONG.EXE", ProgramMarker("REAL") + std::string(200, ' '));
  // Without a line end after the name the file is refused too, although REAL is registered.
  drive_.Write("NOEND.EXE", "TXPC-PROGRAM REAL");
  struct Case {
    std::string path;
    uint16_t error;
  };
  // The codes are DOS's own: 2 file not found, 3 path not found, 11 bad format. A ".." above the
  // root and an empty path both count as a path not found.
  const Case cases[] = {
      {"C:\\MISSING.EXE", 2}, {"C:\\NODIR\\REAL.EXE", 3}, {"C:\\TEXT.EXE", 11},    {"C:\\GHOST.EXE", 11},
      {"C:\\LONG.EXE", 11},   {"C:\\NOEND.EXE", 11},      {"C:\\..\\REAL.EXE", 3}, {"", 3},
  };
  for (const Case& c : cases) {
    const Regs result = Exec(machine_, c.path, "");
    EXPECT_TRUE(result.Carry()) << c.path;
    EXPECT_EQ(result.ax, c.error) << c.path;
  }
  Regs overlay;
  // Subfunction 03h loads an overlay; it is refused with 1, invalid function.
  overlay.ax = 0x4B03;
  EXPECT_EQ(Int21(machine_, overlay).ax, 1);
  // Lower case and a forward slash are accepted, and the earlier refusals have not kept programs
  // from starting.
  ASSERT_FALSE(Exec(machine_, "c:/real.exe", "").Carry());
}

TEST_F(DosProcessTest, ReplaceStartsTheNewProgramInTheSameSlot) {
  std::vector<std::string> events;
  Install("FIRST", "FIRST.EXE", [&](Machine& m, ScriptedProgram&) {
    events.push_back("first");
    // A failed replace returns its error and leaves the caller running. The successful one below
    // does not return, so "first after replace" must be missing from events.
    EXPECT_EQ(m.Dos().ReplaceProgram("C:\\NOPE.EXE", ""), DosError::kFileNotFound);
    events.push_back("first continues");
    (void)m.Dos().ReplaceProgram("C:\\SECOND.EXE", " after");
    events.push_back("first after replace");
  });
  uint16_t parentOfSecond = 0;
  Install("SECOND", "SECOND.EXE", [&](Machine& m, ScriptedProgram&) {
    events.push_back("second" + TailOf(m, CurrentPsp(m)));
    parentOfSecond = m.Peek16(CurrentPsp(m), psp::kParent);
    Int21(m, 0x4C05);
  });
  const uint16_t rootPsp = CurrentPsp(machine_);
  const uint16_t freeBefore = machine_.Dos().Arena().LargestFree();
  ASSERT_FALSE(Exec(machine_, "C:\\FIRST.EXE", "").Carry());
  EXPECT_EQ(events, (std::vector<std::string>{"first", "first continues", "second after"}));
  // SECOND takes over FIRST's place: its parent is the root process, and its code 5 is what the
  // root's EXEC reports.
  EXPECT_EQ(parentOfSecond, rootPsp);
  EXPECT_EQ(Int21(machine_, 0x4D00).ax, 5);
  EXPECT_EQ(machine_.Dos().Arena().LargestFree(), freeBefore);
  // Here the root process asks, with no started program to replace, so the call is refused.
  EXPECT_EQ(machine_.Dos().ReplaceProgram("C:\\SECOND.EXE", ""), DosError::kInvalidFunction);
}

TEST_F(DosProcessTest, VectorsTakenByAProgramComeBackWhenItEnds) {
  int kept = 0, taken = 0;
  ServiceHandle parentHandler = machine_.Interrupts().Install([&](Regs&) { ++kept; });
  ServiceHandle childHandler = machine_.Interrupts().Install([&](Regs&) { ++taken; });
  const auto setVector = [](Machine& m, uint8_t number, FarPtr to) {
    Regs regs;
    // 25h takes the vector number in AL and the new address in DS:DX, so 0x60 gives AX = 0x2560.
    regs.ax = static_cast<uint16_t>(0x2500 | number);
    regs.ds = to.seg;
    regs.dx = to.off;
    Int21(m, regs);
  };
  setVector(machine_, 0x60, parentHandler.Address());
  const FarPtr int23 = machine_.Interrupts().Vector(0x23);
  Install("TAKER", "TAKER.EXE", [&](Machine& m, ScriptedProgram&) {
    setVector(m, 0x60, childHandler.Address());
    setVector(m, 0x60, FarPtr{0x1234, 0x5678});  // a second change: the first old value stands
    setVector(m, 0x61, childHandler.Address());
    setVector(m, 0x23, childHandler.Address());
    m.Interrupts().SetVector(0x24, FarPtr{0xDEAD, 0xBEEF});  // written directly, not through 25h
    Regs regs;
    const Regs got = Int21(m, 0x3561);
    EXPECT_EQ((FarPtr{got.es, got.bx}), childHandler.Address());
    m.Int(0x61, regs);
  });
  // Read after TAKER is registered but before it runs, so this is still the parent's value.
  const FarPtr int24 = machine_.Interrupts().Vector(0x24);
  ASSERT_FALSE(Exec(machine_, "C:\\TAKER.EXE", "").Carry());
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(machine_.Interrupts().Vector(0x60), parentHandler.Address());
  // Vector 61h was null before the child set it, and null is what comes back.
  EXPECT_TRUE(machine_.Interrupts().Vector(0x61).IsNull());
  EXPECT_EQ(machine_.Interrupts().Vector(0x23), int23);
  EXPECT_EQ(machine_.Interrupts().Vector(0x24), int24);  // from the copy in the PSP
  Regs regs;
  machine_.Int(0x60, regs);
  EXPECT_EQ(kept, 1);
}

TEST_F(DosProcessTest, TheChildGetsTheEnvironmentItIsGivenOrItsParents) {
  // Each string ends in a zero and one more zero closes the block. The zeros are added as
  // characters because a literal converted to std::string stops at its first zero.
  const std::string strings = std::string("PATH=C:\\BIN") + '\0' + "COMSPEC=C:\\COMMAND.COM" + '\0' + '\0';
  PutBytes(machine_, kEnvironmentSegment, 0, strings);
  std::vector<Sighting> seen;
  Install("ENV", "ENV.EXE", [&](Machine& m, ScriptedProgram& self) {
    seen.push_back(Look(m, self));
    // Only the first run starts another, so the nesting stops at two. The inner EXEC passes
    // segment 0 and so must get the first child's strings.
    if (seen.size() == 1) {
      ASSERT_FALSE(Exec(m, "C:\\ENV.EXE", "").Carry());  // inherits
    }
  });
  ASSERT_FALSE(Exec(machine_, "C:\\ENV.EXE", "", kEnvironmentSegment).Carry());
  ASSERT_EQ(seen.size(), 2u);
  const std::vector<std::string> expected{"PATH=C:\\BIN", "COMSPEC=C:\\COMMAND.COM"};
  EXPECT_EQ(seen[0].environment, expected);
  EXPECT_EQ(seen[1].environment, expected);
  EXPECT_EQ(seen[1].programPath, "C:\\ENV.EXE");
}

TEST_F(DosProcessTest, EachProcessHasItsOwnDiskTransferArea) {
  FarPtr childDta;
  Install("DTA", "DTA.EXE", [&](Machine& m, ScriptedProgram&) {
    const Regs got = Int21(m, 0x2F00);
    childDta = FarPtr{got.es, got.bx};
    Regs set;
    set.ax = 0x1A00;
    set.ds = 0x7000;
    set.dx = 0x0010;
    Int21(m, set);
    const Regs again = Int21(m, 0x2F00);
    EXPECT_EQ((FarPtr{again.es, again.bx}), (FarPtr{0x7000, 0x0010}));
  });
  Regs set;
  // The parent moves its own area off the default, so the last check can tell a restored address
  // from a reset one.
  set.ax = 0x1A00;
  set.ds = 0x6000;
  set.dx = 0x0020;
  Int21(machine_, set);
  ASSERT_FALSE(Exec(machine_, "C:\\DTA.EXE", "").Carry());
  // A new process starts with its area at offset 80h of its own PSP.
  EXPECT_EQ(childDta.off, 0x80);
  EXPECT_NE(childDta.seg, CurrentPsp(machine_));
  const Regs mine = Int21(machine_, 0x2F00);
  EXPECT_EQ((FarPtr{mine.es, mine.bx}), (FarPtr{0x6000, 0x0020}));
}

TEST_F(DosProcessTest, AnyOtherExceptionCleansUpAndPassesThrough) {
  Install("CRASH", "CRASH.EXE", [](Machine& m, ScriptedProgram&) {
    Regs ask;
    ask.ax = 0x4800;
    // Asks for 0x100 paragraphs (4096 bytes) and never frees them, so an unchanged largest free
    // block shows that the cleanup released the child's memory.
    ask.bx = 0x100;
    Int21(m, ask);
    throw PowerOff();
  });
  const uint16_t rootPsp = CurrentPsp(machine_);
  const uint16_t freeBefore = machine_.Dos().Arena().LargestFree();
  EXPECT_THROW(Exec(machine_, "C:\\CRASH.EXE", ""), PowerOff);
  EXPECT_EQ(CurrentPsp(machine_), rootPsp);
  EXPECT_EQ(machine_.Dos().Arena().LargestFree(), freeBefore);
}

TEST_F(DosProcessTest, EndlessSelfNestingIsRefusedForLackOfMemory) {
  int deepest = 0;
  Install("DEEP", "DEEP.EXE", [&](Machine& m, ScriptedProgram&) {
    ++deepest;
    const Regs nested = Exec(m, "C:\\DEEP.EXE", "");
    // Only the innermost EXEC fails, with 8 for insufficient memory. The refused program never
    // runs its body, so deepest counts just the levels that started, and each level then returns
    // normally.
    if (nested.Carry()) {
      EXPECT_EQ(nested.ax, 8);
    }
  });
  ASSERT_FALSE(Exec(machine_, "C:\\DEEP.EXE", "").Carry());
  EXPECT_EQ(deepest, Processes::kMaxNesting);
}

TEST_F(DosProcessTest, ObserversHearOfEveryStartAndEnd) {
  struct Recorder : ProcessObserver {
    std::vector<std::string> events;
    void OnProcessStart(Process& parent, Process& child) override {
      // The comparison prints as 1 when the child's parent link is the process passed as parent.
      events.push_back("start " + std::to_string(child.parent == &parent) + child.programPath);
    }
    void OnProcessEnd(Process& process) override { events.push_back("end " + process.programPath); }
  } recorder;
  machine_.Dos().ProcessTable().AddObserver(&recorder);
  Install("OUTER", "OUTER.EXE", [&](Machine& m, ScriptedProgram&) {
    recorder.events.push_back("outer runs");
    ASSERT_FALSE(Exec(m, "C:\\INNER.EXE", "").Carry());
    (void)m.Dos().ReplaceProgram("C:\\INNER.EXE", "");
  });
  Install("INNER", "INNER.EXE", [&](Machine&, ScriptedProgram&) { recorder.events.push_back("inner runs"); });
  ASSERT_FALSE(Exec(machine_, "C:\\OUTER.EXE", "").Carry());
  // The table was given a pointer to a local that dies before machine_, so it is taken out here.
  machine_.Dos().ProcessTable().RemoveObserver(&recorder);
  // On a replace, OUTER's end is reported before the second INNER starts, and that INNER is again
  // announced with its parent link in place.
  const std::vector<std::string> expected{
      "start 1C:\\OUTER.EXE", "outer runs",        "start 1C:\\INNER.EXE",
      "inner runs",           "end C:\\INNER.EXE", "end C:\\OUTER.EXE",
      "start 1C:\\INNER.EXE", "inner runs",        "end C:\\INNER.EXE",
  };
  EXPECT_EQ(recorder.events, expected);
}

class DosTwoProcessTest : public DosProcessTest {
 protected:
  DosTwoProcessTest() : DosProcessTest(2, 11) {}
};

TEST_F(DosTwoProcessTest, DosTwoPutsNoProgramPathAfterTheEnvironment) {
  std::vector<Sighting> seen;
  Install("OLD", "OLD.EXE", [&](Machine& m, ScriptedProgram& self) { seen.push_back(Look(m, self)); });
  ASSERT_FALSE(Exec(machine_, "C:\\OLD.EXE", " tail").Carry());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].tail, " tail");
  // Look fills the path only when the word after the strings is 1, so an empty path means DOS 2.11
  // wrote no such count.
  EXPECT_EQ(seen[0].programPath, "");
}

}  // namespace
}  // namespace txpc::machine
