/*
 * Checks how PagedCursor moves a highlight through a list shown one page at a time, under the
 * paging rules of two kinds of list. Each table row gives a start position and one move; the test
 * applies it and compares the new position, the result of a line move and the list line. A
 * separate test covers which list lengths can page at all.
 */
#include "toolkit/paged_cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace txpc::toolkit {
namespace {

// The list menu's page: 30 lines, 10 a page, paging only a longer list.
constexpr PageBounds kMenu30{30, 10, 10, 11};
// TX_UTIL's picker: a page of 16, a step of 16, paging from 16 lines on.
constexpr PageBounds kPicker20{20, 16, 16, 16};
// The last page starts at 32 - 16 + 1 = 17, exactly one step below the first.
constexpr PageBounds kPicker32{32, 16, 16, 16};

enum class Move { kLineUp, kLineDown, kPageUp, kPageDown, kKeepOnList };

// Here top is the list line at the head of the page and current the row within it, both counted
// from 1. Page moves and KeepOnList give no result to compare, so wantMoved stays true for them.
struct Case {
  std::string what;
  PageBounds bounds;
  int16_t top, current;
  Move move;
  int16_t wantTop, wantCurrent;
  bool wantMoved = true;  // for the line moves
};

TEST(PagedCursor, MovesByLinesAndPagesWithinTheBounds) {
  // The highest top for the menu is 30 - 10 + 1 = 21. PgDn from 1 reaches 11 and keeps row 3; from
  // 11 it reaches 21, the last page, and the cursor goes to row 10. On the 20-line picker 1 + 16 =
  // 17 is too far, so top stops at 20 - 16 + 1 = 5.
  const std::vector<Case> cases = {
      {"menu: PgDn from the top keeps the page line", kMenu30, 1, 3, Move::kPageDown, 11, 3},
      {"menu: PgDn onto the last page moves the cursor on", kMenu30, 11, 3, Move::kPageDown, 21, 10},
      {"menu: PgDn on the last page goes to its last line", kMenu30, 21, 5, Move::kPageDown, 21, 10},
      {"menu: PgUp a page back", kMenu30, 21, 5, Move::kPageUp, 11, 5},
      {"menu: PgUp past the start goes to the first line", kMenu30, 5, 4, Move::kPageUp, 1, 1},
      {"menu: Down on the list's last line", kMenu30, 21, 10, Move::kLineDown, 21, 10, false},
      {"menu: Up on the list's first line", kMenu30, 1, 1, Move::kLineUp, 1, 1, false},
      {"menu: Down at the page's foot scrolls", kMenu30, 1, 10, Move::kLineDown, 2, 10},
      {"menu: Up at the page's head scrolls", kMenu30, 5, 1, Move::kLineUp, 4, 1},
      {"picker: PgDn on 20 lines shows the last 16, cursor on the last row", kPicker20, 1, 1, Move::kPageDown,
       5, 16},
      {"picker: PgDn on 32 lines shows 17 to 32", kPicker32, 1, 4, Move::kPageDown, 17, 16},
      {"picker: a page of exactly the list's length", PageBounds{16, 16, 16, 16}, 1, 2, Move::kPageDown, 1,
       16},
      {"picker: Down on the last line", kPicker20, 5, 16, Move::kLineDown, 5, 16, false},
      {"picker: a cursor left past the end comes back", kPicker20, 30, 20, Move::kKeepOnList, 5, 16},
      {"picker: a cursor before the start comes back", kPicker20, -3, 0, Move::kKeepOnList, 1, 1},
  };
  for (const Case& c : cases) {
    int16_t top = c.top;
    int16_t current = c.current;
    // The cursor works on the caller's own top and current, so the checks below read the moved
    // position from these two locals.
    PagedCursor cursor(c.bounds, top, current);
    bool moved = true;
    switch (c.move) {
      case Move::kLineUp:
        moved = cursor.LineUp();
        break;
      case Move::kLineDown:
        moved = cursor.LineDown();
        break;
      case Move::kPageUp:
        cursor.PageUp();
        break;
      case Move::kPageDown:
        cursor.PageDown();
        break;
      case Move::kKeepOnList:
        cursor.KeepOnList();
        break;
    }
    EXPECT_EQ(top, c.wantTop) << c.what;
    EXPECT_EQ(current, c.wantCurrent) << c.what;
    EXPECT_EQ(moved, c.wantMoved) << c.what;
    EXPECT_EQ(cursor.Line(), top + current - 1) << c.what;
  }
}

// The fourth bound decides, not whether the list fits: 10 lines with a limit of 11 do not page and
// 11 do, while 16 lines on a 16-line page do page, because that limit is 16.
TEST(PagedCursor, TheShortestListThatPagesIsTheListsOwnRule) {
  int16_t top = 1;
  int16_t current = 1;
  EXPECT_FALSE(PagedCursor(PageBounds{10, 10, 10, 11}, top, current).CanPage());
  EXPECT_TRUE(PagedCursor(PageBounds{11, 10, 10, 11}, top, current).CanPage());
  EXPECT_FALSE(PagedCursor(PageBounds{15, 15, 16, 16}, top, current).CanPage());
  EXPECT_TRUE(PagedCursor(PageBounds{16, 16, 16, 16}, top, current).CanPage());
}

}  // namespace
}  // namespace txpc::toolkit
