#pragma once
// TX_UTIL as a program of the machine: its entry routine and the program
// class registered under its DOS name.

#include "machine/dos/programs.h"
#include "util/utility_state.h"

namespace txpc::util {

inline constexpr std::string_view kFileUtilityName = "TX_UTIL";

// The program's entry: ALT_UTIL.DAT created when it is missing, the main
// routine, then the return to the shell.
[[noreturn]] void FileUtilityMain(UtilContext& ctx, FileUtilityState& state);

// One run of TX_UTIL: its toolkit, runtime, settings and main-module state.
class FileUtilityProgram : public machine::Program {
 public:
  void Run(machine::Machine& machine) override;
};

void RegisterFileUtility(machine::ProgramRegistry& registry);

}  // namespace txpc::util
