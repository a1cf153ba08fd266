#include "editor/shared/keys_mouse.h"

#include "machine/bios/bios_data.h"
#include "machine/machine.h"
#include "toolkit/toolkit.h"

namespace txpc::editor {
namespace {

constexpr uint8_t kKeyboardService = 0x16;
constexpr uint8_t kMouseService = 0x33;
constexpr uint16_t kShiftFlagsOffset = machine::bios_data::kShiftFlags - machine::bios_data::kSegment * 16;

}  // namespace

int16_t PeekKey(toolkit::ProgramContext& ctx) {
  machine::Machine& pc = ctx.machine;
  machine::Regs regs;
  regs.SetAh(0x01);  // INT 16h AH=01h: ZF clear and the key in AX when one waits
  pc.Int(kKeyboardService, regs);
  if (regs.Zero()) return 0;
  if (regs.Al() != 0) return regs.Al();
  return static_cast<int16_t>(-regs.Ah());
}

int16_t ShiftDown(toolkit::ProgramContext& ctx) {
  machine::Machine& pc = ctx.machine;
  const uint8_t flags = pc.Peek8(machine::bios_data::kSegment, kShiftFlagsOffset);
  return (flags & (machine::bios_data::kRightShift | machine::bios_data::kLeftShift)) != 0 ? -1 : 0;
}

void MouseGetPress(toolkit::ProgramContext& ctx, int16_t button, int16_t& status, int16_t& count, int16_t& x,
                   int16_t& y) {
  toolkit::Toolkit& toolkit = ctx.kit;
  status = count = x = y = 0;
  if (toolkit.MousePresent() == 0) return;
  machine::Regs regs;
  regs.ax = 0x0005;  // INT 33h AX=5: presses of button BX, state in AX, count BX, place CX, DX
  regs.bx = static_cast<uint16_t>(button - 1);
  toolkit.Machine().Int(kMouseService, regs);
  status = static_cast<int16_t>(regs.ax);
  count = static_cast<int16_t>(regs.bx);
  x = static_cast<int16_t>(regs.cx);
  y = static_cast<int16_t>(regs.dx);
}

}  // namespace txpc::editor
