#pragma once
// The interrupt vector table at 0000:0000 and the C++ services behind it. Every
// service, the BIOS's and DOS's as much as a program's own INT 24h handler, is
// installed at a pseudo far address in the ROM segment; a vector holds that
// address like any other, so saving a vector (INT 21h 35h) and setting it back
// later (25h) brings the old service back, as on DOS.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "machine/address.h"
#include "machine/memory.h"
#include "machine/regs.h"

namespace txpc::machine {

using InterruptService = std::function<void(Regs&)>;

class Interrupts;

// Owns one installed service; the pseudo address stops answering when it goes.
class ServiceHandle {
 public:
  ServiceHandle() = default;
  ServiceHandle(Interrupts* table, FarPtr address) : table_(table), address_(address) {}
  ServiceHandle(ServiceHandle&& other) noexcept { *this = std::move(other); }
  ServiceHandle& operator=(ServiceHandle&& other) noexcept;
  ServiceHandle(const ServiceHandle&) = delete;
  ServiceHandle& operator=(const ServiceHandle&) = delete;
  ~ServiceHandle();

  FarPtr Address() const { return address_; }
  bool Installed() const { return table_ != nullptr; }

 private:
  Interrupts* table_ = nullptr;
  FarPtr address_{};
};

class Interrupts {
 public:
  static constexpr uint16_t kServiceSegment = 0xF000;
  static constexpr uint16_t kFirstServiceOffset = 0x0100;
  static constexpr uint16_t kServiceSlots = 0x6000;

  explicit Interrupts(Memory& memory) : memory_(memory) {}

  // Gives a service a pseudo address; the caller points vectors at it.
  [[nodiscard]] ServiceHandle Install(InterruptService service);

  FarPtr Vector(uint8_t number) const;
  void SetVector(uint8_t number, FarPtr address);

  // Runs the service the vector points at. A vector that names no installed
  // service behaves as an IRET: nothing happens.
  void Call(uint8_t number, Regs& regs);
  // Runs the service at a far address directly (a far call into a handler).
  void CallAt(FarPtr address, Regs& regs);
  bool IsService(FarPtr address) const;

 private:
  friend class ServiceHandle;
  void Uninstall(FarPtr address);
  std::optional<uint16_t> SlotOf(FarPtr address) const;

  Memory& memory_;
  std::vector<InterruptService> services_;
  std::deque<uint16_t> freeSlots_;
};

}  // namespace txpc::machine
