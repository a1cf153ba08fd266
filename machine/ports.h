#pragma once
// The I/O port space. Devices register handlers for their ports through handles
// that unregister themselves; a port with no device reads FFh and ignores writes.

#include <cstdint>
#include <functional>
#include <vector>

namespace txpc::machine {

using PortReader = std::function<uint8_t(uint16_t port)>;
using PortWriter = std::function<void(uint16_t port, uint8_t value)>;

class Ports;

class PortHandle {
 public:
  PortHandle() = default;
  PortHandle(Ports* ports, uint16_t first, uint16_t last) : ports_(ports), first_(first), last_(last) {}
  PortHandle(PortHandle&& other) noexcept { *this = std::move(other); }
  PortHandle& operator=(PortHandle&& other) noexcept;
  PortHandle(const PortHandle&) = delete;
  PortHandle& operator=(const PortHandle&) = delete;
  ~PortHandle();

 private:
  Ports* ports_ = nullptr;
  uint16_t first_ = 0;
  uint16_t last_ = 0;
};

class Ports {
 public:
  Ports();

  // Claims ports first..last (inclusive) for one device; a port can have one owner.
  [[nodiscard]] PortHandle Register(uint16_t first, uint16_t last, PortReader reader, PortWriter writer);

  uint8_t In8(uint16_t port) const;
  void Out8(uint16_t port, uint8_t value) const;
  // A 16-bit OUT: the low byte to the port, the high byte to the next (index, then data).
  void Out16(uint16_t port, uint16_t value) const;

 private:
  friend class PortHandle;
  struct Device {
    PortReader reader;
    PortWriter writer;
  };
  void Release(uint16_t first, uint16_t last);

  std::vector<Device> devices_;
  std::vector<uint16_t> owner_;  // device index + 1 per port, 0 for none
};

}  // namespace txpc::machine
