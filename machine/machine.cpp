/*
 * Ties the devices to one clock and decides when machine time passes and when interrupts reach the
 * program. ChargePoll moves time through AdvanceTime, which also refreshes the tick count in
 * memory and turns a wake-up that is due into pending_. Port access, Int, Sti and polls are the
 * delivery points, where DeliverInterrupts runs the sources if interrupts are on and pending_ is
 * set.
 */
#include "machine/machine.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "machine/bios/bios.h"
#include "machine/bios/bios_data.h"
#include "machine/bios/keyboard.h"
#include "machine/bios/printers.h"
#include "machine/dos/dos.h"
#include "machine/mouse/mouse.h"
#include "machine/serial/pic.h"
#include "machine/serial/serial_ports.h"
#include "machine/vga/render.h"
#include "machine/vga/vga.h"
#include "machine/vga/video_bios.h"

namespace txpc::machine {
namespace {

constexpr uint32_t kTickCountAddress = bios_data::kTickCount;
constexpr uint32_t kMidnightFlagAddress = bios_data::kMidnightFlag;

// Adds the zone's offset to the UTC seconds, so at UTC+1 the result is 3600 seconds ahead of the
// epoch time.
int64_t HostLocalMicros() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1'000'000;
  return (static_cast<int64_t>(seconds) + local.tm_gmtoff) * 1'000'000 + micros;
}

}  // namespace

Machine::Machine(MachineConfig config)
    : config_(std::move(config)),
      clock_(config_.clockStartLocalUs.value_or(HostLocalMicros()), config_.pollQuantumUs) {
  // Set before the first sync, or the starting day would differ from the initial 0 and raise the
  // midnight flag.
  lastTimerDay_ = clock_.Day();
  SyncTimerTicks();
  vga_ = std::make_unique<machine::Vga>(*this);
  videoBios_ = std::make_unique<VideoBios>(*this);
  bios_ = std::make_unique<Bios>(*this);
  keyboard_ = std::make_unique<machine::Keyboard>(*this);
  printers_ = std::make_unique<machine::Printers>(*this);
  dos_ = std::make_unique<machine::Dos>(*this);
  if (config_.mousePresent) mouse_ = std::make_unique<Mouse>(*this);
  pic_ = std::make_unique<machine::Pic>(*this);
  // Built after pic_, which is dereferenced here.
  serial_ = std::make_unique<machine::SerialPorts>(*this, *pic_);
}

// The devices that hear of process ends and own host threads go first.
Machine::~Machine() {
  serial_.reset();
  pic_.reset();
}

// Any overlap with the four bytes counts: a two-byte read that starts one byte before them is a
// poll too.
bool Machine::ReadsTickCount(uint16_t seg, uint16_t off, uint32_t sizeBytes) const {
  const uint32_t at = Linear(seg, off);
  return at < kTickCountAddress + 4 && at + sizeBytes > kTickCountAddress;
}

uint8_t Machine::Peek8(uint16_t seg, uint16_t off) {
  // Charged before the read, so the value already includes the time that passed, and a loop
  // waiting on the tick count sees it move.
  if (ReadsTickCount(seg, off, 1)) ChargePoll();
  return memory_.Read8(Linear(seg, off));
}

uint16_t Machine::Peek16(uint16_t seg, uint16_t off) {
  if (ReadsTickCount(seg, off, 2)) ChargePoll();
  return memory_.Read16(Linear(seg, off));
}

uint32_t Machine::Peek32(uint16_t seg, uint16_t off) {
  if (ReadsTickCount(seg, off, 4)) ChargePoll();
  return memory_.Read32(Linear(seg, off));
}

uint8_t Machine::In8(uint16_t port) {
  DeliverInterrupts();
  return ports_.In8(port);
}

void Machine::Out8(uint16_t port, uint8_t value) {
  DeliverInterrupts();
  ports_.Out8(port, value);
}

void Machine::Out16(uint16_t port, uint16_t value) {
  DeliverInterrupts();
  ports_.Out16(port, value);
}

void Machine::Int(uint8_t number, Regs& regs) {
  DeliverInterrupts();
  interrupts_.Call(number, regs);
}

void Machine::Sti() {
  interruptsEnabled_ = true;
  DeliverInterrupts();
}

// A device due within the quantum (a serial byte) interrupts the program's
// wait at its own time, as it would a busy loop, rather than at the poll's end.
void Machine::ChargePoll() {
  const uint64_t endUs = clock_.NowUs() + clock_.PollQuantumUs();
  // With a quantum of 100 us and a wake-up 30 us away, time moves by 30, the sources deliver, and
  // the other 70 follow below. The step limit ends the loop even if a source keeps asking for
  // another wake-up within the quantum.
  for (int step = 0; step < kMaxDeliveriesInPoll && interruptsEnabled_ && wakeUs_ <= endUs; ++step) {
    if (wakeUs_ > clock_.NowUs()) AdvanceTime(wakeUs_ - clock_.NowUs());
    // Set here as well because a wake-up already due skips AdvanceTime.
    pending_ = true;
    // Cleared before delivery: WakeAt only ever lowers the value, so a source couldn't set a later
    // time otherwise.
    wakeUs_ = UINT64_MAX;
    DeliverInterrupts();
  }
  // Delivery may itself have moved the clock past endUs, and the unsigned difference would then
  // wrap.
  if (endUs > clock_.NowUs()) AdvanceTime(endUs - clock_.NowUs());
  printers_->EndIdleJobs();
  if (host_ != nullptr) host_->OnPoll(*this);
  // Checked after OnPoll, so a power-off the host requests there takes effect in this same poll.
  if (powerOffRequested_) throw PowerOff();
  DeliverInterrupts();
}

void Machine::AdvanceTime(uint64_t us) {
  clock_.Advance(us);
  SyncTimerTicks();
  if (clock_.NowUs() >= wakeUs_) {
    wakeUs_ = UINT64_MAX;
    pending_ = true;
  }
}

void Machine::SetClockLocalUs(int64_t localUs) {
  clock_.SetLocalUs(localUs);
  // Must precede the sync, which would take a new date for a passed midnight.
  lastTimerDay_ = clock_.Day();
  SyncTimerTicks();
}

void Machine::SyncTimerTicks() {
  const int64_t day = clock_.Day();
  if (day != lastTimerDay_) {
    // The BIOS sets the rollover flag when the count passes midnight; DOS clears it.
    memory_.Write8(kMidnightFlagAddress, 1);
    lastTimerDay_ = day;
  }
  memory_.Write32(kTickCountAddress, clock_.TicksSinceMidnight());
}

void Machine::RenderFrame(Frame& frame) {
  RenderScreen(*this, frame);
  if (mouse_) mouse_->DrawOverlay(frame);
}

void Machine::RemoveIrqSource(IrqSource* source) {
  irqSources_.erase(std::remove(irqSources_.begin(), irqSources_.end(), source), irqSources_.end());
}

void Machine::DeliverInterrupts() {
  // With interrupts off the flag is left alone and waits for a later delivery point. It is cleared
  // before the sources run, so a NotifyPending during delivery isn't lost.
  if (!interruptsEnabled_ || !pending_.exchange(false)) return;
  for (IrqSource* source : irqSources_) source->Deliver(*this);
}

}  // namespace txpc::machine
