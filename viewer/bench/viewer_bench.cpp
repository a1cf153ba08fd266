// What the user waits for in TX_VIEW: a page drawn into video memory, and End
// on a file of more than 16,383 lines, which indexes every line first.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "machine/dos/dos.h"
#include "machine/dos/programs.h"
#include "machine/testing/headless_machine.h"
#include "machine/testing/temp_dir.h"
#include "runtime/runtime.h"
#include "toolkit/program.h"
#include "toolkit/toolkit.h"
#include "viewer/text_screen.h"
#include "viewer/text_viewer.h"

namespace txpc::viewer {
namespace {

// Times one FastPrintLines call per iteration; the machine and the toolkit are set up outside the
// loop and do not count.
void BM_PageRedraw(benchmark::State& state) {
  machine::MachineConfig config;
  config.clockStartLocalUs = 0;
  machine::Machine pc(config);
  auto kit = toolkit::Toolkit::Create(pc);
  if (!kit) return state.SkipWithError("no memory for the toolkit");
  runtime::Runtime rt(pc);
  toolkit::ProgramContext ctx{pc, **kit, rt};
  VideoState video;
  // At 80 columns from column 5, rows of 200 characters run past the right edge, so each one fills
  // its whole width.
  const std::vector<std::string> page(23, std::string(200, 'x'));
  for (auto _ : state) FastPrintLines(ctx, video, page, 23, 5, 80, 0x30);
}
BENCHMARK(BM_PageRedraw)->Unit(benchmark::kMicrosecond);

void BM_EndOnA16400LineFile(benchmark::State& state) {
  const machine::testing::TempDir dir;
  const std::filesystem::path& root = dir.Path();
  {
    // Binary mode keeps CR LF as written on hosts that translate line ends. The enclosing block
    // closes the file before the first machine reads it.
    std::ofstream file(root / "HUGE.TXT", std::ios::binary);
    for (int k = 1; k <= 16400; ++k) file << "line " << k << " of the benchmark's file\r\n";
    std::ofstream(root / "TX_VIEW.EXE", std::ios::binary) << machine::ProgramMarker("TX_VIEW");
  }
  for (auto _ : state) {
    // Each iteration builds its own machine, so no viewer state carries over; building it is
    // inside the timed loop and counts in the result.
    machine::MachineConfig config;
    config.clockStartLocalUs = 0;
    machine::DriveConfig c;
    c.letter = 'C';
    c.hostRoot = root;
    config.drives = {c};
    machine::HeadlessMachine hm(config);
    RegisterTextViewer(hm.Machine().Dos().Programs());
    hm.KeyAt(0, machine::KeyStroke{machine::Key::kEnd});
    hm.KeyUpAt(20'000, machine::Key::kEnd);
    // Escape is scheduled after End has been released; it is the key that ends the viewer and lets
    // RunProgram return.
    hm.KeyAt(100'000, machine::KeyStroke{machine::Key::kEscape});
    hm.KeyUpAt(120'000, machine::Key::kEscape);
    benchmark::DoNotOptimize(hm.RunProgram("C:\\TX_VIEW.EXE", " HUGE.TXT"));
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_EndOnA16400LineFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace txpc::viewer
