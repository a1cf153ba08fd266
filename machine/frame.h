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

// A rectangle of a frame: columns left to right - 1 of rows top to bottom - 1.
struct FrameArea {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool Empty() const { return left >= right || top >= bottom; }
  friend bool operator==(const FrameArea&, const FrameArea&) = default;
};

// The pixels of a frame that changed, as one range of columns a row; read
// back as rectangles of consecutive rows that share a range.
class FrameChanges {
 public:
  // Nothing changed yet, in a frame of this size.
  void Reset(int width, int height);
  // The area, cut to the frame, joins the changes of its rows.
  void Add(FrameArea area);
  void AddAll() { Add(FrameArea{0, 0, width_, static_cast<int>(rows_.size())}); }
  bool AnyInRows(int top, int bottom) const;
  bool Any() const { return AnyInRows(0, static_cast<int>(rows_.size())); }
  // Top to bottom.
  std::vector<FrameArea> Areas() const;

 private:
  struct Columns {
    int left = 0;
    int right = 0;
    friend bool operator==(const Columns&, const Columns&) = default;
  };
  int width_ = 0;
  std::vector<Columns> rows_;
};

}  // namespace txpc::machine
