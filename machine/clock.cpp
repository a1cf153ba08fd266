#include "machine/clock.h"

namespace txpc {

uint64_t MachineClock::MicrosToNextTick() const {
  const int64_t since = MicrosSinceMidnight();
  const int64_t nextTick = TicksSinceMidnight() + 1;
  // Smallest microsecond count whose tick number reaches nextTick.
  const int64_t at = (nextTick * kMicrosPerDay + kTicksPerDay - 1) / kTicksPerDay;
  return static_cast<uint64_t>(at - since);
}

}  // namespace txpc
