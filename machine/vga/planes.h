#pragma once
// The VGA's 256 KiB of display memory: four bit planes of 64 KiB. The four bytes
// at one offset are kept together in one 32-bit word (byte k = plane k), so that
// the latches, the write paths and the renderer handle all planes in one step.

#include <array>
#include <cstdint>
#include <vector>

namespace txpc::machine {

// A 4-bit plane selection spread to one byte a plane: bit k set gives FFh in byte k.
inline constexpr std::array<uint32_t, 16> kPlaneSpread = [] {
  std::array<uint32_t, 16> table{};
  for (uint32_t bits = 0; bits < 16; ++bits) {
    for (int plane = 0; plane < 4; ++plane) {
      if ((bits >> plane) & 1) table[bits] |= 0xFFu << (8 * plane);
    }
  }
  return table;
}();

constexpr uint32_t SpreadPlaneBits(uint8_t bits) { return kPlaneSpread[bits & 0x0F]; }

// One byte copied into every plane.
constexpr uint32_t BroadcastByte(uint8_t value) { return value * 0x01010101u; }

class Planes {
 public:
  static constexpr uint32_t kPlaneBytes = 0x10000;
  static constexpr uint32_t kOffsetMask = kPlaneBytes - 1;

  // Offsets wrap inside the plane: nothing outside it can be reached.
  uint32_t Word(uint32_t offset) const { return words_[offset & kOffsetMask]; }
  // Stores the bytes of value whose mask byte is FFh; the others stay.
  void Store(uint32_t offset, uint32_t value, uint32_t mask) {
    uint32_t& word = words_[offset & kOffsetMask];
    word = (word & ~mask) | (value & mask);
  }
  uint8_t Byte(int plane, uint32_t offset) const { return static_cast<uint8_t>(Word(offset) >> (8 * plane)); }
  void Fill(uint32_t word) { words_.assign(kPlaneBytes, word); }

 private:
  std::vector<uint32_t> words_ = std::vector<uint32_t>(kPlaneBytes, 0);
};

}  // namespace txpc::machine
