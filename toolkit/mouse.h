#pragma once
// The mouse services over the mouse driver (INT 33h). Without a driver or a
// mouse every call does nothing and the state reads as (0, 0), no button, so
// the programs run unchanged without a mouse.

#include <cstdint>
#include <span>

#include "toolkit/pointer_shapes.h"
#include "toolkit/program.h"
#include "toolkit/toolkit.h"

namespace txpc::toolkit {

struct MouseState {
  int16_t x = 0;
  int16_t y = 0;
  int16_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
};

// Resets the driver when one is installed; true when it found a mouse.
bool MouseReset(ProgramContext& ctx);
void MouseShow(ProgramContext& ctx);
void MouseHide(ProgramContext& ctx);
MouseState MouseGetState(ProgramContext& ctx);
// Installs a graphics pointer from the first 64 bytes of shape; a shorter shape does nothing.
void MouseSetGraphCursor(ProgramContext& ctx, int16_t hotX, int16_t hotY, std::span<const uint8_t> shape);
// The driver-drawn text pointer: -1 keeps a colour, -2 inverts it, another value sets it.
void MouseSetTextCursor(ProgramContext& ctx, int16_t fg, int16_t bg);
// Builds pointer kind 1 to 5 into shape and installs it with its hot spot.
void SetPointerShape(ProgramContext& ctx, PointerMaskBlock& shape, int kind);

}  // namespace txpc::toolkit
