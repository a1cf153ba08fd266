#include "machine/dos/clock_services.h"

#include "machine/dos/calendar.h"
#include "machine/dos/dos.h"
#include "machine/machine.h"

namespace txpc::machine {
namespace {

constexpr uint8_t kAccepted = 0x00;
constexpr uint8_t kRefused = 0xFF;

}  // namespace

ClockServices::ClockServices(Dos& dos) : dos_(dos) {
  dos.Register(0x2A, [this](Regs& regs) { GetDate(regs); });
  dos.Register(0x2B, [this](Regs& regs) { SetDate(regs); });
  dos.Register(0x2C, [this](Regs& regs) { GetTime(regs); });
  dos.Register(0x2D, [this](Regs& regs) { SetTime(regs); });
}

// INT 21h AH=2Ah: date, year in CX, month DH, day DL, day of the week AL (0 = Sunday).
void ClockServices::GetDate(Regs& regs) {
  const int64_t days = dos_.Host().Clock().Day();
  const CivilDate date = CivilFromDays(days);
  regs.cx = static_cast<uint16_t>(date.year);
  regs.SetDh(static_cast<uint8_t>(date.month));
  regs.SetDl(static_cast<uint8_t>(date.day));
  regs.SetAl(static_cast<uint8_t>(DayOfWeek(days)));
}

// INT 21h AH=2Bh: set the date from CX, DH, DL; AL 00h, or FFh for a date DOS refuses.
void ClockServices::SetDate(Regs& regs) {
  const CivilDate date{regs.cx, regs.Dh(), regs.Dl()};
  if (!IsDosSettableDate(date)) return regs.SetAl(kRefused);
  Machine& machine = dos_.Host();
  const int64_t timeUs = machine.Clock().MicrosSinceMidnight();
  machine.SetClockLocalUs(DaysFromCivil(date) * MachineClock::kMicrosPerDay + timeUs);
  regs.SetAl(kAccepted);
}

// INT 21h AH=2Ch: time, hour in CH, minute CL, second DH, hundredths DL.
void ClockServices::GetTime(Regs& regs) {
  const TimeOfDay time = TimeFromMicros(dos_.Host().Clock().MicrosSinceMidnight());
  regs.SetCh(static_cast<uint8_t>(time.hour));
  regs.SetCl(static_cast<uint8_t>(time.minute));
  regs.SetDh(static_cast<uint8_t>(time.second));
  regs.SetDl(static_cast<uint8_t>(time.hundredths));
}

// INT 21h AH=2Dh: set the time from CH, CL, DH, DL; AL 00h, or FFh when out of range.
void ClockServices::SetTime(Regs& regs) {
  const TimeOfDay time{regs.Ch(), regs.Cl(), regs.Dh(), regs.Dl()};
  if (!IsValidTime(time)) return regs.SetAl(kRefused);
  Machine& machine = dos_.Host();
  machine.SetClockLocalUs(machine.Clock().Day() * MachineClock::kMicrosPerDay + MicrosFromTime(time));
  regs.SetAl(kAccepted);
}

}  // namespace txpc::machine
