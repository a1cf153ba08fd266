/*
 * Plays timed keys and mouse clicks into the modal edit field on an emulated clock and checks the
 * text, exit key, window cells and cursor pixels. EditField holds control until an ending key or
 * an outside click, so input and mid-run samples are queued before it starts. RunField does the
 * run and reads the screen afterwards; Edit builds the queue for cases that need only keys.
 * Positions, rows and columns count from 1.
 */
#include "toolkit/edit_field.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "toolkit/testing/modal_fixture.h"
#include "toolkit/testing/screen_cells.h"

namespace txpc::toolkit {
namespace {

using testing::CellsAt;
using testing::kMs;
using testing::ModalPc;

constexpr int16_t kRow = 5;
constexpr int16_t kCol = 11;

struct Field {
  std::string text;
  // Text position shown in the first cell, so 3 on ABCDEFGH starts the window at C.
  int16_t scroll = 1;
  int16_t width = 10;
  int16_t maxLen = 10;
  int16_t filter = kFilterAny;
};

struct Outcome {
  std::string text;
  // 13, 9 and 27 are character codes; extended keys come as minus the scan code, so F1 is -59; a
  // click outside gives 1000.
  int16_t key = 0;
  std::string window;  // the window's cells after the return, read in the exit colours
  bool pointerShown = true;
};

// Runs the field with the input the test queued on pc.
Outcome RunField(ModalPc& pc, const Field& field) {
  Outcome out;
  out.text = field.text;
  pc.Run([&](ProgramContext& ctx) {
    // Colours are 1 on 7 while editing and 0 on 7 at exit; text and key are changed in place.
    EditField(ctx, out.text, field.scroll, field.width, field.maxLen, field.filter, out.key, kRow, kCol, 1, 7,
              0, 7);
    out.pointerShown = pc.Machine().MouseDriver()->PointerVisible();
  });
  // The smaller of the two is the real window: width 9 with maxLen 4 gives four cells.
  out.window = CellsAt(pc.Hm(), kRow, kCol, std::min(field.width, field.maxLen), 0, 7);
  return out;
}

// Each entry is a key name, or a character to type when it starts with '='.
Outcome Edit(const Field& field, const std::vector<std::string_view>& input) {
  ModalPc pc;
  uint64_t at = 100 * kMs;
  for (const std::string_view step : input) {
    // Both tests are needed: F1 and Up are two characters long as well.
    if (step.size() == 2 && step[0] == '=') {
      pc.Hm().TypeAt(at, step.substr(1));
    } else {
      pc.Key(at, step);
    }
    at += 250 * kMs;
  }
  return RunField(pc, field);
}

TEST(EditFieldTest, KeySequences) {
  struct Case {
    const char* what;
    Field field;
    std::vector<std::string_view> input;
    std::string text;
    int16_t key;
  };
  // Typing at position 3 in insert mode pushes C and D along and drops E at maxLen: ABXCD. At
  // maxLen the cursor stays, so c, d and e land on one position and leave abe. End goes to the
  // blank after AB, but to the last letter of ABCDEFGH when the window is 5 wide, so x replaces H.
  // Ctrl-Right goes from 1 to 5 and, once a is typed, from 6 to 10. Alt-R brings back the text
  // passed in, not the xBC before Alt-C. Under kFilterNone typing is dropped, but Del still works.
  const std::vector<Case> cases = {
      {"enter at once pads", {"ABC", 1, 5, 10}, {"Enter"}, "ABC       ", 13},
      {"too long is cut", {"ABCDEFGHIJKL", 1, 5, 10}, {"Tab"}, "ABCDEFGHIJ", 9},
      {"typing overwrites", {"ABC", 1, 5, 5}, {"=x", "=y", "Esc"}, "xyC  ", 27},
      {"typing past the window", {"", 1, 3, 8}, {"=a", "=b", "=c", "=d", "=e", "Enter"}, "abcde   ", 13},
      {"at maxLen overwrites maxLen", {"", 1, 3, 3}, {"=a", "=b", "=c", "=d", "=e", "Enter"}, "abe", 13},
      {"insert at 3", {"ABCDE", 1, 5, 5}, {"Right", "Right", "Ins", "=X", "Enter"}, "ABXCD", 13},
      {"backspace at 1", {"ABC", 1, 5, 5}, {"Backspace", "Enter"}, "ABC  ", 13},
      {"overwrite backspace blanks",
       {"ABCDE", 1, 5, 5},
       {"Right", "Right", "Right", "Backspace", "Enter"},
       "AB DE",
       13},
      {"insert backspace closes",
       {"ABCDE", 1, 5, 5},
       {"Ins", "Right", "Right", "Right", "Backspace", "Enter"},
       "ABDE ",
       13},
      {"del", {"ABCDE", 1, 5, 5}, {"Right", "Del", "Enter"}, "ACDE ", 13},
      {"clear and restore", {"ABC", 1, 5, 5}, {"=x", "Alt-C", "Alt-R", "Enter"}, "ABC  ", 13},
      {"clear", {"ABC", 1, 5, 5}, {"Alt-C", "Enter"}, "     ", 13},
      {"home", {"ABCDEFGH", 3, 4, 8}, {"Home", "=z", "Enter"}, "zBCDEFGH", 13},
      {"left at the first cell scrolls back", {"ABCDEFGH", 3, 4, 8}, {"Left", "=z", "Enter"}, "AzCDEFGH", 13},
      {"end then type", {"AB", 1, 5, 8}, {"End", "=c", "Enter"}, "ABc     ", 13},
      {"end of a long text", {"ABCDEFGH", 1, 5, 10}, {"End", "=x", "Enter"}, "ABCDEFGx  ", 13},
      {"end all blank", {"", 1, 5, 8}, {"End", "=q", "Enter"}, "q       ", 13},
      {"end at maxLen = width", {"ABCDE", 1, 5, 5}, {"End", "=X", "Enter"}, "ABCDX", 13},
      {"ctrl-right", {"", 1, 5, 12}, {"Ctrl-Right", "=a", "Ctrl-Right", "=b", "Enter"}, "    a    b  ", 13},
      {"filter 1",
       {"", 1, 6, 6, kFilterInteger},
       {"=a", "=1", "=-", "=x", "= ", "=2", "Enter"},
       "1- 2  ",
       13},
      {"filter 2",
       {"", 1, 8, 8, kFilterNumber},
       {"=1", "=.", "=5", "=e", "=+", "=3", "=x", "Enter"},
       "1.5e+3  ",
       13},
      {"filter 2 capitals",
       {"", 1, 8, 8, kFilterNumber},
       {"=1", "=.", "=5", "=E", "=+", "=3", "=D", "Enter"},
       "1.5E+3D ",
       13},
      {"filter 3", {"AB", 1, 4, 4, kFilterNone}, {"=x", "Right", "Del", "Enter"}, "A   ", 13},
      {"filter 4", {"", 1, 4, 4, kFilterUpperCase}, {"=a", "=b", "=c", "=1", "Enter"}, "ABC1", 13},
      {"double quote any", {"", 1, 4, 4}, {"=a", "=\"", "=b", "Enter"}, "ab  ", 13},
      {"double quote filter 4", {"", 1, 4, 4, kFilterUpperCase}, {"=\"", "=b", "Enter"}, "B   ", 13},
      {"ignored keys", {"AB", 1, 4, 4}, {"Ctrl-A", "F3", "=c", "Enter"}, "cB  ", 13},
      {"F1", {"AB", 1, 4, 4}, {"F1"}, "AB  ", -59},
      {"F2", {"AB", 1, 4, 4}, {"F2"}, "AB  ", -60},
      {"Up", {"AB", 1, 4, 4}, {"Up"}, "AB  ", -72},
      {"Down", {"AB", 1, 4, 4}, {"Down"}, "AB  ", -80},
      {"PgUp", {"AB", 1, 4, 4}, {"PgUp"}, "AB  ", -73},
      {"PgDn", {"AB", 1, 4, 4}, {"PgDn"}, "AB  ", -81},
      {"width above maxLen", {"AB", 1, 9, 4}, {"End", "=c", "=d", "=e", "Enter"}, "ABce", 13},
  };
  for (const Case& c : cases) {
    const Outcome out = Edit(c.field, c.input);
    EXPECT_EQ(out.text, c.text) << c.what;
    EXPECT_EQ(out.key, c.key) << c.what;
    EXPECT_FALSE(out.pointerShown) << c.what;
  }
}

TEST(EditFieldTest, WindowPlaces) {
  // End with the last character in the last cell moves the window on by one.
  EXPECT_EQ(Edit({"ABCDE", 1, 5, 10}, {"End", "Enter"}).window, "BCDE ");
  EXPECT_EQ(Edit({"ABCDE", 1, 5, 5}, {"End", "Enter"}).window, "ABCDE");
  EXPECT_EQ(Edit({"ABCDEFGH", 1, 5, 10}, {"End", "Enter"}).window, "DEFGH");
  // Ctrl-Left from position 26 of a window at 21 moves it to start at 10.
  const std::string digits = "0123456789012345678901234567890123456789";
  const Outcome back =
      Edit({digits, 21, 10, 40}, {"Right", "Right", "Right", "Right", "Right", "Ctrl-Left", "=X", "Enter"});
  EXPECT_EQ(back.window, "X012345678");
  EXPECT_EQ(back.text, digits.substr(0, 9) + "X" + digits.substr(10));
  // Home in a scrolled window moves the cursor only: the window shows the old
  // place until the next redraw, here the typed character's.
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
  // Built by hand because the window has to be sampled at 300 ms, after Home at 100 and before the
  // z at 350.
  ModalPc pc;
  std::string afterHome, afterTyping;
  pc.Key(100 * kMs, "Home");
  pc.Hm().At(300 * kMs, [&](machine::Machine&) { afterHome = CellsAt(pc.Hm(), kRow, kCol, 10, 1, 7); });
  pc.Hm().TypeAt(350 * kMs, "z");
  pc.Hm().At(550 * kMs, [&](machine::Machine&) { afterTyping = CellsAt(pc.Hm(), kRow, kCol, 10, 1, 7); });
  pc.Key(600 * kMs, "Enter");
  EXPECT_EQ(RunField(pc, {letters, 21, 10, 40}).text, "z" + letters.substr(1));
  EXPECT_EQ(afterHome, letters.substr(20, 10));
  EXPECT_EQ(afterTyping.substr(0, 1) + afterTyping.substr(2), "zCDEFGHIJ");  // the cursor bar is under cell 2
  // The exit colours: read back in 0 on 7 above; a long text shows from scroll.
  EXPECT_EQ(Edit({digits, 31, 10, 40}, {"Enter"}).window, "0123456789");
  // A start of 38 would leave only three characters in view, so it is held at 40 - 10 + 1 = 31,
  // the same window as for the 31 above.
  EXPECT_EQ(Edit({digits, 38, 10, 40}, {"Enter"}).window, "0123456789");
}

TEST(EditFieldTest, MousePlacesTheCursorAndEndsOutside) {
  const int cellY = 16 * (kRow - 1) + 5;
  // Cells are 8 by 16 pixels. Cell 3 gives 8 * (11 - 1 + 3 - 1) + 3 = 99, inside the cell rather
  // than on its edge.
  auto cellX = [](int cell) { return 8 * (kCol - 1 + cell - 1) + 3; };
  {
    ModalPc pc;
    pc.Click(100 * kMs, cellX(3), cellY, 150 * kMs);
    pc.Hm().TypeAt(500 * kMs, "X");
    pc.Key(750 * kMs, "Enter");
    EXPECT_EQ(RunField(pc, {"ABCDEFGHIJ", 1, 5, 10}).text, "ABXDEFGHIJ");
  }
  // A quick click on the last cell only places the cursor, across midnight
  // too, when the tick count starts again at 0.
  const int64_t beforeMidnight =
      ModalPc::kMonday7March1994 + (14 * 3600 + 15 * 60) * int64_t{1'000'000} - 150 * kMs;
  // The second clock starts 150 ms before midnight; the button goes down at 100 ms and up at 250,
  // so the tick count restarts during the press.
  for (const int64_t clock : {ModalPc::kMonday7March1994, beforeMidnight}) {
    ModalPc pc(clock);
    pc.Click(100 * kMs, cellX(5), cellY, 150 * kMs);
    pc.Hm().TypeAt(500 * kMs, "X");
    pc.Key(750 * kMs, "Enter");
    EXPECT_EQ(RunField(pc, {"ABCDEFGHIJ", 1, 5, 10}).text, "ABCDXFGHIJ") << clock;
  }
  {
    // Held there, the press arms after two ticks and scrolls one position a cycle.
    ModalPc pc;
    pc.Click(100 * kMs, cellX(5), cellY, 1000 * kMs);
    pc.Key(1500 * kMs, "Enter");
    const Outcome out = RunField(pc, {"ABCDEFGHIJKLMNOPQRST", 1, 5, 20});
    // The letters are all different, so the first one in the window tells how far it scrolled. A
    // range is accepted because the number of cycles in the hold is not exact.
    const size_t start = std::string("ABCDEFGHIJKLMNOPQRST").find(out.window.substr(0, 1));
    EXPECT_EQ(out.window, std::string("ABCDEFGHIJKLMNOPQRST").substr(start, 5));
    EXPECT_GE(start, 4u);  // about 9 cycles held, the first two unarmed
    EXPECT_LE(start, 10u);
  }
  {
    // Held on the first cell of a scrolled window, it scrolls back.
    ModalPc pc;
    // Scrolling from 4 to 1 takes three steps; the rest of the hold must not go below 1.
    pc.Click(100 * kMs, cellX(1), cellY, 1000 * kMs);
    pc.Key(1500 * kMs, "Enter");
    EXPECT_EQ(RunField(pc, {"ABCDEFGHIJKLMNOPQRST", 4, 5, 20}).window, "ABCDE");
  }
  {
    // A click outside waits for the release and ends with 1000.
    ModalPc pc;
    pc.Hm().TypeAt(100 * kMs, "Q");
    // Row 5 covers y 64 to 79, so y 300 is outside. Pressed at 400 ms and held for 500, the button
    // comes up at 900, the earliest time EditField may return. No ending key is queued.
    pc.Click(400 * kMs, 300, 300, 500 * kMs);
    uint64_t releasedSeenAt = 0;
    Outcome out;
    out.text = "AB";
    pc.Run([&](ProgramContext& ctx) {
      EditField(ctx, out.text, 1, 4, 4, kFilterAny, out.key, kRow, kCol, 1, 7, 0, 7);
      releasedSeenAt = pc.Machine().Clock().NowUs();
      out.pointerShown = pc.Machine().MouseDriver()->PointerVisible();
    });
    EXPECT_EQ(out.key, 1000);
    EXPECT_EQ(out.text, "QB  ");
    EXPECT_GE(releasedSeenAt, 900 * kMs);
    EXPECT_FALSE(out.pointerShown);
  }
}

TEST(EditFieldTest, CursorBarBlinksInTheModesColour) {
  ModalPc pc;
  // 16 * 5 - 1 = 79, the cell's last pixel line, where the overwrite bar is sampled; the insert
  // bar is sampled one line lower, at 80.
  const int barY = 16 * kRow - 1;
  const int barX = 8 * (kCol - 1);
  // Each set gathers the colours seen in 50 samples 10 ms apart, so two entries mean the bar was
  // caught both on and off.
  std::set<int> overwrite;
  std::set<int> insert;
  for (uint64_t t = 100 * kMs; t < 600 * kMs; t += 10 * kMs) {
    pc.Hm().At(t, [&](machine::Machine&) { overwrite.insert(pc.Hm().PixelIndex(barX + 3, barY)); });
  }
  pc.Key(650 * kMs, "Ins");
  for (uint64_t t = 900 * kMs; t < 1400 * kMs; t += 10 * kMs) {
    pc.Hm().At(t, [&](machine::Machine&) { insert.insert(pc.Hm().PixelIndex(barX + 3, barY + 1)); });
  }
  pc.Key(1500 * kMs, "Enter");
  RunField(pc, {"AB", 1, 4, 4});
  EXPECT_EQ(overwrite, (std::set<int>{0, 7}));
  EXPECT_EQ(insert, (std::set<int>{15, 7}));
}

}  // namespace
}  // namespace txpc::toolkit
