#pragma once
// FORMAT.COM: formats the diskette in a removable drive that the machine's
// configuration marks as a diskette drive, as DOS's FORMAT does: it asks for
// the diskette, empties it, gives it the layout of the size asked for (the
// drive's own by default), writes the system files for /S, sets the volume
// label, reports the space and offers another. Every other drive is refused
// and left as it is. Exit code 0, or 4 after an error.

#include "machine/dos/programs.h"

namespace txpc::standins {

inline constexpr std::string_view kFormatName = "FORMAT";

class FormatProgram : public machine::Program {
 public:
  void Run(machine::Machine& machine) override;
};

}  // namespace txpc::standins
