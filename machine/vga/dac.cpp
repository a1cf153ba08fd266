#include "machine/vga/dac.h"

namespace txpc::machine {
namespace {

// The attribute controller's palette as the BIOS sets it for the 16-colour
// modes: pixel value -> DAC entry. Entries 6 (brown) and 8-15 sit among the 64
// EGA colours where their rgbRGB bits put them.
constexpr std::array<uint8_t, 16> kAttributePalette{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                    0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// DAC entries 0-63 as the BIOS loads them: the 64 EGA colours, bits 0-2 the
// strong blue, green and red, bits 3-5 the weak ones.
DacColour EgaColour(int bits) {
  const auto level = [bits](int strong, int weak) {
    return static_cast<uint8_t>(((bits >> strong) & 1) * 42 + ((bits >> weak) & 1) * 21);
  };
  return DacColour{level(2, 5), level(1, 4), level(0, 3)};
}

uint8_t Widen(uint8_t sixBits) { return static_cast<uint8_t>((sixBits << 2) | (sixBits >> 4)); }

}  // namespace

void Dac::LoadDefaults() {
  entries_.fill(DacColour{});
  for (int i = 0; i < 64; ++i) entries_[i] = EgaColour(i);
  pixelMask_ = 0xFF;
}

void Dac::SetReadIndex(uint8_t index) {
  readIndex_ = index;
  readComponent_ = 0;
  reading_ = true;
}

void Dac::SetWriteIndex(uint8_t index) {
  writeIndex_ = index;
  writeComponent_ = 0;
  reading_ = false;
}

uint8_t Dac::ReadData() {
  const DacColour& colour = entries_[readIndex_];
  const uint8_t value = readComponent_ == 0 ? colour.red : readComponent_ == 1 ? colour.green : colour.blue;
  if (++readComponent_ == 3) {
    readComponent_ = 0;
    ++readIndex_;
  }
  return value;
}

void Dac::WriteData(uint8_t value) {
  value &= 0x3F;
  if (writeComponent_ == 0) pending_.red = value;
  if (writeComponent_ == 1) pending_.green = value;
  if (writeComponent_ == 2) pending_.blue = value;
  if (++writeComponent_ == 3) {
    // The entry changes only once all three components are in.
    entries_[writeIndex_] = pending_;
    writeComponent_ = 0;
    ++writeIndex_;
  }
}

uint32_t Dac::PixelRgba(uint8_t pixel) const {
  const DacColour& colour = entries_[kAttributePalette[pixel & 0x0F] & pixelMask_];
  return Widen(colour.red) | (Widen(colour.green) << 8) | (Widen(colour.blue) << 16) | 0xFF000000u;
}

}  // namespace txpc::machine
