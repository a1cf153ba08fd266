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
#include "toolkit/tests/toolkit_fixture.h"
#include "toolkit/toolkit.h"

namespace txpc::toolkit::testing {

inline constexpr uint64_t kMs = 1000;

class ModalPc {
 public:
  // 1994-03-07 09:45:00 local unless the test names another start.
  explicit ModalPc(int64_t clockStartLocalUs = kMonday7March1994)
      : machine_(Config(dir_, clockStartLocalUs)) {}

  static constexpr int64_t kMonday7March1994 = (int64_t{8831} * 86'400 + 9 * 3600 + 45 * 60) * 1'000'000;

  machine::HeadlessMachine& Hm() { return machine_; }
  machine::Machine& Machine() { return machine_.Machine(); }
  std::filesystem::path Host(const std::string& name = "") const { return dir_.Path() / "C" / name; }

  void Run(const std::function<void(Toolkit&, runtime::Runtime&)>& body) {
    machine_.Run([&](machine::Machine& pc) {
      auto kit = Toolkit::Create(pc);
      if (!kit) throw std::runtime_error("no memory for the toolkit");
      runtime::Runtime rt(pc);
      rt.Screen().SetMode(machine::VideoMode::kGraphics640x480);
      MouseReset(**kit);
      body(**kit, rt);
    });
  }

  void Key(uint64_t atUs, std::string_view name) {
    const std::optional<machine::KeyStroke> stroke = machine::ParseKeyName(name);
    if (!stroke) throw std::invalid_argument("no key named " + std::string(name));
    machine_.KeyAt(atUs, *stroke);
    machine_.KeyUpAt(atUs + 20 * kMs, stroke->key);
  }
  // Keys from atUs on, one every stepUs.
  uint64_t Keys(uint64_t atUs, const std::vector<std::string_view>& names, uint64_t stepUs = 250 * kMs) {
    for (const std::string_view name : names) {
      Key(atUs, name);
      atUs += stepUs;
    }
    return atUs;
  }
  void Move(uint64_t atUs, int x, int y) {
    machine_.At(atUs, [x, y](machine::Machine& pc) { pc.MouseDriver()->HostMove(x, y); });
  }
  void Button(uint64_t atUs, bool down, int button = 0) {
    machine_.At(atUs, [down, button](machine::Machine& pc) { pc.MouseDriver()->HostButton(button, down); });
  }
  // Move there, press the left button, release it after heldUs.
  void Click(uint64_t atUs, int x, int y, uint64_t heldUs = 60 * kMs) {
    Move(atUs, x, y);
    Button(atUs, true);
    Button(atUs + heldUs, false);
  }

 private:
  static machine::MachineConfig Config(const TempDir& dir, int64_t clockStartLocalUs) {
    machine::MachineConfig config;
    config.clockStartLocalUs = clockStartLocalUs;
    config.mousePresent = true;
    machine::DriveConfig c;
    c.letter = 'C';
    c.hostRoot = dir.Path() / "C";
    std::filesystem::create_directories(c.hostRoot);
    config.drives = {c};
    return config;
  }

  TempDir dir_;
  machine::HeadlessMachine machine_;
};

}  // namespace txpc::toolkit::testing
