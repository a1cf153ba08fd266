/*
 * Shows a text menu in a loop, reads a key and has DOS put the chosen program in the shell's
 * place. The directory is worked out once, before the loop, and serves both as the directory to
 * change to and as the front of the program path. When a replacement comes back, the loop keeps a
 * notice for the next drawing of the menu; Esc clears the screen and returns.
 */
#include "standins/shell_program.h"

#include <array>
#include <string>
#include <string_view>

#include "machine/dos/dos.h"
#include "machine/machine.h"
#include "standins/dos_api.h"

namespace txpc::standins {
namespace {

constexpr uint8_t kEscape = 0x1B;

struct MenuEntry {
  char key;
  std::string_view program;
  std::string_view title;
};

constexpr std::array<MenuEntry, 4> kMenu{{
    {'1', "TX_UTIL", "Directory and file utility"},
    {'2', "TX_WORD", "Text editor"},
    {'3', "TX_ICON", "Font, icon and colour utility"},
    {'4', "TX_PHON", "Phone book"},
}};

// INT 10h AX=0003h: the 80x25 text mode, screen cleared.
void TextMode(machine::Machine& machine) {
  machine::Regs regs;
  regs.ax = 0x0003;
  machine.Int(0x10, regs);
}

std::string MenuText(std::string_view notice) {
  std::string text = "\r\n  Talvex SHELL\r\n\r\n";
  for (const MenuEntry& entry : kMenu) {
    text += "    " + std::string(1, entry.key) + "  " + std::string(entry.program) + "  " +
            std::string(entry.title) + "\r\n";
  }
  text += "\r\n    Esc  leave to the DOS prompt\r\n\r\n";
  if (!notice.empty()) text += "  " + std::string(notice) + "\r\n";
  return text;
}

// The shell directory: the one the program was started from.
std::string ShellDirectory(DosApi& dos) {
  const std::string path = dos.ProgramPath();
  const size_t slash = path.find_last_of('\\');
  // The backslash must come after a drive and colon. C:\TALVEX\TALVEX.EXE has its last one at 9,
  // which gives C:\TALVEX; a path without a drive falls through to the current directory.
  if (slash != std::string::npos && slash >= 2) return path.substr(0, slash);
  const int drive = dos.CurrentDrive();
  const auto current = dos.CurrentDirectory(drive);
  return std::string{static_cast<char>('A' + drive), ':', '\\'} + (current ? *current : std::string{});
}

}  // namespace

void ShellProgram::Run(machine::Machine& machine) {
  DosApi dos(machine);
  const std::string directory = ShellDirectory(dos);
  std::string notice;
  while (true) {
    TextMode(machine);
    (void)dos.Write(kStdOut, MenuText(notice));
    const uint8_t key = dos.ReadKey();
    if (key == 0) {
      dos.ReadKey();  // the scan code of an extended key: no entry
      continue;
    }
    if (key == kEscape) {
      TextMode(machine);
      return;
    }
    const MenuEntry* chosen = nullptr;
    for (const MenuEntry& entry : kMenu) {
      if (entry.key == key) chosen = &entry;
    }
    // An unknown key draws the menu again and keeps the last notice.
    if (chosen == nullptr) continue;
    // The programs read the shell's files from the current directory.
    dos.SelectDrive(directory[0] - 'A');
    (void)dos.ChangeDirectory(directory);
    const std::string program = directory + "\\" + std::string(chosen->program) + ".EXE";
    machine.Dos().ReplaceProgram(program, "");
    // Reached when ReplaceProgram returns, which means that the shell is still the running
    // program.
    notice = program + " cannot be started.";
  }
}

}  // namespace txpc::standins
