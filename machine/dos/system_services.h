#pragma once
// INT 21h functions about DOS itself: the version (30h) and the Ctrl-Break
// checking flag with its neighbours under 33h.

#include "machine/dos/kernel_only.h"
#include "machine/regs.h"

namespace txpc::machine {

class Dos;

class SystemServices {
 public:
  explicit SystemServices(Dos& dos);

 private:
  void Version(Regs& regs);
  void BreakFlag(Regs& regs);

  Dos& dos_;
  bool breakChecking_ = false;  // BREAK OFF, as DOS starts
};

}  // namespace txpc::machine
