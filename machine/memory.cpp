/*
 * Holds the parts of memory access beyond plain reads and writes: the graphics window, handed to
 * the mapped device, ROM loading, and direct views of the bytes. A view bypasses Read8 and Write8,
 * so its range is checked when it is taken, and one that touches the window is refused.
 */
#include "machine/memory.h"

#include <algorithm>
#include <stdexcept>

namespace txpc::machine {

Memory::Memory()
    : storage_(std::make_unique<std::array<uint8_t, kAddressSpaceBytes>>()), bytes_(storage_->data()) {
  storage_->fill(0);
}

uint8_t Memory::ReadWindow(uint32_t linear) {
  if (window_ == nullptr) return 0xFF;
  // The device sees offsets from the window's start: A0010h arrives as 10h.
  return window_->ReadWindow(linear - kGraphicsWindowStart);
}

void Memory::WriteWindow(uint32_t linear, uint8_t value) {
  if (window_ != nullptr) window_->WriteWindow(linear - kGraphicsWindowStart, value);
}

void Memory::LoadRom(uint32_t linear, std::span<const uint8_t> data) {
  if (linear + data.size() > kAddressSpaceBytes) throw std::out_of_range("ROM image beyond 1 MiB");
  std::copy(data.begin(), data.end(), bytes_ + linear);
  if (OverlapsText(linear, data.size())) ++textChanges_;
}

bool Memory::OverlapsText(uint32_t linear, size_t sizeBytes) {
  // Two bytes at BFFFFh overlap, two at C0000h don't.
  return linear < kRomStart && linear + sizeBytes > kTextMemoryStart;
}

std::span<uint8_t> Memory::Plain(uint32_t linear, uint32_t sizeBytes) {
  const std::span<const uint8_t> view = PlainView(linear, sizeBytes);
  // Counted when the view is taken, not as bytes are written through it, so take a new view for
  // each change.
  if (OverlapsText(linear, sizeBytes)) ++textChanges_;
  return {bytes_ + linear, view.size()};
}

std::span<const uint8_t> Memory::PlainView(uint32_t linear, uint32_t sizeBytes) const {
  const bool overlapsWindow =
      linear < kGraphicsWindowStart + kGraphicsWindowBytes && linear + sizeBytes > kGraphicsWindowStart;
  if (linear + sizeBytes > kAddressSpaceBytes || overlapsWindow) {
    throw std::out_of_range("plain memory view outside conventional or upper memory");
  }
  return {bytes_ + linear, sizeBytes};
}

}  // namespace txpc::machine
