#pragma once
// DATE$, TIME$, TIMER and BEEP, all on the machine clock.

#include <string>

namespace txpc {

class Machine;

std::string Date(Machine& machine);  // "mm-dd-yyyy"
std::string Time(Machine& machine);  // "hh:mm:ss"
// Seconds since midnight at the resolution of the BIOS tick count; each call
// reads the count and so is a poll.
double Timer(Machine& machine);
// A machine event: the window front end may sound it.
void Beep(Machine& machine);

}  // namespace txpc
