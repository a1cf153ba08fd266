#include "util/file_utility.h"

#include <memory>
#include <string>

#include "runtime/runtime.h"
#include "toolkit/settings.h"
#include "toolkit/toolkit.h"
#include "util/alt_util.h"
#include "util/main_loop.h"
#include "util/shared/return_to_shell.h"

namespace txpc::util {

void FileUtilityMain(UtilContext& ctx, FileUtilityState& state) {
  CreateAltUtilWhenMissing(ctx);
  FileUtilityLoop(ctx, state);
  ReturnToShell(ctx.kit, ctx.rt, ctx.settings, MissingShell::kSayCantFind);
}

void FileUtilityProgram::Run(machine::Machine& machine) {
  runtime::Runtime rt(machine);
  rt.Execute([&machine](runtime::Runtime& runtime) {
    auto kit = toolkit::Toolkit::Create(machine);
    if (!kit) throw runtime::RuntimeError(runtime::ErrorNumber::kOutOfMemory);
    toolkit::UtilShellSettings settings = toolkit::UtilDefaults();
    UtilContext ctx{**kit, runtime, settings, {}, {}};
    FileUtilityState state;
    FileUtilityMain(ctx, state);
  });
}

void RegisterFileUtility(machine::ProgramRegistry& registry) {
  registry.Register(std::string(kFileUtilityName), [] { return std::make_unique<FileUtilityProgram>(); });
}

}  // namespace txpc::util
