#pragma once
// The colour DAC, ports 3C6h (pixel mask), 3C7h (read index; reading it gives
// the access state), 3C8h (write index) and 3C9h (data: red, green, blue in
// turn, 6 bits each, the index moving on after blue). A pixel's colour index
// goes first through the attribute controller's palette, then the DAC.

#include <array>
#include <cstdint>

namespace txpc::machine {

struct DacColour {
  uint8_t red = 0;    // 0-63
  uint8_t green = 0;  // 0-63
  uint8_t blue = 0;   // 0-63
};

class Dac {
 public:
  Dac() { LoadDefaults(); }

  // The colours the BIOS loads at a mode set; the pixel mask opens fully.
  void LoadDefaults();

  uint8_t PixelMask() const { return pixelMask_; }
  void SetPixelMask(uint8_t value) { pixelMask_ = value; }
  void SetReadIndex(uint8_t index);
  void SetWriteIndex(uint8_t index);
  uint8_t WriteIndex() const { return writeIndex_; }
  // 3C7h read: 00h after a write index was set, 03h after a read index.
  uint8_t State() const { return reading_ ? 0x03 : 0x00; }
  uint8_t ReadData();
  void WriteData(uint8_t value);

  const DacColour& Entry(uint8_t index) const { return entries_[index]; }

  // The screen colour of a 4-bit pixel value, as R | G << 8 | B << 16 | A << 24.
  uint32_t PixelRgba(uint8_t pixel) const;

 private:
  std::array<DacColour, 256> entries_{};
  uint8_t pixelMask_ = 0xFF;
  uint8_t readIndex_ = 0;
  uint8_t writeIndex_ = 0;
  int readComponent_ = 0;
  int writeComponent_ = 0;
  DacColour pending_{};
  bool reading_ = false;
};

}  // namespace txpc::machine
