#pragma once
// One running program's language runtime: its screen state, its graphics
// state (clip rectangle, last point), its numbered files, its error handling,
// its end routines and its memory budgets. A program builds one over the
// machine it runs on and runs its body through Execute; nothing is shared
// between two programs, so a child started from a program starts fresh.

#include <functional>
#include <string_view>

#include "runtime/graphics.h"
#include "runtime/runtime_error.h"
#include "runtime/screen.h"

namespace txpc {

class Machine;

class Runtime {
 public:
  // The exit code of a program ended by an error that no code handled: the
  // error's number.
  static int UnhandledErrorExitCode(const RuntimeError& error) { return error.Number(); }

  explicit Runtime(Machine& machine);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Machine& Pc() { return machine_; }
  Screen& Text() { return screen_; }
  Graphics& Gfx() { return graphics_; }

  // Runs the program's body. A RuntimeError that escapes it prints its text
  // and "Hit any key to return to system" on the current screen, waits for a
  // key and ends the program. Returns the program's exit code.
  int Execute(const std::function<void(Runtime&)>& body);

  // The error screen alone: the text on a line of its own, the prompt, and
  // the wait for a key.
  void ShowUnhandledError(const RuntimeError& error);

 private:
  Machine& machine_;
  Graphics graphics_;
  Screen screen_;
};

}  // namespace txpc
