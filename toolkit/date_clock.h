#pragma once
// The long date and the 12-hour clock on the bottom line of a graphical
// program's screen, drawn in the system font, with the name tables they use.

#include <cstdint>
#include <string>

#include "toolkit/program.h"
#include "toolkit/settings.h"
#include "toolkit/toolkit.h"

namespace txpc::toolkit {

// Each name carries its own punctuation and blank ("Monday, ", "March ",
// "th, "); a number outside its table leaves name unchanged.
void WeekdayName(int16_t day, std::string& name);  // 1 = Sunday to 7
void MonthName(int16_t month, std::string& name);  // 1 to 12
void DaySuffix(int16_t day, std::string& suffix);  // 1 to 31

// "Monday, March 7th, 1994" at (80, 425), shadowed double height, in the
// settings' text colour, over what the caller drew there; the pointer is
// hidden while it draws.
void ShowDate(ProgramContext& ctx, const ShellSettings& settings);
// A striped panel (438, 421)-(550, 444) with the clock ("09:45 AM") on it,
// drawn with the pointer hidden; time receives the clock text.
void ShowClock(ProgramContext& ctx, const ShellSettings& settings, std::string& time, int16_t stripe);

}  // namespace txpc::toolkit
