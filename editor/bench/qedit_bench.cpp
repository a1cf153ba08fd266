// What a user waits for in the editor window: one typed character and one
// cursor move on a full 78x25 window, with 30 and with 666 lines of text.
// Besides host time, each reports the video memory accesses and the machine
// time (polls) of one event, so that a step that draws more than it should
// shows whatever the host's speed.

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "editor/edit_state.h"
#include "editor/qedit.h"
#include "machine/machine.h"
#include "machine/memory.h"
#include "machine/vga/vga.h"
#include "runtime/runtime.h"
#include "toolkit/mouse.h"
#include "toolkit/toolkit.h"

namespace txpc::editor {
namespace {

// Counts the accesses to the graphics window on their way to the VGA.
class CountingWindow : public machine::MemoryWindow {
 public:
  explicit CountingWindow(machine::Vga& vga) : vga_(vga) {}
  uint8_t ReadWindow(uint32_t offset) override {
    ++accesses;
    return vga_.ReadWindow(offset);
  }
  void WriteWindow(uint32_t offset, uint8_t value) override {
    ++accesses;
    vga_.WriteWindow(offset, value);
  }
  uint64_t accesses = 0;

 private:
  machine::Vga& vga_;
};

struct Window {
  explicit Window(int lineCount) : kit(MakeToolkit(pc)), rt(pc), ctx{{pc, *kit, rt}, {}, ""}, core(ctx) {
    rt.Screen().SetMode(machine::VideoMode::kGraphics640x480);
    toolkit::MouseReset(ctx);
    for (int k = 1; k <= lineCount; ++k) {
      lines[static_cast<size_t>(k)] = std::string(78, static_cast<char>('a' + k % 26));
    }
    ed.rows = 25;
    ed.columns = 78;
    ed.tabWidth = 4;
    ed.frameOn = 1;
    int16_t start = kActionStart;
    core.Call(lines, key, start, ed);
    pc.Memory().MapGraphicsWindow(&counter);
  }
  ~Window() { pc.Memory().MapGraphicsWindow(&pc.Vga()); }

  void Event(const std::string& pending) {
    key = pending;
    action = kActionEvent;
    core.Call(lines, key, action, ed);
  }

  static std::unique_ptr<toolkit::Toolkit> MakeToolkit(machine::Machine& machine) {
    auto kit = toolkit::Toolkit::Create(machine);
    if (!kit) throw std::runtime_error("no memory for the toolkit");
    return std::move(*kit);
  }
  static machine::MachineConfig Config() {
    machine::MachineConfig config;
    config.clockStartLocalUs = 0;
    config.mousePresent = true;
    return config;
  }

  machine::Machine pc{Config()};
  std::unique_ptr<toolkit::Toolkit> kit;
  runtime::Runtime rt;
  EditorContext ctx;
  QEdit core;
  TextLines lines = TextLines(kLastTextLine + 1);
  EditState ed;
  std::string key;
  int16_t action = kActionEvent;
  CountingWindow counter{pc.Vga()};
};

void Report(benchmark::State& state, Window& window, uint64_t startUs) {
  const double events = static_cast<double>(state.iterations());
  state.counters["video_accesses"] = static_cast<double>(window.counter.accesses) / events;
  state.counters["machine_us"] = static_cast<double>(window.pc.Clock().NowUs() - startUs) / events;
}

// Insert mode at column 1 of a full line: the whole visible rest is drawn.
void BM_TypedCharacter(benchmark::State& state) {
  Window window(static_cast<int>(state.range(0)));
  const std::string line = window.lines[1];
  const uint64_t startUs = window.pc.Clock().NowUs();
  for (auto _ : state) {
    window.Event("x");
    state.PauseTiming();
    window.lines[1] = line;
    window.ed.cursorColumn = 1;
    state.ResumeTiming();
  }
  Report(state, window, startUs);
}
BENCHMARK(BM_TypedCharacter)->Arg(30)->Arg(666)->Unit(benchmark::kMicrosecond);

void BM_CursorMove(benchmark::State& state) {
  Window window(static_cast<int>(state.range(0)));
  window.ed.cursorColumn = 10;
  const uint64_t startUs = window.pc.Clock().NowUs();
  bool right = true;
  for (auto _ : state) {
    window.Event(ExtendedKey(right ? 77 : 75));
    right = !right;
  }
  Report(state, window, startUs);
}
BENCHMARK(BM_CursorMove)->Arg(30)->Arg(666)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace txpc::editor
