#pragma once
// A headless machine for the modal controls: drive C: over a temporary
// directory, a mouse, a fixed clock, and a deterministic input queue of keys
// and mouse events at machine times. The test's body runs as the machine's
// program with a toolkit, a runtime in the graphics mode and the mouse reset
// (its pointer hidden, as the controls expect it from their callers).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "machine/bios/keys.h"
#include "machine/mouse/mouse.h"
#include "machine/testing/headless_machine.h"
#include "runtime/runtime.h"
#include "toolkit/mouse.h"
#include "toolkit/program.h"
#include "toolkit/testing/input_queue.h"
#include "toolkit/testing/program_run.h"
#include "toolkit/testing/toolkit_fixture.h"
#include "toolkit/toolkit.h"

namespace txpc::toolkit::testing {

class ModalPc : public InputQueue {
 public:
  // 1994-03-07 09:45:00 local unless the test names another start.
  explicit ModalPc(int64_t clockStartLocalUs = kMonday7March1994)
      : InputQueue(machine_), machine_(Config(dir_, clockStartLocalUs, {})) {}
  // The same machine with the test's further devices (printers, serial ports).
  using Configure = std::function<void(machine::MachineConfig&, const std::filesystem::path& dir)>;
  ModalPc(int64_t clockStartLocalUs, const Configure& configure)
      : InputQueue(machine_), machine_(Config(dir_, clockStartLocalUs, configure)) {}

  static constexpr int64_t kMonday7March1994 = testing::kMonday7March1994;

  machine::HeadlessMachine& Hm() { return machine_; }
  machine::Machine& Machine() { return machine_.Machine(); }
  std::filesystem::path Host(const std::string& name = "") const { return dir_.Path() / "C" / name; }

  void Run(const std::function<void(ProgramContext&)>& body) {
    machine_.Run([&](machine::Machine& pc) {
      auto kit = Toolkit::Create(pc);
      if (!kit) throw std::runtime_error("no memory for the toolkit");
      runtime::Runtime rt(pc);
      rt.Screen().SetMode(machine::VideoMode::kGraphics640x480);
      ProgramContext ctx{pc, **kit, rt};
      running_ = &ctx;
      MouseReset(ctx);
      body(ctx);
      running_ = nullptr;
    });
  }
  // The context of the body while it runs, for input actions that act as the
  // program would.
  ProgramContext& Running() { return *running_; }

 private:
  static machine::MachineConfig Config(const TempDir& dir, int64_t clockStartLocalUs,
                                       const Configure& configure) {
    machine::MachineConfig config;
    config.clockStartLocalUs = clockStartLocalUs;
    config.mousePresent = true;
    machine::DriveConfig c;
    c.letter = 'C';
    c.hostRoot = dir.Path() / "C";
    std::filesystem::create_directories(c.hostRoot);
    config.drives = {c};
    if (configure) configure(config, dir.Path());
    return config;
  }

  TempDir dir_;
  machine::HeadlessMachine machine_;
  ProgramContext* running_ = nullptr;
};

}  // namespace txpc::toolkit::testing
