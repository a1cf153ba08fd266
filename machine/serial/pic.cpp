#include "machine/serial/pic.h"

#include "machine/dos/dos.h"
#include "machine/dos/processes.h"

namespace txpc::machine {
namespace {

constexpr uint8_t kInitWord = 0x10;        // ICW1 on port 20h
constexpr uint8_t kOperationWord3 = 0x08;  // OCW3: read register select
constexpr uint8_t kReadRegister = 0x02;    // OCW3: bit 0 picks IRR (0) or ISR (1)
constexpr uint8_t kEndOfInterrupt = 0x20;  // OCW2
constexpr uint8_t kSpecific = 0x40;        // OCW2 with EOI: bits 0-2 name the IRQ

}  // namespace

Pic::Pic(Machine& machine) : machine_(machine) {
  ports_ = machine_.Ports().Register(
      kCommandPort, kMaskPort, [this](uint16_t port) { return ReadPort(port); },
      [this](uint16_t port, uint8_t value) { WritePort(port, value); });
  machine_.AddIrqSource(this);
  machine_.Dos().ProcessTable().AddObserver(this);
}

Pic::~Pic() {
  machine_.Dos().ProcessTable().RemoveObserver(this);
  machine_.RemoveIrqSource(this);
}

uint8_t Pic::ReadPort(uint16_t port) const {
  if (port == kMaskPort) return mask_;
  if (readInService_) return inService_;
  uint8_t requests = 0;
  const uint64_t now = machine_.Clock().NowUs();
  for (int irq = 0; irq < kLines; ++irq) {
    if (lines_[irq] != nullptr && lines_[irq]->Asserted(now)) requests |= static_cast<uint8_t>(1 << irq);
  }
  return requests;
}

void Pic::WritePort(uint16_t port, uint8_t value) {
  if (port == kMaskPort) return WriteMask(value);
  Command(value);
}

void Pic::WriteMask(uint8_t value) {
  const uint8_t unmasked = mask_ & ~value;
  const uint8_t masked = value & ~mask_;
  mask_ = value;
  Process& current = machine_.Dos().CurrentProcess();
  if (&current != &machine_.Dos().ProcessTable().Root()) {
    uint8_t& record = unmaskedBy_[&current];
    record = static_cast<uint8_t>((record | unmasked) & ~masked);
  }
  if (unmasked != 0) machine_.NotifyPending();
}

// Re-initialisation (ICW1) is not offered: the PC's BIOS set the controller
// up once, and the programs only acknowledge and read.
void Pic::Command(uint8_t value) {
  if ((value & kInitWord) != 0) return;
  if ((value & kOperationWord3) != 0) {
    if ((value & kReadRegister) != 0) readInService_ = (value & 0x01) != 0;
    return;
  }
  if ((value & kEndOfInterrupt) == 0) return;
  if ((value & kSpecific) != 0) {
    inService_ &= static_cast<uint8_t>(~(1 << (value & 0x07)));
  } else {
    // Non-specific: the highest priority in service, IRQ0 first.
    inService_ &= static_cast<uint8_t>(inService_ - 1);
  }
  machine_.NotifyPending();
}

// Fully nested: an IRQ waits while it or one of higher priority (a lower
// number) is in service.
bool Pic::Blocked(int irq) const {
  const uint8_t sameOrHigher = static_cast<uint8_t>((2 << irq) - 1);
  return (mask_ & (1 << irq)) != 0 || (inService_ & sameOrHigher) != 0;
}

// Each line is served at most once a delivery point, so a handler that never
// empties its device cannot hold the program in here.
void Pic::Deliver(Machine& machine) {
  const uint64_t now = machine.Clock().NowUs();
  for (int irq = 0; irq < kLines; ++irq) {
    if (!machine.InterruptsEnabled()) return;
    if (lines_[irq] == nullptr || Blocked(irq) || !lines_[irq]->Asserted(now)) continue;
    Serve(machine, irq);
  }
}

// A vector that names no handler gets the BIOS's treatment of a stray
// interrupt: the line is masked and nothing runs.
void Pic::Serve(Machine& machine, int irq) {
  const uint8_t vector = static_cast<uint8_t>(kFirstVector + irq);
  Interrupts& vectors = machine.Interrupts();
  if (!vectors.IsService(vectors.Vector(vector))) {
    mask_ |= static_cast<uint8_t>(1 << irq);
    return;
  }
  inService_ |= static_cast<uint8_t>(1 << irq);
  machine.SetInterruptFlag(false);
  Regs regs;
  vectors.Call(vector, regs);
  machine.SetInterruptFlag(true);  // IRET
}

void Pic::OnProcessStart(Process&, Process&) {}

void Pic::OnProcessEnd(Process& process) {
  const auto record = unmaskedBy_.find(&process);
  if (record == unmaskedBy_.end()) return;
  mask_ |= record->second;
  unmaskedBy_.erase(record);
}

}  // namespace txpc::machine
