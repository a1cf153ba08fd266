#pragma once
// PagedCursor: the cursor of a pick list that shows a page of its lines at a
// time. The caller keeps the position (top, the line on the page's first row;
// current, the cursor's row on the page, from 1), so that it can outlive one
// call of the list; the cursor moves it by lines and by pages within bounds
// the list gives. Lines are 1 to lines; every move expects at least one.

#include <cstdint>

namespace txpc::toolkit {

struct PageBounds {
  int lines = 0;      // the list's length
  int pageLines = 0;  // the rows a page shows
  int pageStep = 0;   // the lines a page move goes
  // The shortest list that pages at all: the list menu pages only a list
  // longer than its page, TX_UTIL's picker already one that fills its step.
  int fewestLinesToPage = 0;
};

class PagedCursor {
 public:
  PagedCursor(const PageBounds& bounds, int16_t& top, int16_t& current)
      : bounds_(bounds), top_(top), current_(current) {}

  int16_t Top() const { return top_; }
  int16_t Current() const { return current_; }
  // The list line under the cursor.
  int16_t Line() const { return static_cast<int16_t>(top_ + current_ - 1); }
  bool CanPage() const { return bounds_.lines >= bounds_.fewestLinesToPage; }

  // The cursor on a row of the page (a click on a line).
  void Place(int16_t current) { current_ = current; }
  // A position the caller left past the list's end brought back onto it.
  void KeepOnList();

  // One line up or down, the page following at its edge; false when the
  // cursor was on the list's first (last) line already and nothing moved.
  bool LineUp();
  bool LineDown();
  // A page back: at the list's start the cursor goes to the first row.
  void PageUp();
  // A page on: a page that would reach past the list's end (or end on its
  // last line) becomes the last page, with the cursor moved on by a page
  // less one row, at most to the page's last row.
  void PageDown();

 private:
  PageBounds bounds_;
  int16_t& top_;
  int16_t& current_;
};

}  // namespace txpc::toolkit
