/*
 * Serves INT 17h for the printer ports: each print call becomes a byte written to the port's host
 * sink, and the answer goes back in AH. The constructor builds the configured ports and installs
 * the service; Dispatch then picks the port from DX and the function from AH. The port's
 * lastByteUs links the calls: a successful write to a sink stamps it with machine time, and a
 * failed write, an initialise or EndIdleJobs clears it.
 */
#include "machine/bios/printers.h"

#include "machine/machine.h"

namespace txpc::machine {
namespace {

constexpr uint8_t kPrinterVector = 0x17;

std::unique_ptr<PrinterSink> SinkFor(const PrinterConfig& config) {
  switch (config.backend) {
    case PrinterBackend::kFile:
      return std::make_unique<FilePrinterSink>(config.file);
    case PrinterBackend::kCommand:
      return std::make_unique<CommandPrinterSink>(config.command);
    case PrinterBackend::kNone:
      // A null sink is still a working port: PrintByte skips the write and reports success.
      return nullptr;
  }
  return nullptr;
}

}  // namespace

Printers::Printers(Machine& machine) : machine_(machine) {
  for (int number = 0; number < kPorts; ++number) {
    const std::optional<PrinterConfig>& config = machine_.Config().printers[number];
    if (!config) continue;
    ports_[number] = Port{config->state, SinkFor(*config), std::nullopt, {}};
  }
  int17_ = machine_.Interrupts().Install([this](Regs& regs) { Dispatch(regs); });
  machine_.Interrupts().SetVector(kPrinterVector, int17_.Address());
}

Printers::~Printers() = default;

Printers::Port* Printers::PortAt(uint16_t number) {
  // The number comes straight from a program's DX, so it is range-checked before it indexes the
  // array.
  if (number >= kPorts || !ports_[number]) return nullptr;
  return &*ports_[number];
}

void Printers::SetState(int port, PrinterState state) {
  if (port < 0) return;
  if (Port* found = PortAt(static_cast<uint16_t>(port))) found->state = state;
}

std::string Printers::LastError(int port) const {
  if (port < 0 || port >= kPorts || !ports_[port]) return "no such printer port";
  return ports_[port]->lastError;
}

void Printers::EndIdleJobs() {
  const uint64_t now = machine_.Clock().NowUs();
  for (std::optional<Port>& port : ports_) {
    // A stamp exists only after a write to a sink, so the sink is not null past this line. A byte
    // at 1,000,000 us keeps its job open up to 5,999,999 and lets it end at 6,000,000.
    if (!port || !port->lastByteUs || now - *port->lastByteUs < kJobIdleUs) continue;
    port->sink->EndJob();
    port->lastByteUs.reset();
  }
}

uint8_t Printers::StatusOf(const Port& port) {
  switch (port.state) {
    case PrinterState::kReady:
      return kNotBusy | kSelected;
    case PrinterState::kOffline:
      return kIoError;  // busy and deselected
    case PrinterState::kPaperOut:
      return kPaperOut | kIoError;
  }
  return kIoError;
}

void Printers::Dispatch(Regs& regs) {
  Port* port = PortAt(regs.dx);
  // Tested before the missing port is, so a function above 02h leaves AH unchanged whatever DX
  // holds.
  if (regs.Ah() > 0x02) return;
  if (port == nullptr) return regs.SetAh(kTimeOut);
  switch (regs.Ah()) {
    case 0x00:
      return PrintByte(*port, regs);
    case 0x01:
      return Initialise(*port, regs);
    default:
      // INT 17h AH=02h: the port's status in AH.
      return regs.SetAh(StatusOf(*port));
  }
}

// INT 17h AH=00h: print AL; AH the status, with time-out when it did not go.
void Printers::PrintByte(Port& port, Regs& regs) {
  const uint8_t status = StatusOf(port);
  // The byte never reaches the sink here: AH is 09h when offline and 29h when out of paper.
  if (port.state != PrinterState::kReady) return regs.SetAh(status | kTimeOut);
  if (port.sink != nullptr) {
    Result<Done, std::string> written = port.sink->Write(regs.Al());
    if (!written) {
      port.lastError = written.Error();
      port.lastByteUs.reset();
      return regs.SetAh(kIoError | kTimeOut);
    }
    port.lastByteUs = machine_.Clock().NowUs();
  }
  port.lastError.clear();
  regs.SetAh(status);
}

// INT 17h AH=01h: initialise the printer; a document under way is complete.
void Printers::Initialise(Port& port, Regs& regs) {
  // This happens in every port state, so a job can be completed even while the printer is offline.
  if (port.sink != nullptr) port.sink->EndJob();
  port.lastByteUs.reset();
  regs.SetAh(StatusOf(port));
}

}  // namespace txpc::machine
