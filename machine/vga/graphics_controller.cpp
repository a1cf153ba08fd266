#include "machine/vga/graphics_controller.h"

#include "machine/vga/planes.h"

namespace txpc::machine {
namespace {

// The bits of each register that exist; the others read 0.
constexpr std::array<uint8_t, 9> kRegisterBits{0x0F, 0x0F, 0x0F, 0x1F, 0x03, 0x7B, 0x0F, 0x0F, 0xFF};

}  // namespace

uint8_t GraphicsController::Data() const { return Get(index_); }

void GraphicsController::Set(uint8_t index, uint8_t value) {
  if (index >= registers_.size()) return;
  value &= kRegisterBits[index];
  registers_[index] = value;
  switch (index) {
    case kSetReset:
      setResetWord_ = SpreadPlaneBits(value);
      break;
    case kEnableSetReset:
      enableWord_ = SpreadPlaneBits(value);
      break;
    case kColourCompare:
      compareWord_ = SpreadPlaneBits(value);
      break;
    case kDataRotate:
      rotateCount_ = value & 0x07;
      function_ = (value >> 3) & 0x03;
      break;
    case kReadMapSelect:
      readShift_ = 8 * (value & 0x03);
      break;
    case kMode:
      writeMode_ = value & 0x03;
      readMode1_ = (value & 0x08) != 0;
      break;
    case kColourDontCare:
      careWord_ = SpreadPlaneBits(value);
      break;
    case kBitMask:
      bitMaskWord_ = BroadcastByte(value);
      break;
    default:
      break;
  }
}

// The logical function (replace, AND, OR, XOR with the latches), then the bit
// mask: a pixel whose mask bit is 0 keeps its latched value in every plane.
uint32_t GraphicsController::Combine(uint32_t value, uint32_t latches, uint32_t bitMask) const {
  switch (function_) {
    case 1:
      value &= latches;
      break;
    case 2:
      value |= latches;
      break;
    case 3:
      value ^= latches;
      break;
    default:
      break;
  }
  return (value & bitMask) | (latches & ~bitMask);
}

uint32_t GraphicsController::WriteResult(uint8_t data, uint32_t latches) const {
  switch (writeMode_) {
    case 0: {
      // Each plane takes the rotated byte, or its set/reset bit spread over the
      // byte where set/reset is enabled for that plane.
      const uint32_t value = (BroadcastByte(Rotated(data)) & ~enableWord_) | (setResetWord_ & enableWord_);
      return Combine(value, latches, bitMaskWord_);
    }
    case 1:
      return latches;
    case 2:
      // The byte's low four bits are a colour: plane k takes bit k in every pixel.
      return Combine(SpreadPlaneBits(data & 0x0F), latches, bitMaskWord_);
    default:
      // Write mode 3: set/reset is the colour, the rotated byte ANDed with the
      // bit mask says which pixels take it.
      return Combine(setResetWord_, latches, BroadcastByte(Rotated(data) & registers_[kBitMask]));
  }
}

}  // namespace txpc::machine
