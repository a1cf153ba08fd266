/*
 * Keeps services in numbered slots and gives each a far address. A call reads the vector from
 * memory, maps its address back to a slot and runs the service found there. The handle from
 * Install frees the slot when it is destroyed or assigned over, so the table must outlive its
 * handles.
 */
#include "machine/interrupts.h"

#include <stdexcept>

namespace txpc::machine {

ServiceHandle& ServiceHandle::operator=(ServiceHandle&& other) noexcept {
  if (this != &other) {
    if (table_ != nullptr) table_->Uninstall(address_);
    table_ = other.table_;
    address_ = other.address_;
    // A null table_ marks the moved-from handle as empty, so its destructor won't uninstall the
    // service this one now owns.
    other.table_ = nullptr;
  }
  return *this;
}

ServiceHandle::~ServiceHandle() {
  if (table_ != nullptr) table_->Uninstall(address_);
}

ServiceHandle Interrupts::Install(InterruptService service) {
  uint16_t slot = 0;
  if (!freeSlots_.empty()) {
    // The slot freed longest ago: a stale saved vector is least likely to reach a new service.
    slot = freeSlots_.front();
    freeSlots_.pop_front();
    services_[slot] = std::move(service);
  } else {
    if (services_.size() >= kServiceSlots) throw std::length_error("no pseudo address left for a service");
    slot = static_cast<uint16_t>(services_.size());
    services_.push_back(std::move(service));
  }
  // Slot 5 gets F000:0105; SlotOf takes the same offset off again.
  return ServiceHandle(this, FarPtr{kServiceSegment, static_cast<uint16_t>(kFirstServiceOffset + slot)});
}

void Interrupts::Uninstall(FarPtr address) {
  if (const auto slot = SlotOf(address)) {
    // Emptied, not erased, so the other slots keep their addresses. SlotOf rejects an empty slot,
    // so a repeated call can't queue it twice.
    services_[*slot] = nullptr;
    freeSlots_.push_back(*slot);
  }
}

std::optional<uint16_t> Interrupts::SlotOf(FarPtr address) const {
  if (address.seg != kServiceSegment || address.off < kFirstServiceOffset) return std::nullopt;
  const auto slot = static_cast<uint16_t>(address.off - kFirstServiceOffset);
  if (slot >= services_.size() || !services_[slot]) return std::nullopt;
  return slot;
}

FarPtr Interrupts::Vector(uint8_t number) const {
  // Four bytes a vector, offset first: 21h has its offset at 84h and its segment at 86h.
  const uint32_t at = number * 4u;
  return FarPtr{memory_.Read16(at + 2), memory_.Read16(at)};
}

void Interrupts::SetVector(uint8_t number, FarPtr address) {
  const uint32_t at = number * 4u;
  memory_.Write16(at, address.off);
  memory_.Write16(at + 2, address.seg);
}

bool Interrupts::IsService(FarPtr address) const { return SlotOf(address).has_value(); }

void Interrupts::Call(uint8_t number, Regs& regs) { CallAt(Vector(number), regs); }

void Interrupts::CallAt(FarPtr address, Regs& regs) {
  const auto slot = SlotOf(address);
  if (!slot) return;
  // Copy: the service may install or remove services while it runs.
  const InterruptService service = services_[*slot];
  service(regs);
}

}  // namespace txpc::machine
