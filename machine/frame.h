#pragma once
// One rendered screen: what a window shows and a screenshot saves.

#include <cstdint>
#include <vector>

namespace txpc::machine {

struct Frame {
  int width = 0;
  int height = 0;
  // Row by row from the top; a pixel is R | G << 8 | B << 16 | A << 24.
  std::vector<uint32_t> rgba;
};

// Rows first to end - 1 of a frame.
struct RowSpan {
  int first = 0;
  int end = 0;

  bool Empty() const { return first >= end; }
  friend bool operator==(const RowSpan&, const RowSpan&) = default;
};

}  // namespace txpc::machine
