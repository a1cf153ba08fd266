/*
 * Turns a main routine into a program the machine can start by name, with a runtime, toolkit and
 * context built anew for each run.
 */
#include "toolkit/program.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "machine/dos/programs.h"
#include "runtime/runtime.h"
#include "toolkit/toolkit.h"

namespace txpc::toolkit {
namespace {

class SuiteProgram : public machine::Program {
 public:
  explicit SuiteProgram(ProgramMain main) : main_(std::move(main)) {}

  void Run(machine::Machine& machine) override {
    runtime::Runtime rt(machine);
    // Both outlive the body, so that end routines still find the toolkit.
    std::unique_ptr<Toolkit> kit;
    // Optional because the context holds references and cannot exist before the toolkit does.
    std::optional<ProgramContext> ctx;
    rt.Execute([&](runtime::Runtime& runtime) {
      auto made = Toolkit::Create(machine);
      // Thrown inside Execute, so the runtime deals with it like an error from the routine itself.
      if (!made) throw runtime::RuntimeError(runtime::ErrorNumber::kOutOfMemory);
      kit = std::move(*made);
      ctx.emplace(ProgramContext{machine, *kit, runtime});
      main_(*ctx);
    });
  }

 private:
  ProgramMain main_;
};

}  // namespace

void RegisterProgram(machine::ProgramRegistry& registry, std::string_view name, ProgramMain main) {
  // The factory copies main into each program and keeps its own, so a name can be started
  // repeatedly.
  registry.Register(std::string(name),
                    [main = std::move(main)] { return std::make_unique<SuiteProgram>(main); });
}

}  // namespace txpc::toolkit
