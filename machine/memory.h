#pragma once
// The 1 MiB real-mode address space. Conventional memory, the BIOS data area and
// text video memory are plain bytes; the 64 KiB graphics window at A000h belongs
// to the VGA and goes through its latches and registers; the ROM area reads what
// the BIOS put there and ignores writes.

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "machine/address.h"

namespace txpc::machine {

// A device that decodes a window of the address space itself (the VGA at A000h).
class MemoryWindow {
 public:
  virtual ~MemoryWindow() = default;
  virtual uint8_t ReadWindow(uint32_t offset) = 0;
  virtual void WriteWindow(uint32_t offset, uint8_t value) = 0;
};

class Memory {
 public:
  static constexpr uint32_t kGraphicsWindowStart = 0xA0000;
  static constexpr uint32_t kGraphicsWindowBytes = 0x10000;
  static constexpr uint32_t kRomStart = 0xC0000;
  // Text video memory and what lies beside it up to the ROM: writes here are counted.
  static constexpr uint32_t kTextMemoryStart = 0xB0000;

  Memory();

  uint8_t Read8(uint32_t linear) {
    linear &= kAddressMask;
    if (linear - kGraphicsWindowStart < kGraphicsWindowBytes) return ReadWindow(linear);
    return bytes_[linear];
  }
  void Write8(uint32_t linear, uint8_t value) {
    linear &= kAddressMask;
    if (linear < kGraphicsWindowStart) {
      bytes_[linear] = value;
    } else if (linear - kGraphicsWindowStart < kGraphicsWindowBytes) {
      WriteWindow(linear, value);
    } else if (linear < kRomStart) {
      bytes_[linear] = value;
      ++textChanges_;
    }
  }
  uint16_t Read16(uint32_t linear) { return static_cast<uint16_t>(Read8(linear) | (Read8(linear + 1) << 8)); }
  void Write16(uint32_t linear, uint16_t value) {
    Write8(linear, static_cast<uint8_t>(value));
    Write8(linear + 1, static_cast<uint8_t>(value >> 8));
  }
  uint32_t Read32(uint32_t linear) {
    return Read16(linear) | (static_cast<uint32_t>(Read16(linear + 2)) << 16);
  }
  void Write32(uint32_t linear, uint32_t value) {
    Write16(linear, static_cast<uint16_t>(value));
    Write16(linear + 2, static_cast<uint16_t>(value >> 16));
  }

  // The graphics window's decoder; without one the window reads FFh.
  void MapGraphicsWindow(MemoryWindow* window) { window_ = window; }

  // Lays bytes into the ROM area (or anywhere) at power-on, bypassing write protection.
  void LoadRom(uint32_t linear, std::span<const uint8_t> data);

  // Direct view of plain memory for devices and services that own a region
  // (text video memory, the BIOS data area, DOS structures). Never the window.
  // A writable view of text memory counts as a change of it.
  std::span<uint8_t> Plain(uint32_t linear, uint32_t sizeBytes);
  // The same for reading only.
  std::span<const uint8_t> PlainView(uint32_t linear, uint32_t sizeBytes) const;

  // A count of writes into text memory that only grows: equal counts, equal text.
  uint64_t TextChanges() const { return textChanges_; }

 private:
  uint8_t ReadWindow(uint32_t linear);
  void WriteWindow(uint32_t linear, uint8_t value);
  static bool OverlapsText(uint32_t linear, size_t sizeBytes);

  std::unique_ptr<std::array<uint8_t, kAddressSpaceBytes>> storage_;
  uint8_t* bytes_ = nullptr;
  MemoryWindow* window_ = nullptr;
  uint64_t textChanges_ = 0;
};

}  // namespace txpc::machine
