#pragma once
// A program of the suite started as a user starts it: a headless machine with
// a laid-out C:, a mouse and a clock the test sets, the programs the test
// registers, input queued at machine times, and the program EXECed from its
// marker file on the drive.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "machine/config.h"
#include "machine/dos/dos_error.h"
#include "machine/dos/processes.h"
#include "machine/result.h"
#include "machine/testing/headless_machine.h"
#include "toolkit/testing/input_queue.h"
#include "toolkit/testing/laid_out_drive.h"

namespace txpc::machine {
class ProgramRegistry;
}  // namespace txpc::machine

namespace txpc::toolkit::testing {

class ProgramRun : public InputQueue {
 public:
  using Registration = std::function<void(machine::ProgramRegistry&)>;
  using Adjustment = std::function<void(machine::MachineConfig&)>;

  // adjust may change the configuration (more drives, printers, no mouse).
  explicit ProgramRun(const std::vector<Registration>& programs, const Adjustment& adjust = {});
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  machine::HeadlessMachine& Hm() { return hm_; }
  machine::Machine& Machine() { return hm_.Machine(); }
  const LaidOutDrive& C() const { return c_; }

  // EXECs the program at the DOS path ("C:\TALVEX\TX_VIEW.EXE") with the
  // command tail and returns when it ends: its exit status, nothing when the
  // machine powered off first, or the EXEC error.
  machine::Result<std::optional<machine::ExitStatus>, machine::DosError> Start(std::string_view path,
                                                                               std::string_view tail = "");

 private:
  static machine::MachineConfig Config(const LaidOutDrive& c, const Adjustment& adjust);

  LaidOutDrive c_;
  machine::HeadlessMachine hm_;
};

}  // namespace txpc::toolkit::testing
