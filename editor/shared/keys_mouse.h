#pragma once
// A look at the keyboard and the Shift keys through the BIOS, and the mouse
// driver's press query.

#include <cstdint>

#include "toolkit/program.h"

namespace txpc::editor {

// The next key in the BIOS keyboard buffer, left there: 0 when the buffer is
// empty, the character code of an ordinary key, minus the scan code of an
// extended key.
int16_t PeekKey(toolkit::ProgramContext& ctx);
// -1 while either Shift key is held, else 0.
int16_t ShiftDown(toolkit::ProgramContext& ctx);

// Presses of button (1 left, 2 right, 3 middle) since the last query: status
// the driver's button state, count the presses, x and y where the last one
// was. Without a mouse driver all four are 0.
void MouseGetPress(toolkit::ProgramContext& ctx, int16_t button, int16_t& status, int16_t& count, int16_t& x,
                   int16_t& y);

}  // namespace txpc::editor
