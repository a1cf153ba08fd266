#include "toolkit/toolkit.h"

#include "machine/machine.h"

namespace txpc::toolkit {

machine::Result<std::unique_ptr<Toolkit>, machine::DosError> Toolkit::Create(machine::Machine& machine) {
  machine::Regs regs;
  regs.SetAh(0x48);  // INT 21h AH=48h: allocate memory
  regs.bx = (kWorkAreaBytes + 15) / 16;
  machine.Int(0x21, regs);
  if (regs.Carry()) return Fail(static_cast<machine::DosError>(regs.ax));
  std::unique_ptr<Toolkit> toolkit(new Toolkit(machine, regs.ax));
  // The buffers start zeroed, as a program's data does.
  for (uint16_t off = 0; off < kWorkAreaBytes; ++off) machine.Poke8(regs.ax, off, 0);
  return toolkit;
}

}  // namespace txpc::toolkit
