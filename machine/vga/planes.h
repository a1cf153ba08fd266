#pragma once
// The VGA's 256 KiB of display memory: four bit planes of 64 KiB. The four bytes
// at one offset are kept together in one 32-bit word (byte k = plane k), so that
// the latches, the write paths and the renderer handle all planes in one step.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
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
  // Changes are counted by lines of this many bytes, a scan line of the
  // 640-pixel graphics screen, so that a renderer redraws only lines that changed.
  static constexpr uint32_t kLineBytes = 80;
  static constexpr uint32_t kLines = (kPlaneBytes + kLineBytes - 1) / kLineBytes;

  // Offsets wrap inside the plane: nothing outside it can be reached.
  uint32_t Word(uint32_t offset) const { return words_[offset & kOffsetMask]; }
  // Stores the bytes of value whose mask byte is FFh; the others stay.
  void Store(uint32_t offset, uint32_t value, uint32_t mask) {
    offset &= kOffsetMask;
    uint32_t& word = words_[offset];
    word = (word & ~mask) | (value & mask);
    lineChanges_[offset / kLineBytes] = ++changes_;
  }
  // count words from offset, as far as the plane's end.
  std::span<const uint32_t> Words(uint32_t offset, uint32_t count) const {
    offset &= kOffsetMask;
    return std::span<const uint32_t>(words_).subspan(offset, std::min(count, kPlaneBytes - offset));
  }
  uint8_t Byte(int plane, uint32_t offset) const { return static_cast<uint8_t>(Word(offset) >> (8 * plane)); }
  void Fill(uint32_t word) {
    words_.assign(kPlaneBytes, word);
    lineChanges_.assign(kLines, ++changes_);
  }

  // A count of stores that only grows: equal counts, equal planes.
  uint64_t Changes() const { return changes_; }
  // The count at the last store into a line (offset / kLineBytes).
  uint64_t LineChanges(uint32_t line) const { return lineChanges_[line % kLines]; }

 private:
  std::vector<uint32_t> words_ = std::vector<uint32_t>(kPlaneBytes, 0);
  uint64_t changes_ = 0;
  std::vector<uint64_t> lineChanges_ = std::vector<uint64_t>(kLines, 0);
};

}  // namespace txpc::machine
