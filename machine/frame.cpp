/*
 * Keeps one range of columns for each row of a frame, covering what changed there, and turns the
 * ranges into rectangles. Reset must come first, since Add cuts to the size it set and a fresh
 * object has no rows. A range with left >= right marks an untouched row.
 */
#include "machine/frame.h"

#include <algorithm>

namespace txpc::machine {

void FrameChanges::Reset(int width, int height) {
  width_ = width;
  rows_.assign(static_cast<size_t>(std::max(height, 0)), Columns{});
}

void FrameChanges::Add(FrameArea area) {
  const int left = std::max(area.left, 0);
  const int right = std::min(area.right, width_);
  if (left >= right) return;
  const int bottom = std::min(area.bottom, static_cast<int>(rows_.size()));
  for (int y = std::max(area.top, 0); y < bottom; ++y) {
    Columns& row = rows_[y];
    // One range has to cover both: 2 to 5 joined with 10 to 12 gives 2 to 12, unchanged columns
    // included.
    row = row.left >= row.right ? Columns{left, right}
                                : Columns{std::min(row.left, left), std::max(row.right, right)};
  }
}

bool FrameChanges::AnyInRows(int top, int bottom) const {
  bottom = std::min(bottom, static_cast<int>(rows_.size()));
  for (int y = std::max(top, 0); y < bottom; ++y) {
    if (rows_[y].left < rows_[y].right) return true;
  }
  return false;
}

std::vector<FrameArea> FrameChanges::Areas() const {
  std::vector<FrameArea> areas;
  for (int y = 0; y < static_cast<int>(rows_.size()); ++y) {
    const Columns row = rows_[y];
    if (row.left >= row.right) continue;
    // An untouched row in between fails the bottom test, so equal ranges on both sides stay two
    // areas.
    if (!areas.empty() && areas.back().bottom == y && areas.back().left == row.left &&
        areas.back().right == row.right) {
      ++areas.back().bottom;
    } else {
      areas.push_back(FrameArea{row.left, y, row.right, y + 1});
    }
  }
  return areas;
}

}  // namespace txpc::machine
