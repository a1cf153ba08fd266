/*
 * Routes port reads and writes to the device that claimed the port, through a table holding one
 * owner number per port. A handle gives its range back when it is destroyed or assigned over.
 */
#include "machine/ports.h"

#include <stdexcept>

namespace txpc::machine {

PortHandle& PortHandle::operator=(PortHandle&& other) noexcept {
  if (this != &other) {
    if (ports_ != nullptr) ports_->Release(first_, last_);
    ports_ = other.ports_;
    first_ = other.first_;
    last_ = other.last_;
    // The emptied source must not release the ports again in its destructor.
    other.ports_ = nullptr;
  }
  return *this;
}

PortHandle::~PortHandle() {
  if (ports_ != nullptr) ports_->Release(first_, last_);
}

Ports::Ports() : owner_(0x10000, 0) {}

PortHandle Ports::Register(uint16_t first, uint16_t last, PortReader reader, PortWriter writer) {
  // The counter is wider than a port because a 16-bit one would wrap at FFFFh and never end.
  // Checking the whole range first means a conflict claims nothing.
  for (uint32_t port = first; port <= last; ++port) {
    if (owner_[port] != 0) throw std::logic_error("port already claimed by another device");
  }
  devices_.push_back(Device{std::move(reader), std::move(writer)});
  const auto index = static_cast<uint16_t>(devices_.size());
  for (uint32_t port = first; port <= last; ++port) owner_[port] = index;
  return PortHandle(this, first, last);
}

void Ports::Release(uint16_t first, uint16_t last) {
  for (uint32_t port = first; port <= last; ++port) {
    // The slot is emptied, not erased, since other ports' owner numbers depend on its place.
    if (owner_[port] != 0) devices_[owner_[port] - 1] = Device{};
    owner_[port] = 0;
  }
}

uint8_t Ports::In8(uint16_t port) const {
  const uint16_t owner = owner_[port];
  if (owner == 0 || !devices_[owner - 1].reader) return 0xFF;
  return devices_[owner - 1].reader(port);
}

void Ports::Out8(uint16_t port, uint8_t value) const {
  const uint16_t owner = owner_[port];
  if (owner != 0 && devices_[owner - 1].writer) devices_[owner - 1].writer(port, value);
}

void Ports::Out16(uint16_t port, uint16_t value) const {
  Out8(port, static_cast<uint8_t>(value));
  Out8(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

}  // namespace txpc::machine
