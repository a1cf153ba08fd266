/*
 * Builds a UART for each configured port, gives it the backend its configuration selects and puts
 * it on one of two shared interrupt lines. The UART is built first, because a backend may keep a
 * reference to its knobs. The lines are connected to the interrupt controller once the UARTs are
 * in place, and disconnected before they are destroyed.
 */
#include "machine/serial/serial_ports.h"

#include "machine/serial/host_serial.h"
#include "machine/serial/modem.h"

namespace txpc::machine {
namespace {

constexpr int kFirstIrq = 3;

std::unique_ptr<SerialLink> BackendFor(Machine& machine, const SerialConfig& config, Uart& uart) {
  switch (config.backend) {
    case SerialBackend::kModem:
      return std::make_unique<SimulatedModem>(config.log, uart.Knobs());
    case SerialBackend::kHostDevice: {
      auto device = HostDeviceBackend::Open(machine, config.device);
      // A device that fails to open does not stop the machine: the port stays, and its unconnected
      // backend is given the error text.
      if (!device) return std::make_unique<UnconnectedBackend>("nothing (" + device.Error() + ")");
      return std::move(*device);
    }
    case SerialBackend::kPty: {
      auto pty = PtyBackend::Open(machine);
      if (!pty) return std::make_unique<UnconnectedBackend>("nothing (" + pty.Error() + ")");
      return std::move(*pty);
    }
    case SerialBackend::kNone:
      break;
  }
  return std::make_unique<UnconnectedBackend>();
}

}  // namespace

SerialPorts::SerialPorts(Machine& machine, Pic& pic) : pic_(pic) {
  for (int index = 0; index < kPorts; ++index) {
    const std::optional<SerialConfig>& config = machine.Config().serialPorts[index];
    if (!config) continue;
    auto uart = std::make_unique<Uart>(machine, kBases[index], config->knobs);
    uart->SetBackend(BackendFor(machine, *config, *uart));
    // IRQ3 takes slot 0 and IRQ4 slot 1, so the port at 3F8h lands in slot 1.
    lines_[uart->Irq() - kFirstIrq].uarts.push_back(uart.get());
    ports_[index] = std::move(uart);
  }
  for (int line = 0; line < 2; ++line) {
    if (!lines_[line].uarts.empty()) pic_.Connect(kFirstIrq + line, &lines_[line]);
  }
}

SerialPorts::~SerialPorts() {
  for (int line = 0; line < 2; ++line) {
    if (!lines_[line].uarts.empty()) pic_.Disconnect(kFirstIrq + line);
  }
}

bool SerialPorts::SharedLine::Asserted(uint64_t nowUs) {
  bool asserted = false;
  // The call stands before the || so that each UART is asked even after one has said yes: asking
  // also takes in the bytes that are due.
  for (Uart* uart : uarts) asserted = uart->Asserted(nowUs) || asserted;
  return asserted;
}

}  // namespace txpc::machine
