#pragma once
// txpc's command line.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "machine/result.h"

namespace txpc::host {

struct Options {
  std::optional<std::filesystem::path> config;
  std::vector<std::string> drives;  // each X=DIR[,flags]
  std::vector<std::string> serial;  // each COMn=WHAT[,settings]
  bool headless = false;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::filesystem::path> textDump;
  std::optional<double> maxTimeSeconds;
  std::optional<std::string> exec;
  std::optional<std::string> clock;
  // Lay out a fresh C: drive in this directory instead of running a machine.
  std::optional<std::filesystem::path> initDrive;
};

// The command line was not one to run with: --help (exit code 0, the text on
// standard output) or a mistake (non-zero, the text on standard error).
struct OptionsExit {
  int exitCode = 0;
  std::string text;
};

machine::Result<Options, OptionsExit> ParseOptions(int argc, const char* const* argv);

}  // namespace txpc::host
