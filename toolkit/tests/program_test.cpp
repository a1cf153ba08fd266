#include "toolkit/program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "machine/dos/dos.h"
#include "machine/dos/processes.h"
#include "machine/dos/programs.h"
#include "machine/machine.h"
#include "runtime/runtime.h"
#include "toolkit/directory_services.h"
#include "toolkit/testing/program_run.h"
#include "toolkit/toolkit.h"

namespace txpc::toolkit {
namespace {

using machine::ExecRequest;
using machine::ExitStatus;
using machine::Machine;
using machine::ProgramRegistry;
using machine::Regs;
using testing::kMs;
using testing::ProgramRun;

constexpr std::string_view kPhoneBook = "C:\\TALVEX\\TX_PHON.EXE";

// A new program of the suite: registered under its DOS name, started from
// its marker file on a laid-out drive, with its tail and its own context.
TEST(Program, StartsFromItsMarkerWithAContextOfItsOwn) {
  std::string tail;
  bool sameMachine = false;
  ProgramRun run({[&](ProgramRegistry& programs) {
    RegisterProgram(programs, "TX_PHON", [&](ProgramContext& ctx) {
      tail = ctx.rt.CommandTail();
      sameMachine = &ctx.machine == &ctx.machine && &ctx.rt.Machine() == &ctx.machine;
      MakeDir(ctx, "C:\\CARDS");
    });
  }});
  const auto ended = run.Start(kPhoneBook, " cards.txp");
  ASSERT_TRUE(ended.Ok());
  ASSERT_TRUE(ended->has_value());
  EXPECT_EQ((*ended)->code, 0);
  EXPECT_EQ(tail, "CARDS.TXP");
  EXPECT_TRUE(sameMachine);
  EXPECT_TRUE(std::filesystem::is_directory(run.C().Host("CARDS")));
}

// The end routines run after the program's body, on every way out, and the
// toolkit is still there for them.
TEST(Program, EndRoutinesRunWithTheToolkitStillThere) {
  ProgramRun run({[](ProgramRegistry& programs) {
    RegisterProgram(programs, "TX_PHON", [](ProgramContext& ctx) {
      ctx.rt.AddEndRoutine("mark", [&ctx] { MakeDir(ctx, "C:\\ENDED"); });
      ctx.rt.End(3);
    });
  }});
  const auto ended = run.Start(kPhoneBook);
  ASSERT_TRUE(ended.Ok() && ended->has_value());
  EXPECT_EQ((*ended)->code, 3);
  EXPECT_TRUE(std::filesystem::is_directory(run.C().Host("ENDED")));
}

// Started where DOS has too little memory left for the toolkit's work areas:
// the runtime's "Out of memory", a key, and exit code 7; the body never runs.
TEST(Program, WithoutMemoryForTheToolkitEndsWithOutOfMemory) {
  bool ran = false;
  std::optional<ExitStatus> child;
  ProgramRun run({[&](ProgramRegistry& programs) {
    RegisterProgram(programs, "TX_PHON", [&](ProgramContext&) { ran = true; });
    // TX_DIAL stands in for a parent that keeps nearly all memory.
    programs.Register("TX_DIAL", [&] {
      struct Hog : machine::Program {
        explicit Hog(std::optional<ExitStatus>& child) : child_(child) {}
        void Run(Machine& pc) override {
          Regs regs;
          regs.SetAh(0x48);  // INT 21h AH=48h with more than there is: BX the largest block
          regs.bx = 0xFFFF;
          pc.Int(0x21, regs);
          regs.SetAh(0x48);
          regs.bx = static_cast<uint16_t>(regs.bx - 64);  // room for the child's PSP, not for the toolkit
          pc.Int(0x21, regs);
          const auto ended =
              pc.Dos().ProcessTable().Exec(ExecRequest{.path = std::string(kPhoneBook), .tail = ""});
          if (ended) child_ = *ended;
        }
        std::optional<ExitStatus>& child_;
      };
      return std::make_unique<Hog>(child);
    });
  }});
  run.Key(2'000 * kMs, "Space");
  bool shown = false;
  run.Hm().At(1'000 * kMs, [&](Machine&) { shown = run.Hm().ScreenHasText("Out of memory"); });
  const auto ended = run.Start("C:\\TALVEX\\TX_DIAL.EXE");
  ASSERT_TRUE(ended.Ok() && ended->has_value());
  EXPECT_FALSE(ran);
  ASSERT_TRUE(child.has_value());
  EXPECT_EQ(child->code, 7);
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace txpc::toolkit
