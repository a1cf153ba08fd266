#pragma once
// The graphics controller, ports 3CEh (index) and 3CFh (data): it turns a CPU
// byte and the four latches into what each plane stores on a write, and the
// latches into the byte a read returns.

#include <array>
#include <cstdint>

namespace txpc::machine {

class GraphicsController {
 public:
  static constexpr uint8_t kSetReset = 0;
  static constexpr uint8_t kEnableSetReset = 1;
  static constexpr uint8_t kColourCompare = 2;
  static constexpr uint8_t kDataRotate = 3;  // bits 0-2 rotate count, bits 3-4 function
  static constexpr uint8_t kReadMapSelect = 4;
  static constexpr uint8_t kMode = 5;           // bits 0-1 write mode, bit 3 read mode, bit 4 odd/even
  static constexpr uint8_t kMiscellaneous = 6;  // bit 0 graphics, bits 2-3 memory map
  static constexpr uint8_t kColourDontCare = 7;
  static constexpr uint8_t kBitMask = 8;

  uint8_t Index() const { return index_; }
  void SetIndex(uint8_t value) { index_ = value & 0x0F; }
  uint8_t Data() const;
  void SetData(uint8_t value) { Set(index_, value); }
  void Set(uint8_t index, uint8_t value);
  uint8_t Get(uint8_t index) const { return index < registers_.size() ? registers_[index] : 0xFF; }

  // What a read of display memory returns once the latches hold this word.
  uint8_t ReadResult(uint32_t latches) const {
    if (readMode1_) {
      // Read mode 1: a bit is 1 where the pixel's colour, in the planes that
      // matter, equals the colour compare value.
      uint32_t differs = (latches ^ compareWord_) & careWord_;
      differs |= differs >> 16;
      differs |= differs >> 8;
      return static_cast<uint8_t>(~differs);
    }
    return static_cast<uint8_t>(latches >> readShift_);
  }

  // The four plane bytes a CPU write produces (before the map mask).
  uint32_t WriteResult(uint8_t data, uint32_t latches) const;

  bool GraphicsMode() const { return (registers_[kMiscellaneous] & 0x01) != 0; }
  // Whether display memory answers at A0000h (memory map 0 or 1).
  bool MapsGraphicsWindow() const { return (registers_[kMiscellaneous] & 0x08) == 0; }

 private:
  uint8_t Rotated(uint8_t data) const {
    return static_cast<uint8_t>((data >> rotateCount_) | (data << ((8 - rotateCount_) & 7)));
  }
  uint32_t Combine(uint32_t value, uint32_t latches, uint32_t bitMask) const;

  std::array<uint8_t, 9> registers_{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF};
  uint8_t index_ = 0;
  // The registers in the form the data paths use them, kept when they change.
  uint32_t setResetWord_ = 0;
  uint32_t enableWord_ = 0;
  uint32_t compareWord_ = 0;
  uint32_t careWord_ = 0xFFFFFFFF;
  uint32_t bitMaskWord_ = 0xFFFFFFFF;
  int rotateCount_ = 0;
  int function_ = 0;
  int readShift_ = 0;
  int writeMode_ = 0;
  bool readMode1_ = false;
};

}  // namespace txpc::machine
