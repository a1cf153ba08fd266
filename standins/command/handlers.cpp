// The interpreter's INT 24h and INT 23h handlers. Programs it starts inherit
// them unless they take the vectors over themselves.
#include <array>
#include <string>
#include <string_view>

#include "machine/machine.h"
#include "standins/command/interpreter.h"

namespace txpc::standins {
namespace {

// INT 24h: AH bit 0 writing, bit 3 fail allowed, bit 4 retry, bit 5 ignore,
// bit 7 not a disk; AL the drive; the low byte of DI the error code.
constexpr uint8_t kWriting = 0x01;
constexpr uint8_t kFailAllowed = 0x08;
constexpr uint8_t kIgnoreAllowed = 0x20;
constexpr uint8_t kNotDisk = 0x80;
constexpr uint8_t kIgnore = 0, kRetry = 1, kAbort = 2, kFail = 3;

constexpr std::array<std::string_view, 13> kCriticalMessages{
    "Write protect error", "Invalid unit", "Not ready",       "Invalid command",  "Data error",
    "Invalid request",     "Seek error",   "Non-DOS disk",    "Sector not found", "Printer out of paper",
    "Write fault",         "Read fault",   "General failure",
};

// The question and its answer stay on the console, the screen and the
// keyboard, wherever standard output and input are redirected: through the
// BIOS, as DOS's own interpreter asks.
void ConsoleWrite(machine::Machine& machine, std::string_view text) {
  for (const char c : text) {
    machine::Regs regs;
    regs.ax = static_cast<uint16_t>(0x0E00 | static_cast<uint8_t>(c));       // INT 10h AH=0Eh: teletype
    regs.bx = static_cast<uint16_t>(machine.Peek8(0x40, 0x62) << 8 | 0x07);  // the active page
    machine.Int(0x10, regs);
  }
}

char ConsoleKey(machine::Machine& machine) {
  machine::Regs regs;
  regs.ax = 0x0000;  // INT 16h AH=00h: wait for a keystroke
  machine.Int(0x16, regs);
  return static_cast<char>(regs.Al());
}

}  // namespace

// Asks the user, as DOS's own interpreter does. An abort of the interpreter's
// own call (DIR A: with the drive empty) fails that call instead, so that the
// interpreter itself goes on.
void Interpreter::OnCriticalError(machine::Regs& regs) {
  const uint8_t kind = regs.Ah();
  const uint8_t code = static_cast<uint8_t>(regs.di);
  std::string text = "\r\n";
  text += code < kCriticalMessages.size() ? kCriticalMessages[code] : kCriticalMessages.back();
  text += (kind & kWriting) != 0 ? " writing " : " reading ";
  text += (kind & kNotDisk) != 0 ? std::string("device")
                                 : std::string("drive ") + static_cast<char>('A' + regs.Al());
  text += "\r\nAbort, Retry";
  if ((kind & kIgnoreAllowed) != 0) text += ", Ignore";
  if ((kind & kFailAllowed) != 0) text += ", Fail";
  text += "?";
  ConsoleWrite(machine_, text);
  while (true) {
    const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(ConsoleKey(machine_))));
    uint8_t answer = 0;
    if (key == 'A') {
      answer = dos_.CurrentPsp() == psp_ && (kind & kFailAllowed) != 0 ? kFail : kAbort;
    } else if (key == 'R') {
      answer = kRetry;
    } else if (key == 'I' && (kind & kIgnoreAllowed) != 0) {
      answer = kIgnore;
    } else if (key == 'F' && (kind & kFailAllowed) != 0) {
      answer = kFail;
    } else {
      continue;
    }
    ConsoleWrite(machine_, std::string{key, '\r', '\n'});
    regs.SetAl(answer);
    return;
  }
}

// Ctrl-C: a program the interpreter started ends (carry set asks DOS for
// that); in the interpreter itself the running batch is asked about.
void Interpreter::OnBreak(machine::Regs& regs) {
  if (dos_.CurrentPsp() != psp_) {
    regs.SetCarry(true);
    return;
  }
  breakRequested_ = true;
  regs.SetCarry(false);
}

}  // namespace txpc::standins
