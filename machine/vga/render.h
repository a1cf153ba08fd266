#pragma once
// Turns video memory into RGBA pixels on demand: the 640x480 graphics screen
// from the planes, or the 80x25 text screen (640x400, 8x16 cells in the ROM
// font) with the BIOS cursor and blinking characters.

namespace txpc {

class Machine;
struct Frame;

void RenderScreen(Machine& machine, Frame& frame);

}  // namespace txpc
