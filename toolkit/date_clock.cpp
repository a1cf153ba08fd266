/*
 * Builds the long date and the 12-hour clock text from the runtime's date and time strings and
 * draws both through GPrint at the same height. The lookup functions write into the caller's
 * string only for a number in range, so ShowDate starts from empty strings and joins whatever they
 * fill in. ShowClock repaints its own panel on each call, while ShowDate draws text alone.
 */
#include "toolkit/date_clock.h"

#include <array>
#include <string_view>

#include "runtime/date_time.h"
#include "runtime/runtime.h"
#include "toolkit/gprint.h"
#include "toolkit/mouse.h"
#include "toolkit/strings.h"

namespace txpc::toolkit {
namespace {

constexpr std::array<std::string_view, 7> kWeekdays = {"Sunday, ",   "Monday, ", "Tuesday, ", "Wednesday, ",
                                                       "Thursday, ", "Friday, ", "Saturday, "};
constexpr std::array<std::string_view, 12> kMonths = {"January ",   "February ", "March ",    "April ",
                                                      "May ",       "June ",     "July ",     "August ",
                                                      "September ", "October ",  "November ", "December "};
constexpr int16_t kPitch = 10;
constexpr int16_t kClockLeft = 438, kClockTop = 421, kClockRight = 550, kClockBottom = 444;
constexpr int16_t kPanelGrey = 8;

// The colour is worked out from the background colour in the settings; 0 stands if GetTextColour
// sets nothing.
int16_t TextColour(const ShellSettings& settings) {
  int16_t colour = 0;
  GetTextColour(settings, settings.backgroundColour, colour);
  return colour;
}

int TwoDigitValue(std::string_view text, size_t at) { return ValLong(text.substr(at, 2)); }

}  // namespace

void WeekdayName(int16_t day, std::string& name) {
  if (day >= 1 && day <= 7) name = kWeekdays[static_cast<size_t>(day - 1)];
}

void MonthName(int16_t month, std::string& name) {
  if (month >= 1 && month <= 12) name = kMonths[static_cast<size_t>(month - 1)];
}

void DaySuffix(int16_t day, std::string& suffix) {
  if (day < 1 || day > 31) return;
  // Multiples of ten and 11 to 19 are mapped to 0 and so take "th": 12 gives 0, but 22 gives 2 and
  // "nd".
  switch (day % 10 == 0 || (day > 10 && day < 20) ? 0 : day % 10) {
    case 1:
      suffix = "st, ";
      break;
    case 2:
      suffix = "nd, ";
      break;
    case 3:
      suffix = "rd, ";
      break;
    default:
      suffix = "th, ";
      break;
  }
}

void ShowDate(ProgramContext& ctx, const ShellSettings& settings) {
  const std::string date = runtime::Date(ctx.rt.Machine());  // mm-dd-yyyy
  const auto month = static_cast<int16_t>(TwoDigitValue(date, 0));
  const auto day = static_cast<int16_t>(TwoDigitValue(date, 3));
  std::string weekday, monthName, suffix;
  WeekdayName(static_cast<int16_t>(DayOfWeek(date)), weekday);
  MonthName(month, monthName);
  DaySuffix(day, suffix);
  // A leading zero is dropped: "03-07-1994" gives "7", "03-17-1994" gives "17".
  const std::string dayText = date[3] == '0' ? date.substr(4, 1) : date.substr(3, 2);
  const std::string text = weekday + monthName + dayText + suffix + date.substr(date.size() - 4);
  // Nothing is cleared and the pointer is left as it is: the caller owns the panel.
  GPrint(ctx, settings.systemFontPointer, text, 80, 425, kStyleShadowedTall, TextColour(settings), kPitch, 0,
         0);
}

void ShowClock(ProgramContext& ctx, const ShellSettings& settings, std::string& time, int16_t stripe) {
  const std::string now = runtime::Time(ctx.rt.Machine());  // hh:mm:ss, 24-hour
  // The added 100 keeps the hour at three digits, so cutting the first one leaves a zero-padded
  // pair. "21:45:30" gives 121, hence PM, then 109, and the text "09:45 PM"; noon stays 112 and
  // shows as 12.
  int h = TwoDigitValue(now, 0) + 100;
  const std::string suffix = h > 111 ? "PM" : "AM";
  if (h > 112) h -= 12;
  time = std::to_string(h).substr(1) + now.substr(2, 3) + " " + suffix;

  MouseHide(ctx);
  ctx.rt.Graphics().Line(kClockLeft, kClockTop, kClockRight, kClockBottom, kPanelGrey,
                         runtime::LineShape::kFilledBox);
  // Every second row from 421 to 443 is striped, twelve in all; the grey box must come first, as
  // it would cover them.
  for (int y = kClockTop; y <= kClockBottom - 1; y += 2)
    ctx.rt.Graphics().Line(kClockLeft, y, kClockRight, y, stripe);
  GPrint(ctx, settings.systemFontPointer, time, 450, 425, kStyleShadowedTall, TextColour(settings), kPitch, 0,
         0);
  MouseShow(ctx);
}

}  // namespace txpc::toolkit
