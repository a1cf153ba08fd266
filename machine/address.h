#pragma once
// Real-mode addresses: a segment and an offset name one byte of the 1 MiB space.

#include <cstdint>

namespace txpc::machine {

inline constexpr uint32_t kAddressSpaceBytes = 0x100000;
inline constexpr uint32_t kAddressMask = kAddressSpaceBytes - 1;

// Linear address of seg:off; the sum wraps at 1 MiB as on an 8086.
constexpr uint32_t Linear(uint16_t seg, uint16_t off) {
  return ((static_cast<uint32_t>(seg) << 4) + off) & kAddressMask;
}

struct FarPtr {
  uint16_t seg = 0;
  uint16_t off = 0;

  constexpr uint32_t LinearAddress() const { return Linear(seg, off); }
  constexpr bool IsNull() const { return seg == 0 && off == 0; }
  friend constexpr bool operator==(FarPtr, FarPtr) = default;
};

}  // namespace txpc::machine
