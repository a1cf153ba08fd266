#pragma once
// A block of conventional memory taken from DOS (INT 21h 48h) for the length of
// a routine and given back (49h) when it goes: the work buffer of a subdirectory
// listing, the saved screen rectangle of a pop-up.

#include <cstdint>
#include <optional>

#include "machine/address.h"
#include "machine/machine.h"

namespace txpc::toolkit {

class DosBlock {
 public:
  DosBlock(machine::Machine& pc, uint32_t bytes) : pc_(pc) {
    machine::Regs request;
    request.SetAh(0x48);
    request.bx = static_cast<uint16_t>((bytes + 15) / 16);
    pc_.Int(0x21, request);
    if (!request.Carry()) segment_ = request.ax;
  }
  ~DosBlock() {
    if (!segment_) return;
    machine::Regs request;
    request.SetAh(0x49);
    request.es = *segment_;
    pc_.Int(0x21, request);
  }
  DosBlock(const DosBlock&) = delete;
  DosBlock& operator=(const DosBlock&) = delete;

  // Where the block starts; nothing when DOS had no memory for it.
  std::optional<machine::FarPtr> At() const {
    if (!segment_) return std::nullopt;
    return machine::FarPtr{*segment_, 0};
  }

 private:
  machine::Machine& pc_;
  std::optional<uint16_t> segment_;
};

}  // namespace txpc::toolkit
