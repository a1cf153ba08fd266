#include "standins/standins.h"

#include <memory>

#include "machine/dos/programs.h"
#include "standins/command/interpreter.h"
#include "standins/format/format_program.h"
#include "standins/outside/outside_programs.h"
#include "standins/setup_program.h"
#include "standins/shell_program.h"

namespace txpc::standins {
namespace {

template <typename T>
void RegisterOne(machine::ProgramRegistry& programs, std::string_view name) {
  programs.Register(std::string(name), [] { return std::make_unique<T>(); });
}

// Adapts Interpreter to the Program interface. The Interpreter is built inside Run, so it lives
// for one run and a nested COMMAND gets its own.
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
  RegisterOne<FormatProgram>(programs, kFormatName);
  RegisterOne<ZipProgram>(programs, kZipName);
  RegisterOne<UnzipProgram>(programs, kUnzipName);
  RegisterOne<ZipToExeProgram>(programs, kZipToExeName);
  RegisterOne<ZipFixProgram>(programs, kZipFixName);
  RegisterOne<MoreProgram>(programs, kMoreName);
  RegisterOne<ScanProgram>(programs, kScanName);
}

}  // namespace txpc::standins
