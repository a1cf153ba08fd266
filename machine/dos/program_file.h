#pragma once
// Reads the bytes of a program's executable for EXEC. A marker file is tiny: a
// larger file is read one byte past the limit and no further, enough to tell
// that it is no marker.

#include <string>
#include <string_view>

#include "machine/dos/dos_error.h"
#include "machine/result.h"

namespace txpc {

class Machine;

inline constexpr size_t kMaxProgramFileBytes = 128;

Result<std::string, DosError> ReadProgramFile(Machine& machine, std::string_view path);

}  // namespace txpc
