/*
 * Drives ListMenu with keys and mouse events queued at machine times, then checks the chosen line,
 * the text handed back and the screen. Events are queued first, because RunMenu then runs the menu
 * as the machine's program until it returns. The count and width arguments carry values both ways,
 * so RunMenu gathers them in an Outcome with the state seen right after the call. The tests cover
 * paging, click zones, held buttons, typed-ahead keys, and restoring or keeping the screen.
 */
#include "toolkit/list_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/machine.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/testing/modal_fixture.h"
#include "toolkit/testing/screen_cells.h"

namespace txpc::toolkit {
namespace {

using testing::CellsAt;
using testing::kMs;
using testing::ModalPc;

// The menu's first line at text row 10, column 21: C = 160, R = 160.
constexpr int16_t kRow = 10;
constexpr int16_t kCol = 20;
// Character cells are 8 pixels wide and 16 high, which turns the text position into the pixel
// positions that the clicks use.
constexpr int kC = 8 * kCol;
constexpr int kR = 16 * kRow;

// "  Line 01   " ...: twelve characters with leading and trailing blanks.
std::vector<std::string> Lines(int count) {
  // Element 0 is a placeholder: menu lines are numbered from 1, so items[n] is line n and 0 is
  // free to mean cancelled.
  std::vector<std::string> items(1);
  for (int i = 1; i <= count; ++i)
    items.push_back("  Line " + std::string(i < 10 ? "0" : "") + std::to_string(i) + "   ");
  return items;
}

struct Menu {
  int lines = 30;
  int16_t width = 20;
  int16_t maxRow = kRow + 10;
};

// Going in, count is the number of lines and width the menu's width. Coming back, count is the
// chosen line and width is 1, or both are 0 on cancel. The text "unchanged" shows whether the menu
// wrote a choice, and itemsLeft whether it emptied the list.
struct Outcome {
  int16_t count = 0;
  int16_t width = 0;
  std::string choice = "unchanged";
  size_t itemsLeft = 0;
  bool pointerShown = true;
  uint64_t returnedAtUs = 0;
};

// The caller must queue its events before this call. The pointer and the clock are read inside the
// body, before the program ends.
Outcome RunMenu(ModalPc& pc, const Menu& menu) {
  Outcome out;
  pc.Run([&](ProgramContext& ctx) {
    std::vector<std::string> items = Lines(menu.lines);
    out.count = static_cast<int16_t>(menu.lines);
    out.width = menu.width;
    ListMenu(ctx, items, "Pick one", out.count, out.choice, out.width, kRow, kCol, menu.maxRow);
    out.itemsLeft = items.size();
    out.pointerShown = pc.Machine().MouseDriver()->PointerVisible();
    out.returnedAtUs = pc.Machine().Clock().NowUs();
  });
  return out;
}

Outcome WithKeys(const Menu& menu, const std::vector<std::string_view>& keys) {
  ModalPc pc;
  pc.Keys(100 * kMs, keys);
  return RunMenu(pc, menu);
}

TEST(ListMenuTest, Paging) {
  struct Case {
    int lines;
    std::vector<std::string_view> keys;
    int16_t count;
  };
  const std::vector<Case> cases = {
      {30, {"Enter"}, 1},
      {30, {"Down", "Enter"}, 2},
      {30, {"PgDn", "Enter"}, 11},
      {30, {"Down", "Down", "PgDn", "Enter"}, 13},
      {30, {"Down", "Down", "PgDn", "PgDn", "Enter"}, 30},  // top 21, the highlight at min(3 + 9, 10)
      {30, {"PgDn", "PgDn", "Enter"}, 30},
      {30, {"PgDn", "PgDn", "PgDn", "Up", "Enter"}, 29},
      {30, {"Down", "Down", "Down", "Down", "PgDn", "PgUp", "Enter"}, 5},
      {30, {"PgDn", "PgUp", "PgUp", "Enter"}, 1},
      {30, {"Up", "Enter"}, 1},
      {30, {"PgUp", "Down", "Enter"}, 2},
      {3, {"PgDn", "Enter"}, 1},
      {3, {"Down", "PgUp", "Enter"}, 2},
      {3, {"Down", "Down", "Down", "Down", "Enter"}, 3},
      {3, {"Up", "Down", "Up", "Enter"}, 1},
  };
  for (const Case& c : cases) {
    ModalPc pc;
    pc.Keys(100 * kMs, c.keys);
    const Outcome out = RunMenu(pc, {c.lines});
    std::string sequence;
    for (const std::string_view key : c.keys) sequence += std::string(key) + " ";
    EXPECT_EQ(out.count, c.count) << c.lines << " lines: " << sequence;
    EXPECT_EQ(out.width, 1) << sequence;
    // The choice loses its two leading blanks but keeps the trailing ones.
    EXPECT_EQ(out.choice, Lines(c.lines)[static_cast<size_t>(c.count)].substr(2)) << sequence;
    EXPECT_EQ(out.itemsLeft, 0u);
    EXPECT_FALSE(out.pointerShown);
  }
  // Down past the end of a long list stays on its last line.
  std::vector<std::string_view> downs(40, "Down");
  ModalPc pc;
  pc.Keys(100 * kMs, downs, 60 * kMs);
  pc.Key(4 * 1000 * kMs, "Enter");
  EXPECT_EQ(RunMenu(pc, {30}).count, 30);
}

TEST(ListMenuTest, EscCancelsAndEmptyListsReturnAtOnce) {
  const Outcome out = WithKeys({30}, {"Down", "Esc"});
  EXPECT_EQ(out.count, 0);
  EXPECT_EQ(out.width, 0);
  EXPECT_EQ(out.choice, "unchanged");
  EXPECT_EQ(out.itemsLeft, 0u);

  ModalPc pc;
  std::vector<uint8_t> before, after;
  // Its count is still 0 when passed in, and that makes the list empty although items holds three
  // lines. No key is queued, so the menu must return by itself, with no pixel changed.
  Outcome none;
  pc.Run([&](ProgramContext& ctx) {
    before = pc.Hm().GraphicsScreen().pixels;
    std::vector<std::string> items = Lines(3);
    none.width = 20;
    ListMenu(ctx, items, "Pick one", none.count, none.choice, none.width, kRow, kCol, kRow + 10);
    after = pc.Hm().GraphicsScreen().pixels;
    none.returnedAtUs = pc.Machine().Clock().NowUs();
  });
  EXPECT_EQ(none.count, 0);
  EXPECT_EQ(none.width, 0);
  EXPECT_EQ(none.choice, "unchanged");
  EXPECT_EQ(before, after);
}

TEST(ListMenuTest, ClickZonesWithExclusiveBounds) {
  // Down, the click, Down, Enter: a click that does nothing ends on line 3, a
  // click outside cancels (0), a click on a line chooses it at once, and a
  // button's step shows in the line chosen at the end.
  constexpr int16_t kNothing = 3;
  constexpr int16_t kCancelled = 0;
  struct Case {
    const char* what;
    int lines;
    int x, y;
    int16_t count;
  };
  // Line n of the page starts at y = kR - 16 + 16 * (n - 1). The fourth covers 192 to 207, so 197
  // falls inside it.
  const int line4 = kR - 16 + 3 * 16 + 5;
  const int buttonX = kC - 24;
  const std::vector<Case> cases = {
      {"fourth line", 30, kC, line4, 4},
      {"first line, left edge", 30, kC - 4, kR - 16, 1},
      {"list left bound", 30, kC - 5, line4, kNothing},
      {"list top bound", 30, kC, kR - 17, kNothing},
      {"list right edge", 30, kC + 8 * 20 + 4, line4, 4},
      {"list right bound", 30, kC + 8 * 20 + 5, line4, kNothing},
      {"last line", 30, kC, 16 * 20 - 18, 10},
      {"list bottom bound", 30, kC, 16 * 20 - 17, kNothing},
      {"outside left", 30, kC - 43, line4, kCancelled},
      {"left bound", 30, kC - 42, line4 + 40, kNothing},
      {"outside right", 30, kC + 8 * 20 + 9, line4, kCancelled},
      {"right bound", 30, kC + 8 * 20 + 8, line4, kNothing},
      {"outside top", 30, kC, kR - 39, kCancelled},
      {"top bound", 30, kC, kR - 38, kNothing},
      {"outside bottom", 30, kC, 16 * 20 - 10, kCancelled},
      {"bottom bound", 30, kC, 16 * 20 - 11, kNothing},
      {"line up", 30, buttonX, kR - 20, 2},
      {"line up left bound", 30, kC - 37, kR - 20, kNothing},
      {"line up right bound", 30, kC - 11, kR - 20, kNothing},
      {"line up top bound", 30, buttonX, kR - 33, kNothing},
      {"line down", 30, buttonX, kR + 6, 4},
      {"between line up and down", 30, buttonX, kR - 7, kNothing},
      {"page up", 30, buttonX, kR + 30, 2},
      {"between page up and down", 30, buttonX, kR + 45, kNothing},
      {"page down", 30, buttonX, kR + 60, 13},
      {"below page down", 30, buttonX, kR + 71, kNothing},
      {"under the buttons chooses", 30, buttonX, kR + 85, 2},
      {"under the buttons bottom bound", 30, buttonX, kR + 98, kNothing},
      {"under the buttons left bound", 30, kC - 37, kR + 85, kNothing},
      {"no page up without scrolling", 3, buttonX, kR + 30, kNothing},
      {"page down place without scrolling", 3, buttonX, kR + 60, kCancelled},
  };
  for (const Case& c : cases) {
    ModalPc pc;
    pc.Key(100 * kMs, "Down");
    // The button is down for 60 ms, much less than the 5 ticks (about 275 ms) waited around a
    // step, so a click on a button steps just once.
    pc.Click(400 * kMs, c.x, c.y);
    pc.Keys(1000 * kMs, {"Down", "Enter"});
    const Outcome out = RunMenu(pc, {c.lines});
    EXPECT_EQ(out.count, c.count) << c.what << " at " << c.x << "," << c.y;
    EXPECT_EQ(out.width, c.count == kCancelled ? 0 : 1) << c.what;
    EXPECT_FALSE(out.pointerShown) << c.what;
  }
  // A key read in the poll that steps by a button is acted on after the step.
  {
    ModalPc both;
    both.Key(100 * kMs, "Down");
    both.Move(300 * kMs, buttonX, kR + 6);
    both.Hm().At(400 * kMs, [&both](machine::Machine& m) {
      StuffKeys(both.Running(), "\r");
      m.MouseDriver()->HostButton(0, true);
    });
    both.Button(460 * kMs, false);
    EXPECT_EQ(RunMenu(both, {30}).count, 3);
  }
  // Below a short scrolling page that place lies outside the menu, and still chooses.
  ModalPc pc;
  pc.Key(100 * kMs, "Down");
  pc.Click(400 * kMs, buttonX, kR + 85);
  const Outcome shortPage = RunMenu(pc, {30, 20, kRow + 3});
  EXPECT_EQ(shortPage.count, 2);
  EXPECT_EQ(shortPage.width, 1);
}

TEST(ListMenuTest, HeldButtonWaitsBeforeItsFirstTwoSteps) {
  {
    // Held for 500 ms: a wait of 5 ticks, a step, a wait, a step.
    ModalPc pc;
    // Five ticks last about 275 ms, so the second wait is still running when the button is
    // released at 600 ms. Its step is made all the same, and the next poll finds the button up: 1
    // + 2 = 3.
    pc.Click(100 * kMs, kC - 24, kR + 6, 500 * kMs);
    pc.Key(1500 * kMs, "Enter");
    EXPECT_EQ(RunMenu(pc, {100, 20, kRow + 10}).count, 3);
  }
  {
    // Held for a second: after the two waited steps it steps at every poll.
    ModalPc pc;
    // The two waits use about 550 ms of the second, which leaves some 450 ms of stepping at each
    // poll. How many steps fit depends on the polling, so only a lower limit is checked; 100 lines
    // leave room for them.
    pc.Click(100 * kMs, kC - 24, kR + 6, 1000 * kMs);
    pc.Key(1500 * kMs, "Enter");
    EXPECT_GT(RunMenu(pc, {100, 20, kRow + 10}).count, 20);
  }
}

TEST(ListMenuTest, ChoosingByClickWaitsForTheRelease) {
  ModalPc pc;
  // The press at y 150 falls on the first line, which covers 144 to 159. The release comes at 800
  // ms, and the menu may not return before it, or its caller could find the button still down.
  pc.Click(100 * kMs, kC, kR - 10, 700 * kMs);
  const Outcome out = RunMenu(pc, {30});
  EXPECT_EQ(out.count, 1);
  EXPECT_EQ(out.choice, "Line 01   ");
  EXPECT_GE(out.returnedAtUs, 800 * kMs);
  EXPECT_FALSE(out.pointerShown);
}

TEST(ListMenuTest, TypeAheadIsEmptiedAfterEachRedraw) {
  ModalPc pc;
  pc.Hm().KeyAt(100 * kMs, *machine::ParseKeyName("Down"));
  pc.Hm().KeyAt(100 * kMs, *machine::ParseKeyName("Down"));
  pc.Hm().KeyAt(100 * kMs, *machine::ParseKeyName("Down"));
  pc.Hm().KeyAt(100 * kMs, *machine::ParseKeyName("Down"));
  pc.Key(500 * kMs, "Enter");
  EXPECT_EQ(RunMenu(pc, {30}).count, 2);
}

TEST(ListMenuTest, ScreenUnderTheMenuComesBackByteForByte) {
  ModalPc pc;
  pc.Keys(100 * kMs, {"Down", "PgDn", "Esc"});
  std::vector<uint8_t> before, after;
  pc.Run([&](ProgramContext& ctx) {
    // Crossing lines in changing colours make a detailed background, so a block put back in the
    // wrong place or with a lost colour plane would show in the comparison. A blank screen would
    // hide such errors.
    for (int y = 0; y < 480; ++y) ctx.rt.Graphics().Line(0, y, 639, y, (y / 3) % 16);
    for (int x = 0; x < 640; x += 7) ctx.rt.Graphics().Line(x, 0, x, 479, (x / 7) % 16);
    before = pc.Hm().GraphicsScreen().pixels;
    std::vector<std::string> items = Lines(30);
    int16_t count = 30;
    int16_t width = 20;
    std::string choice;
    ListMenu(ctx, items, "Pick one", count, choice, width, kRow, kCol, kRow + 10);
    after = pc.Hm().GraphicsScreen().pixels;
  });
  EXPECT_EQ(before, after);
}

TEST(ListMenuTest, WidthMinusOneLeavesTheMenuOnScreen) {
  ModalPc pc;
  pc.Keys(100 * kMs, {"Down", "Enter"});
  Outcome out;
  pc.Run([&](ProgramContext& ctx) {
    std::vector<std::string> items = {"", "Alpha one two three", "Beta"};
    out.count = 2;
    // Going in, a width of -1 asks for two things: the width is taken from the first line, and the
    // menu is not removed when it returns.
    out.width = -1;
    ListMenu(ctx, items, "Pick one", out.count, out.choice, out.width, kRow, kCol, kRow + 10);
  });
  EXPECT_EQ(out.count, 2);
  EXPECT_EQ(out.width, 1);
  EXPECT_EQ(out.choice, "Beta");
  EXPECT_TRUE(pc.Hm().ScreenHasText("Pick one"));
  // w is the first line's length; the second line is padded to it and highlighted.
  EXPECT_EQ(CellsAt(pc.Hm(), kRow, kCol + 1, 19, 7, 8), "Alpha one two three");
  // The chosen line is looked for in colours 15 and 4, the plain line above in 7 and 8. "Beta" is
  // followed by 15 blanks to reach the 19 characters of the first line.
  EXPECT_EQ(CellsAt(pc.Hm(), kRow + 1, kCol + 1, 19, 15, 4), "Beta               ");
}

TEST(ListMenuTest, LongLinesAreCutToTheWidth) {
  ModalPc pc;
  pc.Keys(100 * kMs, {"Enter"});
  Outcome out;
  pc.Run([&](ProgramContext& ctx) {
    // The first line has 7 characters with its leading blanks, so the width is 7 and the second
    // line is cut after "A line ".
    std::vector<std::string> items = {"", "  Short", "A line much longer than the menu"};
    out.count = 2;
    out.width = -1;
    ListMenu(ctx, items, "Pick one", out.count, out.choice, out.width, kRow, kCol, kRow + 10);
  });
  EXPECT_EQ(out.choice, "Short");
  EXPECT_EQ(CellsAt(pc.Hm(), kRow + 1, kCol + 1, 7, 7, 8), "A line ");
  // The panel's frame stands where the eighth character would be.
  EXPECT_NE(CellsAt(pc.Hm(), kRow + 1, kCol + 8, 1, 7, 8), "m");
}

}  // namespace
}  // namespace txpc::toolkit
