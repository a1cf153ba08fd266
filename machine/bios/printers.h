#pragma once
// The printer ports LPT1-LPT4 and their BIOS service (INT 17h). Each configured
// port prints into a host backend (a file, a command such as the print
// spooler, or nothing); its state (ready, offline, paper out) shows in the
// status byte a program reads back, and tests set it.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "machine/bios/printer_sinks.h"
#include "machine/config.h"
#include "machine/interrupts.h"
#include "machine/regs.h"

namespace txpc::machine {

class Machine;

class Printers {
 public:
  static constexpr int kPorts = 4;
  // A command's job ends after this much machine time without a byte, so a
  // spooler prints a document without waiting for the machine to stop.
  static constexpr uint64_t kJobIdleUs = 5'000'000;

  // INT 17h status byte (AH).
  static constexpr uint8_t kNotBusy = 0x80;
  static constexpr uint8_t kAcknowledge = 0x40;
  static constexpr uint8_t kPaperOut = 0x20;
  static constexpr uint8_t kSelected = 0x10;
  static constexpr uint8_t kIoError = 0x08;
  static constexpr uint8_t kTimeOut = 0x01;

  explicit Printers(Machine& machine);
  ~Printers();
  Printers(const Printers&) = delete;
  Printers& operator=(const Printers&) = delete;

  // port: 0 for LPT1 (the number INT 17h takes in DX). A port with no
  // configuration keeps answering time-out.
  void SetState(int port, PrinterState state);
  // Why the last byte sent to the port failed, empty when it went through.
  std::string LastError(int port) const;

  // Called at every poll: ends command jobs that have paused long enough.
  void EndIdleJobs();

 private:
  struct Port {
    PrinterState state = PrinterState::kReady;
    std::unique_ptr<PrinterSink> sink;   // null: the bytes go nowhere
    std::optional<uint64_t> lastByteUs;  // set while a job is open
    std::string lastError;
  };

  Port* PortAt(uint16_t number);
  void Dispatch(Regs& regs);
  void PrintByte(Port& port, Regs& regs);
  void Initialise(Port& port, Regs& regs);
  static uint8_t StatusOf(const Port& port);

  Machine& machine_;
  std::array<std::optional<Port>, kPorts> ports_;
  ServiceHandle int17_;
};

}  // namespace txpc::machine
