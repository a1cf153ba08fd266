#pragma once
// TX_UTIL as a program of the suite: its entry routine and its registration
// under its DOS name.

#include <string_view>

#include "util/utility_state.h"

namespace txpc::machine {
class ProgramRegistry;
}  // namespace txpc::machine

namespace txpc::util {

inline constexpr std::string_view kFileUtilityName = "TX_UTIL";

// The program's entry: ALT_UTIL.DAT created when it is missing, the main
// routine, then the return to the shell.
[[noreturn]] void FileUtilityMain(UtilContext& ctx, FileUtilityState& state);

// One run of TX_UTIL: the defaults of its settings and a fresh main-module
// state over the program's context.
void FileUtilityStart(toolkit::ProgramContext& program);

void RegisterFileUtility(machine::ProgramRegistry& registry);

}  // namespace txpc::util
