#pragma once
// The machine's COM ports: a UART at each configured port's base (the ones
// the BIOS data area lists), each with the backend its configuration names,
// wired to the 8259's IRQ4 (3F8h, 3E8h) or IRQ3 (2F8h, 2E8h).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "machine/serial/pic.h"
#include "machine/serial/uart.h"

namespace txpc::machine {

class SerialPorts {
 public:
  static constexpr int kPorts = 4;
  static constexpr std::array<uint16_t, kPorts> kBases = {0x3F8, 0x2F8, 0x3E8, 0x2E8};

  SerialPorts(Machine& machine, Pic& pic);
  ~SerialPorts();
  SerialPorts(const SerialPorts&) = delete;
  SerialPorts& operator=(const SerialPorts&) = delete;

  // index 0 for COM1; nullptr for a port the machine does not have.
  Uart* Port(int index) { return index >= 0 && index < kPorts ? ports_[index].get() : nullptr; }

 private:
  // The line of one IRQ: asserted while any UART on it asks.
  class SharedLine : public IrqLine {
   public:
    std::vector<Uart*> uarts;
    bool Asserted(uint64_t nowUs) override;
  };

  Pic& pic_;
  std::array<std::unique_ptr<Uart>, kPorts> ports_;
  std::array<SharedLine, 2> lines_;  // IRQ3, IRQ4
};

}  // namespace txpc::machine
