#pragma once
// One emulated PC: the contract the programs and their runtime talk to. Memory,
// ports and interrupts are reached only through here; every device is an object
// the machine owns, so two machines can run side by side in one test.

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "machine/clock.h"
#include "machine/config.h"
#include "machine/frame.h"
#include "machine/interrupts.h"
#include "machine/memory.h"
#include "machine/ports.h"
#include "machine/regs.h"

namespace txpc::machine {

class Machine;
class Bios;
class Dos;
class Keyboard;
class Printers;
class Mouse;
class Vga;
class VideoBios;
class Pic;
class SerialPorts;

// Thrown through the running program when the machine is switched off (window
// closed, script finished, time limit); the host catches it.
class PowerOff : public std::exception {
 public:
  const char* what() const noexcept override { return "machine powered off"; }
};

// The front end's side of the machine (window or headless runner). Called on
// the machine's thread only.
class MachineHost {
 public:
  virtual ~MachineHost() = default;
  // After every poll has charged its time: a window sleeps here while machine
  // time runs ahead of wall time and shows frames; a script runner feeds input.
  virtual void OnPoll(Machine&) {}
  virtual void OnBeep(Machine&) {}
};

// A device that raises hardware interrupts (keyboard injection, a UART). Its
// Deliver runs on the machine's thread at a delivery point with interrupts on.
class IrqSource {
 public:
  virtual ~IrqSource() = default;
  virtual void Deliver(Machine&) = 0;
};

class Machine {
 public:
  explicit Machine(MachineConfig config);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const MachineConfig& Config() const { return config_; }

  uint8_t Peek8(uint16_t seg, uint16_t off);
  uint16_t Peek16(uint16_t seg, uint16_t off);
  uint32_t Peek32(uint16_t seg, uint16_t off);
  void Poke8(uint16_t seg, uint16_t off, uint8_t value) { memory_.Write8(Linear(seg, off), value); }
  void Poke16(uint16_t seg, uint16_t off, uint16_t value) { memory_.Write16(Linear(seg, off), value); }
  void Poke32(uint16_t seg, uint16_t off, uint32_t value) { memory_.Write32(Linear(seg, off), value); }

  uint8_t In8(uint16_t port);
  void Out8(uint16_t port, uint8_t value);
  void Out16(uint16_t port, uint16_t value);

  // INT n: runs the service the vector table names.
  void Int(uint8_t number, Regs& regs);

  void Cli() { interruptsEnabled_ = false; }
  void Sti();
  bool InterruptsEnabled() const { return interruptsEnabled_; }
  // The flag alone, as an interrupt's entry and its IRET set it: no delivery.
  void SetInterruptFlag(bool enabled) { interruptsEnabled_ = enabled; }

  // Charges one poll quantum of machine time (a keyboard or mouse status call,
  // a read of the tick count or a status port), then lets the host run.
  void ChargePoll();
  // Lets machine time pass without a poll (a device's own wait).
  void AdvanceTime(uint64_t us);
  // Sets the machine's local date and time (DOS 2Bh, 2Dh) and the tick count
  // with it; no midnight is passed. The host clock is never touched.
  void SetClockLocalUs(int64_t localUs);

  // Any thread: asks the machine to stop at its next poll.
  void RequestPowerOff() {
    powerOffRequested_ = true;
    NotifyPending();
  }
  bool PowerOffRequested() const { return powerOffRequested_; }
  // Any thread: an IrqSource has something to deliver.
  void NotifyPending() { pending_ = true; }
  // The machine's thread: an IrqSource will have something to deliver once
  // machine time reaches atUs (a byte arriving on a serial line).
  void WakeAt(uint64_t atUs) {
    if (atUs < wakeUs_) wakeUs_ = atUs;
  }

  void AddIrqSource(IrqSource* source) { irqSources_.push_back(source); }
  void RemoveIrqSource(IrqSource* source);
  void SetHost(MachineHost* host) { host_ = host; }
  MachineHost* Host() const { return host_; }

  // Devices and services, each owned here and built at power-on.
  machine::Dos& Dos() { return *dos_; }
  machine::Keyboard& Keyboard() { return *keyboard_; }
  machine::Printers& Printers() { return *printers_; }
  // The INT 33h driver; nullptr when the configuration has no mouse.
  Mouse* MouseDriver() { return mouse_.get(); }
  machine::Vga& Vga() { return *vga_; }
  const machine::Vga& Vga() const { return *vga_; }
  // The 8259 and the COM ports' UARTs.
  machine::Pic& Pic() { return *pic_; }
  machine::SerialPorts& SerialPorts() { return *serial_; }

  // The screen as the user sees it, rendered now from video memory, with the
  // mouse pointer drawn over it.
  void RenderFrame(Frame& frame);

  machine::Memory& Memory() { return memory_; }
  machine::Ports& Ports() { return ports_; }
  machine::Interrupts& Interrupts() { return interrupts_; }
  MachineClock& Clock() { return clock_; }
  const MachineClock& Clock() const { return clock_; }

 private:
  static constexpr int kMaxDeliveriesInPoll = 64;

  void DeliverInterrupts();
  void SyncTimerTicks();
  bool ReadsTickCount(uint16_t seg, uint16_t off, uint32_t sizeBytes) const;

  MachineConfig config_;
  machine::Memory memory_;
  machine::Ports ports_;
  machine::Interrupts interrupts_{memory_};
  machine::MachineClock clock_;
  bool interruptsEnabled_ = true;
  std::atomic<bool> pending_ = false;
  std::atomic<bool> powerOffRequested_ = false;
  std::vector<IrqSource*> irqSources_;
  MachineHost* host_ = nullptr;
  int64_t lastTimerDay_ = 0;
  uint64_t wakeUs_ = UINT64_MAX;
  std::unique_ptr<machine::Vga> vga_;
  std::unique_ptr<VideoBios> videoBios_;
  std::unique_ptr<Bios> bios_;
  std::unique_ptr<machine::Keyboard> keyboard_;
  std::unique_ptr<machine::Printers> printers_;
  std::unique_ptr<machine::Dos> dos_;
  std::unique_ptr<Mouse> mouse_;
  std::unique_ptr<machine::Pic> pic_;
  std::unique_ptr<machine::SerialPorts> serial_;
};

// Interrupts off for a scope, as a CLI ... STI pair around shared data; the
// previous state comes back at the end.
class InterruptsOff {
 public:
  explicit InterruptsOff(Machine& machine) : machine_(machine), wasEnabled_(machine.InterruptsEnabled()) {
    machine_.Cli();
  }
  ~InterruptsOff() {
    if (wasEnabled_) machine_.Sti();
  }
  InterruptsOff(const InterruptsOff&) = delete;
  InterruptsOff& operator=(const InterruptsOff&) = delete;

 private:
  Machine& machine_;
  bool wasEnabled_;
};

}  // namespace txpc::machine
