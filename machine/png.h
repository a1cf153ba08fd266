#pragma once
// Saves a rendered screen as a PNG file (8-bit RGBA).

#include <filesystem>
#include <string>

#include "machine/frame.h"
#include "machine/result.h"

namespace txpc::machine {

// Writes through a temporary file beside the target and renames it into place,
// so a failed write never leaves a partial picture under the name.
Result<Done, std::string> WritePng(const Frame& frame, const std::filesystem::path& path);

}  // namespace txpc::machine
