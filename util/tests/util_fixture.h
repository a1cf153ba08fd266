#pragma once
// TX_UTIL's interactive routines on the window's machine (window_fixture.h:
// a laid-out C:, the system font loaded from C:\TALVEX), with scripted keys
// and mouse events at machine times. The test's body runs in the home
// directory with TX_UTIL's default settings and the pointer shown as the
// arrow, as the main loop leaves it. A spy stands in for the command
// interpreter and keeps the command line of every start; another keeps the
// pointer shapes set.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "machine/dos/dos.h"
#include "machine/dos/programs.h"
#include "machine/machine.h"
#include "machine/vga/vga.h"
#include "runtime/runtime.h"
#include "toolkit/mouse.h"
#include "toolkit/pointer_shapes.h"
#include "toolkit/testing/modal_fixture.h"
#include "util/tests/window_fixture.h"
#include "util/utility_state.h"

namespace txpc::util::testing {

using toolkit::testing::kMs;
using toolkit::testing::ModalPc;

// The pointer shapes a program installs (INT 33h AX=9), by kind, with the
// machine time of each.
class PointerSpy {
 public:
  struct Change {
    uint64_t atUs = 0;
    int kind = 0;  // 1-5, or 0 for a shape that is none of them
  };

  explicit PointerSpy(machine::Machine& pc) : pc_(pc), previous_(pc.Interrupts().Vector(0x33)) {
    handle_ = pc.Interrupts().Install([this](machine::Regs& regs) {
      if (regs.ax == 0x0009)
        changes_.push_back({pc_.Clock().NowUs(), KindAt(machine::FarPtr{regs.es, regs.dx})});
      pc_.Interrupts().CallAt(previous_, regs);
    });
    pc.Interrupts().SetVector(0x33, handle_.Address());
  }
  ~PointerSpy() { pc_.Interrupts().SetVector(0x33, previous_); }
  PointerSpy(const PointerSpy&) = delete;
  PointerSpy& operator=(const PointerSpy&) = delete;

  const std::vector<Change>& Changes() const { return changes_; }

 private:
  int KindAt(machine::FarPtr masks) {
    toolkit::PointerMaskBlock block{};
    for (uint16_t i = 0; i < block.size(); ++i)
      block[i] = pc_.Peek8(masks.seg, static_cast<uint16_t>(masks.off + i));
    for (int kind = 1; kind <= 5; ++kind) {
      if (block == toolkit::BuildPointerMasks(kind)) return kind;
    }
    return 0;
  }

  machine::Machine& pc_;
  machine::FarPtr previous_;
  machine::ServiceHandle handle_;
  std::vector<Change> changes_;
};

class UtilPc {
 public:
  UtilPc() {
    screen_.Modal().Machine().Dos().Programs().Register(
        "COMMAND", [this] { return std::make_unique<InterpreterSpy>(commands_); });
  }

  // Keys, mouse moves and buttons at machine times.
  ModalPc& Input() { return screen_.Modal(); }
  UtilScreen& Screen() { return screen_; }
  machine::HeadlessMachine& Hm() { return screen_.Hm(); }
  std::filesystem::path HomeFile(const std::string& name) { return screen_.Modal().Host("TALVEX") / name; }
  // The command tails the interpreter was started with, as the spy read them.
  const std::vector<std::string>& Commands() const { return commands_; }
  const PointerSpy* Pointers() const { return pointers_.get(); }

  void Run(const std::function<void(UtilContext&)>& body) {
    screen_.Run([&](UtilContext& ctx) {
      ctx.rt.Files().ChDir("\\TALVEX");
      pointers_ = std::make_unique<PointerSpy>(ctx.machine);
      toolkit::PointerMaskBlock shape{};
      toolkit::SetPointerShape(ctx, shape, toolkit::kPointerArrow);
      toolkit::MouseShow(ctx);
      body(ctx);
    });
  }

  // Eight pixels of one colour from (x, y), x a multiple of 8, put straight
  // into the planes: a mark that stays until something draws over it.
  static void Mark(machine::Machine& pc, int x, int y, uint8_t colour) {
    uint32_t word = 0;
    for (int plane = 0; plane < 4; ++plane) {
      if ((colour >> plane) & 1) word |= 0xFFu << (8 * plane);
    }
    pc.Vga().DisplayPlanes().Store(static_cast<uint32_t>(y * 80 + x / 8), word, 0xFFFFFFFF);
  }

 private:
  class InterpreterSpy : public machine::Program {
   public:
    explicit InterpreterSpy(std::vector<std::string>& commands) : commands_(commands) {}
    void Run(machine::Machine& machine) override {
      runtime::Runtime rt(machine);
      commands_.push_back(rt.CommandTail());
    }

   private:
    std::vector<std::string>& commands_;
  };

  UtilScreen screen_;
  std::vector<std::string> commands_;
  std::unique_ptr<PointerSpy> pointers_;
};

}  // namespace txpc::util::testing
