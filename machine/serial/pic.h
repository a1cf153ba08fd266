#pragma once
// The 8259 programmable interrupt controller of the PC: the mask register at
// port 21h, the command port 20h (end of interrupt, register reads) and the
// in-service register. Devices wire their interrupt lines to it; an IRQ goes
// to the vector 08h + IRQ only at the machine's delivery points, only while
// interrupts are on, its mask bit clear and no IRQ of the same or a higher
// priority in service. The handler runs with interrupts off; IRET brings the
// flag back. A program's end masks again the IRQs it unmasked.

#include <array>
#include <cstdint>
#include <map>

#include "machine/dos/process.h"
#include "machine/machine.h"
#include "machine/ports.h"

namespace txpc::machine {

// One device's interrupt request line.
class IrqLine {
 public:
  virtual ~IrqLine() = default;
  // Whether the device asks for service at this moment of machine time.
  virtual bool Asserted(uint64_t nowUs) = 0;
};

class Pic : public IrqSource, public ProcessObserver {
 public:
  static constexpr uint16_t kCommandPort = 0x20;
  static constexpr uint16_t kMaskPort = 0x21;
  static constexpr uint8_t kFirstVector = 0x08;
  static constexpr int kLines = 8;
  // As the BIOS leaves it for DOS: the timer, keyboard, cascade and diskette
  // lines open; IRQ3, IRQ4 (the serial ports), IRQ5 and IRQ7 masked.
  static constexpr uint8_t kPowerOnMask = 0xB8;

  explicit Pic(Machine& machine);
  ~Pic() override;
  Pic(const Pic&) = delete;
  Pic& operator=(const Pic&) = delete;

  void Connect(int irq, IrqLine* line) { lines_.at(irq) = line; }
  void Disconnect(int irq) { lines_.at(irq) = nullptr; }

  uint8_t Mask() const { return mask_; }
  uint8_t InService() const { return inService_; }

  void Deliver(Machine& machine) override;
  void OnProcessStart(Process& parent, Process& child) override;
  void OnProcessEnd(Process& process) override;

 private:
  uint8_t ReadPort(uint16_t port) const;
  void WritePort(uint16_t port, uint8_t value);
  void WriteMask(uint8_t value);
  void Command(uint8_t value);
  bool Blocked(int irq) const;
  void Serve(Machine& machine, int irq);

  Machine& machine_;
  PortHandle ports_;
  std::array<IrqLine*, kLines> lines_{};
  uint8_t mask_ = kPowerOnMask;
  uint8_t inService_ = 0;
  bool readInService_ = false;  // OCW3: port 20h reads the in-service register
  // The mask bits each running program cleared, set again when it ends.
  std::map<const Process*, uint8_t> unmaskedBy_;
};

}  // namespace txpc::machine
