#pragma once
// Civil dates in the proleptic Gregorian calendar, counted in days since
// 1970-01-01, and the checks DOS applies when a date or time is set.

#include <cstdint>
#include <optional>

#include "machine/dos/kernel_only.h"

namespace txpc::machine {

struct CivilDate {
  int year = 1970;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
  friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

int64_t DaysFromCivil(const CivilDate& date);
CivilDate CivilFromDays(int64_t days);
// 0 = Sunday, as 2Ah reports it.
int DayOfWeek(int64_t days);

// 2Bh accepts 1980-01-01 to 2099-12-31 with the real length of each month.
bool IsDosSettableDate(const CivilDate& date);
bool IsValidTime(const TimeOfDay& time);

TimeOfDay TimeFromMicros(int64_t microsSinceMidnight);
int64_t MicrosFromTime(const TimeOfDay& time);

}  // namespace txpc::machine
