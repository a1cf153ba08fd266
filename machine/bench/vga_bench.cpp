// Rendering the graphics screen and the latched read-modify-write that every
// drawing routine of the toolkit makes.

#include <benchmark/benchmark.h>

#include "machine/bench/bench_support.h"
#include "machine/frame.h"
#include "machine/machine.h"
#include "machine/vga/vga.h"

namespace txpc::machine {
namespace {

using bench::BenchConfig;
using bench::SetGraphicsMode;

void BM_RenderGraphicsFrame(benchmark::State& state) {
  Machine machine(BenchConfig());
  SetGraphicsMode(machine);
  Vga& vga = machine.Vga();
  for (uint32_t offset = 0; offset < 80 * 480; ++offset) {
    vga.DisplayPlanes().Store(offset, offset * 0x9E3779B9u, 0xFFFFFFFF);
  }
  Frame frame;
  for (auto _ : state) {
    machine.RenderFrame(frame);
    benchmark::DoNotOptimize(frame.rgba.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderGraphicsFrame);

// Set/reset through a changing bit mask, each byte read first to load the
// latches: the inner loop of drawing text and lines.
void BM_LatchedByteWrite(benchmark::State& state) {
  Machine machine(BenchConfig());
  SetGraphicsMode(machine);
  Vga& vga = machine.Vga();
  machine.Out16(0x3CE, 0x0C00);  // set/reset colour 12
  machine.Out16(0x3CE, 0x0F01);  // enabled on all planes
  GraphicsController& graphics = vga.GraphicsRegisters();
  uint32_t offset = 0;
  for (auto _ : state) {
    graphics.Set(GraphicsController::kBitMask, static_cast<uint8_t>(offset));
    vga.WriteWindow(offset, vga.ReadWindow(offset));
    offset = (offset + 1) % (80 * 480);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LatchedByteWrite);

// The same through the machine's memory and port calls, as a program makes them.
void BM_LatchedByteWriteThroughMachine(benchmark::State& state) {
  Machine machine(BenchConfig());
  SetGraphicsMode(machine);
  machine.Out16(0x3CE, 0x0C00);
  machine.Out16(0x3CE, 0x0F01);
  machine.Out8(0x3CE, 0x08);
  uint16_t offset = 0;
  for (auto _ : state) {
    machine.Out8(0x3CF, static_cast<uint8_t>(offset));
    machine.Poke8(0xA000, offset, machine.Peek8(0xA000, offset));
    offset = static_cast<uint16_t>((offset + 1) % (80 * 480));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LatchedByteWriteThroughMachine);

}  // namespace
}  // namespace txpc::machine
