// TX_UTIL listing a large directory, beside `ls -l` of the same directory: a
// headless run on a laid-out C: whose shell directory C:\TALVEX, where TX_UTIL
// opens, holds the kit's files and 2,000 or 8,000 more.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "host/bench/tx_util_run.h"
#include "host/session.h"
#include "machine/testing/temp_dir.h"
#include "shellkit/drive_layout.h"

namespace txpc::host {
namespace {

// C: with count files of ten bytes in C:\TALVEX, old enough (two seconds)
// that a search may remember what they store.
bool LayOut(const std::filesystem::path& c, int count) {
  if (!shellkit::InitDrive(c).Ok()) return false;
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%05d.DAT", i);
    std::ofstream(c / "TALVEX" / name, std::ios::binary) << "0123456789";
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(2'100));
  return true;
}

void BM_TxUtilShowsTheDirectory(benchmark::State& state) {
  const machine::testing::TempDir dir;
  if (!LayOut(dir.Path() / "c", static_cast<int>(state.range(0)))) return state.SkipWithError("no drive");
  const auto script = ParseScript("until-text \" Disk Label: \" 60s\npoweroff\n", "bench");
  if (!script.Ok()) return state.SkipWithError(script.Error().c_str());
  for (auto _ : state) {
    const BenchRun run = RunTxUtilOn(dir.Path() / "c", *script, 120'000'000);
    if (run.exitCode != kExitPoweredOff) return state.SkipWithError(run.errorText.c_str());
  }
}
BENCHMARK(BM_TxUtilShowsTheDirectory)->Arg(0)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_LsLongOfTheDirectory(benchmark::State& state) {
  const machine::testing::TempDir dir;
  if (!LayOut(dir.Path() / "c", static_cast<int>(state.range(0)))) return state.SkipWithError("no drive");
  const std::string command = "ls -l '" + (dir.Path() / "c" / "TALVEX").string() + "' >/dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) return state.SkipWithError("ls failed");
  }
}
BENCHMARK(BM_LsLongOfTheDirectory)->Arg(0)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace txpc::host
