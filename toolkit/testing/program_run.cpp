/*
 * Builds a machine over its own laid-out drive, registers the test's programs with its DOS and
 * starts one by path. Input has to be queued before Start, which returns only when the run is
 * over.
 */
#include "toolkit/testing/program_run.h"

#include <string>

#include "machine/dos/dos.h"
#include "machine/dos/programs.h"

namespace txpc::toolkit::testing {

ProgramRun::ProgramRun(const std::vector<Registration>& programs, const Adjustment& adjust)
    : InputQueue(hm_), hm_(Config(c_, adjust)) {
  for (const Registration& registration : programs) registration(hm_.Machine().Dos().Programs());
}

machine::MachineConfig ProgramRun::Config(const LaidOutDrive& c, const Adjustment& adjust) {
  machine::MachineConfig config;
  config.clockStartLocalUs = kMonday7March1994;
  config.mousePresent = true;
  config.drives = {c.Config('C')};
  // Runs last, so adjust can override the defaults set above.
  if (adjust) adjust(config);
  return config;
}

machine::Result<std::optional<machine::ExitStatus>, machine::DosError> ProgramRun::Start(
    std::string_view path, std::string_view tail) {
  return hm_.RunProgram(std::string(path), std::string(tail));
}

}  // namespace txpc::toolkit::testing
