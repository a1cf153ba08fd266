/*
 * Converts between host times or the machine clock and packed DOS stamps. Host seconds are split
 * in the local zone and machine microseconds as UTC; both then go through Pack, which clamps the
 * year and packs the fields, while HostFromStamp unpacks them for mktime.
 */
#include "machine/dos/dos_time.h"

namespace txpc::machine {
namespace {

constexpr int kFirstYear = 1980;
constexpr int kLastYear = 2107;

DosStamp Pack(const std::tm& local) {
  const int year = local.tm_year + 1900;
  if (year < kFirstYear) return DosStamp{0, static_cast<uint16_t>(1 << 5 | 1)};
  if (year > kLastYear) {
    return DosStamp{static_cast<uint16_t>(23 << 11 | 59 << 5 | 29),
                    static_cast<uint16_t>((kLastYear - kFirstYear) << 9 | 12 << 5 | 31)};
  }
  const auto time = static_cast<uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
  const auto date = static_cast<uint16_t>((year - kFirstYear) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
  return DosStamp{time, date};
}

}  // namespace

DosStamp StampFromHost(std::time_t hostSeconds) {
  std::tm local{};
  localtime_r(&hostSeconds, &local);
  return Pack(local);
}

std::time_t HostFromStamp(DosStamp stamp) {
  std::tm local{};
  local.tm_year = (stamp.date >> 9) + kFirstYear - 1900;
  local.tm_mon = ((stamp.date >> 5) & 0x0F) - 1;
  local.tm_mday = stamp.date & 0x1F;
  local.tm_hour = stamp.time >> 11;
  local.tm_min = (stamp.time >> 5) & 0x3F;
  local.tm_sec = (stamp.time & 0x1F) * 2;
  // A negative value makes mktime work out whether daylight saving time applied at that date.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

// Division rounds toward zero, so a negative time with a remainder loses one more second: -1
// microsecond falls in second -1, not 0.
DosStamp StampFromLocalUs(int64_t localUs) {
  // The machine clock counts local time already: read it as UTC to split it.
  const std::time_t seconds =
      static_cast<std::time_t>(localUs / 1'000'000 - (localUs % 1'000'000 < 0 ? 1 : 0));
  std::tm local{};
  gmtime_r(&seconds, &local);
  return Pack(local);
}

}  // namespace txpc::machine
