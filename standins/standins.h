#pragma once
// The outside programs the system starts, as registered programs: the command
// interpreter (COMMAND.COM), the shell (TALVEX.EXE) and its set-up program
// (TX_SETUP.EXE). The names are those their marker files give.

#include <string_view>

namespace txpc::machine {
class ProgramRegistry;
}  // namespace txpc::machine

namespace txpc::standins {

inline constexpr std::string_view kCommandInterpreterName = "COMMAND";
inline constexpr std::string_view kShellName = "TALVEX";
inline constexpr std::string_view kSetupName = "TX_SETUP";

// The first interpreter of the machine is started from C:\COMMAND.COM with
// this tail: it stays for good and runs C:\AUTOEXEC.BAT. A first command line
// in place of AUTOEXEC.BAT follows it as " /C LINE".
inline constexpr std::string_view kPermanentTail = " /P";

void RegisterStandins(machine::ProgramRegistry& programs);

}  // namespace txpc::standins
