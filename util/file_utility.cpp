/*
 * Runs one session of TX_UTIL over settings and state built afresh on each start, so neither
 * carries over in memory from an earlier run.
 */
#include "util/file_utility.h"

#include "toolkit/program.h"
#include "toolkit/settings.h"
#include "util/alt_util.h"
#include "util/main_loop.h"
#include "util/shared/return_to_shell.h"

namespace txpc::util {

void FileUtilityMain(UtilContext& ctx, FileUtilityState& state) {
  CreateAltUtilWhenMissing(ctx);
  FileUtilityLoop(ctx, state);
  // Reached only when the user leaves from the picker; control does not come back from here.
  ReturnToShell(ctx, ctx.settings, MissingShell::kSayCantFind);
}

void FileUtilityStart(toolkit::ProgramContext& program) {
  toolkit::UtilShellSettings settings = toolkit::UtilDefaults();
  UtilContext ctx{program, settings, {}, {}};
  FileUtilityState state;
  FileUtilityMain(ctx, state);
}

void RegisterFileUtility(machine::ProgramRegistry& registry) {
  toolkit::RegisterProgram(registry, kFileUtilityName, FileUtilityStart);
}

}  // namespace txpc::util
