/*
 * Runs one headless session from a drive, a script and a time limit, and hands back how it ended.
 */
#include "host/bench/tx_util_run.h"

#include "host/headless.h"
#include "host/session.h"
#include "machine/testing/dos_test_support.h"
#include "standins/standins.h"
#include "util/file_utility.h"

namespace txpc::host {

BenchRun RunTxUtilOn(const std::filesystem::path& c, const std::vector<ScriptStep>& script,
                     uint64_t maxTimeUs) {
  const machine::MachineConfig config = machine::testing::ConfigWithDriveC(c);
  RunPlan plan;
  plan.script = script;
  plan.maxTimeUs = maxTimeUs;
  HeadlessFrontEnd frontEnd;
  Session session(config, plan, frontEnd, [](machine::ProgramRegistry& registry) {
    standins::RegisterStandins(registry);
    util::RegisterFileUtility(registry);
  });
  BenchRun run;
  run.exitCode = session.Run();
  // Read after Run, and copied into the result because the session ends with this function.
  run.errorText = session.ErrorText();
  return run;
}

}  // namespace txpc::host
