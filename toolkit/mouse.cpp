#include "toolkit/mouse.h"

#include "machine/machine.h"

namespace txpc::toolkit {
namespace {

constexpr uint8_t kMouseVector = 0x33;

machine::Regs MouseRequest(uint16_t function) {
  machine::Regs regs;
  regs.ax = function;
  return regs;
}

}  // namespace

bool MouseReset(Toolkit& toolkit) {
  machine::Machine& pc = toolkit.Machine();
  // A driver counts as installed when the offset word of its vector is not 0.
  if (pc.Peek16(0, kMouseVector * 4) == 0) {
    toolkit.SetMousePresent(0);
    return false;
  }
  machine::Regs regs = MouseRequest(0x0000);  // INT 33h AX=0: reset, AX = -1 with a mouse
  pc.Int(kMouseVector, regs);
  toolkit.SetMousePresent(regs.Al());
  return regs.ax == 0xFFFF;
}

void MouseShow(Toolkit& toolkit) {
  if (toolkit.MousePresent() == 0) return;
  machine::Regs regs = MouseRequest(0x0001);  // INT 33h AX=1: show the pointer
  toolkit.Machine().Int(kMouseVector, regs);
}

void MouseHide(Toolkit& toolkit) {
  if (toolkit.MousePresent() == 0) return;
  machine::Regs regs = MouseRequest(0x0002);  // INT 33h AX=2: hide the pointer
  toolkit.Machine().Int(kMouseVector, regs);
}

MouseState MouseGetState(Toolkit& toolkit) {
  if (toolkit.MousePresent() == 0) return {};
  machine::Regs regs = MouseRequest(0x0003);  // INT 33h AX=3: position in CX, DX, buttons in BX
  toolkit.Machine().Int(kMouseVector, regs);
  return MouseState{static_cast<int16_t>(regs.cx), static_cast<int16_t>(regs.dx),
                    static_cast<int16_t>(regs.bx & 0x07)};
}

void MouseSetGraphCursor(Toolkit& toolkit, int16_t hotX, int16_t hotY, std::span<const uint8_t> shape) {
  if (toolkit.MousePresent() == 0 || shape.size() < kPointerMaskBytes) return;
  machine::Machine& pc = toolkit.Machine();
  const machine::FarPtr masks = toolkit.PointerMasks();
  for (uint16_t i = 0; i < kPointerMaskBytes; ++i) pc.Poke8(masks.seg, masks.off + i, shape[i]);
  machine::Regs regs = MouseRequest(0x0009);  // INT 33h AX=9: graphics pointer, hot spot BX, CX, masks ES:DX
  regs.bx = static_cast<uint16_t>(hotX);
  regs.cx = static_cast<uint16_t>(hotY);
  regs.es = masks.seg;
  regs.dx = masks.off;
  pc.Int(kMouseVector, regs);
}

void MouseSetTextCursor(Toolkit& toolkit, int16_t fg, int16_t bg) {
  if (toolkit.MousePresent() == 0) return;
  const TextCursorMasks masks = TextCursorMasksFor(fg, bg);
  machine::Regs regs = MouseRequest(0x000A);  // INT 33h AX=0Ah: text pointer, BX 0 = the driver-drawn one
  regs.bx = 0;
  regs.cx = masks.screenMask;
  regs.dx = masks.cursorMask;
  toolkit.Machine().Int(kMouseVector, regs);
}

void SetPointerShape(Toolkit& toolkit, PointerMaskBlock& shape, int kind) {
  shape = BuildPointerMasks(kind);
  const PointerHotSpot hot = PointerHotSpotOf(kind);
  MouseSetGraphCursor(toolkit, hot.x, hot.y, shape);
}

}  // namespace txpc::toolkit
