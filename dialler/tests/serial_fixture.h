#pragma once
// The serial library on a headless machine: drive C:, COM ports with the
// links a test picks, and a body run as the program with a runtime and the
// library's state, as TX_DIAL has them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "dialler/serial_library.h"
#include "machine/machine.h"
#include "machine/serial/serial_ports.h"
#include "machine/testing/dos_test_support.h"
#include "machine/testing/headless_machine.h"
#include "runtime/runtime.h"

namespace txpc::dialler::testing {

// A far end that keeps what the program sent and shows the modem lines a
// test sets.
class RecordingLink : public machine::SerialLink {
 public:
  void Transmit(uint8_t byte, uint64_t, machine::SerialReceiver&) override {
    sent += static_cast<char>(byte);
  }
  machine::ModemStatus Status() override { return status; }
  std::string Describe() const override { return "a test's recorder"; }

  std::string sent;
  machine::ModemStatus status{.cts = true, .dsr = true, .ring = false, .dcd = true};
};

inline constexpr uint16_t kCom2 = 0x2F8;

class SerialLibraryTest : public ::testing::Test {
 protected:
  // COM2 and COM4 by default; a test may add or drop ports before Start.
  SerialLibraryTest() : config_(machine::testing::ConfigWithDriveC(c_.Path())) {
    machine::SerialConfig unconnected;
    unconnected.backend = machine::SerialBackend::kNone;
    config_.serialPorts[1] = unconnected;
    config_.serialPorts[3] = unconnected;
  }

  void Start() {
    hm_ = std::make_unique<machine::HeadlessMachine>(config_);
    for (int port = 0; port < 4; ++port) {
      machine::Uart* uart = hm_->Machine().SerialPorts().Port(port);
      if (uart == nullptr) continue;
      auto link = std::make_unique<RecordingLink>();
      links_[port] = link.get();
      uart->SetBackend(std::move(link));
    }
  }

  // Runs body as the program, with the library's state as TX_DIAL keeps it.
  void Run(const std::function<void(SerialLibrary&, machine::Machine&)>& body) {
    if (!hm_) Start();
    hm_->Run([&](machine::Machine& pc) {
      runtime::Runtime rt(pc);
      const std::shared_ptr<SerialLibrary> comm = SerialLibrary::Create(rt);
      rt.Execute([&](runtime::Runtime&) { body(*comm, pc); });
    });
  }

  machine::Machine& Pc() { return hm_->Machine(); }
  machine::Uart& Uart(int port) { return *Pc().SerialPorts().Port(port - 1); }
  RecordingLink& Link(int port) { return *links_[port - 1]; }
  // Bytes on the wire into COMn, from now on at the line's speed.
  void Arrive(int port, std::string_view bytes) { Uart(port).Receive(bytes, Pc().Clock().NowUs()); }

  machine::testing::TempDir c_;
  machine::MachineConfig config_;
  std::unique_ptr<machine::HeadlessMachine> hm_;
  RecordingLink* links_[4] = {};
};

}  // namespace txpc::dialler::testing
