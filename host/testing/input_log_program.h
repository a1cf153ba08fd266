#pragma once
// INPUTLOG, a small program for the host's tests: it shows every key it reads
// and every left or right button press and release with the pointer's text
// cell, one line each, and ends on Esc. Tests read what it recorded from the
// screen (a text dump) or from the log they hand it.

#include <memory>
#include <string>
#include <vector>

#include "machine/dos/programs.h"

namespace txpc::host {

inline constexpr const char* kInputLogName = "INPUTLOG";

// Registers INPUTLOG; every line it shows is also appended to `log` when given.
void InstallInputLog(machine::ProgramRegistry& registry,
                     std::shared_ptr<std::vector<std::string>> log = nullptr);

}  // namespace txpc::host
