// Rendering the graphics screen (beside a copy of its pixels, the palette
// step in each form, the window's update as the pointer moves) and the
// latched read-modify-write that every drawing routine of the toolkit makes.

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <vector>

#include "machine/bench/bench_support.h"
#include "machine/frame.h"
#include "machine/frame_updater.h"
#include "machine/machine.h"
#include "machine/vga/palette_step.h"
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

// What a frame render is measured against: a copy of the frame's 1.2 MB of RGBA.
void BM_CopyFrameRgba(benchmark::State& state) {
  const std::vector<uint32_t> from(640 * 480, 0xFF123456);
  std::vector<uint32_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyFrameRgba);

// The palette step alone over a frame's plane words, in each form.
void BM_PaletteStep(benchmark::State& state, PaletteStep step) {
  if (!PaletteStepRuns(step)) {
    state.SkipWithError("this CPU does not run the form");
    return;
  }
  std::vector<uint32_t> words(80 * 480);
  for (uint32_t i = 0; i < words.size(); ++i) words[i] = i * 0x9E3779B9u;
  std::array<uint32_t, 16> palette{};
  for (uint32_t i = 0; i < 16; ++i) palette[i] = 0xFF000000u | i * 0x111111u;
  std::vector<uint32_t> out(words.size() * 8);
  for (auto _ : state) {
    ExpandPlaneWords(words, palette, out.data(), step);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_PaletteStep, Portable, PaletteStep::kPortable);
BENCHMARK_CAPTURE(BM_PaletteStep, ByteShuffle, PaletteStep::kByteShuffle);
BENCHMARK_CAPTURE(BM_PaletteStep, WideByteShuffle, PaletteStep::kWideByteShuffle);

// The window's frame while the pointer moves over a still graphics screen:
// only the pointer's rows are drawn again.
void BM_FrameUpdateWithThePointerMoving(benchmark::State& state) {
  Machine machine(BenchConfig());
  SetGraphicsMode(machine);
  for (uint32_t offset = 0; offset < 80 * 480; ++offset) {
    machine.Vga().DisplayPlanes().Store(offset, offset * 0x9E3779B9u, 0xFFFFFFFF);
  }
  Regs regs;
  regs.ax = 0x0000;  // reset the mouse driver, then show the pointer
  machine.Int(0x33, regs);
  regs.ax = 0x0001;
  machine.Int(0x33, regs);
  FrameUpdater updater;
  int step = 0;
  for (auto _ : state) {
    regs.ax = 0x0004;
    regs.cx = static_cast<uint16_t>(100 + step % 400);
    regs.dx = static_cast<uint16_t>(100 + step % 300);
    machine.Int(0x33, regs);
    benchmark::DoNotOptimize(updater.Update(machine).data());
    ++step;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameUpdateWithThePointerMoving);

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
