#pragma once
// The character devices behind the reserved names: CON on the keyboard ring
// and the screen, PRN and LPTn on INT 17h, AUX and COMn on INT 14h, NUL and
// CLOCK$. Handle reads and writes on them come here.

#include <cstdint>
#include <deque>
#include <optional>
#include <span>

#include "machine/dos/dos_path.h"
#include "machine/dos/kernel_only.h"

namespace txpc::machine {

class Machine;

class CharacterDevices {
 public:
  explicit CharacterDevices(Machine& machine) : machine_(machine) {}

  // CON reads a whole line with echo and editing, as DOS's cooked mode does,
  // and hands it out (with CR LF) over as many reads as the caller makes; in
  // raw mode it gives as many keys as asked for, unechoed (an extended key as
  // 00h and its scan code).
  size_t Read(const DeviceName& device, std::span<uint8_t> out, bool raw = false);
  size_t Write(const DeviceName& device, std::span<const uint8_t> bytes);

  // The device information word of 44h 00h.
  static uint16_t Information(const DeviceName& device, bool raw);

 private:
  void ReadConsoleLine();
  size_t ReadConsoleRaw(std::span<uint8_t> out);
  void Echo(uint8_t c);

  Machine& machine_;
  std::deque<uint8_t> consoleLine_;
  std::optional<uint8_t> pendingScan_;  // of an extended key read raw
};

}  // namespace txpc::machine
