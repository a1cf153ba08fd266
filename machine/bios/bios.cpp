#include "machine/bios/bios.h"

#include <algorithm>
#include <array>

#include "machine/bios/bios_data.h"
#include "machine/machine.h"
#include "machine/serial/serial_ports.h"

namespace txpc::machine {
namespace {

namespace bda = bios_data;

constexpr uint8_t kTimeOfDayVector = 0x1A;

// Where the start-up code finds each port (the UARTs sit at these bases). LPT4 has no fixed place; 2BCh is
// the one adapters offer.
constexpr std::array<uint16_t, 4> kComBases = machine::SerialPorts::kBases;
constexpr std::array<uint16_t, 4> kLptBases = {0x378, 0x278, 0x3BC, 0x2BC};
constexpr uint8_t kPrinterTimeout = 0x14;
constexpr uint8_t kComTimeout = 0x01;
constexpr uint16_t kConventionalKib = 640;

// INT 11h equipment word.
constexpr uint16_t kFloppiesPresent = 0x0001;
constexpr uint16_t kCoprocessor = 0x0002;
constexpr uint16_t kColour80x25 = 0x0020;  // bits 4-5: initial video mode 10b

uint16_t EquipmentWord(const MachineConfig& config) {
  const auto floppies =
      std::count_if(config.drives.begin(), config.drives.end(), [](const DriveConfig& drive) {
        return drive.letter == 'A' || drive.letter == 'B' || drive.letter == 'a' || drive.letter == 'b';
      });
  const auto serial = std::count_if(config.serialPorts.begin(), config.serialPorts.end(),
                                    [](const auto& port) { return port.has_value(); });
  const auto printers = std::count_if(config.printers.begin(), config.printers.end(),
                                      [](const auto& port) { return port.has_value(); });
  uint16_t word = kCoprocessor | kColour80x25;
  if (floppies > 0) word |= kFloppiesPresent | static_cast<uint16_t>((std::min<long>(floppies, 4) - 1) << 6);
  word |= static_cast<uint16_t>(serial << 9);                        // bits 9-11
  word |= static_cast<uint16_t>(std::min<long>(printers, 3) << 14);  // bits 14-15: at most three
  return word;
}

}  // namespace

Bios::Bios(Machine& machine) : machine_(machine) {
  LayOutDataArea();
  int1a_ = machine_.Interrupts().Install([this](Regs& regs) { TimeOfDay(regs); });
  machine_.Interrupts().SetVector(kTimeOfDayVector, int1a_.Address());
}

// Each configured port sits in the slot of its number (COM2 at 0040:0002 even
// without a COM1), so the names the configuration gives stay the DOS names.
void Bios::LayOutDataArea() {
  Memory& memory = machine_.Memory();
  const MachineConfig& config = machine_.Config();
  for (size_t port = 0; port < 4; ++port) {
    const bool com = config.serialPorts[port].has_value();
    const bool lpt = config.printers[port].has_value();
    memory.Write16(bda::kComBases + 2 * port, com ? kComBases[port] : 0);
    memory.Write16(bda::kLptBases + 2 * port, lpt ? kLptBases[port] : 0);
    memory.Write8(bda::kComTimeouts + port, com ? kComTimeout : 0);
    memory.Write8(bda::kPrinterTimeouts + port, lpt ? kPrinterTimeout : 0);
  }
  memory.Write16(bda::kEquipment, EquipmentWord(config));
  memory.Write16(bda::kMemoryKib, kConventionalKib);
}

void Bios::TimeOfDay(Regs& regs) {
  switch (regs.Ah()) {
    case 0x00:
      return ReadTickCount(regs);
    case 0x01:
      return SetTickCount(regs);
    default:
      return;
  }
}

// INT 1Ah AH=00h: CX:DX the tick count, AL the midnight flag, which the read clears.
void Bios::ReadTickCount(Regs& regs) {
  machine_.ChargePoll();
  Memory& memory = machine_.Memory();
  const uint32_t ticks = memory.Read32(bda::kTickCount);
  regs.cx = static_cast<uint16_t>(ticks >> 16);
  regs.dx = static_cast<uint16_t>(ticks);
  regs.SetAl(memory.Read8(bda::kMidnightFlag));
  memory.Write8(bda::kMidnightFlag, 0);
}

// INT 1Ah AH=01h: set the tick count from CX:DX; the machine's time of day moves
// with it. A count of a day or more is no time of day and changes nothing.
void Bios::SetTickCount(Regs& regs) {
  const int64_t ticks = (static_cast<int64_t>(regs.cx) << 16) | regs.dx;
  if (ticks >= MachineClock::kTicksPerDay) return;
  MachineClock& clock = machine_.Clock();
  // The first microsecond of that tick, so the count reads back as set.
  const int64_t intoDayUs =
      (ticks * MachineClock::kMicrosPerDay + MachineClock::kTicksPerDay - 1) / MachineClock::kTicksPerDay;
  clock.SetLocalUs(clock.Day() * MachineClock::kMicrosPerDay + intoDayUs);
  machine_.AdvanceTime(0);
  machine_.Memory().Write8(bda::kMidnightFlag, 0);
}

}  // namespace txpc::machine
