#pragma once
// A rectangle of the screen kept in DOS memory while a message box stands
// over it, and put back afterwards. Without memory to keep it in, nothing is
// kept and nothing put back.

#include <cstdint>
#include <memory>

#include "toolkit/dos_block.h"
#include "toolkit/toolkit.h"

namespace txpc::runtime {
class Runtime;
}

namespace txpc::phone {

class SavedArea {
 public:
  SavedArea(toolkit::Toolkit& kit, runtime::Runtime& rt, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
  SavedArea(const SavedArea&) = delete;
  SavedArea& operator=(const SavedArea&) = delete;

  void Restore();

 private:
  runtime::Runtime& rt_;
  int16_t x1_ = 0;
  int16_t y1_ = 0;
  toolkit::DosBlock block_;
};

}  // namespace txpc::phone
