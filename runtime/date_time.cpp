/*
 * Takes the date, time of day and seconds since midnight from the emulated machine, not the real
 * computer, and hands a beep to the machine's host, if it has one.
 */
#include "runtime/date_time.h"

#include <chrono>
#include <cstdio>

#include "machine/machine.h"

namespace txpc::runtime {

std::string Date(machine::Machine& machine) {
  // Day() is taken as days since 1970-01-01, so 0 gives 01-01-1970.
  const std::chrono::sys_days day{std::chrono::days{machine.Clock().Day()}};
  const std::chrono::year_month_day date{day};
  char text[16];
  std::snprintf(text, sizeof text, "%02u-%02u-%04d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()));
  return text;
}

std::string Time(machine::Machine& machine) {
  // Fractions of a second are dropped: 3661.9 s gives 01:01:01.
  const int64_t seconds = machine.Clock().MicrosSinceMidnight() / machine::MachineClock::kMicrosPerSecond;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}

double Timer(machine::Machine& machine) {
  const uint32_t ticks = machine.Peek32(0x0040, 0x006C);  // BIOS tick count since midnight
  // Scaled by a whole day's ticks, so half of them give 43200.
  return static_cast<double>(ticks) * 86400.0 / static_cast<double>(machine::MachineClock::kTicksPerDay);
}

void Beep(machine::Machine& machine) {
  if (machine::MachineHost* host = machine.Host()) host->OnBeep(machine);
}

}  // namespace txpc::runtime
