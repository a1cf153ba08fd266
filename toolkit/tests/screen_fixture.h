#pragma once
// A toolkit machine in the 640x480 graphics mode with a patterned screen, its
// model (toolkit/testing/screen_model.h), and checks of the VGA registers that
// every drawing routine must leave as the runtime expects them.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/vga/vga.h"
#include "runtime/runtime.h"
#include "toolkit/testing/screen_model.h"
#include "toolkit/testing/toolkit_fixture.h"

namespace txpc::toolkit::testing {

class ScreenPc : public ToolkitPc {
 public:
  ScreenPc() {
    machine::Regs regs;
    regs.ax = 0x0012;
    Machine().Int(0x10, regs);
    // The program's runtime starts on the graphics screen, as the programs' own do.
    StartRuntime();
    PaintPattern();
  }

  machine::Vga& Card() { return Machine().Vga(); }

  // The screen as it is now, as a model to change and compare with later.
  ScreenModel Snapshot() {
    ScreenModel model;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) model.Set(x, y, Card().PixelIndex(x, y));
    }
    return model;
  }

  void PaintPattern() { PaintPatternOn(Card()); }

  // A block of conventional memory from DOS, filled with bytes.
  machine::FarPtr Load(std::span<const uint8_t> bytes) {
    machine::Regs regs;
    regs.SetAh(0x48);
    regs.bx = static_cast<uint16_t>((bytes.size() + 15) / 16);
    Machine().Int(0x21, regs);
    const machine::FarPtr at{regs.ax, 0};
    for (size_t i = 0; i < bytes.size(); ++i) {
      Machine().Poke8(at.seg, static_cast<uint16_t>(i), bytes[i]);
    }
    return at;
  }

  ::testing::AssertionResult Matches(const ScreenModel& model) { return ScreenMatches(Card(), model); }

  // Map mask 0Fh, Enable Set/Reset 0, Bit Mask FFh, mode 0, don't care 0Fh,
  // function select and rotate 0.
  ::testing::AssertionResult RegistersDefault() {
    const machine::GraphicsController& gc = Card().GraphicsRegisters();
    std::string wrong;
    if (Card().SequencerRegisters().MapMask() != 0x0F) wrong += " map mask";
    if (gc.Get(machine::GraphicsController::kEnableSetReset) != 0) wrong += " enable set/reset";
    if (gc.Get(machine::GraphicsController::kBitMask) != 0xFF) wrong += " bit mask";
    if (gc.Get(machine::GraphicsController::kMode) != 0) wrong += " mode";
    if (gc.Get(machine::GraphicsController::kColourDontCare) != 0x0F) wrong += " don't care";
    if (gc.Get(machine::GraphicsController::kDataRotate) != 0) wrong += " data rotate";
    if (wrong.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "registers not in the default state:" << wrong;
  }
};

// A deterministic pseudo-random byte table, so that fonts hold every bit pattern.
inline std::vector<uint8_t> NoiseBytes(size_t count, uint32_t seed) {
  std::vector<uint8_t> bytes(count);
  for (uint8_t& b : bytes) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<uint8_t>(seed >> 16);
  }
  return bytes;
}

}  // namespace txpc::toolkit::testing
