/*
 * Runs the file list picker on an emulated PC and checks what it hands back and what it leaves on
 * the screen. A test queues keys, mouse moves and snapshots at fixed times; RunPicker then calls
 * the picker, during which that timetable plays out, and copies the results into an Outcome. Input
 * therefore has to be queued before the call. Tests that go through a table of picker calls build
 * a new PC for each, so neither screen nor files carry over. The hover checks put a mark on the
 * status line to see when it is written again.
 */
#include "util/file_picker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/testing/screen_cells.h"
#include "util/picker_buttons.h"
#include "util/tests/util_fixture.h"

namespace txpc::util {
namespace {

using testing::kHomePath;
using testing::kMs;
using testing::UtilPc;
using toolkit::testing::CellsAt;

// The main loop's page: first line on text row 9 after column 9, last row 25.
constexpr int16_t kTop = 9;
constexpr int16_t kLeft = 9;
constexpr int16_t kBottom = 25;
// Text cells are 8 by 16 pixels and count from 1, so (kC, kR) = (72, 144) is the corner of column
// 10, row 10. The list's first line, on row 9, starts one row higher, at kR - 16 = 128.
constexpr int kC = 8 * kLeft;  // 72
constexpr int kR = 16 * kTop;  // 144
constexpr std::string_view kHeader = "   Name        Size     Date    Time    ";

// Lines "LINE01", "LINE02", ... (40 characters each).
FileList Lines(int count) {
  // Lines count from 1, so element 0 is a filler and Lines(0) still holds that one element.
  FileList list(1);
  for (int i = 1; i <= count; ++i) {
    list.emplace_back("LINE" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  }
  return list;
}

struct Call {
  int lines = 40;
  int16_t pickRow = 1;
  int16_t pickTop = 1;
  int16_t toolsPage = 0;
};

// The starting values are ones that tests recognise: a selectedLine of -1 or a key of "unset"
// after the call means that the picker left that result alone, as it does when asked for help.
struct Outcome {
  int16_t selectedLine = -1;
  std::string pickerKey = "unset";
  int16_t pickerCode = -99;
  int16_t pickRow = 0;
  int16_t pickTop = 0;
  int16_t toolsPage = 0;
  bool pointerShown = false;
};

// A test that needs the context once the picker has ended passes after, which runs while pc.Run is
// still going. The screen can also be read from pc when this returns.
Outcome RunPicker(UtilPc& pc, const Call& call, const std::function<void(UtilContext&)>& after = {}) {
  Outcome out;
  pc.Run([&](UtilContext& ctx) {
    FileList list = Lines(call.lines);
    ToolTexts toolText;
    ToolTexts toolIcon;
    for (size_t k = 1; k < toolText.size(); ++k) toolText[k] = "User tool " + std::to_string(k);
    // These three are in and out arguments of the picker, so they are seeded from the call and
    // hold the new state afterwards.
    out.pickRow = call.pickRow;
    out.pickTop = call.pickTop;
    out.toolsPage = call.toolsPage;
    out.pickerCode = 5;  // a code from an earlier call must not come back
    FileListPicker(ctx, list, kHeader, out.selectedLine, out.pickerKey, out.pickerCode, kTop, kLeft, kBottom,
                   out.pickRow, out.pickTop, out.toolsPage, toolText, toolIcon, kHomePath);
    out.pointerShown = ctx.machine.MouseDriver()->PointerVisible();
    if (after) after(ctx);
  });
  return out;
}

Outcome WithKeys(const Call& call, const std::vector<std::string_view>& keys) {
  UtilPc pc;
  pc.Input().Keys(100 * kMs, keys);
  return RunPicker(pc, call);
}

// The first six characters of a page row in the line colours (7 on the
// background 8) or the cursor's (0 on the text colour 15).
std::string Row(UtilPc& pc, int pageRow, bool cursor = false) {
  // Page rows count from 1, so row 1 is text row 9 and its text starts in column 10. The colours
  // are part of the match, so comparing the text also tells whether the row is the cursor's.
  return CellsAt(pc.Hm(), kTop + pageRow - 1, kLeft + 1, 6, cursor ? 0 : 7, cursor ? 15 : 8);
}

std::string Sequence(const std::vector<std::string_view>& keys) {
  std::string text;
  for (const std::string_view key : keys) text += std::string(key) + " ";
  return text;
}

TEST(FileListPickerTest, KeysMoveTheCursorAndPageOnlyLongLists) {
  struct Case {
    int lines;
    std::vector<std::string_view> keys;
    int16_t selected;
  };
  const std::vector<Case> cases = {
      {40, {"Enter"}, 1},
      {40, {"Down", "Down", "Enter"}, 3},
      {40, {"PgDn", "Enter"}, 17},
      {40, {"Down", "PgDn", "PgDn", "PgDn", "Enter"}, 40},  // top 25, the cursor on min(2 + 15, 16)
      {40, {"PgDn", "PgUp", "Enter"}, 1},
      {40, {"Down", "Down", "PgDn", "PgUp", "Enter"}, 3},
      {40, {"PgDn", "Up", "Enter"}, 16},
      {40, {"Up", "Enter"}, 1},
      {32, {"PgDn", "Enter"}, 32},
      {20, {"PgDn", "Enter"}, 20},  // the last 16 lines, the cursor on the last row
      {16, {"PgDn", "Enter"}, 16},
      {16, {"Down", "PgDn", "PgUp", "Enter"}, 1},
      {15, {"PgDn", "Enter"}, 1},
      {15, {"Down", "Down", "PgDn", "Enter"}, 3},
      {15, {"Down", "PgUp", "Enter"}, 2},
      {3, {"Down", "Down", "Down", "Down", "Enter"}, 3},
  };
  for (const Case& c : cases) {
    const Outcome out = WithKeys({c.lines}, c.keys);
    EXPECT_EQ(out.selectedLine, c.selected) << c.lines << " lines: " << Sequence(c.keys);
    EXPECT_EQ(out.pickerCode, kPickerLine) << Sequence(c.keys);
    EXPECT_EQ(out.pickerKey, "\r") << Sequence(c.keys);
    EXPECT_TRUE(out.pointerShown) << Sequence(c.keys);
  }
  // Downs run the cursor over the page's end; the page follows line by line.
  std::vector<std::string_view> downs(20, "Down");
  downs.push_back("Enter");
  EXPECT_EQ(WithKeys({40}, downs).selectedLine, 21);
}

TEST(FileListPickerTest, PgDnShowsTheNextPage) {
  UtilPc pc;
  pc.Input().Keys(100 * kMs, {"PgDn", "Esc"});
  RunPicker(pc, {40});
  EXPECT_EQ(Row(pc, 1, true), "LINE17");
  EXPECT_EQ(Row(pc, 2), "LINE18");
  EXPECT_EQ(Row(pc, 16), "LINE32");

  UtilPc last;
  last.Input().Keys(100 * kMs, {"PgDn", "Esc"});
  RunPicker(last, {20});
  EXPECT_EQ(Row(last, 1), "LINE05");
  EXPECT_EQ(Row(last, 16, true), "LINE20");
}

TEST(FileListPickerTest, TheEnterEndingMovesTheCursorOnForTheNextCall) {
  struct Case {
    Call call;
    int16_t selected, pickRow, pickTop;
  };
  const std::vector<Case> cases = {
      {{40, 1, 1}, 1, 2, 1},      {{40, 16, 1}, 16, 16, 2},
      {{40, 16, 25}, 40, 16, 25},  // the last line stays the cursor's
      {{3, 3, 1}, 3, 3, 1},       {{1, 1, 1}, 1, 1, 1},
      {{40, 20, 30}, 40, 16, 25},  // a cursor left past the end comes back onto the list
  };
  for (const Case& c : cases) {
    const Outcome out = WithKeys(c.call, {"Enter"});
    EXPECT_EQ(out.selectedLine, c.selected) << c.call.lines << " lines, row " << c.call.pickRow;
    EXPECT_EQ(out.pickRow, c.pickRow) << c.call.lines << " lines, row " << c.call.pickRow;
    EXPECT_EQ(out.pickTop, c.pickTop) << c.call.lines << " lines, row " << c.call.pickRow;
  }
}

TEST(FileListPickerTest, DownOnTheLastLineChangesNothingOnThePage) {
  for (const Call& call : {Call{3, 3, 1}, Call{40, 16, 25}}) {
    UtilPc pc;
    machine::IndexImage before, after;
    // The two pictures are taken during the call, one before the Down and one 400 ms after it,
    // both ahead of the Enter that ends the picker. The lambdas write into locals, which outlive
    // RunPicker.
    pc.Hm().At(100 * kMs, [&](machine::Machine&) { before = pc.Hm().GraphicsScreen(); });
    pc.Input().Key(200 * kMs, "Down");
    pc.Hm().At(600 * kMs, [&](machine::Machine&) { after = pc.Hm().GraphicsScreen(); });
    pc.Input().Key(800 * kMs, "Enter");
    const Outcome out = RunPicker(pc, call);
    EXPECT_EQ(before.pixels, after.pixels) << call.lines << " lines";
    EXPECT_EQ(out.selectedLine, call.lines);
  }
}

TEST(FileListPickerTest, PanelsAreDrawnOnlyForACursorOnTheFirstRow) {
  // Row 0 counts as the first row too. The PC is new, so with row 2 the probed places keep colour
  // 0 and show that the panels were left out.
  for (const int16_t row : {0, 1, 2}) {
    UtilPc pc;
    pc.Input().Key(100 * kMs, "Esc");
    RunPicker(pc, {40, row, 1});
    // The button column panel's light edge and the header in the text colour on black.
    EXPECT_EQ(pc.Hm().PixelIndex(kC - 41, kR - 30), row <= 1 ? 15 : 0) << "row " << row;
    EXPECT_EQ(CellsAt(pc.Hm(), kTop - 1, kLeft + 1, 7, 15, 0) == "   Name", row <= 1) << "row " << row;
  }
}

// The light edge of a 27-pixel glyph button at (x, y) and its dark edge.
std::pair<int, int> Edges(UtilPc& pc, int x, int y) {
  // Both probes sit halfway down the button, one pixel in from its left side and one from its
  // right.
  return {pc.Hm().PixelIndex(x + 1, y + 13), pc.Hm().PixelIndex(x + 25, y + 13)};
}

TEST(FileListPickerTest, PressedLooksOfTheButtonColumn) {
  struct Case {
    PickerButton button;
    int dy;
    int raisedLight, pressedLight;
  };
  // dy counts from kR in steps of 26, so neighbours of 27 pixels share an edge. Pressing swaps the
  // edges: the right one takes the raised light colour and the left one turns 8, except on the
  // line-up button, where it turns 0.
  const std::vector<Case> cases = {
      {PickerButton::kLineUp, -33, 11, 0}, {PickerButton::kLineDown, -7, 11, 8},
      {PickerButton::kPageUp, 19, 11, 8},  {PickerButton::kPageDown, 45, 11, 8},
      {PickerButton::kEnter, 71, 10, 8},   {PickerButton::kPlus, 97, 13, 8},
      {PickerButton::kMinus, 123, 13, 8},
  };
  UtilPc pc;
  pc.Run([&](UtilContext& ctx) {
    for (const Case& c : cases) {
      DrawPickerButton(ctx, kTop, kLeft, c.button, false);
      const std::pair<int, int> raised = Edges(pc, kC - 37, kR + c.dy);
      DrawPickerButton(ctx, kTop, kLeft, c.button, true);
      const std::pair<int, int> pressed = Edges(pc, kC - 37, kR + c.dy);
      EXPECT_EQ(raised.first, c.raisedLight) << "button at " << c.dy;
      EXPECT_EQ(raised.second, 8) << "button at " << c.dy;
      EXPECT_EQ(pressed.first, c.pressedLight) << "button at " << c.dy;
      EXPECT_EQ(pressed.second, c.raisedLight) << "button at " << c.dy;
      if (c.button == PickerButton::kPlus || c.button == PickerButton::kMinus) {
        // The sign over the square, in the light colour of the look: 8 pressed.
        const std::string_view sign = c.button == PickerButton::kPlus ? "+" : "-";
        EXPECT_TRUE(pc.Screen().SystemTextAt(sign, kC - 28, kR + c.dy, 8, true, 8, false)) << sign;
        // The look drawn last was the pressed one, so the raised one is drawn again before its
        // sign is checked in 13.
        DrawPickerButton(ctx, kTop, kLeft, c.button, false);
        EXPECT_TRUE(pc.Screen().SystemTextAt(sign, kC - 28, kR + c.dy, 8, true, 13, false)) << sign;
      }
    }
  });
  // The endings leave their button pressed.
  for (const auto& [key, dy] :
       std::vector<std::pair<std::string_view, int>>{{"Enter", 71}, {"+", 97}, {"-", 123}}) {
    UtilPc ended;
    ended.Input().Key(100 * kMs, key);
    const Outcome out = RunPicker(ended, {40});
    EXPECT_EQ(Edges(ended, kC - 37, kR + dy).first, 8) << key;
    // Enter, + and - end with the same code and line; the key is what tells the caller which it
    // was, with Enter as a carriage return.
    EXPECT_EQ(out.pickerKey, key == "Enter" ? "\r" : std::string(key));
    EXPECT_EQ(out.pickerCode, kPickerLine) << key;
    EXPECT_EQ(out.selectedLine, 1) << key;
  }
}

// A click with the left (0), right (1) or both (3) buttons, held 60 ms.
void ClickWith(UtilPc& pc, uint64_t atUs, int x, int y, int buttons) {
  // The pointer is moved first so that the press lands on (x, y). With 3 both buttons go down at
  // the same time and come up together.
  pc.Input().Move(atUs, x, y);
  for (int button = 0; button < 2; ++button) {
    if (buttons == 3 || buttons == button) {
      pc.Input().Button(atUs, true, button);
      pc.Input().Button(atUs + 60 * kMs, false, button);
    }
  }
}

constexpr std::string_view kLastRead =
    "Talvex SHELL\r\nTX123456.TXN\r\nC:\\TALVEX\\\r\nTX_WORD.EXE\r\n 5 \r\n 7 \r\n";
// Tab puts zeros into the number on the second line and into the two numbers at the end; the other
// lines stay as they were.
constexpr std::string_view kLastReadReset =
    "Talvex SHELL\r\nTX000000.TXN\r\nC:\\TALVEX\\\r\nTX_WORD.EXE\r\n 0 \r\n 0 \r\n";

TEST(FileListPickerTest, MouseZonesExcludeTheirBounds) {
  // A click, then Enter: a click that does nothing ends on line 1.
  struct Case {
    const char* what;
    int lines;
    int x, y;
    int buttons;
    int16_t code;
    int16_t selected;
    std::string_view key;
  };
  // x 48 lies between the column's bounds 35 and 61, which are themselves outside.
  constexpr int kB = kC - 24;  // the button column
  const std::vector<Case> cases = {
      {"fourth line", 40, kC, kR - 16 + 3 * 16 + 5, 0, kPickerLine, 4, "\r"},
      {"list left edge", 40, kC - 4, kR - 16, 0, kPickerLine, 1, "\r"},
      {"list left bound", 40, kC - 5, kR + 40, 0, kPickerLine, 1, "\r"},
      {"list right edge", 40, kC + 324, kR + 40, 0, kPickerLine, 4, "\r"},
      {"list right bound", 40, kC + 325, kR + 40, 0, kPickerLine, 1, "\r"},
      {"list top bound", 40, kC, kR - 17, 0, kPickerLine, 1, "\r"},
      {"last row of 40", 40, kC, 16 * 25 - 18, 0, kPickerLine, 16, "\r"},
      {"below the page of 40", 40, kC, 16 * 25 - 17, 0, kPickerLine, 1, "\r"},
      {"last row of 3", 3, kC, 16 * 12 - 18, 0, kPickerLine, 3, "\r"},
      {"below the page of 3", 3, kC, 16 * 12 - 17, 0, kPickerLine, 1, "\r"},
      {"a line with the right button", 40, kC, kR + 40, 1, kPickerLine, 1, "\r"},
      {"help icon", 40, 585, 25, 0, kPickerHelp, -1, "unset"},
      {"help icon far corner", 40, 624, 64, 0, kPickerHelp, -1, "unset"},
      {"help left bound", 40, 584, 40, 0, kPickerLine, 1, "\r"},
      {"help bottom bound", 40, 600, 65, 0, kPickerLine, 1, "\r"},
      {"exit icon", 40, 16, 24, 0, kPickerLeave, 0, "unset"},
      {"exit icon far corner", 40, 55, 64, 0, kPickerLeave, 0, "unset"},
      {"exit right bound", 40, 56, 40, 0, kPickerLine, 1, "\r"},
      {"exit top bound", 40, 30, 23, 0, kPickerLine, 1, "\r"},
      {"title bar", 40, 58, 25, 0, kPickerLeave, 0, "unset"},
      {"title bar far corner", 40, 581, 62, 0, kPickerLeave, 0, "unset"},
      {"title left bound", 40, 57, 40, 0, kPickerLine, 1, "\r"},
      {"title bottom bound", 40, 300, 63, 0, kPickerLine, 1, "\r"},
      {"Enter button", 40, kB, kR + 72, 0, kPickerLine, 1, "\r"},
      {"Enter button, last pixel", 40, kB, kR + 97, 0, kPickerLine, 1, "\r"},
      {"plus button", 40, kB, kR + 98, 0, kPickerLine, 1, "+"},
      {"between plus and minus", 40, kB, kR + 123, 0, kPickerLine, 1, "\r"},
      {"minus button", 40, kB, kR + 148, 0, kPickerLine, 1, "-"},
      {"below minus", 40, kB, kR + 149, 0, kPickerLine, 1, "\r"},
      {"column left bound", 40, kC - 37, kR + 148, 0, kPickerLine, 1, "\r"},
      {"column right bound", 40, kC - 11, kR + 148, 0, kPickerLine, 1, "\r"},
      {"line down", 40, kB, kR + 6, 0, kPickerLine, 2, "\r"},
      {"between line down and page up", 40, kB, kR + 19, 0, kPickerLine, 1, "\r"},
      {"page down", 40, kB, kR + 60, 0, kPickerLine, 17, "\r"},
      {"page down with 15 lines", 15, kB, kR + 60, 0, kPickerLine, 1, "\r"},
      {"tool cell 1", 40, 430, 140, 0, 2, 1, "\r"},
      {"tool cell 1, first pixel", 40, 409, 123, 0, 2, 1, "\r"},
      {"tool panel left bound", 40, 408, 140, 0, kPickerLine, 1, "\r"},
      {"between cells 1 and 2", 40, 449, 140, 0, kPickerLine, 1, "\r"},
      {"tool cell 2", 40, 450, 140, 0, 3, 1, "\r"},
      {"between rows 1 and 2", 40, 430, 164, 0, kPickerLine, 1, "\r"},
      {"tool cell 6", 40, 430, 165, 0, 6, 1, "\r"},
      {"tool cell 14", 40, 591, 140, 0, 14, 1, "\r"},
      {"tool cell 10", 40, 591, 185, 0, 15, 1, "\r"},
      {"tool cell 15, last pixel", 40, 611, 244, 0, 16, 1, "\r"},
      {"tool panel bottom bound", 40, 611, 245, 0, kPickerLine, 1, "\r"},
      {"tool panel right bound", 40, 612, 230, 0, kPickerLine, 1, "\r"},
      {"tool cell, right button", 40, 430, 140, 1, kPickerLine, 1, "\r"},
      {"tool cell, both buttons", 40, 430, 140, 3, kPickerLine, 1, "\r"},
      {"toggle, both buttons", 40, 600, 90, 3, kPickerLine, 1, "\r"},
  };
  for (const Case& c : cases) {
    UtilPc pc;
    ClickWith(pc, 200 * kMs, c.x, c.y, c.buttons);
    // This Enter ends the calls whose click did nothing or only moved the cursor; without it they
    // would have no ending.
    pc.Input().Key(1000 * kMs, "Enter");
    const Outcome out = RunPicker(pc, {c.lines});
    EXPECT_EQ(out.pickerCode, c.code) << c.what << " at " << c.x << "," << c.y;
    EXPECT_EQ(out.selectedLine, c.selected) << c.what;
    EXPECT_EQ(out.pickerKey, c.key) << c.what;
    EXPECT_TRUE(pc.Commands().empty()) << c.what;
  }
}

TEST(FileListPickerTest, ALineClickActsAsEnterAndTheCursorStandsOneLower) {
  UtilPc pc;
  pc.Input().Click(200 * kMs, kC + 20, kR - 16 + 4 * 16 + 3);
  const Outcome out = RunPicker(pc, {40});
  EXPECT_EQ(out.selectedLine, 5);
  EXPECT_EQ(out.pickerCode, kPickerLine);
  EXPECT_EQ(out.pickRow, 6);
  EXPECT_EQ(out.pickTop, 1);
  EXPECT_EQ(Row(pc, 5, true), "LINE05");
  EXPECT_EQ(Row(pc, 1), "LINE01");
}

TEST(FileListPickerTest, AHeldMoveButtonRepeats) {
  UtilPc pc;
  pc.Input().Move(100 * kMs, kC - 24, kR + 6);
  pc.Input().Button(100 * kMs, true);
  // The button is held for a whole second. The number of steps depends on how often the picker
  // polls, so the check asks for more than 12 lines and not for an exact one.
  pc.Input().Button(1100 * kMs, false);
  pc.Input().Key(1500 * kMs, "Enter");
  const Outcome out = RunPicker(pc, {40});
  // Two steps in the first third of a second, then one at every poll.
  EXPECT_GT(out.selectedLine, 12);
  EXPECT_TRUE(out.pointerShown);
}

TEST(FileListPickerTest, TabRewritesLastReadAndEscLeavesIt) {
  for (const std::string_view key : {"Tab", "Esc"}) {
    UtilPc pc;
    toolkit::testing::WriteHostFile(pc.HomeFile("LASTREAD.DAT"), kLastRead);
    pc.Input().Keys(100 * kMs, {"Down", key});
    const Outcome out = RunPicker(pc, {40});
    EXPECT_EQ(out.pickerCode, kPickerLeave) << key;
    EXPECT_EQ(out.selectedLine, 0) << key;
    EXPECT_EQ(out.pickerKey, "unset") << key;
    EXPECT_FALSE(out.pointerShown) << key;
    const bool tab = key == "Tab";
    EXPECT_EQ(toolkit::testing::ReadHostFile(pc.HomeFile("LASTREAD.DAT")), tab ? kLastReadReset : kLastRead);
    // Tab outlines the title bar in the text colour; Esc presses the exit icon.
    EXPECT_EQ(pc.Hm().PixelIndex(57, 40), tab ? 15 : 0) << key;
    EXPECT_EQ(pc.Hm().PixelIndex(16, 40), tab ? 0 : 8) << key;
  }
}

TEST(FileListPickerTest, F10AsksForHelpWithTheIconPressed) {
  const Outcome out = WithKeys({40}, {"F10"});
  EXPECT_EQ(out.pickerCode, kPickerHelp);
  EXPECT_EQ(out.selectedLine, -1);
  EXPECT_TRUE(out.pointerShown);
}

TEST(FileListPickerTest, ALeftClickOnTheToggleSwitchesThePageAndThePickerGoesOn) {
  UtilPc pc;
  // The first click turns to the user's tools and writes the marker file; the second turns back
  // and removes it. The state between them is caught by a snapshot at 1000 ms, between the clicks
  // at 200 and 1200.
  pc.Input().Click(200 * kMs, 600, 90);
  bool markerAfterFirst = false;
  uint8_t lightAfterFirst = 0;
  pc.Hm().At(1000 * kMs, [&](machine::Machine&) {
    markerAfterFirst = std::filesystem::exists(pc.HomeFile("UTOOLS.PAG"));
    lightAfterFirst = pc.Hm().PixelIndex(593, 90);
  });
  pc.Input().Click(1200 * kMs, 600, 90);
  pc.Input().Key(2000 * kMs, "Enter");
  const Outcome out = RunPicker(pc, {40});
  EXPECT_TRUE(markerAfterFirst);
  EXPECT_EQ(lightAfterFirst, 12);
  EXPECT_EQ(out.toolsPage, 0);
  EXPECT_FALSE(std::filesystem::exists(pc.HomeFile("UTOOLS.PAG")));
  EXPECT_EQ(pc.Hm().PixelIndex(593, 90), 11);
  EXPECT_EQ(out.pickerCode, kPickerLine);
  EXPECT_EQ(out.selectedLine, 1);

  // A single click followed by leaving shows that the page and its marker file outlast the call.
  UtilPc once;
  once.Input().Click(200 * kMs, 600, 90);
  once.Input().Key(1000 * kMs, "Esc");
  EXPECT_EQ(RunPicker(once, {40}).toolsPage, 1);
  EXPECT_EQ(toolkit::testing::ReadHostFile(once.HomeFile("UTOOLS.PAG")), "TOOLS\r\n");
  EXPECT_TRUE(once.Commands().empty());
}

TEST(FileListPickerTest, ARightClickOnTheToggleRunsToolSetup) {
  // The star in the command marks page 0; page 1 goes without it. No key is queued to end the
  // call, since the setup run itself ends it.
  for (const int16_t page : {0, 1}) {
    UtilPc pc;
    ClickWith(pc, 200 * kMs, 600, 90, 1);
    const Outcome out = RunPicker(pc, {40, 1, 1, page});
    EXPECT_EQ(out.pickerCode, kPickerSetupRun) << "page " << page;
    EXPECT_EQ(out.toolsPage, page);
    EXPECT_EQ(out.pickerKey, "\r");
    ASSERT_EQ(pc.Commands().size(), 1u);
    EXPECT_EQ(pc.Commands()[0],
              page == 0 ? "/C C:\\TALVEX\\TX_SETUP *C:\\TALVEX\\" : "/C C:\\TALVEX\\TX_SETUP C:\\TALVEX\\");
    EXPECT_TRUE(out.pointerShown);
  }
}

TEST(FileListPickerTest, AnEmptyListStillTakesToolsHelpAndLeaving) {
  // Enter, the tagging keys and the moves have no line to act on.
  {
    // The click at 2000 ms is on the Enter button, y 224. Only the tool cell clicked at 2500 ms
    // may end the call: code 2 shows that nothing before it did, for Enter, + and - would have
    // given kPickerLine.
    UtilPc pc;
    pc.Input().Keys(100 * kMs, {"Enter", "+", "-", "Down", "PgDn", "Up"});
    pc.Input().Click(2000 * kMs, kC - 24, kR + 80);
    pc.Input().Click(2500 * kMs, 430, 140);
    const Outcome out = RunPicker(pc, {0});
    EXPECT_EQ(out.pickerCode, 2);
    EXPECT_EQ(out.selectedLine, 0);
    EXPECT_EQ(out.pickRow, 1);
    EXPECT_EQ(out.pickTop, 1);
  }
  EXPECT_EQ(WithKeys({0}, {"F10"}).pickerCode, kPickerHelp);
  EXPECT_EQ(WithKeys({0}, {"Tab"}).pickerCode, kPickerLeave);
  const Outcome esc = WithKeys({0}, {"Down", "Esc"});
  EXPECT_EQ(esc.pickerCode, kPickerLeave);
  EXPECT_EQ(esc.selectedLine, 0);
}

// The status line's pixels, (17, 419)-(622, 448).
std::vector<uint8_t> StatusLine(UtilPc& pc) {
  std::vector<uint8_t> pixels;
  for (int y = 419; y <= 448; ++y) {
    for (int x = 17; x <= 622; ++x) pixels.push_back(pc.Hm().PixelIndex(x, y));
  }
  return pixels;
}

// The texts are compared by their pixels with what the picker draws, so their spelling has to
// match the picker's letter for letter.
constexpr std::string_view kDefaultText = "Select Drive, Directory or Tag files for maintenance";
constexpr std::string_view kToggleText = "(LEFT Button, Toggal Tools)-(RIGHT Button, Edit Tools)";

struct Hover {
  int x, y;
  std::string_view text;  // empty: the status line is not written again
  int pointer;            // the shape after the move
};

// Moves the pointer through the steps, 300 ms apart, and checks after each
// that the status line was written exactly when the text changes, and with
// the text ShowStatusLine draws. A mark on the line shows whether anything
// drew over it since the step before.
void CheckHovers(int16_t toolsPage, const std::vector<Hover>& steps) {
  UtilPc pc;
  constexpr uint8_t kMarkColour = 14;
  constexpr int kMarkX = 608, kMarkY = 440;
  // Sized before the run, since the queued lambdas store by index.
  std::vector<bool> written(steps.size());
  std::vector<std::vector<uint8_t>> lines(steps.size());
  std::vector<int> pointers(steps.size());
  pc.Hm().At(100 * kMs, [&](machine::Machine& m) { UtilPc::Mark(m, kMarkX, kMarkY, kMarkColour); });
  for (size_t i = 0; i < steps.size(); ++i) {
    const uint64_t at = (200 + 300 * i) * kMs;
    pc.Input().Move(at, steps[i].x, steps[i].y);
    // Each look comes 150 ms after its move and 150 ms before the next. The line is copied before
    // the mark is put back, or the mark would spoil the comparison with the expected pixels.
    pc.Hm().At(at + 150 * kMs, [&, i](machine::Machine& m) {
      written[i] = pc.Hm().PixelIndex(kMarkX, kMarkY) != kMarkColour;
      lines[i] = StatusLine(pc);
      pointers[i] = pc.Pointers()->Changes().back().kind;
      UtilPc::Mark(m, kMarkX, kMarkY, kMarkColour);
    });
  }
  pc.Input().Key((200 + 300 * steps.size()) * kMs, "Esc");
  std::vector<std::vector<uint8_t>> expected(steps.size());
  // The reference lines are drawn after the picker has ended, in the same context and so with the
  // same settings.
  RunPicker(pc, {40, 1, 1, toolsPage}, [&](UtilContext& ctx) {
    for (size_t i = 0; i < steps.size(); ++i) {
      if (steps[i].text.empty()) continue;
      ShowStatusLine(ctx, steps[i].text);
      expected[i] = StatusLine(pc);
    }
  });
  for (size_t i = 0; i < steps.size(); ++i) {
    const Hover& step = steps[i];
    EXPECT_EQ(written[i], !step.text.empty()) << "step " << i << " at " << step.x << "," << step.y;
    if (!step.text.empty()) {
      EXPECT_TRUE(lines[i] == expected[i]) << "step " << i << ": not " << step.text;
    }
    EXPECT_EQ(pointers[i], step.pointer) << "step " << i << " at " << step.x << "," << step.y;
  }
}

TEST(ToolGridHoverTest, TheStatusLineChangesOnlyWithWhatIsUnderThePointer) {
  constexpr int kArrow = toolkit::kPointerArrow;
  constexpr int kRing = toolkit::kPointerRing;
  // The pointer turns into the ring on a cell and back into the arrow only past the panel's rim: y
  // 245 still keeps the ring, 246 and 120 do not. A text is written only when what is under the
  // pointer changes, so the gap between cells and the rim write nothing. Coming from outside, y
  // 122 is not yet on the grid and the arrow stays.
  CheckHovers(0, {
                     {300, 300, "", kArrow},  // the arrow already: nothing to say yet
                     {430, 140, "Directory Maintenance Menu", kRing},
                     {440, 150, "", kRing},
                     {449, 150, "", kRing},  // between two cells
                     {500, 150, "Toggle Sorting File Lists", kRing},
                     {591, 140, "Edit a Text File", kRing},
                     {591, 185, "Edit The Current Drive, Disk Volumn Label", kRing},
                     {430, 230, "Execute Or Run A Tagged File (.COM, .EXE, .BAT)", kRing},
                     {591, 230, "Virus Scan All Tagged Files", kRing},
                     {591, 244, "", kRing},  // the same cell, last row of the panel
                     {430, 245, "", kRing},  // below the panel, not yet away from the grid
                     {430, 246, kDefaultText, kArrow},
                     {430, 180, "Erase Or Delete All Tagged Files", kRing},
                     {500, 120, kDefaultText, kArrow},
                     {600, 90, kToggleText, kArrow},  // the toggle keeps the shape
                     {605, 95, "", kArrow},
                     {300, 300, kDefaultText, kArrow},
                     {310, 310, "", kArrow},
                     {500, 122, "", kArrow},  // the panel's bound, but not away from the grid
                 });
}

TEST(ToolGridHoverTest, TheUserPageDescribesItsCellsWithTheirTexts) {
  // The user's texts count five to a row: (470, 180) is the second cell of the second row, 5 + 2 =
  // 7. The toggle keeps whatever shape was there, here the ring, where the other page kept the
  // arrow.
  CheckHovers(1, {
                     {430, 140, "User tool 1", toolkit::kPointerRing},
                     {470, 180, "User tool 7", toolkit::kPointerRing},
                     {591, 230, "User tool 15", toolkit::kPointerRing},
                     {600, 90, kToggleText, toolkit::kPointerRing},
                     {300, 300, kDefaultText, toolkit::kPointerArrow},
                 });
}

TEST(ToolGridHoverTest, ShowStatusLineDrawsStripesAndText) {
  UtilPc pc;
  pc.Run([&](UtilContext& ctx) {
    // With background 1 the stripes can be told apart: rows 419 and 447 show it and 420 shows 8,
    // while the bottom row is 7. x 400 is right of the text, which ends before 243.
    ctx.settings.backgroundColour = 1;
    ShowStatusLine(ctx, "Copy All Tagged Files");
    EXPECT_EQ(pc.Hm().PixelIndex(400, 419), 1);
    EXPECT_EQ(pc.Hm().PixelIndex(400, 420), 8);
    EXPECT_EQ(pc.Hm().PixelIndex(400, 447), 1);
    EXPECT_EQ(pc.Hm().PixelIndex(400, 448), 7);
    EXPECT_EQ(pc.Hm().PixelIndex(16, 420), 0);
    EXPECT_EQ(pc.Hm().PixelIndex(623, 420), 0);
    EXPECT_EQ(pc.Hm().PixelIndex(400, 449), 0);
    int ink = 0;
    for (int y = 419; y <= 448; ++y) {
      for (int x = 17; x <= 622; ++x) {
        if (pc.Hm().PixelIndex(x, y) == 15) {
          ++ink;
          EXPECT_TRUE(x >= 25 && x < 25 + 10 * 21 + 8) << x << "," << y;
        }
      }
    }
    // Without this count the loop above would also pass on a line with no text at all.
    EXPECT_GT(ink, 100);
    // Tall, 10 pixels a character, its top copy 7 lines above y.
    EXPECT_TRUE(pc.Screen().SystemTextAt("Copy All Tagged Files", 25, 419, 10, true, 15));
    EXPECT_TRUE(ctx.machine.MouseDriver()->PointerVisible());
  });
}

}  // namespace
}  // namespace txpc::util

namespace txpc::util {
namespace {

// The cursor line and the header are drawn in the text colour of the
// settings, whatever it is; the other lines 7 on the background, or 0 on a
// light background (2, 3 or 7).
TEST(FileListPickerColourTest, TheTextColourAndTheLightBackgrounds) {
  struct Case {
    std::string textColour;
    int16_t background;
    int lineInk;
  };
  // Backgrounds 7, 3 and 2 take ink 0, while 5 and 1 take ink 7. The text colour differs in each
  // case, to show that the cursor line and the header follow it.
  const std::vector<Case> cases = {{"12", 7, 0}, {"10", 3, 0}, {"9", 2, 0}, {"14", 5, 7}, {"11", 1, 7}};
  for (const Case& c : cases) {
    UtilPc pc;
    pc.Input().Keys(100 * kMs, {"Esc"});
    std::string cursorRow, otherRow, header;
    pc.Run([&](UtilContext& ctx) {
      // Set before the call, as the picker draws with these colours. The setting is text, so it is
      // turned into a number below for the comparison.
      ctx.settings.textColour = c.textColour;
      ctx.settings.backgroundColour = c.background;
      FileList list = Lines(20);
      ToolTexts toolText;
      ToolTexts toolIcon;
      int16_t selected = 0, code = 0, pickRow = 1, pickTop = 1, toolsPage = 0;
      std::string key;
      FileListPicker(ctx, list, kHeader, selected, key, code, kTop, kLeft, kBottom, pickRow, pickTop,
                     toolsPage, toolText, toolIcon, kHomePath);
      const int ink = std::stoi(c.textColour);
      // On the cursor line the text colour is the background and the ink is 0.
      cursorRow = CellsAt(pc.Hm(), kTop, kLeft + 1, 6, 0, ink);
      otherRow = CellsAt(pc.Hm(), kTop + 1, kLeft + 1, 6, c.lineInk, c.background);
      header = toolkit::testing::CellsAtPixel(pc.Hm(), kC, kR - 32, 7, 8, ink, 0);
    });
    EXPECT_EQ(cursorRow, "LINE01") << c.textColour << " on " << c.background;
    EXPECT_EQ(otherRow, "LINE02") << c.textColour << " on " << c.background;
    EXPECT_EQ(header, "   Name") << c.textColour << " on " << c.background;
  }
}

}  // namespace
}  // namespace txpc::util
