#include "standins/standins.h"

#include <memory>

#include "machine/dos/programs.h"
#include "standins/command/interpreter.h"
#include "standins/format/format_program.h"
#include "standins/setup_program.h"
#include "standins/shell_program.h"

namespace txpc::standins {
namespace {

class CommandInterpreter : public machine::Program {
 public:
  void Run(machine::Machine& machine) override { Interpreter(machine).Run(); }
};

}  // namespace

void RegisterStandins(machine::ProgramRegistry& programs) {
  programs.Register(std::string(kCommandInterpreterName),
                    [] { return std::make_unique<CommandInterpreter>(); });
  programs.Register(std::string(kShellName), [] { return std::make_unique<ShellProgram>(); });
  programs.Register(std::string(kSetupName), [] { return std::make_unique<SetupProgram>(); });
  programs.Register(std::string(kFormatName), [] { return std::make_unique<FormatProgram>(); });
}

}  // namespace txpc::standins
