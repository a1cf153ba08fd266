#pragma once
// Key reads on the BIOS keyboard ring (INT 16h), as INKEY$ and a waiting read
// give them: "" for no key, one character, or NUL and the scan code for a key
// without a character (F1 is "\0;").

#include <string>

namespace txpc::machine {
class Machine;
}  // namespace txpc::machine

namespace txpc::runtime {

// INKEY$: never waits; each call is a poll.
std::string InKey(machine::Machine& machine);
// Waits until a key is in the ring and takes it.
std::string WaitKey(machine::Machine& machine);

}  // namespace txpc::runtime
