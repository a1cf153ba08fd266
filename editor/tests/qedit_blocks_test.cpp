// Blocks: marking with Shift and the cursor keys or the keypad's digits and
// by a drag, the dashed box, the copy that ends a marking, the cut, the paste
// of one row and of several, the clipboard's limits, and F4's printing of the
// clipboard on LPT1.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/tests/qedit_fixture.h"
#include "machine/bios/keyboard.h"
#include "machine/bios/keys.h"
#include "machine/bios/printers.h"
#include "machine/machine.h"
#include "machine/vga/rom_fonts.h"
#include "toolkit/testing/toolkit_fixture.h"

namespace txpc::editor::testing {
namespace {

constexpr std::string_view kProbe = " \b";  // the printer test's blank and backspace

int CellX(int col) { return 8 * (col - 1) + 4; }
int CellY(int row) { return 16 * (row - 1) + 8; }

// The core with LPT1 printing into a host file in a given state.
class BlockTest : public QEditTest {
 public:
  explicit BlockTest(machine::PrinterState printer = machine::PrinterState::kReady)
      : QEditTest([printer](machine::MachineConfig& config, const std::filesystem::path& dir) {
          machine::PrinterConfig lpt1;
          lpt1.file = dir / "lpt1.out";
          lpt1.state = printer;
          config.printers[0] = lpt1;
        }) {}
  void TestBody() override {}
  using QEditTest::At;
  using QEditTest::ed_;
  using QEditTest::Edit;
  using QEditTest::farMemoryBytes_;
  using QEditTest::Hm;
  using QEditTest::lines_;
  using QEditTest::menu_;
  using QEditTest::SetText;
  using QEditTest::stringSpaceBytes_;

  // Keys 100 ms apart; a "Shift-" key with the Shift key held round it, as a
  // hand types it, so that the Shift state is seen while the key is read.
  uint64_t Keys(uint64_t atUs, const std::vector<std::string_view>& names) {
    for (const std::string_view name : names) {
      if (name.starts_with("Shift-")) {
        Hm().KeyAt(atUs - 10 * kMs, *machine::ParseKeyName("Shift"));
        Hm().KeyUpAt(atUs + 30 * kMs, machine::Key::kLeftShift);
      }
      pc_.Key(atUs, name);
      atUs += 100 * kMs;
    }
    return atUs;
  }

  std::string Printed() const {
    const std::filesystem::path file = (pc_.Host() / ".." / "lpt1.out").lexically_normal();
    return std::filesystem::exists(file) ? toolkit::testing::ReadHostFile(file) : std::string();
  }
  void Press(uint64_t atUs, int row, int col) {
    pc_.Move(atUs, CellX(col), CellY(row));
    pc_.Button(atUs, true);
  }
  void Release(uint64_t atUs) { pc_.Button(atUs, false); }
  int PixelsOf(int colour, int x1, int y1, int x2, int y2) {
    int count = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) count += Hm().PixelIndex(x, y) == colour ? 1 : 0;
    return count;
  }
};

struct Block {
  int16_t top, left, bottom, right;
};

void ExpectBlock(const EditState& ed, const Block& want, const std::string& name) {
  EXPECT_EQ(ed.blockTop, want.top) << name;
  EXPECT_EQ(ed.blockLeft, want.left) << name;
  EXPECT_EQ(ed.blockBottom, want.bottom) << name;
  EXPECT_EQ(ed.blockRight, want.right) << name;
  EXPECT_EQ(ed.blockValid, -1) << name;
  EXPECT_EQ(ed.clipboardFull, -1) << name;
}

TEST_F(BlockTest, ShiftWithTheCursorKeysOrTheKeypadMarksTheRectangle) {
  struct MarkCase {
    int16_t line;
    int16_t column;
    std::vector<std::string_view> keys;
    Block want;
  };
  const std::vector<MarkCase> cases = {
      {1, 5, {"Shift-Right", "Shift-Right", "Shift-Right"}, {1, 5, 1, 7}},
      {1, 8, {"Shift-Left", "Shift-Left", "Shift-Left"}, {1, 5, 1, 8}},
      {1, 5, {"Shift-Keypad6", "Shift-Keypad6", "Shift-Keypad6"}, {1, 5, 1, 7}},
      {1, 8, {"Shift-Keypad4", "Shift-Keypad4", "Shift-Keypad4"}, {1, 5, 1, 8}},
      {2, 3, {"Shift-Down", "Shift-Down", "Shift-Right", "Shift-Right"}, {2, 3, 4, 4}},
      {2, 3, {"Shift-Keypad2", "Shift-Keypad2", "Shift-Keypad6", "Shift-Keypad6"}, {2, 3, 4, 4}},
      {4, 5, {"Shift-Up", "Shift-Keypad8", "Shift-Keypad7"}, {2, 1, 4, 5}},
      {1, 1, {"Shift-End"}, {1, 1, 1, 9}},
      {1, 1, {"Shift-Keypad1"}, {1, 1, 1, 9}},
      {1, 1, {"Shift-Ctrl-Right"}, {1, 1, 1, 4}},
      {1, 5, {"Shift-Ctrl-Left"}, {1, 1, 1, 5}},
      {1, 1, {"Shift-Keypad3"}, {1, 1, 26, 1}},
      {30, 1, {"Shift-Keypad9"}, {25, 1, 30, 1}},
      // With NumLock off the keypad gives its digits while Shift is held.
      {1, 5, {"NumLock", "Shift-Keypad6", "Shift-Keypad6", "Shift-Keypad6"}, {1, 5, 1, 7}},
      {1, 8, {"NumLock", "Shift-Keypad4", "Shift-Keypad4", "Shift-Keypad4"}, {1, 5, 1, 8}},
      {2, 3, {"NumLock", "Shift-Keypad2", "Shift-Keypad2", "Shift-Keypad6", "Shift-Keypad6"}, {2, 3, 4, 4}},
      {4, 5, {"NumLock", "Shift-Keypad8", "Shift-Keypad7"}, {3, 1, 4, 5}},
      {1, 1, {"NumLock", "Shift-Keypad1"}, {1, 1, 1, 9}},
      {1, 1, {"NumLock", "Shift-Keypad3"}, {1, 1, 26, 1}},
      {30, 1, {"NumLock", "Shift-Keypad9"}, {25, 1, 30, 1}},
  };
  for (const MarkCase& c : cases) {
    BlockTest run;
    run.SetText({"abc defg", "0123456789", "0123456789", "0123456789"});
    run.ed_.cursorLine = c.line;
    run.ed_.cursorColumn = c.column;
    std::vector<std::string_view> keys = c.keys;
    keys.push_back("F3");
    run.Edit(run.Keys(300 * kMs, keys) + 100 * kMs);
    ExpectBlock(run.ed_, c.want, std::string(c.keys.front()) + " " + std::to_string(c.keys.size()));
    EXPECT_EQ(run.lines_[1], "abc defg");
  }
}

TEST_F(BlockTest, ADragMarksFromThePressToThePointer) {
  SetText({"0123456789", "0123456789", "0123456789", "0123456789"});
  Press(300 * kMs, 5, 4);  // line 2, column 3
  pc_.Move(400 * kMs, CellX(8), CellY(7));
  Release(500 * kMs);
  Edit(Keys(700 * kMs, {"F3"}) + 100 * kMs);
  ExpectBlock(ed_, {2, 3, 4, 6}, "drag");
}

// A click while marking copies the block, and a drag from the click starts a
// new marking there.
TEST_F(BlockTest, AClickEndsTheMarkingAndADragFromItMarksAnew) {
  SetText({"abcdef", "0123456789", "0123456789", "0123456789"});
  uint64_t t = Keys(300 * kMs, {"Shift-Right", "Shift-Right", "Shift-Right"});
  Block first{};
  Press(t, 6, 11);  // line 3, column 10
  At(t + 100 * kMs, [&] { first = {ed_.blockTop, ed_.blockLeft, ed_.blockBottom, ed_.blockRight}; });
  pc_.Move(t + 200 * kMs, CellX(14), CellY(7));
  Release(t + 300 * kMs);
  Edit(Keys(t + 500 * kMs, {"F3"}) + 100 * kMs);
  EXPECT_EQ(first.top, 1);
  EXPECT_EQ(first.right, 3);
  ExpectBlock(ed_, {3, 10, 4, 12}, "second");
}

// Colour 11, 8 pixels drawn and 8 left out, from the anchor's cell to the
// left edge of the cursor's; gone when the marking ends.
TEST_F(BlockTest, TheMarkingShowsAsADashedBox) {
  ed_.cursorLine = 2;
  ed_.cursorColumn = 5;
  uint64_t t = Keys(300 * kMs, {"Shift-Down", "Shift-Right", "Shift-Right", "Shift-Right"});
  // Lines 2 and 3, columns 5 to 7: screen rows 5 and 6, columns 6 to 8.
  std::vector<int> top;
  int left = 0;
  int right = 0;
  int elsewhere = -1;
  At(t, [&] {
    for (int x = 40; x <= 64; ++x) top.push_back(Hm().PixelIndex(x, 64));
    left = PixelsOf(11, 40, 64, 40, 95);
    right = PixelsOf(11, 64, 64, 64, 95);
    // Beside it and inside too: the smaller boxes drawn before it are gone.
    elsewhere = PixelsOf(11, 8, 48, 630, 63) + PixelsOf(11, 8, 96, 630, 460) + PixelsOf(11, 8, 64, 39, 95) +
                PixelsOf(11, 65, 64, 630, 95) + PixelsOf(11, 41, 65, 63, 94);
  });
  int after = -1;
  t = Keys(t, {"Escape"});
  At(t, [&] { after = PixelsOf(11, 8, 48, 630, 460); });
  Edit(t + 100 * kMs);
  const std::vector<int> dashes = {11, 11, 11, 11, 11, 11, 11, 11, 0,  0,  0,  0, 0,
                                   0,  0,  0,  11, 11, 11, 11, 11, 11, 11, 11, 0};
  EXPECT_EQ(top, dashes);
  EXPECT_GE(left, 12);  // dashed down the left edge too
  EXPECT_LE(left, 20);
  EXPECT_GE(right, 12);  // and down the right edge, at the cursor cell's left
  EXPECT_LE(right, 20);
  EXPECT_EQ(elsewhere, 0);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(ed_.clipboardFull, 0);  // Esc copies nothing
}

// A marking up to the window's last column keeps its box inside the window,
// so that nothing of it stays on the scroll bar once it ends.
TEST_F(BlockTest, TheBoxStaysInsideTheWindow) {
  SetText({std::string(100, 'x')});
  ed_.cursorColumn = 78;
  uint64_t t = Keys(300 * kMs, {"Shift-Left", "Shift-Left"});
  int inWindow = 0;
  int onFrame = -1;
  At(t, [&] {
    inWindow = PixelsOf(11, 8, 48, 631, 463);
    onFrame = PixelsOf(11, 632, 0, 639, 479);
  });
  t = Keys(t, {"Escape"});
  int after = -1;
  At(t, [&] { after = PixelsOf(11, 0, 0, 639, 479); });
  Edit(t + 100 * kMs);
  EXPECT_GT(inWindow, 0);
  EXPECT_EQ(onFrame, 0);
  EXPECT_EQ(after, 0);
}

TEST_F(BlockTest, AKeyThatEndsTheMarkingTakesEffectAfterTheCopy) {
  SetText({"abcdef"});
  const uint64_t t = Keys(300 * kMs, {"Shift-Right", "Shift-Right", "Shift-Right", "x", "Home", "Shift-Ins"});
  Edit(t + 100 * kMs);
  EXPECT_EQ(lines_[1], "abcabcxdef");
  EXPECT_EQ(ed_.cursorColumn, 1);
}

// Esc only ends the marking: the program goes on, nothing is copied.
TEST_F(BlockTest, EscEndsTheMarkingWithoutACopy) {
  SetText({"abcdef"});
  const uint64_t t = Keys(300 * kMs, {"Shift-Right", "Shift-Right", "Escape", "z"});
  Edit(t + 100 * kMs);
  EXPECT_EQ(lines_[1], "abzcdef");
  EXPECT_EQ(ed_.clipboardFull, 0);
  EXPECT_EQ(ed_.blockMarked, 0);
}

// Delete, Shift with the keypad's full stop and the command menu's request
// cut the block: the text right of it moves left, the cursor goes to its top
// left corner.
TEST_F(BlockTest, ACutTakesTheBlockOutOfItsLines) {
  for (const std::string_view cut : {"Del", "Shift-KeypadPeriod", "NumLock Shift-KeypadPeriod", "request"}) {
    BlockTest run;
    run.SetText({"abcdefgh", "ijklmnop", "qr"});
    run.ed_.cursorColumn = 2;
    int16_t markedAtMenu = 0;
    run.menu_ = [&run, &markedAtMenu] {
      markedAtMenu = run.ed_.blockMarked;
      run.ed_.deleteBlockRequest = -1;
      return int16_t{kActionRedraw};
    };
    std::vector<std::string_view> keys = {"Shift-Down", "Shift-Right", "Shift-Right", "Shift-Right"};
    if (cut.starts_with("NumLock ")) {  // the keypad's full stop itself
      keys.insert(keys.begin(), "NumLock");
      keys.push_back(cut.substr(8));
    } else {
      keys.push_back(cut == "request" ? "F1" : cut);
    }
    run.Edit(run.Keys(300 * kMs, keys) + 100 * kMs);
    const std::string name(cut);
    EXPECT_EQ(run.lines_[1], "aefgh") << name;
    EXPECT_EQ(run.lines_[2], "imnop") << name;
    EXPECT_EQ(run.lines_[3], "qr") << name;
    EXPECT_EQ(run.ed_.cursorLine, 1) << name;
    EXPECT_EQ(run.ed_.cursorColumn, 2) << name;
    EXPECT_EQ(run.ed_.changed, -1) << name;
    EXPECT_EQ(run.ed_.deleteBlockRequest, 0) << name;
    ExpectBlock(run.ed_, {1, 2, 2, 4}, name);
    if (cut == "request") {
      EXPECT_EQ(markedAtMenu, -1);  // F1 keeps the marking for the menu
    }
  }
}

// F1 neither copies nor ends the marking: marking on after the menu extends
// the same rectangle.
TEST_F(BlockTest, F1KeepsTheMarkingGoing) {
  SetText({"abcdef"});
  menu_ = [] { return int16_t{kActionRedraw}; };
  Edit(Keys(300 * kMs, {"Shift-Right", "Shift-Right", "F1", "Shift-Right", "F3"}) + 100 * kMs);
  ExpectBlock(ed_, {1, 1, 1, 3}, "F1");
}

// A cursor move that wraps to another line leaves the rectangle's columns
// invalid: the marking then copies nothing and Delete cuts nothing.
TEST_F(BlockTest, AMarkingWrappedToTheNextLineCopiesNothing) {
  for (const std::string_view end : {"F3", "Del"}) {
    BlockTest run;
    run.SetText({"aaaa bbbb cccc dddd", "eeee"});
    run.ed_.margin = 20;
    run.ed_.cursorColumn = 19;
    run.Edit(run.Keys(300 * kMs, {"Shift-Right", "Shift-Right", end}) + 100 * kMs);
    const std::string name(end);
    EXPECT_EQ(run.ed_.blockValid, 0) << name;
    EXPECT_EQ(run.ed_.clipboardFull, 0) << name;
    EXPECT_EQ(run.lines_[1], "aaaa bbbb cccc dddd") << name;
    EXPECT_EQ(run.lines_[2], "eeee") << name;
    EXPECT_EQ(run.ed_.cursorLine, 2) << name;
    EXPECT_EQ(run.ed_.cursorColumn, 1) << name;
    EXPECT_EQ(run.ed_.changed, 0) << name;
  }
}

// After a cut the window is back where it was when the marking started, as
// far as the cursor at the block's corner allows.
TEST_F(BlockTest, ACutBringsBackTheWindowOfTheMarkingsStart) {
  for (int k = 1; k <= 40; ++k) lines_[static_cast<size_t>(k)] = std::string(100, 'x');
  ed_.cursorLine = 20;
  ed_.cursorColumn = 70;
  std::vector<std::string_view> keys(10, "Shift-Down");
  keys.insert(keys.end(), 10, "Shift-Right");
  keys.push_back("Del");
  Edit(Keys(300 * kMs, keys) + 100 * kMs);
  EXPECT_EQ(lines_[20], std::string(90, 'x'));
  EXPECT_EQ(ed_.cursorLine, 20);
  EXPECT_EQ(ed_.cursorColumn, 70);
  EXPECT_EQ(ed_.firstLine, 1);
  EXPECT_EQ(ed_.firstColumn, 1);
}

// The cut lines lose their trailing blanks, and the text's last line is
// counted again.
TEST_F(BlockTest, ACutLeavesNoTrailingBlanks) {
  SetText({"keep", "ab  cd", "    ef"});
  ed_.cursorLine = 2;
  ed_.cursorColumn = 5;
  Edit(Keys(300 * kMs, {"Shift-Down", "Shift-Right", "Shift-Right", "Del"}) + 100 * kMs);
  EXPECT_EQ(lines_[2], "ab");
  EXPECT_EQ(lines_[3], "");
  EXPECT_EQ(ed_.lastLine, 2);
}

TEST_F(BlockTest, ACutInWrapModePullsTheParagraphUp) {
  SetText({"aaaa bbbb cccc dddd", "eeeee ff"});
  ed_.margin = 20;
  ed_.cursorColumn = 6;
  Edit(Keys(300 * kMs, {"Shift-Right", "Shift-Right", "Shift-Right", "Shift-Right", "Shift-Right", "Del"}) +
       100 * kMs);
  EXPECT_EQ(lines_[1], "aaaa cccc dddd eeeee");
  EXPECT_EQ(lines_[2], "ff");

  // The cut line is re-flowed first, which takes Enter's mark out of it.
  BlockTest marked;
  marked.SetText({"aaaa bbbb ccccdddd"});
  marked.ed_.margin = 20;
  marked.ed_.cursorColumn = 15;
  marked.Edit(marked.Keys(300 * kMs, {"Enter", "Up", "Shift-Right", "Shift-Right", "Shift-Right",
                                      "Shift-Right", "Shift-Right", "Del"}) +
              100 * kMs);
  EXPECT_EQ(marked.lines_[1], "bbbb cccc dddd");
  EXPECT_EQ(marked.lines_[2], "");
}

// Ctrl-Y copies the line it deletes; Shift-Insert puts it into the cursor
// line at the cursor, and a one-row paste in wrap mode re-flows the line.
TEST_F(BlockTest, OneRowIsInsertedAtTheCursor) {
  // Insert and overwrite mode alike; Shift-Insert, and with NumLock off the
  // keypad's 0 with Shift.
  for (const int16_t mode : {-1, 1}) {
    for (const bool numLockOff : {false, true}) {
      BlockTest run;
      run.SetText({"hello", "world"});
      run.ed_.insertOn = mode;
      std::vector<std::string_view> keys = {"Ctrl-Y", "Right", "Right", "Shift-Keypad0"};
      if (numLockOff) keys.insert(keys.begin(), "NumLock");
      run.Edit(run.Keys(300 * kMs, keys) + 100 * kMs);
      const std::string name = std::to_string(mode) + (numLockOff ? " NumLock off" : "");
      EXPECT_EQ(run.lines_[1], "wohellorld") << name;
      EXPECT_EQ(run.lines_[2], "") << name;
      EXPECT_EQ(run.ed_.cursorColumn, 3) << name;
      EXPECT_EQ(run.ed_.changed, -1) << name;
    }
  }

  BlockTest wrap;
  wrap.SetText({"aaaa bbbb cccc"});
  wrap.ed_.margin = 20;
  wrap.ed_.cursorColumn = 6;
  wrap.Edit(wrap.Keys(300 * kMs, {"Shift-Right", "Shift-Right", "Shift-Right", "Shift-Right", "Shift-Right",
                                  "F3", "Home", "Shift-Ins", "Shift-Ins"}) +
            100 * kMs);
  EXPECT_EQ(wrap.lines_[1], "bbbb bbbb aaaa bbbb");
  EXPECT_EQ(wrap.lines_[2], "cccc");
}

// A one-row paste on the window's last row whose re-flow carries the cursor
// down moves the window with it.
TEST_F(BlockTest, APasteCarriedDownByTheReflowMovesTheWindow) {
  lines_[1] = "xyz";
  lines_[25] = "aaaa bbbb cccc dd";
  ed_.margin = 20;
  Edit(Keys(300 * kMs, {"Shift-Right", "Shift-Right", "Shift-Right", "F3", "Ctrl-End", "End", "Shift-Ins"}) +
       100 * kMs);
  EXPECT_EQ(lines_[25], "aaaa bbbb cccc dd");
  EXPECT_EQ(lines_[26], "xyz");
  EXPECT_EQ(ed_.cursorLine, 26);
  EXPECT_EQ(ed_.cursorColumn, 1);
  EXPECT_EQ(ed_.firstLine, 2);
  EXPECT_EQ(RowText(Hm(), 28), "xyz");
}

// A row taken from behind its line's end loses the blanks it was padded
// with once it is pasted.
TEST_F(BlockTest, AOneRowPasteLeavesNoTrailingBlanks) {
  SetText({"abc", "x"});
  Edit(Keys(300 * kMs, {"Shift-Right", "Shift-Right", "Shift-Right", "Shift-Right", "Shift-Right", "F3",
                        "Down", "End", "Shift-Ins"}) +
       100 * kMs);
  EXPECT_EQ(lines_[2], "x abc");
}

// Without a usable copy, after a copy that was refused too, a paste does
// nothing: the clipboard's older rows do not come back.
TEST_F(BlockTest, APasteAfterARefusedCopyDoesNothing) {
  SetText({"ab" + std::string(98, 'x')});
  farMemoryBytes_ = 50'050;
  Edit(Keys(300 * kMs, {"Shift-Right", "Shift-Right", "F3", "Home", "Shift-End", "F3", "Home", "Shift-Ins"}) +
       100 * kMs);
  EXPECT_EQ(ed_.blockTop, 0);
  EXPECT_EQ(ed_.clipboardFull, -1);
  EXPECT_EQ(lines_[1], "ab" + std::string(98, 'x'));
  EXPECT_EQ(ed_.changed, 0);
}

// Three rows at column 10: behind the end of short lines, over leading
// blanks that have room for them, else into three new lines; the same in
// insert and overwrite mode.
TEST_F(BlockTest, SeveralRowsGoIntoTheLinesFromTheCursorOn) {
  struct PasteCase {
    std::string target;
    std::vector<std::string> after;
  };
  const std::string pad(9, ' ');
  const std::vector<PasteCase> cases = {
      {"a",
       {"a" + std::string(8, ' ') + "111", "a" + std::string(8, ' ') + "222",
        "a" + std::string(8, ' ') + "333"}},
      {std::string(14, ' ') + "zz", {pad + "111  zz", pad + "222  zz", pad + "333  zz"}},
      {std::string(12, ' ') + "zz", {pad + "111zz", pad + "222zz", pad + "333zz"}},
      {"abcdefghijkl",
       {pad + "111", pad + "222", pad + "333", "abcdefghijkl", "abcdefghijkl", "abcdefghijkl"}},
  };
  for (const PasteCase& c : cases) {
    for (const int16_t mode : {-1, 1}) {
      BlockTest run;
      run.SetText({"111", "222", "333", "", c.target, c.target, c.target, "end"});
      run.ed_.insertOn = mode;
      const uint64_t t = run.Keys(
          300 * kMs, {"Shift-Down", "Shift-Down", "Shift-Right", "Shift-Right", "Shift-Right", "F3", "Down",
                      "Down", "Right", "Right", "Right", "Right", "Right", "Right", "Shift-Ins"});
      run.Edit(t + 100 * kMs);
      const std::string name = c.target + (mode < 0 ? " insert" : " overwrite");
      for (size_t i = 0; i < c.after.size(); ++i) EXPECT_EQ(run.lines_[i + 5], c.after[i]) << name;
      EXPECT_EQ(run.lines_[c.after.size() + 5], "end") << name;
      EXPECT_EQ(run.ed_.cursorLine, 5) << name;
      EXPECT_EQ(run.ed_.cursorColumn, 10) << name;
    }
  }
}

// Rows that would fall on line 666 or beyond are left out.
TEST_F(BlockTest, APasteAtTheEndDropsTheRowsBeyondIt) {
  SetText({"111", "222", "333"});
  menu_ = [this] {
    ed_.cursorLine = 665;
    ed_.firstLine = 650;
    return int16_t{kActionRedraw};
  };
  Edit(Keys(300 * kMs, {"Shift-Down", "Shift-Down", "Shift-End", "F3", "F1", "Shift-Ins"}) + 100 * kMs);
  EXPECT_EQ(lines_[665], "    111");  // at the cursor's column 5
  EXPECT_EQ(lines_[666], "");
  EXPECT_EQ(ed_.lastLine, 665);
}

// Over 65,536 characters the copy is refused: errorCode 1, no usable copy,
// and the key that ended the marking is dropped.
TEST_F(BlockTest, ABlockOverSixtyFiveThousandCharactersIsRefused) {
  for (const int down : {5, 6}) {  // 256 or 257 rows of 256 columns
    BlockTest run;
    run.stringSpaceBytes_ = 1'000'000;
    for (int k = 1; k <= 300; ++k) run.lines_[static_cast<size_t>(k)] = std::string(255, 'x');
    // The anchor behind the end at column 256, the cursor at column 1.
    std::vector<std::string_view> keys = {"End", "Shift-Home"};
    for (int i = 0; i < 10; ++i) keys.push_back("Shift-PgDn");
    for (int i = 0; i < down; ++i) keys.push_back("Shift-Down");
    keys.push_back("Enter");  // splits the line when the copy went through
    run.Edit(run.Keys(300 * kMs, keys) + 100 * kMs);
    const bool refused = 256 * (251 + down) > 65'536;
    EXPECT_EQ(run.ed_.errorCode, refused ? 1 : 0) << down;
    EXPECT_EQ(run.ed_.blockTop, refused ? 0 : 1) << down;
    EXPECT_EQ(run.ed_.blockRight, 256) << down;
    EXPECT_EQ(run.ed_.clipboardFull, refused ? 0 : -1) << down;
    EXPECT_EQ(run.ed_.lastLine, refused ? 300 : 301) << down;
  }
}

// A copy must leave 50,000 bytes of far memory free; a Delete whose copy is
// refused cuts nothing.
TEST_F(BlockTest, ACopyKeepsFiftyThousandBytesOfFarMemoryFree) {
  for (const std::string_view end : {"F3", "Del"}) {
    for (const uint32_t spare : {49'999u, 50'000u}) {
      BlockTest run;
      run.SetText({std::string(99, 'x')});
      run.farMemoryBytes_ = 100 + spare;  // Shift-End marks 100 columns
      run.Edit(run.Keys(300 * kMs, {"Shift-End", end}) + 100 * kMs);
      const bool refused = spare < 50'000;
      const std::string name = std::string(end) + " " + std::to_string(spare);
      EXPECT_EQ(run.ed_.errorCode, refused ? 1 : 0) << name;
      EXPECT_EQ(run.ed_.clipboardFull, refused ? 0 : -1) << name;
      EXPECT_EQ(run.lines_[1], refused || end == "F3" ? std::string(99, 'x') : "") << name;
    }
  }
}

// A paste needs more free string space than 1,280 bytes and the block's
// characters; short of it the paste beeps and changes nothing.
TEST_F(BlockTest, APasteWithoutTheStringSpaceBeeps) {
  // Held: the two ruler rows (260 each), the line buffer (78) and the text.
  const uint32_t held = 2 * 260 + 78 + 100;
  for (const uint32_t free : {1380u, 1381u}) {
    BlockTest run;
    run.stringSpaceBytes_ = held + free;
    run.SetText({std::string(100, 'x')});
    run.Edit(run.Keys(300 * kMs, {"Shift-End", "F3", "Home", "Shift-Ins"}) + 100 * kMs);
    const bool pasted = free > 1380;
    EXPECT_EQ(run.lines_[1].size(), pasted ? 201u : 100u) << free;
    EXPECT_EQ(run.Hm().Beeps(), pasted ? 0 : 1) << free;
    EXPECT_EQ(run.ed_.errorCode, pasted ? 0 : 1) << free;
  }
}

// Running short of string space in the middle of a paste of several rows
// beeps and stops it behind the rows already pasted. Each row put behind "a"
// at column 10 takes 11 bytes.
TEST_F(BlockTest, APasteOfSeveralRowsStopsWhereTheStringSpaceEnds) {
  // Held: the two ruler rows (260 each), the line buffer (78) and the text.
  const uint32_t held = 2 * 260 + 78 + 15;
  for (const int rows : {1, 2, 3}) {
    BlockTest run;
    run.stringSpaceBytes_ = held + 1290 + 11 * static_cast<uint32_t>(rows - 1);
    run.SetText({"111", "222", "333", "", "a", "a", "a", "end"});
    run.Edit(run.Keys(300 * kMs,
                      {"Shift-Down", "Shift-Down", "Shift-Right", "Shift-Right", "Shift-Right", "F3", "Down",
                       "Down", "Right", "Right", "Right", "Right", "Right", "Right", "Shift-Ins"}) +
             100 * kMs);
    const std::vector<std::string> pasted = {"111", "222", "333"};
    for (int i = 0; i < 3; ++i) {
      const std::string want = i < rows ? "a" + std::string(8, ' ') + pasted[static_cast<size_t>(i)] : "a";
      EXPECT_EQ(run.lines_[static_cast<size_t>(5 + i)], want) << rows;
    }
    EXPECT_EQ(run.Hm().Beeps(), rows < 3 ? 1 : 0) << rows;
    EXPECT_EQ(run.ed_.errorCode, rows < 3 ? 1 : 0) << rows;
  }
}

// F4 sends each row with its trailing blanks and CR LF, no form feed; a key
// that ends a marking acts on the block just copied, once.
TEST_F(BlockTest, F4PrintsTheClipboardsRows) {
  SetText({"ab", "cdef", "g"});
  Edit(Keys(300 * kMs, {"Shift-Down", "Shift-Right", "Shift-Right", "Shift-Right", "F3", "F4", "F4"}) +
       100 * kMs);
  const std::string rows = "ab \r\ncde\r\n";
  EXPECT_EQ(Printed(), std::string(kProbe) + rows + std::string(kProbe) + rows);

  BlockTest once;
  once.SetText({"abcdef"});
  once.Edit(once.Keys(300 * kMs, {"Shift-Right", "Shift-Right", "F4", "Shift-Right", "Shift-Ins"}) +
            100 * kMs);
  EXPECT_EQ(once.Printed(), std::string(kProbe) + "ab\r\n");
  EXPECT_EQ(once.lines_[1], "abccdef");  // the paste of the block "c" came once

  BlockTest never;
  never.Edit(never.Keys(300 * kMs, {"F4"}) + 100 * kMs);
  EXPECT_EQ(never.Printed(), "");
}

bool ShowsNotReady(BlockTest& run) {
  // The red box with black text in the BIOS font.
  return run.PixelsOf(4, 175, 180, 530, 186) > 0 && run.PixelsOf(0, 195, 192, 515, 207) > 0 &&
         run.PixelsOf(4, 195, 192, 515, 207) > 0;
}

// The box's edges light red and dark grey, and its message at its place in
// the BIOS 8 by 8 font with each row doubled.
bool ShowsMessageBox(BlockTest& run, std::string_view text, int x) {
  const auto found = run.Hm().FindText(text, machine::RomFont8x8(), 8, {8, 2});
  return found && found->x == x && found->y == 192 && run.Hm().PixelIndex(300, 171) == 12 &&
         run.Hm().PixelIndex(300, 229) == 8;
}

TEST_F(BlockTest, ThePrintShowsItsMessages) {
  BlockTest ready;
  ready.SetText({"ab"});
  std::optional<machine::ServiceHandle> hook;
  machine::FarPtr previous{};
  int sent = 0;
  bool printing = false;
  ready.At(200 * kMs, [&] {
    machine::Machine* pc = &ready.Hm().Machine();
    previous = pc->Interrupts().Vector(0x17);
    hook = pc->Interrupts().Install([&, pc](machine::Regs& regs) {
      // The row's first character, behind the probe's two.
      if (regs.Ah() == 0 && ++sent == 3)
        printing = ShowsMessageBox(ready, "Printing ClipBoard.  Please Wait !!", 210);
      pc->Interrupts().CallAt(previous, regs);
    });
    pc->Interrupts().SetVector(0x17, hook->Address());
  });
  ready.Edit(ready.Keys(300 * kMs, {"Shift-Right", "F3", "F4"}) + 100 * kMs);
  EXPECT_TRUE(printing);

  BlockTest offline(machine::PrinterState::kOffline);
  offline.SetText({"ab"});
  const uint64_t t = offline.Keys(300 * kMs, {"Shift-Right", "F3", "F4"});
  bool notReady = false;
  offline.At(t + 1000 * kMs,
             [&] { notReady = ShowsMessageBox(offline, "Printer is not ready.  Please correct !!", 195); });
  offline.Edit(t + 4000 * kMs);
  EXPECT_TRUE(notReady);
}

TEST_F(BlockTest, AnOfflinePrinterShowsItsMessageAndPrintsNothing) {
  BlockTest run(machine::PrinterState::kOffline);
  run.SetText({"ab"});
  const uint64_t t = run.Keys(300 * kMs, {"Shift-Right", "F3", "F4"});
  bool shown = false;
  run.At(t + 1000 * kMs, [&] { shown = ShowsNotReady(run); });
  run.Edit(t + 4000 * kMs);
  EXPECT_TRUE(shown);
  EXPECT_EQ(run.Printed(), "");
}

// The printer goes off line after the first row: the print stops with the
// message, trying only the next character, twice.
TEST_F(BlockTest, APrinterThatGoesOffLineStopsThePrint) {
  BlockTest run;
  run.SetText({"ab", "cd", "ef", "gh"});
  std::optional<machine::ServiceHandle> hook;
  machine::FarPtr previous{};
  int triesOffline = 0;
  int sent = 0;
  run.At(200 * kMs, [&] {
    machine::Machine* pc = &run.Hm().Machine();
    previous = pc->Interrupts().Vector(0x17);
    hook = pc->Interrupts().Install([&, pc](machine::Regs& regs) {
      // The probe's two characters and the first row's four go through.
      if (regs.Ah() == 0) {
        if (sent == 2 + 4) pc->Printers().SetState(0, machine::PrinterState::kOffline);
        if (sent >= 2 + 4) ++triesOffline;
        ++sent;
      }
      pc->Interrupts().CallAt(previous, regs);
    });
    pc->Interrupts().SetVector(0x17, hook->Address());
  });
  const uint64_t t = run.Keys(
      300 * kMs, {"Shift-Down", "Shift-Down", "Shift-Down", "Shift-Right", "Shift-Right", "F3", "F4"});
  bool shown = false;
  run.At(t + 1000 * kMs, [&] { shown = ShowsNotReady(run); });
  run.Edit(t + 4000 * kMs);
  EXPECT_EQ(run.Printed(), std::string(kProbe) + "ab\r\n");
  EXPECT_EQ(triesOffline, 2);
  EXPECT_TRUE(shown);
}

// A key waiting when a one-row clipboard is printed stays for the editor;
// while several rows go out, keys other than Esc are dropped.
TEST_F(BlockTest, KeysWhileTheClipboardIsPrinted) {
  for (const bool twoRows : {false, true}) {
    BlockTest run;
    run.SetText({"ab", "cd"});
    std::optional<machine::ServiceHandle> hook;
    machine::FarPtr previous{};
    int sent = 0;
    run.At(200 * kMs, [&] {
      machine::Machine* pc = &run.Hm().Machine();
      previous = pc->Interrupts().Vector(0x17);
      hook = pc->Interrupts().Install([&, pc](machine::Regs& regs) {
        // At the printer test, before the rows.
        if (regs.Ah() == 0 && ++sent == 1) {
          const machine::KeyStroke z = *machine::ParseKeyName("z");
          pc->Keyboard().HostKeyDown(z);
          pc->Keyboard().HostKeyUp(z.key);
        }
        pc->Interrupts().CallAt(previous, regs);
      });
      pc->Interrupts().SetVector(0x17, hook->Address());
    });
    std::vector<std::string_view> keys = {"Shift-Right", "Shift-Right", "F3", "F4"};
    if (twoRows) keys.insert(keys.begin(), "Shift-Down");
    run.Edit(run.Keys(300 * kMs, keys) + 100 * kMs);
    EXPECT_EQ(run.Printed(), std::string(kProbe) + (twoRows ? "ab\r\ncd\r\n" : "ab\r\n")) << twoRows;
    EXPECT_EQ(run.lines_[1], twoRows ? "ab" : "abz") << twoRows;
    EXPECT_EQ(run.lines_[2], "cd") << twoRows;
  }
}

// Esc typed while the rows go out stops the print before the next row.
TEST_F(BlockTest, EscBetweenRowsStopsThePrint) {
  SetText({"ab", "cd", "ef"});
  std::optional<machine::ServiceHandle> hook;
  machine::FarPtr previous{};
  int sent = 0;
  At(200 * kMs, [&] {
    machine::Machine* pc = &Hm().Machine();
    previous = pc->Interrupts().Vector(0x17);
    hook = pc->Interrupts().Install([&, pc](machine::Regs& regs) {
      // Behind the probe's two characters and the first row's four.
      if (regs.Ah() == 0 && ++sent == 2 + 4) pc->Keyboard().HostKeyDown(*machine::ParseKeyName("Escape"));
      pc->Interrupts().CallAt(previous, regs);
    });
    pc->Interrupts().SetVector(0x17, hook->Address());
  });
  const uint64_t t =
      Keys(300 * kMs, {"Shift-Down", "Shift-Down", "Shift-Right", "Shift-Right", "F3", "F4", "x"});
  Edit(t + 100 * kMs);
  EXPECT_EQ(Printed(), std::string(kProbe) + "ab\r\n");
  EXPECT_EQ(lines_[3], "efx");  // the Esc went to the print, not to the editor
}

}  // namespace
}  // namespace txpc::editor::testing
