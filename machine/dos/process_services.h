#pragma once
// INT 21h functions of the running process: EXEC (4Bh), end (4Ch), exit code
// (4Dh), PSP (62h), disk transfer area (1Ah, 2Fh) and vectors (25h, 35h); and
// the interrupts a program ends through, INT 20h and the default INT 23h.

#include "machine/dos/dos_error.h"
#include "machine/dos/kernel_only.h"
#include "machine/interrupts.h"
#include "machine/regs.h"

namespace txpc::machine {

class Dos;
class Processes;

class ProcessServices {
 public:
  explicit ProcessServices(Dos& dos);

 private:
  void Exec(Regs& regs);
  void Terminate(Regs& regs);
  void ExitCode(Regs& regs);
  void CurrentPsp(Regs& regs);
  void SetDta(Regs& regs);
  void GetDta(Regs& regs);
  void SetVector(Regs& regs);
  void GetVector(Regs& regs);

  Dos& dos_;
  Processes& processes_;
  ServiceHandle int20_;
  ServiceHandle int23_;
};

}  // namespace txpc::machine
