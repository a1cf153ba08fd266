#include "machine/dos/character_devices.h"

#include <utility>

#include "machine/machine.h"

namespace txpc::machine {
namespace {

constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kPrinterErrorBits = 0x29;  // INT 17h status: time-out, I/O error, out of paper
constexpr uint8_t kSerialTimeout = 0x80;     // INT 14h status: no character
constexpr uint16_t kRawBit = 0x20;

}  // namespace

void CharacterDevices::Echo(uint8_t c) {
  Regs regs;
  regs.ax = static_cast<uint16_t>(0x0E00 | c);  // INT 10h AH=0Eh: teletype output
  regs.bx = 0x0007;
  machine_.Int(0x10, regs);
}

void CharacterDevices::ReadConsoleLine() {
  std::deque<uint8_t> line;
  while (true) {
    Regs regs;
    regs.ax = 0x0000;  // INT 16h AH=00h: wait for a keystroke
    machine_.Int(0x16, regs);
    const uint8_t c = regs.Al();
    if (c == kCarriageReturn) break;
    if (c == kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        for (const uint8_t erase : {kBackspace, uint8_t{' '}, kBackspace}) Echo(erase);
      }
      continue;
    }
    if (c == 0) continue;  // an extended key has no character
    line.push_back(c);
    Echo(c);
  }
  Echo(kCarriageReturn);
  Echo(kLineFeed);
  line.push_back(kCarriageReturn);
  line.push_back(kLineFeed);
  consoleLine_ = std::move(line);
}

size_t CharacterDevices::ReadConsoleRaw(std::span<uint8_t> out) {
  size_t n = 0;
  while (n < out.size() && !consoleLine_.empty()) {
    out[n++] = consoleLine_.front();
    consoleLine_.pop_front();
  }
  while (n < out.size()) {
    if (pendingScan_) {
      out[n++] = *std::exchange(pendingScan_, std::nullopt);
      continue;
    }
    Regs regs;
    regs.ax = 0x0000;  // INT 16h AH=00h: wait for a keystroke
    machine_.Int(0x16, regs);
    if (regs.Al() == 0 || regs.Al() == 0xE0) pendingScan_ = regs.Ah();
    out[n++] = pendingScan_ ? 0 : regs.Al();
  }
  return n;
}

size_t CharacterDevices::Read(const DeviceName& device, std::span<uint8_t> out, bool raw) {
  if (out.empty()) return 0;
  // Without a keyboard or serial service there is nothing to read: end of input.
  const uint8_t service = device.kind == DeviceKind::kCon ? 0x16 : 0x14;
  if (!machine_.Interrupts().IsService(machine_.Interrupts().Vector(service))) return 0;
  switch (device.kind) {
    case DeviceKind::kCon: {
      if (raw) return ReadConsoleRaw(out);
      if (consoleLine_.empty()) ReadConsoleLine();
      size_t n = 0;
      while (n < out.size() && !consoleLine_.empty()) {
        out[n++] = consoleLine_.front();
        consoleLine_.pop_front();
      }
      return n;
    }
    case DeviceKind::kAux: {
      size_t n = 0;
      while (n < out.size()) {
        Regs regs;
        regs.ax = 0x0200;  // INT 14h AH=02h: receive a character
        regs.dx = static_cast<uint16_t>(device.unit);
        machine_.Int(0x14, regs);
        if ((regs.Ah() & kSerialTimeout) != 0) break;
        out[n++] = regs.Al();
      }
      return n;
    }
    case DeviceKind::kNul:
    case DeviceKind::kPrn:
    case DeviceKind::kClock:
      return 0;
  }
  return 0;
}

size_t CharacterDevices::Write(const DeviceName& device, std::span<const uint8_t> bytes) {
  size_t n = 0;
  for (const uint8_t c : bytes) {
    Regs regs;
    if (device.kind == DeviceKind::kCon) {
      Echo(c);
    } else if (device.kind == DeviceKind::kPrn) {
      regs.ax = c;  // INT 17h AH=00h: print a character
      regs.dx = static_cast<uint16_t>(device.unit);
      machine_.Int(0x17, regs);
      if ((regs.Ah() & kPrinterErrorBits) != 0) break;
    } else if (device.kind == DeviceKind::kAux) {
      regs.ax = static_cast<uint16_t>(0x0100 | c);  // INT 14h AH=01h: send a character
      regs.dx = static_cast<uint16_t>(device.unit);
      machine_.Int(0x14, regs);
      if ((regs.Ah() & kSerialTimeout) != 0) break;
    }
    ++n;
  }
  return n;
}

uint16_t CharacterDevices::Information(const DeviceName& device, bool raw) {
  // Bit 7: a device; CON: 0 standard input, 1 standard output, 4 fast output;
  // 2 NUL, 3 CLOCK$; 5 raw mode; 6 not at end of input; 14 control strings supported.
  if (raw) return static_cast<uint16_t>(Information(device, false) | kRawBit);
  switch (device.kind) {
    case DeviceKind::kCon:
      return 0x80D3;
    case DeviceKind::kNul:
      return 0x8084;
    case DeviceKind::kClock:
      return 0x8088;
    case DeviceKind::kPrn:
      return 0xA0C0;
    case DeviceKind::kAux:
      return 0x80C0;
  }
  return 0x8080;
}

}  // namespace txpc::machine
