#pragma once
// An independent model of what the 640x480 graphics screen should hold (one
// colour index a pixel), over a pattern painted first, and the comparison of
// the screen with it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "machine/vga/vga.h"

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

// The pattern straight into the planes, so that no register changes.
inline void PaintPatternOn(machine::Vga& card) {
  for (int y = 0; y < kHeight; ++y) {
    for (int column = 0; column < kWidth / 8; ++column) {
      uint32_t word = 0;
      for (int bit = 0; bit < 8; ++bit) {
        const uint8_t colour = PatternColour(column * 8 + bit, y);
        for (int plane = 0; plane < 4; ++plane) {
          if ((colour >> plane) & 1) word |= 1u << (8 * plane + 7 - bit);
        }
      }
      card.DisplayPlanes().Store(static_cast<uint32_t>(y * 80 + column), word, 0xFFFFFFFF);
    }
  }
}

// Every pixel against the model; the first few differences are reported.
inline ::testing::AssertionResult ScreenMatches(machine::Vga& card, const ScreenModel& model) {
  int differences = 0;
  std::string report;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t actual = card.PixelIndex(x, y);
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

}  // namespace txpc::toolkit::testing
