/*
 * Keeps the registers behind an index, with the map mask also cached spread.
 */
#include "machine/vga/sequencer.h"

#include "machine/vga/planes.h"

namespace txpc::machine {

uint8_t Sequencer::Data() const { return index_ < registers_.size() ? registers_[index_] : 0xFF; }

void Sequencer::Set(uint8_t index, uint8_t value) {
  if (index >= registers_.size()) return;
  if (index == kMapMask) {
    // Masked before spreading, so both copies agree.
    value &= 0x0F;
    mapMaskWord_ = SpreadPlaneBits(value);
  }
  registers_[index] = value;
}

}  // namespace txpc::machine
