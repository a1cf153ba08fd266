#pragma once
// One 8250 UART (a COM port) at its base port: receiver buffer and
// transmitter holding register, interrupt enable and identification, line
// control with the divisor latch, modem control and status, line status and
// the scratch register. Received bytes travel a wire paced at the set speed:
// each is ready one character time after the one before; a byte that lands
// while the last is unread overruns it. A written byte leaves the holding
// register one character time later. The receive interrupt is asked for while
// a byte is ready, IER bit 0 is set and OUT2 opens the line to the 8259.

#include <cstdint>
#include <deque>
#include <memory>

#include "machine/config.h"
#include "machine/ports.h"
#include "machine/serial/pic.h"
#include "machine/serial/serial_link.h"

namespace txpc::machine {

class Uart : public IrqLine, public SerialReceiver {
 public:
  // Line status (base+5).
  static constexpr uint8_t kDataReady = 0x01;
  static constexpr uint8_t kOverrun = 0x02;
  static constexpr uint8_t kHoldingEmpty = 0x20;
  static constexpr uint8_t kTransmitterEmpty = 0x40;
  // Modem control (base+4).
  static constexpr uint8_t kDtr = 0x01;
  static constexpr uint8_t kRts = 0x02;
  static constexpr uint8_t kOut2 = 0x08;
  // Modem status (base+6).
  static constexpr uint8_t kCts = 0x10;
  static constexpr uint8_t kDsr = 0x20;
  static constexpr uint8_t kRing = 0x40;
  static constexpr uint8_t kDcd = 0x80;
  static constexpr uint8_t kDivisorLatch = 0x80;  // line control bit 7
  static constexpr uint32_t kClockBitsPerSecond = 115'200;

  Uart(Machine& machine, uint16_t base, SerialKnobs knobs);
  ~Uart() override;
  Uart(const Uart&) = delete;
  Uart& operator=(const Uart&) = delete;

  uint16_t Base() const { return base_; }
  // IRQ4 for the ports at 3F8h and 3E8h, IRQ3 for 2F8h and 2E8h.
  int Irq() const { return (base_ & 0x100) != 0 ? 4 : 3; }
  // Built after the UART, since it may look at the UART's knobs.
  void SetBackend(std::unique_ptr<SerialLink> backend);
  SerialLink& Backend() { return *backend_; }
  const SerialLink& Backend() const { return *backend_; }
  // Tests change the faults while a program runs.
  SerialKnobs& Knobs() { return knobs_; }
  uint64_t CharacterTimeUs() const;

  bool Asserted(uint64_t nowUs) override;
  void Receive(std::string_view bytes, uint64_t earliestUs) override;

 private:
  struct WireByte {
    uint8_t byte = 0;
    uint64_t readyUs = 0;
  };

  uint8_t Read(uint16_t offset);
  void Write(uint16_t offset, uint8_t value);
  void Catch(uint64_t nowUs);
  void Transmit(uint8_t value);
  uint8_t LineStatus();
  uint8_t ModemStatusBits();
  uint8_t InterruptId();
  void SetLineControl(uint8_t value);
  void SetModemControl(uint8_t value);
  LineSettings Settings() const;
  bool Stalled() const;

  Machine& machine_;
  uint16_t base_;
  SerialKnobs knobs_;
  std::unique_ptr<SerialLink> backend_;
  PortHandle ports_;
  uint8_t rbr_ = 0;
  uint8_t ier_ = 0;
  uint8_t lcr_ = 0;
  uint8_t mcr_ = 0;
  uint8_t lsr_ = kHoldingEmpty | kTransmitterEmpty;
  uint8_t msr_ = 0;  // the lines as last read, for the delta bits
  uint8_t scratch_ = 0;
  uint16_t divisor_ = 48;  // 2400 bit/s until a program sets it
  uint64_t holdingFreeUs_ = 0;
  int bytesWritten_ = 0;
  bool receiverReadSinceStatus_ = false;
  std::deque<WireByte> wire_;
  uint64_t wireFreeUs_ = 0;  // when the last byte on the wire is in
};

}  // namespace txpc::machine
