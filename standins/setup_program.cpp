#include "standins/setup_program.h"

#include <string>

#include "machine/machine.h"
#include "standins/command/command_line.h"
#include "standins/dos_api.h"

namespace txpc::standins {
namespace {

void SetMode(machine::Machine& machine, uint8_t mode) {
  machine::Regs regs;
  regs.ax = mode;  // INT 10h AH=00h: set video mode AL
  machine.Int(0x10, regs);
}

// Until an editor is there, the user is told where the tools are kept.
void ShowNotice(machine::Machine& machine, DosApi& dos, const std::string& toolsFile) {
  SetMode(machine, 0x03);
  const std::string text =
      "\r\n  TX_SETUP\r\n\r\n"
      "  The user tools live in " +
      toolsFile +
      ":\r\n"
      "  fifteen lines of three quoted fields, separated by commas:\r\n"
      "  icon file, description, command line (commands separated by ^).\r\n"
      "  Edit that file with a text editor.\r\n\r\n"
      "  Press any key to return.";
  (void)dos.Write(kStdOut, text);
  if (dos.ReadKey() == 0) dos.ReadKey();
}

}  // namespace

void SetupProgram::Run(machine::Machine& machine) {
  DosApi dos(machine);
  std::string homePath(TrimBlanks(dos.CommandTail()));
  // "*" in front: started from the built-in tools page; the tools are the same.
  if (!homePath.empty() && homePath.front() == '*') homePath.erase(0, 1);
  if (!homePath.empty() && homePath.back() != '\\' && homePath.back() != ':') homePath += '\\';
  const std::string toolsFile = homePath + "UTOOLS.DAT";
  if (!dos.Exec(homePath + "TX_WORD.EXE", " " + toolsFile, 0)) ShowNotice(machine, dos, toolsFile);
  SetMode(machine, 0x12);
}

}  // namespace txpc::standins
