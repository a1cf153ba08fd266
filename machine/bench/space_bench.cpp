// Free space on a drive with a quota, which counts the clusters its files
// take: INT 21h 36h asked again and again, and a write that grows a file, on
// a drive of 0, 2,000 or 8,000 files.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "machine/bench/bench_support.h"
#include "machine/testing/dos_test_support.h"
#include "machine/testing/temp_dir.h"

namespace txpc::machine {
namespace {

using testing::kScratchSegment;

std::unique_ptr<Machine> QuotaMachine(const testing::TempDir& dir, int files) {
  for (int i = 0; i < files; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%05d.DAT", i);
    dir.Write(name, "0123456789");
  }
  MachineConfig config = testing::ConfigWithDriveC(dir.Path());
  config.drives[0].quotaBytes = 64u << 20;
  return std::make_unique<Machine>(config);
}

Regs PathCall(Machine& machine, uint16_t ax, const std::string& path) {
  testing::PutBytes(machine, kScratchSegment, testing::kPath, path + '\0');
  Regs regs;
  regs.ax = ax;
  regs.ds = kScratchSegment;
  regs.dx = testing::kPath;
  return testing::Int21(machine, regs);
}

void BM_FreeSpaceOnAQuotaDrive(benchmark::State& state) {
  const testing::TempDir dir;
  const auto machine = QuotaMachine(dir, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Regs regs;
    regs.ax = 0x3600;  // INT 21h AH=36h: free space of C:
    regs.dx = 3;
    benchmark::DoNotOptimize(testing::Int21(*machine, regs).bx);
  }
}
BENCHMARK(BM_FreeSpaceOnAQuotaDrive)->Arg(0)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

// 512 bytes appended to one file for every iteration.
void BM_AppendingWriteOnAQuotaDrive(benchmark::State& state) {
  const testing::TempDir dir;
  const auto machine = QuotaMachine(dir, static_cast<int>(state.range(0)));
  const Regs created = PathCall(*machine, 0x3C00, "GROWS.DAT");
  if (created.Carry()) return state.SkipWithError("no file");
  testing::PutBytes(*machine, kScratchSegment, testing::kBuffer, std::string(512, 'g'));
  for (auto _ : state) {
    Regs regs;
    regs.ax = 0x4000;  // INT 21h AH=40h: write CX bytes from DS:DX
    regs.bx = created.ax;
    regs.cx = 512;
    regs.ds = kScratchSegment;
    regs.dx = testing::kBuffer;
    benchmark::DoNotOptimize(testing::Int21(*machine, regs).ax);
  }
}
BENCHMARK(BM_AppendingWriteOnAQuotaDrive)->Arg(0)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace txpc::machine
