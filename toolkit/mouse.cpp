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

bool MouseReset(ProgramContext& ctx) {
  machine::Machine& pc = ctx.machine;
  // A driver counts as installed when the offset word of its vector is not 0.
  if (pc.Peek16(0, kMouseVector * 4) == 0) {
    ctx.kit.SetMousePresent(0);
    return false;
  }
  machine::Regs regs = MouseRequest(0x0000);  // INT 33h AX=0: reset, AX = -1 with a mouse
  pc.Int(kMouseVector, regs);
  ctx.kit.SetMousePresent(regs.Al());
  return regs.ax == 0xFFFF;
}

void MouseShow(ProgramContext& ctx) {
  if (ctx.kit.MousePresent() == 0) return;
  machine::Regs regs = MouseRequest(0x0001);  // INT 33h AX=1: show the pointer
  ctx.machine.Int(kMouseVector, regs);
}

void MouseHide(ProgramContext& ctx) {
  if (ctx.kit.MousePresent() == 0) return;
  machine::Regs regs = MouseRequest(0x0002);  // INT 33h AX=2: hide the pointer
  ctx.machine.Int(kMouseVector, regs);
}

MouseState MouseGetState(ProgramContext& ctx) {
  if (ctx.kit.MousePresent() == 0) return {};
  machine::Regs regs = MouseRequest(0x0003);  // INT 33h AX=3: position in CX, DX, buttons in BX
  ctx.machine.Int(kMouseVector, regs);
  return MouseState{static_cast<int16_t>(regs.cx), static_cast<int16_t>(regs.dx),
                    static_cast<int16_t>(regs.bx & 0x07)};
}

void MouseSetGraphCursor(ProgramContext& ctx, int16_t hotX, int16_t hotY, std::span<const uint8_t> shape) {
  if (ctx.kit.MousePresent() == 0 || shape.size() < kPointerMaskBytes) return;
  machine::Machine& pc = ctx.machine;
  const machine::FarPtr masks = ctx.kit.PointerMasks();
  for (uint16_t i = 0; i < kPointerMaskBytes; ++i) pc.Poke8(masks.seg, masks.off + i, shape[i]);
  machine::Regs regs = MouseRequest(0x0009);  // INT 33h AX=9: graphics pointer, hot spot BX, CX, masks ES:DX
  regs.bx = static_cast<uint16_t>(hotX);
  regs.cx = static_cast<uint16_t>(hotY);
  regs.es = masks.seg;
  regs.dx = masks.off;
  pc.Int(kMouseVector, regs);
}

void MouseSetTextCursor(ProgramContext& ctx, int16_t fg, int16_t bg) {
  if (ctx.kit.MousePresent() == 0) return;
  const TextCursorMasks masks = TextCursorMasksFor(fg, bg);
  machine::Regs regs = MouseRequest(0x000A);  // INT 33h AX=0Ah: text pointer, BX 0 = the driver-drawn one
  regs.bx = 0;
  regs.cx = masks.screenMask;
  regs.dx = masks.cursorMask;
  ctx.machine.Int(kMouseVector, regs);
}

void SetPointerShape(ProgramContext& ctx, PointerMaskBlock& shape, int kind) {
  shape = BuildPointerMasks(kind);
  const PointerHotSpot hot = PointerHotSpotOf(kind);
  MouseSetGraphCursor(ctx, hot.x, hot.y, shape);
}

}  // namespace txpc::toolkit
