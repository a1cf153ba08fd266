#pragma once
// Critical errors: a disk that is not ready, write-protected or failing is
// reported to the handler installed at INT 24h (AH: what was being done, AL:
// the drive, low byte of DI: the code), which answers ignore, retry, abort or
// fail. The machine's own handler, in the vector at power-on, asks the user
// "Abort, Retry, Fail?" on the screen.

#include <cstdint>
#include <optional>

#include "machine/dos/dos_error.h"
#include "machine/dos/drives.h"
#include "machine/dos/kernel_only.h"
#include "machine/interrupts.h"

namespace txpc::machine {

class Machine;
class Dos;

enum class DiskArea : uint8_t { kSystem = 0, kFat = 1, kDirectory = 2, kData = 3 };

enum class CriticalAnswer : uint8_t { kIgnore = 0, kRetry = 1, kAbort = 2, kFail = 3 };

class CriticalErrors {
 public:
  CriticalErrors(Machine& machine, Dos& dos);

  // Asks the installed handler; meanwhile 59h reports `extended`, or 19 + code.
  // Returns true when the request is to be tried again, false when it is
  // abandoned (ignore or fail); abort ends the running program.
  bool Raise(int drive, CriticalCode code, bool writing, DiskArea area,
             std::optional<DosError> extended = std::nullopt);

 private:
  void AskUser(Regs& regs);

  Machine& machine_;
  Dos& dos_;
  ServiceHandle defaultHandler_;
};

}  // namespace txpc::machine
