/*
 * Instantiates the PutPixelOn template with the Machine as bus.
 */
#include "iconutil/put_pixel.h"

#include "machine/machine.h"

namespace txpc::iconutil {

void PutPixel(machine::Machine& pc, int16_t x, int16_t y, int16_t colour) { PutPixelOn(pc, x, y, colour); }

}  // namespace txpc::iconutil
