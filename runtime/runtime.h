#pragma once
// One running program's language runtime: its screen state, its graphics
// state (clip rectangle, last point), its numbered files, its error handling,
// its end routines and its memory budgets. A program builds one over the
// machine it runs on and runs its body through Execute; nothing is shared
// between two programs, so a child started from a program starts fresh.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dos_calls.h"
#include "runtime/files.h"
#include "runtime/graphics.h"
#include "runtime/runtime_error.h"
#include "runtime/screen.h"

namespace txpc::machine {
class Machine;
}  // namespace txpc::machine

namespace txpc::runtime {

class Runtime {
 public:
  // A program ended by an error that no code handled ends with the error's
  // number as its exit code.
  static uint8_t UnhandledErrorExitCode(const RuntimeError& error) {
    return static_cast<uint8_t>(error.Number());
  }
  static constexpr uint32_t kDefaultStringSpaceBytes = 60'000;

  explicit Runtime(machine::Machine& machine);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  machine::Machine& Machine() { return machine_; }
  runtime::Screen& Screen() { return screen_; }
  runtime::Graphics& Graphics() { return graphics_; }
  runtime::Files& Files() { return files_; }
  runtime::DosCalls& DosCalls() { return dos_; }

  // Runs the program's body with the runtime's INT 24h handler in place. A
  // RuntimeError that escapes it prints its text and "Hit any key to return
  // to system" on the current screen, waits for a key and ends the program.
  // The end routines run on every way out: a return, End, an unhandled
  // error, a replacement.
  void Execute(const std::function<void(Runtime&)>& body);
  // The error screen alone: the text on a line of its own, the prompt, the
  // wait for a key.
  void ShowUnhandledError(const RuntimeError& error);

  // A routine to run when the program ends; a second registration under the
  // same name is ignored. They run last registered first, once.
  void AddEndRoutine(std::string_view name, std::function<void()> routine);
  // END / SYSTEM with an exit code: closes the files and ends the program.
  [[noreturn]] void End(uint8_t exitCode = 0);

  // COMMAND$: the command tail with its leading blanks skipped, upper-cased.
  std::string CommandTail();
  // The full path of the program's own file, from the end of its environment
  // (empty where DOS keeps none, before DOS 3).
  std::string ProgramPath();
  // An environment string's value (ENVIRON$), or nothing.
  std::optional<std::string> Environment(std::string_view name);
  // SHELL: the command interpreter named by COMSPEC runs the command with /C
  // and returns; without a command it runs interactively until EXIT. The
  // screen, files and the program's state are kept.
  void Shell(std::optional<std::string_view> command = {});
  // Ends the program and starts the program at path in its place; returns
  // only by raising the error of a program that cannot be started.
  [[noreturn]] void Replace(std::string_view path, std::string_view tail = {});

  // FRE(""): free string space; a setting, so that the programs' "not enough
  // memory" paths can be tested.
  uint32_t FreeStringSpace() const { return stringSpaceBytes_; }
  void SetStringSpaceBudget(uint32_t bytes) { stringSpaceBytes_ = bytes; }
  // FRE(-1): free far memory, what DOS could still give, at most the budget
  // when one is set.
  uint32_t FreeFarMemory();
  void SetFarMemoryBudget(std::optional<uint32_t> bytes) { farMemoryBudget_ = bytes; }
  // SETMEM: grows or shrinks the program's own memory pool by deltaBytes and
  // returns its new size; shrinking gives DOS back memory for its blocks.
  uint32_t SetMem(int32_t deltaBytes);

 private:
  void RunEndRoutines();
  [[noreturn]] void Terminate(uint8_t exitCode);
  uint16_t EnvironmentSegment();

  struct EndRoutine {
    std::string name;
    std::function<void()> routine;
  };

  machine::Machine& machine_;
  runtime::Graphics graphics_;
  runtime::Screen screen_;
  runtime::DosCalls dos_;
  runtime::Files files_;
  std::vector<EndRoutine> endRoutines_;
  uint32_t stringSpaceBytes_ = kDefaultStringSpaceBytes;
  std::optional<uint32_t> farMemoryBudget_;
  std::optional<uint16_t> poolSegment_;
  uint16_t poolParagraphs_ = 0;
};

}  // namespace txpc::runtime
