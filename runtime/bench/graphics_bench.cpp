// The runtime's heaviest screen statements: a flood fill of the whole screen,
// a screenful of graphics-mode PRINT with scrolling, and the capture and put of
// the dialler's saved rectangle.

#include <benchmark/benchmark.h>

#include <string>

#include "machine/testing/headless_machine.h"
#include "runtime/runtime.h"

namespace txpc::runtime {
namespace {

machine::MachineConfig BenchConfig() {
  machine::MachineConfig config;
  config.clockStartLocalUs = 0;
  return config;
}

// Runs body over a runtime in the graphics mode, as the machine's program.
template <class Body>
void InGraphics(benchmark::State& state, Body body) {
  machine::HeadlessMachine pc(BenchConfig());
  pc.Run([&](machine::Machine& machine) {
    Runtime rt(machine);
    rt.Screen().SetMode(machine::VideoMode::kGraphics640x480);
    for (auto _ : state) body(rt);
  });
}

void BM_PaintWholeScreen(benchmark::State& state) {
  int colour = 0;
  InGraphics(state, [&](Runtime& rt) { rt.Graphics().Paint(320, 240, 1 + (colour++ % 14), 15); });
}
BENCHMARK(BM_PaintWholeScreen)->Unit(benchmark::kMillisecond);

void BM_PrintScreenfulWithScrolling(benchmark::State& state) {
  const std::string line(79, 'x');
  InGraphics(state, [&](Runtime& rt) {
    for (int row = 0; row < 30; ++row) rt.Screen().PrintLine(line);
  });
}
BENCHMARK(BM_PrintScreenfulWithScrolling)->Unit(benchmark::kMillisecond);

void BM_CaptureAndPutDiallerRectangle(benchmark::State& state) {
  constexpr machine::FarPtr kBuffer{0x6000, 0};
  InGraphics(state, [&](Runtime& rt) {
    rt.Graphics().Capture(70, 214, 540, 293, kBuffer);
    rt.Graphics().Put(70, 214, kBuffer);
  });
}
BENCHMARK(BM_CaptureAndPutDiallerRectangle)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace txpc::runtime
