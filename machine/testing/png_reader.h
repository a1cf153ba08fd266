#pragma once
// Reads a PNG file back as a frame, for tests that compare screens with
// pictures kept beside them.

#include <filesystem>

#include "machine/frame.h"

namespace txpc::machine::testing {

// An empty frame when the file cannot be read.
Frame ReadPng(const std::filesystem::path& path);

}  // namespace txpc::machine::testing
