#pragma once
// A small text data file written whole or not at all: the lines go to a
// temporary file beside it (the same name with the extension "$$$"), which
// takes the file's place only once it is complete and closed.

#include <span>
#include <string>
#include <string_view>

#include "toolkit/program.h"

namespace txpc::phone {

// "TELROS.CFG" gives "TELROS.$$$".
std::string TemporaryNameFor(std::string_view name);

// Each line followed by CR LF. A write that fails removes the temporary file,
// leaves the old file as it was and passes the runtime's error on.
void WriteLinesWhole(toolkit::ProgramContext& ctx, std::string_view name, std::span<const std::string> lines);

}  // namespace txpc::phone
