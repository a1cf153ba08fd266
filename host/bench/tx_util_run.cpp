#include "host/bench/tx_util_run.h"

#include "host/headless.h"
#include "host/session.h"
#include "standins/standins.h"
#include "util/file_utility.h"

namespace txpc::host {

BenchRun RunTxUtilOn(const std::filesystem::path& c, const std::vector<ScriptStep>& script,
                     uint64_t maxTimeUs) {
  machine::MachineConfig config;
  config.clockStartLocalUs = 0;
  machine::DriveConfig drive;
  drive.letter = 'C';
  drive.hostRoot = c;
  config.drives.push_back(drive);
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
  run.errorText = session.ErrorText();
  return run;
}

}  // namespace txpc::host
