#pragma once
// The machine clock: one count of microseconds since power-on that drives the
// BIOS tick count, the DOS date and time and every device's timing. It only
// moves forward when the machine charges time for a poll or a wait, so results
// never depend on how fast the host is.

#include <cstdint>

namespace txpc::machine {

class MachineClock {
 public:
  static constexpr int64_t kMicrosPerSecond = 1'000'000;
  static constexpr int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;
  // 1,573,040 ticks a day (1800B0h), the 18.2065 Hz of the PC's timer.
  static constexpr int64_t kTicksPerDay = 0x1800B0;

  // startLocalUs: the local date and time at power-on, in microseconds since
  // 1970-01-01 00:00 local time.
  MachineClock(int64_t startLocalUs, uint32_t pollQuantumUs)
      : startLocalUs_(startLocalUs), pollQuantumUs_(pollQuantumUs) {}

  uint64_t NowUs() const { return nowUs_; }
  uint32_t PollQuantumUs() const { return pollQuantumUs_; }
  void Advance(uint64_t us) { nowUs_ += us; }

  // The machine's local date and time, in microseconds since 1970-01-01 local.
  int64_t LocalUs() const { return startLocalUs_ + static_cast<int64_t>(nowUs_); }
  // Sets the machine's idea of the date and time; the host clock is never touched.
  void SetLocalUs(int64_t localUs) { startLocalUs_ = localUs - static_cast<int64_t>(nowUs_); }

  int64_t Day() const { return FloorDiv(LocalUs(), kMicrosPerDay); }
  int64_t MicrosSinceMidnight() const { return LocalUs() - Day() * kMicrosPerDay; }
  uint32_t TicksSinceMidnight() const {
    return static_cast<uint32_t>(MicrosSinceMidnight() * kTicksPerDay / kMicrosPerDay);
  }

 private:
  static int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

  int64_t startLocalUs_ = 0;
  uint32_t pollQuantumUs_ = 5000;
  uint64_t nowUs_ = 0;
};

}  // namespace txpc::machine
