#pragma once
// Turns video memory into RGBA pixels on demand: the 640x480 graphics screen
// from the planes, or the 80x25 text screen (640x400, 8x16 cells in the ROM
// font) with the BIOS cursor and blinking characters.

#include <cstdint>

namespace txpc::machine {

class Machine;
struct Frame;

void RenderScreen(Machine& machine, Frame& frame);

// Draws one cell of a rendered text screen as if it held this character and
// attribute (the mouse's text pointer); video memory is not touched.
void RenderTextCell(Machine& machine, Frame& frame, int column, int row, uint8_t code, uint8_t attribute);

}  // namespace txpc::machine
