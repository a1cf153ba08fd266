#pragma once
// Reading a text file the user names (a script, a configuration file) whole,
// with a clear reason when it is no such file: a directory, a FIFO or a
// device is refused before it is opened, so nothing can block on it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "machine/result.h"

namespace txpc::host {

// what: "the script", "the configuration file". Errors read "cannot read the
// script DIR: it is a directory".
machine::Result<std::string, std::string> ReadTextFile(const std::filesystem::path& file,
                                                       std::string_view what, uintmax_t maxBytes);

}  // namespace txpc::host
