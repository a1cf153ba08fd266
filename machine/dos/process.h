#pragma once
// What DOS keeps for each running program: its PSP, its disk transfer area and
// its handle table. The services that open files, search and start programs all
// work on the current one.

#include <array>
#include <cstdint>

#include "machine/address.h"

namespace txpc {

struct Process {
  static constexpr int kHandleCount = 20;
  static constexpr uint8_t kNoFile = 0xFF;

  uint16_t pspSegment = 0;
  FarPtr dta{};  // defaults to PSP:0080
  // Job file table: handle -> index into the system file table, kNoFile when closed.
  std::array<uint8_t, kHandleCount> handles{};
  Process* parent = nullptr;

  Process() { handles.fill(kNoFile); }
};

}  // namespace txpc
