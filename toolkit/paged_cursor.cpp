/*
 * Each move changes the caller's top and row through the held references first, then pulls the
 * pair back if it ran past an end of the list.
 */
#include "toolkit/paged_cursor.h"

#include <algorithm>

namespace txpc::toolkit {
namespace {

int16_t Narrow(int value) { return static_cast<int16_t>(value); }

// The lower limit wins: 3 lines on a page of 5 give a most of -1, and the result is still 1.
int16_t AtLeastOne(int value, int most) { return Narrow(std::max(1, std::min(value, most))); }

}  // namespace

void PagedCursor::KeepOnList() {
  if (bounds_.lines <= 0) return;
  top_ = AtLeastOne(top_, bounds_.lines - bounds_.pageLines + 1);
  current_ = AtLeastOne(current_, bounds_.pageLines);
}

bool PagedCursor::LineUp() {
  if (--current_ < 1) {
    --top_;
    current_ = 1;
  }
  if (top_ < 1) {
    top_ = 1;
    current_ = 1;
    return false;
  }
  return true;
}

bool PagedCursor::LineDown() {
  if (++current_ > bounds_.pageLines) {
    ++top_;
    current_ = Narrow(bounds_.pageLines);
  }
  if (top_ > bounds_.lines - bounds_.pageLines + 1) {
    --top_;
    current_ = Narrow(bounds_.pageLines);
    return false;
  }
  return true;
}

void PagedCursor::PageUp() {
  top_ = Narrow(top_ - bounds_.pageStep);
  if (top_ < 1) {
    top_ = 1;
    current_ = 1;
  }
}

void PagedCursor::PageDown() {
  top_ = Narrow(top_ + bounds_.pageStep);
  if (top_ + bounds_.pageStep > bounds_.lines) {
    top_ = Narrow(bounds_.lines - bounds_.pageStep + 1);
    // From row 1 on the sum reaches pageStep, which min then picks: 20 lines, step 5, top 12, row
    // 2 end at top 16, row 5.
    current_ = Narrow(std::min(current_ + bounds_.pageStep - 1, bounds_.pageStep));
  }
}

}  // namespace txpc::toolkit
