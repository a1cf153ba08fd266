#pragma once
// TALVEX.EXE, the shell, as a plain text-mode menu: it starts one of the
// system's programs in its place from the shell directory (the directory it
// was started from), or ends to the prompt on Esc.

#include "machine/dos/programs.h"

namespace txpc::standins {

class ShellProgram : public machine::Program {
 public:
  void Run(machine::Machine& machine) override;
};

}  // namespace txpc::standins
