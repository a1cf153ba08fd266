#pragma once
// What DOS keeps for each running program: its PSP, its disk transfer area and
// its handle table. The services that open files, search and start programs all
// work on the current one.

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "machine/address.h"

namespace txpc::machine {

struct Process {
  static constexpr int kHandleCount = 20;
  static constexpr uint8_t kNoFile = 0xFF;

  uint16_t pspSegment = 0;
  uint16_t environmentSegment = 0;
  FarPtr dta{};  // defaults to PSP:0080
  // Job file table: handle -> index into the system file table, kNoFile when closed.
  std::array<uint8_t, kHandleCount> handles{};
  Process* parent = nullptr;
  // The path EXEC started it from; empty for the root process.
  std::string programPath;
  // The vectors it changed through 25h, each with the value it had before the
  // first change: they go back when the program ends.
  std::map<uint8_t, FarPtr> takenVectors;

  Process() { handles.fill(kNoFile); }
};

// A service group that keeps resources per process (the file table's handles,
// the interrupt controller's masks) hears of every start and end.
class ProcessObserver {
 public:
  virtual ~ProcessObserver() = default;
  // The child exists with its PSP but has not run yet: the place to inherit
  // what it inherits from its parent (the open handles).
  virtual void OnProcessStart(Process& parent, Process& child) = 0;
  // The program has ended: release what it still holds.
  virtual void OnProcessEnd(Process& process) = 0;
};

}  // namespace txpc::machine
