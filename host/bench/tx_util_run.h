#pragma once
// What the benchmarks share: one headless run of TX_UTIL's machine, a C:
// drive and a script, built the same way for every iteration.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/script.h"

namespace txpc::host {

struct BenchRun {
  int exitCode = 0;
  std::string errorText;
};

// The machine booted on C: at c (clock at 0, the stand-ins and TX_UTIL
// registered), driven by script for at most maxTimeUs of machine time.
BenchRun RunTxUtilOn(const std::filesystem::path& c, const std::vector<ScriptStep>& script,
                     uint64_t maxTimeUs);

}  // namespace txpc::host
