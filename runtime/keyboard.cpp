#include "runtime/keyboard.h"

#include "machine/machine.h"

namespace txpc::runtime {
namespace {

std::string KeyText(const machine::Regs& regs) {
  if (regs.Al() != 0) return std::string(1, static_cast<char>(regs.Al()));
  return std::string{'\0', static_cast<char>(regs.Ah())};
}

}  // namespace

std::string InKey(machine::Machine& machine) {
  machine::Regs regs;
  regs.ax = 0x0100;  // INT 16h AH=01h: keystroke status, ZF set when the ring is empty
  machine.Int(0x16, regs);
  if (regs.Zero()) return "";
  return WaitKey(machine);
}

std::string WaitKey(machine::Machine& machine) {
  machine::Regs regs;
  regs.ax = 0x0000;  // INT 16h AH=00h: read keystroke, waiting for one
  machine.Int(0x16, regs);
  return KeyText(regs);
}

}  // namespace txpc::runtime
