// What a scripted wait costs: TX_UTIL started on a laid-out C: drive and shown,
// then ten seconds of machine time waited out, or spent in until-text for a
// text that never comes (the script fails, as it should), beside the start alone.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "host/bench/tx_util_run.h"
#include "host/script.h"
#include "machine/testing/temp_dir.h"
#include "shellkit/drive_layout.h"

namespace txpc::host {
namespace {

constexpr const char* kShown = "until-text \" Disk Label: \" 10s\n";

void RunScript(benchmark::State& state, const std::string& scriptText) {
  const machine::testing::TempDir dir;
  if (!shellkit::InitDrive(dir.Path() / "c").Ok()) return state.SkipWithError("no drive laid out");
  const auto script = ParseScript(scriptText, "bench");
  if (!script.Ok()) return state.SkipWithError(script.Error().c_str());
  for (auto _ : state) benchmark::DoNotOptimize(RunTxUtilOn(dir.Path() / "c", *script, 60'000'000).exitCode);
}

void BM_StartTxUtil(benchmark::State& state) { RunScript(state, std::string(kShown) + "poweroff\n"); }
BENCHMARK(BM_StartTxUtil)->Unit(benchmark::kMillisecond);

void BM_StartTxUtilThenWait10s(benchmark::State& state) {
  RunScript(state, std::string(kShown) + "wait 10s\npoweroff\n");
}
BENCHMARK(BM_StartTxUtilThenWait10s)->Unit(benchmark::kMillisecond);

void BM_StartTxUtilThenUntilText10sForATextNeverShown(benchmark::State& state) {
  RunScript(state, std::string(kShown) + "until-text \"Never on this screen\" 10s\n");
}
BENCHMARK(BM_StartTxUtilThenUntilText10sForATextNeverShown)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace txpc::host
