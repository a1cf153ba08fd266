#pragma once
// DOS packed dates and times of directory entries: time = hours << 11 |
// minutes << 5 | seconds / 2, date = (year - 1980) << 9 | month << 5 | day.
// Host times are seconds since the epoch, read in the host's local time zone.

#include <cstdint>
#include <ctime>

namespace txpc::machine {

struct DosStamp {
  uint16_t time = 0;
  uint16_t date = 0;
  friend bool operator==(const DosStamp&, const DosStamp&) = default;
};

// A host time as DOS shows it: 2-second resolution, clamped to 1980-01-01
// 00:00:00 .. 2107-12-31 23:59:58.
DosStamp StampFromHost(std::time_t hostSeconds);
// The host time of a DOS stamp (fields out of range are carried as mktime does).
std::time_t HostFromStamp(DosStamp stamp);
// The machine's local time (microseconds since 1970-01-01 local) as a stamp.
DosStamp StampFromLocalUs(int64_t localUs);

}  // namespace txpc::machine
