/*
 * Captures a screen rectangle on construction and redraws it at the same corner when Restore is
 * called; destruction alone puts nothing back. Both corners are included in the size.
 */
#include "phone/saved_area.h"

#include "runtime/runtime.h"

namespace txpc::phone {

SavedArea::SavedArea(toolkit::Toolkit& kit, runtime::Runtime& rt, int16_t x1, int16_t y1, int16_t x2,
                     int16_t y2)
    : rt_(rt),
      x1_(x1),
      y1_(y1),
      block_(kit.Machine(), runtime::Graphics::CaptureBytes(x2 - x1 + 1, y2 - y1 + 1)) {
  if (block_.At()) rt_.Graphics().Capture(x1, y1, x2, y2, *block_.At());
}

void SavedArea::Restore() {
  if (block_.At()) rt_.Graphics().Put(x1_, y1_, *block_.At());
}

}  // namespace txpc::phone
