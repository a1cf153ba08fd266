/*
 * Turns a program's port accesses into traffic with a backend, timed by the machine's clock. A
 * written byte goes to the backend at once, stamped with the time it will have left; bytes from
 * the backend queue on the wire with the time each is due. No timer moves them: data reads, status
 * reads, interrupt identification and the interrupt line first call Catch, which brings the
 * receiver up to date. SetBackend must run before the first port access, since these paths use the
 * backend.
 */
#include "machine/serial/uart.h"

#include <algorithm>
#include <utility>

namespace txpc::machine {
namespace {

// Register offsets from the base port.
constexpr uint16_t kData = 0;             // RBR / THR, divisor low with DLAB
constexpr uint16_t kInterruptEnable = 1;  // IER, divisor high with DLAB
constexpr uint16_t kInterruptId = 2;
constexpr uint16_t kLineControl = 3;
constexpr uint16_t kModemControl = 4;
constexpr uint16_t kLineStatus = 5;
constexpr uint16_t kModemStatusRegister = 6;
constexpr uint16_t kScratch = 7;

constexpr uint8_t kReceiveInterrupt = 0x01;     // IER bit 0
constexpr uint8_t kLineStatusInterrupt = 0x04;  // IER bit 2
constexpr uint8_t kNoInterrupt = 0x01;          // IIR
constexpr uint8_t kLineStatusPending = 0x06;
constexpr uint8_t kDataPending = 0x04;

}  // namespace

Uart::Uart(Machine& machine, uint16_t base, SerialKnobs knobs)
    : machine_(machine), base_(base), knobs_(std::move(knobs)) {
  ports_ = machine_.Ports().Register(
      base_, static_cast<uint16_t>(base_ + kScratch),
      [this](uint16_t port) { return Read(static_cast<uint16_t>(port - base_)); },
      [this](uint16_t port, uint8_t value) { Write(static_cast<uint16_t>(port - base_), value); });
}

Uart::~Uart() = default;

void Uart::SetBackend(std::unique_ptr<SerialLink> backend) {
  backend_ = std::move(backend);
  // The backend learns the current settings at once; at power-on, divisor 48 and a line control of
  // 0 give 2400 bit/s, 5 data bits, no parity and 1 stop bit.
  backend_->SetLineSettings(Settings());
}

LineSettings Uart::Settings() const {
  LineSettings settings;
  // A divisor of 0 counts as 65536. The division drops the fraction, so that case reports 1 bit/s.
  settings.bitsPerSecond = kClockBitsPerSecond / (divisor_ == 0 ? 65536u : divisor_);
  settings.dataBits = 5 + (lcr_ & 0x03);
  settings.stopBits = (lcr_ & 0x04) != 0 ? 2 : 1;
  // Bit 3 turns parity on, bit 5 makes it a fixed level and bit 4 picks which of the pair. For
  // example, 1Ah means 7 data bits, even parity, 1 stop bit.
  if ((lcr_ & 0x08) == 0) {
    settings.parity = 'N';
  } else if ((lcr_ & 0x20) != 0) {
    settings.parity = (lcr_ & 0x10) != 0 ? 'S' : 'M';
  } else {
    settings.parity = (lcr_ & 0x10) != 0 ? 'E' : 'O';
  }
  return settings;
}

// Start bit, data bits, parity bit and stop bits at the divisor's speed.
uint64_t Uart::CharacterTimeUs() const {
  const LineSettings settings = Settings();
  const uint64_t bits = 1 + settings.dataBits + (settings.parity == 'N' ? 0 : 1) + settings.stopBits;
  const uint64_t divisor = divisor_ == 0 ? 65536 : divisor_;
  // Works from the divisor, not the rounded bit rate, and multiplies first to keep precision: 10
  // bits at divisor 48 take 10 * 1,000,000 * 48 / 115,200 = 4166 us.
  return bits * 1'000'000 * divisor / kClockBitsPerSecond;
}

uint8_t Uart::Read(uint16_t offset) {
  const bool latch = (lcr_ & kDivisorLatch) != 0;
  switch (offset) {
    case kData:
      if (latch) return static_cast<uint8_t>(divisor_);
      // Catch must come before the flag is cleared, so that a byte due now is the one returned.
      // With nothing new, the read gives the old byte again.
      Catch(machine_.Clock().NowUs());
      lsr_ &= static_cast<uint8_t>(~kDataReady);
      receiverReadSinceStatus_ = true;
      return rbr_;
    case kInterruptEnable:
      return latch ? static_cast<uint8_t>(divisor_ >> 8) : ier_;
    case kInterruptId:
      machine_.ChargePoll();
      return InterruptId();
    case kLineControl:
      return lcr_;
    case kModemControl:
      return mcr_;
    case kLineStatus:
      // A wait on the status costs time; a handler taking byte after byte does not.
      if (!std::exchange(receiverReadSinceStatus_, false)) machine_.ChargePoll();
      return LineStatus();
    case kModemStatusRegister:
      machine_.ChargePoll();
      return ModemStatusBits();
    default:
      return scratch_;
  }
}

void Uart::Write(uint16_t offset, uint8_t value) {
  const bool latch = (lcr_ & kDivisorLatch) != 0;
  switch (offset) {
    case kData:
      if (!latch) return Transmit(value);
      // Each half takes effect on its own, so the backend sees the value in between: going from
      // 0030h to 0180h, low byte first, passes through 0080h, which is 900 bit/s, before reaching
      // 300.
      divisor_ = static_cast<uint16_t>((divisor_ & 0xFF00) | value);
      return backend_->SetLineSettings(Settings());
    case kInterruptEnable:
      if (latch) {
        divisor_ = static_cast<uint16_t>((divisor_ & 0x00FF) | (value << 8));
        return backend_->SetLineSettings(Settings());
      }
      ier_ = value & 0x0F;
      // A byte may already be waiting when its interrupt is enabled, so the machine is told to
      // look again.
      return machine_.NotifyPending();
    case kLineControl:
      return SetLineControl(value);
    case kModemControl:
      return SetModemControl(value);
    case kScratch:
      scratch_ = value;
      return;
    default:
      return;  // the identification and status registers take no writes
  }
}

// The bytes whose time has come move from the wire into the receiver buffer.
void Uart::Catch(uint64_t nowUs) {
  // Polling comes first because the backend may call Receive from here and add to the wire that
  // the loop then drains.
  backend_->Poll(nowUs, *this);
  while (!wire_.empty() && wire_.front().readyUs <= nowUs) {
    // Several bytes can be due in one call; each replaces the one before, so only the last
    // survives and the overrun bit records the loss.
    if ((lsr_ & kDataReady) != 0) lsr_ |= kOverrun;
    rbr_ = wire_.front().byte;
    lsr_ |= kDataReady;
    wire_.pop_front();
  }
  if (!wire_.empty()) machine_.WakeAt(wire_.front().readyUs);
}

void Uart::Receive(std::string_view bytes, uint64_t earliestUs) {
  if (bytes.empty()) return;
  const uint64_t characterUs = CharacterTimeUs();
  // Starting no earlier than the end of the bytes already queued keeps the wire in time order,
  // which lets Catch test only its front. At 4166 us a character, three bytes sent at time 0 on an
  // idle wire are due at 4166, 8332 and 12498; in a burst all three are due at 4166.
  uint64_t readyUs = std::max({earliestUs, wireFreeUs_, machine_.Clock().NowUs()});
  if (knobs_.burstReceive) readyUs += characterUs;
  for (const char c : bytes) {
    if (!knobs_.burstReceive) readyUs += characterUs;
    wire_.push_back(WireByte{static_cast<uint8_t>(c), readyUs});
  }
  wireFreeUs_ = readyUs;
  machine_.WakeAt(wire_.front().readyUs);
}

bool Uart::Stalled() const {
  // With a limit of 3, three bytes go out; after that Transmit drops what is written and the
  // status no longer shows an empty transmitter. Dropped bytes are not counted.
  return knobs_.stallThreAfterBytes && bytesWritten_ >= *knobs_.stallThreAfterBytes;
}

// A byte written while the holding register is still full waits its turn:
// the line carries one character at a time.
void Uart::Transmit(uint8_t value) {
  if (Stalled()) return;
  // At 4166 us a character, two bytes written at time 0 leave at 4166 and 8332.
  const uint64_t startUs = std::max(machine_.Clock().NowUs(), holdingFreeUs_);
  holdingFreeUs_ = startUs + CharacterTimeUs();
  ++bytesWritten_;
  backend_->Transmit(value, holdingFreeUs_, *this);
}

uint8_t Uart::LineStatus() {
  const uint64_t now = machine_.Clock().NowUs();
  Catch(now);
  // The transmitter bits depend on the clock, so they are worked out afresh at each status read.
  lsr_ &= static_cast<uint8_t>(~(kHoldingEmpty | kTransmitterEmpty));
  if (!Stalled() && now >= holdingFreeUs_) lsr_ |= kHoldingEmpty | kTransmitterEmpty;
  const uint8_t status = lsr_;
  lsr_ &= static_cast<uint8_t>(~kOverrun);  // reading the status clears the error
  return status;
}

uint8_t Uart::ModemStatusBits() {
  ModemStatus status = backend_->Status();
  if (knobs_.ctsLow) status.cts = false;
  const uint8_t lines = static_cast<uint8_t>((status.cts ? kCts : 0) | (status.dsr ? kDsr : 0) |
                                             (status.ring ? kRing : 0) | (status.dcd ? kDcd : 0));
  // Changes are measured against the previous read, so a line that goes and comes back between
  // reads leaves no delta. The stored lines start at 0: a first read with CTS and DSR high gives
  // 33h.
  const uint8_t changed = lines ^ msr_;
  // Delta CTS, DSR and DCD; trailing edge of ring.
  const uint8_t deltas =
      static_cast<uint8_t>(((changed & kCts) ? 0x01 : 0) | ((changed & kDsr) ? 0x02 : 0) |
                           ((changed & msr_ & kRing) ? 0x04 : 0) | ((changed & kDcd) ? 0x08 : 0));
  msr_ = lines;
  return lines | deltas;
}

uint8_t Uart::InterruptId() {
  Catch(machine_.Clock().NowUs());
  // An overrun outranks a ready byte. Asking clears neither: the status read clears the overrun
  // and the data read clears the ready flag.
  if ((ier_ & kLineStatusInterrupt) != 0 && (lsr_ & kOverrun) != 0) return kLineStatusPending;
  if ((ier_ & kReceiveInterrupt) != 0 && (lsr_ & kDataReady) != 0) return kDataPending;
  return kNoInterrupt;
}

void Uart::SetLineControl(uint8_t value) {
  lcr_ = value;
  backend_->SetLineSettings(Settings());
}

void Uart::SetModemControl(uint8_t value) {
  const uint8_t old = mcr_;
  mcr_ = value & 0x1F;
  // The backend hears only of real changes to DTR or RTS, not of a program rewriting the same
  // value.
  if (((old ^ mcr_) & (kDtr | kRts)) != 0) {
    backend_->SetModemControl((mcr_ & kDtr) != 0, (mcr_ & kRts) != 0, machine_.Clock().NowUs(), *this);
  }
  if (((old ^ mcr_) & kOut2) != 0) machine_.NotifyPending();
}

bool Uart::Asserted(uint64_t nowUs) {
  // Catching up first lets a byte due at this very moment raise the line.
  Catch(nowUs);
  return (mcr_ & kOut2) != 0 && (ier_ & kReceiveInterrupt) != 0 && (lsr_ & kDataReady) != 0;
}

}  // namespace txpc::machine
