/*
 * Converts dates to day counts and times of day to microseconds, and back, in integer arithmetic.
 * The two date conversions share one scheme, 400-year eras of 146097 days with years that begin in
 * March, so a change to one needs its mirror in the other. They expect a real date; the two
 * validity checks are separate calls.
 */
#include "machine/dos/calendar.h"

namespace txpc::machine {
namespace {

constexpr int64_t kMicrosPerHundredth = 10'000;
constexpr int64_t kMicrosPerSecond = 1'000'000;

// Rounds down where plain division rounds toward zero, which days before 1970 need: FloorDiv(-1,
// 7) is -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The 0 also makes IsDosSettableDate refuse every day of an invalid month.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01, counting years from March so that the leap day comes last.
int64_t DaysFromCivil(const CivilDate& date) {
  const int64_t year = date.month <= 2 ? date.year - 1 : date.year;
  const int64_t era = FloorDiv(year, 400);
  const int64_t yearOfEra = year - era * 400;
  const int64_t monthFromMarch = (date.month + 9) % 12;
  // The fraction counts the days before the month: 0 for March, 155 / 5 = 31 for April, 308 / 5 =
  // 61 for May.
  const int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // Moves day 0 from 0000-03-01 to 1970-01-01, which has era 4 and dayOfEra 135080: 584388 +
  // 135080 - 719468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

CivilDate CivilFromDays(int64_t days) {
  const int64_t shifted = days + 719468;
  const int64_t era = FloorDiv(shifted, 146097);
  const int64_t dayOfEra = shifted - era * 146097;
  // Takes the leap days out before dividing, so a leap day stays in its own year: dayOfEra 1460
  // gives 1459 / 365 = 3, where 1460 / 365 would give 4.
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  // January and February close the March-based year, so they belong to the next calendar year.
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return CivilDate{year, month, day};
}

// 1970-01-01 was a Thursday.
int DayOfWeek(int64_t days) { return static_cast<int>(days - FloorDiv(days + 4, 7) * 7 + 4); }

bool IsDosSettableDate(const CivilDate& date) {
  if (date.year < 1980 || date.year > 2099) return false;
  return date.day >= 1 && date.day <= DaysInMonth(date.year, date.month);
}

bool IsValidTime(const TimeOfDay& time) {
  return time.hour >= 0 && time.hour < 24 && time.minute >= 0 && time.minute < 60 && time.second >= 0 &&
         time.second < 60 && time.hundredths >= 0 && time.hundredths < 100;
}

// Expects a count from 0 to just under one day, which keeps the hour below 24. Anything finer than
// a hundredth is dropped: 19,999 us gives 1 hundredth, which MicrosFromTime turns back into
// 10,000.
TimeOfDay TimeFromMicros(int64_t microsSinceMidnight) {
  const int64_t seconds = microsSinceMidnight / kMicrosPerSecond;
  return TimeOfDay{static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                   static_cast<int>(seconds % 60),
                   static_cast<int>(microsSinceMidnight % kMicrosPerSecond / kMicrosPerHundredth)};
}

int64_t MicrosFromTime(const TimeOfDay& time) {
  const int64_t seconds = time.hour * 3600 + time.minute * 60 + time.second;
  return seconds * kMicrosPerSecond + time.hundredths * kMicrosPerHundredth;
}

}  // namespace txpc::machine
