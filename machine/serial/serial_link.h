#pragma once
// What is on the far end of a serial port: the simulated modem, a host serial
// device or a pseudo-terminal. The UART calls its backend on the machine's
// thread only; a backend that reads the host does so on a thread of its own
// that only pushes into a HostInbox.

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "machine/machine.h"

namespace txpc::machine {

// The line settings a program gave the UART.
struct LineSettings {
  uint32_t bitsPerSecond = 2400;
  int dataBits = 8;
  char parity = 'N';  // N, O, E, M (mark) or S (space)
  int stopBits = 1;
};

struct ModemStatus {
  bool cts = true;
  bool dsr = true;
  bool ring = false;
  bool dcd = false;
};

// The UART's receiving side as a backend sees it.
class SerialReceiver {
 public:
  virtual ~SerialReceiver() = default;
  // Bytes that come down the wire, the first no earlier than earliestUs of
  // machine time, then one character time apart.
  virtual void Receive(std::string_view bytes, uint64_t earliestUs) = 0;
};

class SerialLink {
 public:
  virtual ~SerialLink() = default;
  // A byte has gone out of the transmitter at machine time atUs.
  virtual void Transmit(uint8_t byte, uint64_t atUs, SerialReceiver& line) = 0;
  virtual void SetLineSettings(const LineSettings&) {}
  virtual void SetModemControl(bool /*dtr*/, bool /*rts*/, uint64_t /*atUs*/, SerialReceiver&) {}
  virtual ModemStatus Status() { return {}; }
  // Hands over what the host sent since the last call.
  virtual void Poll(uint64_t /*nowUs*/, SerialReceiver&) {}
  // For the user: what the port is connected to.
  virtual std::string Describe() const = 0;
};

// Bytes a host thread read, waiting for the machine's thread.
class HostInbox {
 public:
  explicit HostInbox(Machine& machine) : machine_(machine) {}
  // Any thread.
  void Push(std::string_view bytes);
  // The machine's thread.
  std::string Take();

 private:
  Machine& machine_;
  std::mutex mutex_;
  std::string bytes_;  // guarded by mutex_
};

}  // namespace txpc::machine
