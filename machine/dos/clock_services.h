#pragma once
// INT 21h date and time on the machine clock: get and set the date (2Ah, 2Bh)
// and the time (2Ch, 2Dh). Setting moves the machine's clock, never the host's.

#include "machine/dos/kernel_only.h"
#include "machine/regs.h"

namespace txpc::machine {

class Dos;

class ClockServices {
 public:
  explicit ClockServices(Dos& dos);

 private:
  void GetDate(Regs& regs);
  void SetDate(Regs& regs);
  void GetTime(Regs& regs);
  void SetTime(Regs& regs);

  Dos& dos_;
};

}  // namespace txpc::machine
