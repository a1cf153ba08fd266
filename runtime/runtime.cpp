#include "runtime/runtime.h"

#include "machine/machine.h"
#include "runtime/keyboard.h"

namespace txpc {

Runtime::Runtime(Machine& machine) : machine_(machine), graphics_(machine), screen_(machine, graphics_) {}

void Runtime::ShowUnhandledError(const RuntimeError& error) {
  if (screen_.Pos() != 1) screen_.EndLine();
  screen_.PrintLine(error.Text());
  screen_.Print("Hit any key to return to system");
  WaitKey(machine_);
}

int Runtime::Execute(const std::function<void(Runtime&)>& body) {
  try {
    body(*this);
  } catch (const RuntimeError& error) {
    ShowUnhandledError(error);
    return UnhandledErrorExitCode(error);
  }
  return 0;
}

}  // namespace txpc
