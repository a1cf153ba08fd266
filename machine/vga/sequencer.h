#pragma once
// The sequencer, ports 3C4h (index) and 3C5h (data). Of its registers only the
// map mask (index 2) changes what a write does: it names the planes a write reaches.

#include <array>
#include <cstdint>

namespace txpc::machine {

class Sequencer {
 public:
  static constexpr uint8_t kReset = 0;
  static constexpr uint8_t kClockingMode = 1;
  static constexpr uint8_t kMapMask = 2;
  static constexpr uint8_t kCharacterMapSelect = 3;
  static constexpr uint8_t kMemoryMode = 4;

  uint8_t Index() const { return index_; }
  void SetIndex(uint8_t value) { index_ = value & 0x07; }
  uint8_t Data() const;
  void SetData(uint8_t value) { Set(index_, value); }
  void Set(uint8_t index, uint8_t value);

  uint8_t MapMask() const { return registers_[kMapMask]; }
  // The map mask spread to one byte a plane.
  uint32_t MapMaskWord() const { return mapMaskWord_; }

 private:
  std::array<uint8_t, 5> registers_{0x03, 0x01, 0x0F, 0x00, 0x06};
  uint8_t index_ = 0;
  uint32_t mapMaskWord_ = 0xFFFFFFFF;
};

}  // namespace txpc::machine
