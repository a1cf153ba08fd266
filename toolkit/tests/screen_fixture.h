#pragma once
// A toolkit machine in the 640x480 graphics mode with a patterned screen, an
// independent model of what the screen should hold (one colour index a pixel),
// and checks of the VGA registers that every drawing routine must leave as the
// runtime expects them.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/vga/vga.h"
#include "runtime/runtime.h"
#include "toolkit/testing/toolkit_fixture.h"

namespace txpc::toolkit::testing {

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;

// Every colour appears and neighbours differ, so a stray write shows.
inline uint8_t PatternColour(int x, int y) { return static_cast<uint8_t>((x * 5 + y * 3 + (x >> 3)) & 15); }

// What the screen should hold, pixel by pixel. A pixel right of the screen
// lands at the left of the next scan line, as a write to the plane would.
class ScreenModel {
 public:
  ScreenModel() : pixels_(kWidth * kHeight) {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) pixels_[y * kWidth + x] = PatternColour(x, y);
    }
  }
  void Set(int x, int y, uint8_t colour) {
    const long linear = static_cast<long>(y) * kWidth + x;
    if (linear >= 0 && linear < static_cast<long>(pixels_.size())) pixels_[linear] = colour;
  }
  uint8_t At(int x, int y) const { return pixels_[y * kWidth + x]; }
  void FillRect(int x1, int y1, int x2, int y2, uint8_t colour) {
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) Set(x, y, colour);
    }
  }
  void Outline(int x1, int y1, int x2, int y2, uint8_t colour) {
    FillRect(x1, y1, x2, y1, colour);
    FillRect(x1, y2, x2, y2, colour);
    FillRect(x1, y1, x1, y2, colour);
    FillRect(x2, y1, x2, y2, colour);
  }
  // A panel's two lines of hi on top and left and two of lo on right and bottom.
  void Bevel(int x1, int y1, int x2, int y2, uint8_t hi, uint8_t lo) {
    FillRect(x1 + 1, y1 + 1, x2 - 1, y1 + 1, hi);
    FillRect(x1 + 2, y1 + 2, x2 - 2, y1 + 2, hi);
    FillRect(x1 + 1, y1 + 1, x1 + 1, y2 - 1, hi);
    FillRect(x1 + 2, y1 + 2, x1 + 2, y2 - 2, hi);
    FillRect(x2 - 1, y1 + 1, x2 - 1, y2 - 1, lo);
    FillRect(x2 - 2, y1 + 2, x2 - 2, y2 - 2, lo);
    FillRect(x1 + 1, y2 - 1, x2 - 1, y2 - 1, lo);
    FillRect(x1 + 2, y2 - 2, x2 - 2, y2 - 2, lo);
  }

 private:
  std::vector<uint8_t> pixels_;
};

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

  // Straight into the planes, so that no register changes.
  void PaintPattern() {
    for (int y = 0; y < kHeight; ++y) {
      for (int column = 0; column < kWidth / 8; ++column) {
        uint32_t word = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const uint8_t colour = PatternColour(column * 8 + bit, y);
          for (int plane = 0; plane < 4; ++plane) {
            if ((colour >> plane) & 1) word |= 1u << (8 * plane + 7 - bit);
          }
        }
        Card().DisplayPlanes().Store(static_cast<uint32_t>(y * 80 + column), word, 0xFFFFFFFF);
      }
    }
  }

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

  // Every pixel against the model; the first few differences are reported.
  ::testing::AssertionResult Matches(const ScreenModel& model) {
    int differences = 0;
    std::string report;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const uint8_t actual = Card().PixelIndex(x, y);
        if (actual == model.At(x, y)) continue;
        if (++differences <= 8) {
          report += " (" + std::to_string(x) + "," + std::to_string(y) + ") is " + std::to_string(actual) +
                    " not " + std::to_string(model.At(x, y)) + ";";
        }
      }
    }
    if (differences == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differences << " pixels differ:" << report;
  }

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
