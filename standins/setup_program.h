#pragma once
// TX_SETUP.EXE, the set-up program of the user tools. Its argument is the
// home path ("*" in front of it when the built-in tools page is shown); it
// runs TX_WORD on homePath\UTOOLS.DAT, or, when TX_WORD cannot be started,
// tells where the tools live and waits for a key. It leaves the graphics mode
// 12h on, since its caller goes on drawing, and writes no file.

#include "machine/dos/programs.h"

namespace txpc::standins {

class SetupProgram : public machine::Program {
 public:
  void Run(machine::Machine& machine) override;
};

}  // namespace txpc::standins
