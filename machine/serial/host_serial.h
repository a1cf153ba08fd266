#pragma once
// The serial backends on the host's own terminals: a serial device (through
// termios: speed from the divisor, size, parity and stop bits from the line
// control; DTR and RTS out and CTS, DSR, DCD and RI in through the modem
// control ioctls) and a pseudo-terminal that a terminal program or a script
// connects to. A reader thread waits on the descriptor and pushes what comes
// into the port's inbox; writes are made on the machine's thread.

#include <termios.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "machine/result.h"
#include "machine/serial/serial_link.h"

namespace txpc::machine {

// A raw mode with the UART's speed (the host's nearest at or below it), word
// length, parity (mark and space have none on the host) and stop bits.
void ApplyLineSettings(termios& mode, const LineSettings& settings);

// Reads one descriptor on a thread of its own until it is destroyed.
class FdReader {
 public:
  FdReader(int fd, HostInbox& inbox);
  ~FdReader();
  FdReader(const FdReader&) = delete;
  FdReader& operator=(const FdReader&) = delete;

 private:
  void Loop();

  int fd_;
  HostInbox& inbox_;
  int wakeFd_ = -1;  // an eventfd that ends the wait
  std::thread thread_;
};

// The shared half of both: the descriptor, its inbox and reader, the writes.
class TerminalBackend : public SerialLink {
 public:
  ~TerminalBackend() override;
  void Transmit(uint8_t byte, uint64_t atUs, SerialReceiver& line) override;
  void SetLineSettings(const LineSettings& settings) override;
  void Poll(uint64_t nowUs, SerialReceiver& line) override;

 protected:
  // fd: read and written; settingsFd: where termios settings go (the device
  // itself, or a pseudo-terminal's other end, held open so that the master
  // never reads end of file while no one is connected). Both are closed here.
  TerminalBackend(Machine& machine, int fd, int settingsFd);
  int Fd() const { return fd_; }
  int SettingsFd() const { return settingsFd_; }

 private:
  int fd_;
  int settingsFd_;
  HostInbox inbox_;
  std::unique_ptr<FdReader> reader_;
};

class HostDeviceBackend : public TerminalBackend {
 public:
  static Result<std::unique_ptr<HostDeviceBackend>, std::string> Open(Machine& machine,
                                                                      const std::filesystem::path& device);
  void SetModemControl(bool dtr, bool rts, uint64_t atUs, SerialReceiver& line) override;
  ModemStatus Status() override;
  std::string Describe() const override;

 private:
  HostDeviceBackend(Machine& machine, int fd, std::filesystem::path device)
      : TerminalBackend(machine, fd, fd), device_(std::move(device)) {}
  std::filesystem::path device_;
};

class PtyBackend : public TerminalBackend {
 public:
  static Result<std::unique_ptr<PtyBackend>, std::string> Open(Machine& machine);
  // A terminal is always there: CTS, DSR and DCD on.
  ModemStatus Status() override { return ModemStatus{.cts = true, .dsr = true, .ring = false, .dcd = true}; }
  std::string Describe() const override;
  // The name a user's terminal program opens (/dev/pts/N).
  const std::string& Name() const { return name_; }

 private:
  PtyBackend(Machine& machine, int master, int slave, std::string name)
      : TerminalBackend(machine, master, slave), name_(std::move(name)) {}
  std::string name_;
};

// A port that nothing is connected to, or whose host device could not be
// opened: bytes go nowhere, no line is up.
class UnconnectedBackend : public SerialLink {
 public:
  explicit UnconnectedBackend(std::string why = "nothing") : why_(std::move(why)) {}
  void Transmit(uint8_t, uint64_t, SerialReceiver&) override {}
  ModemStatus Status() override {
    return ModemStatus{.cts = false, .dsr = false, .ring = false, .dcd = false};
  }
  std::string Describe() const override { return why_; }

 private:
  std::string why_;
};

}  // namespace txpc::machine
