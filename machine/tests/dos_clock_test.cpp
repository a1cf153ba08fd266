/*
 * Tests the calendar arithmetic and the DOS calls that read (2Ah, 2Ch) and set (2Bh, 2Dh) the date
 * and time. The table tests give each case a fresh machine and read the clock back, to see that an
 * accepted value took effect and a refused one changed nothing. The last test keeps one machine
 * throughout, so each of its steps builds on the ones before.
 */
#include <gtest/gtest.h>

#include "machine/dos/calendar.h"
#include "machine/testing/dos_test_support.h"

namespace txpc::machine {
namespace {

using testing::Int21;

// The year goes in CX, the month in DH and the day in DL. AL comes back as 00h when the date is
// accepted and FFh when it is refused.
Regs SetDate(Machine& machine, int year, int month, int day) {
  Regs regs;
  regs.ax = 0x2B00;
  regs.cx = static_cast<uint16_t>(year);
  regs.SetDh(static_cast<uint8_t>(month));
  regs.SetDl(static_cast<uint8_t>(day));
  return Int21(machine, regs);
}

// The casts leave values up to 255 intact, so an hour of 24 or 100 hundredths reaches DOS as
// given.
Regs SetTime(Machine& machine, int hour, int minute, int second, int hundredths) {
  Regs regs;
  regs.ax = 0x2D00;
  regs.SetCh(static_cast<uint8_t>(hour));
  regs.SetCl(static_cast<uint8_t>(minute));
  regs.SetDh(static_cast<uint8_t>(second));
  regs.SetDl(static_cast<uint8_t>(hundredths));
  return Int21(machine, regs);
}

TEST(CalendarTest, DaysAndDatesRoundTrip) {
  EXPECT_EQ(DaysFromCivil({1970, 1, 1}), 0);
  // Ten years of 365 days plus the leap days of 1972 and 1976.
  EXPECT_EQ(DaysFromCivil({1980, 1, 1}), 3652);
  EXPECT_EQ(CivilFromDays(DaysFromCivil({2000, 2, 29})), (CivilDate{2000, 2, 29}));
  // Day numbers before 1970 are negative, so the conversion must round down and not towards zero.
  EXPECT_EQ(CivilFromDays(-1), (CivilDate{1969, 12, 31}));
  // Runs to the end of 2100, which takes in both 2000, a leap year, and 2100, which is not. ASSERT
  // stops at the first bad day.
  for (int64_t day = DaysFromCivil({1979, 12, 1}); day < DaysFromCivil({2101, 1, 1}); ++day) {
    ASSERT_EQ(DaysFromCivil(CivilFromDays(day)), day);
  }
  EXPECT_EQ(DayOfWeek(0), 4);                              // a Thursday
  EXPECT_EQ(DayOfWeek(DaysFromCivil({2026, 12, 20})), 0);  // a Sunday
  // A Wednesday, with Sunday as 0.
  EXPECT_EQ(DayOfWeek(-1), 3);
}

TEST(DosClockTest, SetDateAcceptsOnlyRealDatesFrom1980To2099) {
  struct Case {
    int year, month, day;
    bool accepted;
  };
  // Covers both ends of the range, month lengths and leap years. 28 February 2100 is a real date
  // and is refused for its year alone.
  const Case cases[] = {
      {1980, 1, 1, true},   {1979, 12, 31, false}, {2099, 12, 31, true}, {2100, 1, 1, false},
      {2024, 2, 29, true},  {2023, 2, 29, false},  {2000, 2, 29, true},  {2100, 2, 28, false},
      {2026, 4, 30, true},  {2026, 4, 31, false},  {2026, 0, 10, false}, {2026, 13, 1, false},
      {2026, 12, 0, false}, {2026, 1, 31, true},   {2026, 6, 31, false}, {2026, 11, 31, false},
  };
  for (const Case& c : cases) {
    Machine machine(testing::FixedClock());
    const Regs answer = SetDate(machine, c.year, c.month, c.day);
    EXPECT_EQ(answer.Al(), c.accepted ? 0x00 : 0xFF) << c.year << '-' << c.month << '-' << c.day;
    const Regs date = Int21(machine, 0x2A00);
    if (c.accepted) {
      EXPECT_EQ(date.cx, c.year);
      EXPECT_EQ(date.Dh(), c.month);
      EXPECT_EQ(date.Dl(), c.day);
    } else {
      // The start year lies outside the accepted range, so it cannot be mistaken for a date that
      // was set.
      EXPECT_EQ(date.cx, 1970);  // unchanged
    }
  }
}

TEST(DosClockTest, SetTimeValidatesEachField) {
  struct Case {
    int hour, minute, second, hundredths;
    bool accepted;
  };
  // Each refused case has one field just past its maximum, so the refusal can come from that field
  // alone.
  const Case cases[] = {
      {0, 0, 0, 0, true},    {23, 59, 59, 99, true}, {24, 0, 0, 0, false},
      {12, 60, 0, 0, false}, {12, 0, 60, 0, false},  {12, 0, 0, 100, false},
  };
  for (const Case& c : cases) {
    Machine machine(testing::FixedClock());
    EXPECT_EQ(SetTime(machine, c.hour, c.minute, c.second, c.hundredths).Al(), c.accepted ? 0x00 : 0xFF)
        << c.hour << ':' << c.minute << ':' << c.second << '.' << c.hundredths;
    const Regs time = Int21(machine, 0x2C00);
    // A refused time leaves the clock in the midnight hour it started with.
    EXPECT_EQ(time.Ch(), c.accepted ? c.hour : 0);
    EXPECT_EQ(time.Cl(), c.accepted ? c.minute : 0);
  }
}

TEST(DosClockTest, TheClockRunsOnFromWhatWasSetAndKeepsDateAndTimeApart) {
  Machine machine(testing::FixedClock());
  // 2026 is no leap year, so the day after this is 1 March.
  ASSERT_EQ(SetDate(machine, 2026, 2, 28).Al(), 0);
  ASSERT_EQ(SetTime(machine, 23, 59, 59, 50).Al(), 0);
  const Regs date = Int21(machine, 0x2A00);
  EXPECT_EQ(date.Al(), 6);                  // a Saturday
  EXPECT_EQ(machine.Peek8(0x40, 0x70), 0);  // setting is no midnight
  // 23:59:59.50 is 8,639,950 of the day's 8,640,000 hundredths. Multiplying first keeps the
  // integer division from giving 0.
  EXPECT_EQ(machine.Memory().Read32(0x46C),
            static_cast<uint32_t>(MachineClock::kTicksPerDay * 8'639'950 / 8'640'000));
  // Midnight is 500 ms away, so 600 ms end 100 ms into Sunday 1 March: 10 hundredths, and weekday
  // 0.
  machine.AdvanceTime(600'000);
  const Regs after = Int21(machine, 0x2A00);
  EXPECT_EQ(after.Dh(), 3);
  EXPECT_EQ(after.Dl(), 1);
  EXPECT_EQ(after.Al(), 0);
  const Regs time = Int21(machine, 0x2C00);
  EXPECT_EQ(time.Ch(), 0);
  EXPECT_EQ(time.Cl(), 0);
  EXPECT_EQ(time.Dh(), 0);
  EXPECT_EQ(time.Dl(), 10);
  // Setting the time keeps the date; setting the date keeps the time.
  ASSERT_EQ(SetTime(machine, 8, 30, 0, 0).Al(), 0);
  EXPECT_EQ(Int21(machine, 0x2A00).Dl(), 1);
  ASSERT_EQ(SetDate(machine, 1999, 12, 31).Al(), 0);
  EXPECT_EQ(Int21(machine, 0x2C00).Ch(), 8);
}

}  // namespace
}  // namespace txpc::machine
