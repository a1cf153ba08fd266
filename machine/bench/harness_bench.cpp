// The harness's text search on the graphics screen, which scripted tests run
// while they wait for a screen to come up: each search made afresh, and the
// question asked again of an unchanged screen, as a wait asks it.

#include <benchmark/benchmark.h>

#include "machine/bench/bench_support.h"
#include "machine/screen/screen_text.h"
#include "machine/testing/headless_machine.h"
#include "machine/vga/vga.h"

namespace txpc::machine {
namespace {

using bench::BenchConfig;
using bench::SetGraphicsMode;

// A text that is not there: every font is tried over the whole screen.
void BM_ScreenHasTextMissOnABlankScreen(benchmark::State& state) {
  HeadlessMachine pc(BenchConfig());
  SetGraphicsMode(pc.Machine());
  for (auto _ : state) benchmark::DoNotOptimize(ScreenHasText(pc.Machine(), "Directory/File Utility"));
}
BENCHMARK(BM_ScreenHasTextMissOnABlankScreen)->Unit(benchmark::kMillisecond);

void BM_ScreenHasTextMissOnANoisyScreen(benchmark::State& state) {
  HeadlessMachine pc(BenchConfig());
  SetGraphicsMode(pc.Machine());
  Vga& vga = pc.Machine().Vga();
  for (uint32_t offset = 0; offset < 80 * 480; ++offset) {
    vga.DisplayPlanes().Store(offset, offset * 0x9E3779B9u, 0xFFFFFFFF);
  }
  for (auto _ : state) benchmark::DoNotOptimize(ScreenHasText(pc.Machine(), "Directory/File Utility"));
}
BENCHMARK(BM_ScreenHasTextMissOnANoisyScreen)->Unit(benchmark::kMillisecond);

void BM_ScreenHasTextAskedAgainOfAnUnchangedScreen(benchmark::State& state) {
  HeadlessMachine pc(BenchConfig());
  SetGraphicsMode(pc.Machine());
  for (auto _ : state) benchmark::DoNotOptimize(pc.ScreenHasText("Directory/File Utility"));
}
BENCHMARK(BM_ScreenHasTextAskedAgainOfAnUnchangedScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace txpc::machine
