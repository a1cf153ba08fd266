#pragma once
// Reads a program's executable for EXEC through the file half of the kernel,
// exactly where a DOS open would find it. A marker file is tiny: a larger file
// is read one byte past the limit and no further, enough to tell that it is
// no marker.

#include <string>
#include <string_view>

#include "machine/dos/dos_error.h"
#include "machine/result.h"

namespace txpc::machine {

class Machine;

inline constexpr size_t kMaxProgramFileBytes = 128;

struct ProgramFile {
  std::string bytes;
  std::string fullPath;  // drive, directories and name, as DOS 3 hands it to the program
};

Result<ProgramFile, DosError> ReadProgramFile(Machine& machine, std::string_view path);

}  // namespace txpc::machine
