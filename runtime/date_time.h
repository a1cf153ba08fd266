#pragma once
// DATE$, TIME$, TIMER and BEEP, all on the machine clock.

#include <string>

namespace txpc::machine {
class Machine;
}  // namespace txpc::machine

namespace txpc::runtime {

std::string Date(machine::Machine& machine);  // "mm-dd-yyyy"
std::string Time(machine::Machine& machine);  // "hh:mm:ss"
// Seconds since midnight at the resolution of the BIOS tick count; each call
// reads the count and so is a poll.
double Timer(machine::Machine& machine);
// A machine event: the window front end may sound it.
void Beep(machine::Machine& machine);

}  // namespace txpc::runtime
