// The command menu on its own, called as the main program calls it: what each
// command leaves in the text, the files (TAB.DAT, MARGIN.DAT, the saved
// file's bytes, the printer's), the keyboard buffer and the EditState's
// request fields; the rows of the block commands disabled without a block or
// clipboard.

#include "editor/command_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "machine/bios/keyboard.h"
#include "machine/bios/keys.h"
#include "machine/bios/printers.h"
#include "machine/interrupts.h"
#include "machine/machine.h"
#include "machine/vga/rom_fonts.h"
#include "runtime/keyboard.h"
#include "toolkit/directory_services.h"
#include "toolkit/file_forms.h"
#include "toolkit/files.h"
#include "toolkit/mouse.h"
#include "toolkit/testing/modal_fixture.h"
#include "toolkit/testing/screen_cells.h"

namespace txpc::editor::testing {
namespace {

using toolkit::testing::CellsAt;
using toolkit::testing::kMs;
using toolkit::testing::ModalPc;
using toolkit::testing::ReadHostFile;
using toolkit::testing::WriteHostFile;

// The row's top and the middle of its bar, for clicks.
int RowTop(char key) {
  constexpr int kTops[] = {128, 146, 164, 182, 200, 232, 250, 268, 286, 304, 322, 354, 372, 390, 408};
  return kTops[key - 'A'];
}

const char* Caption(char key) {
  constexpr const char* kCaptions[] = {
      "Save    Return", "Save      Exit", "Open  Existing", "Create     New", "Change    Path",
      "Tab      (   )", "Margin   (   )", "Print     File", "Clear   Editor", "Delete    Line",
      "Insert    Line", "Copy     Block", "Delete   Block", "Paste   Buffer", "Print   Buffer",
  };
  return kCaptions[key - 'A'];
}

// TX_WORD's program directory the root of C: (so that the directory tree
// holds the test's directories alone), with a system font of the ROM's 8x16
// glyphs, LPT1 printing into a host file, and a drive D: beside C:.
class CommandMenuTest : public ::testing::Test {
 protected:
  explicit CommandMenuTest(machine::PrinterState printer = machine::PrinterState::kReady)
      : pc_(ModalPc::kMonday7March1994,
            [printer](machine::MachineConfig& config, const std::filesystem::path& dir) {
              machine::PrinterConfig lpt1;
              lpt1.file = dir / "lpt1.prn";
              lpt1.state = printer;
              config.printers[0] = lpt1;
              machine::DriveConfig d;
              d.letter = 'D';
              d.hostRoot = dir / "D";
              std::filesystem::create_directories(d.hostRoot / "WORK");
              config.drives.push_back(d);
            }),
        printed_(pc_.Host("C").parent_path().parent_path() / "lpt1.prn") {
    const std::vector<uint8_t> font = toolkit::MemoryImageFileBytes(0xA000, 0, machine::RomFont8x16());
    WriteHostFile(pc_.Host("TALVEX1.FNT"), std::string(font.begin(), font.end()));
    lines_[1] = "first";
    lines_[2] = "second";
    ed_.lastLine = 2;
    ed_.tabWidth = 4;
  }

  // Runs the menu; afterwards keys_ holds what was left in the keyboard buffer.
  void Menu(const std::function<void(toolkit::ProgramContext&)>& before = {}) {
    pc_.Run([&](toolkit::ProgramContext& program) {
      EditorContext ctx{program, {}, "C:\\"};
      if (before) before(program);
      toolkit::MouseShow(ctx);
      MenuDocument doc{lines_, drive_, dir_, fileName_, lineCount_, ed_, batchRan_, pendingKey_};
      CommandMenu(ctx, doc);
      returnedUs_ = program.machine.Clock().NowUs();
      for (std::string key = runtime::InKey(program.machine); !key.empty();
           key = runtime::InKey(program.machine))
        keys_ += key;
      currentDir_ = toolkit::GetCurDir(program, "C");
    });
  }
  // Pixels of a colour in the caption area of a row.
  int CaptionPixels(char key, int colour) {
    int count = 0;
    for (int y = RowTop(key) + 1; y < RowTop(key) + 14; ++y) {
      for (int x = 381; x < 505; ++x) count += pc_.Hm().PixelIndex(x, y) == colour ? 1 : 0;
    }
    return count;
  }
  // Where the text stands: the left edge and the top of the glyphs' second
  // row. The glyphs' empty top row is left out (a row's caption stands with
  // it on the bar's light top edge, which has the caption's colour), and so
  // are the rows beyond lastRow (the title's lowest, empty rows lie on the
  // button panel's light edge).
  std::optional<machine::TextMatch> FoundInSystemFont(std::string_view text, int pitch, int rowRepeat = 1,
                                                      int lastRow = 15) {
    const auto rom = machine::RomFont8x16();
    std::vector<uint8_t> font;
    for (size_t glyph = 0; glyph < 256; ++glyph)
      font.insert(font.end(), rom.begin() + glyph * 16 + 1, rom.begin() + glyph * 16 + lastRow + 1);
    return pc_.Hm().FindText(text, font, lastRow, {pitch, rowRepeat});
  }
  bool InSystemFont(std::string_view text, int pitch, int rowRepeat = 1) {
    return FoundInSystemFont(text, pitch, rowRepeat).has_value();
  }
  // "x,y" of a text found, or "none".
  std::string Where(std::string_view text, int pitch, int rowRepeat = 1, int lastRow = 15) {
    const std::optional<machine::TextMatch> match = FoundInSystemFont(text, pitch, rowRepeat, lastRow);
    return match ? std::to_string(match->x) + "," + std::to_string(match->y) : "none";
  }

  ModalPc pc_;
  std::filesystem::path printed_;
  TextLines lines_ = TextLines(kLastTextLine + 1);
  std::string drive_ = "C";
  std::string dir_ = "\\";
  std::string fileName_ = "REPORT.TXT";
  int16_t lineCount_ = 2;
  EditState ed_{};
  int16_t batchRan_ = -1;
  std::string pendingKey_ = ExtendedKey(59);
  std::string keys_;
  std::string currentDir_;
  uint64_t returnedUs_ = 0;
};

TEST_F(CommandMenuTest, TheMenuShowsItsRowsAndValuesAndEscEndsIt) {
  bool captions = false;
  std::optional<machine::TextMatch> tab;
  std::optional<machine::TextMatch> margin;
  ed_.tabWidth = 8;
  pc_.Hm().At(100 * kMs, [&](machine::Machine&) {
    captions = InSystemFont("A>-", 9) && InSystemFont("Return", 9) && InSystemFont("Existing", 9) &&
               InSystemFont("F10=Run Batch", 8);
    tab = pc_.Hm().FindText("8", machine::RomFont8x8(), 8, {9, 1});
    margin = pc_.Hm().FindText("255", machine::RomFont8x8(), 8, {9, 1});  // no word wrap
  });
  pc_.Key(200 * kMs, "Escape");
  Menu();
  EXPECT_TRUE(captions);
  ASSERT_TRUE(tab && margin);
  EXPECT_EQ(tab->x, 472);  // after the leading blank at 463
  EXPECT_EQ(tab->y, 237);
  EXPECT_EQ(margin->y, 255);
  EXPECT_EQ(batchRan_, 0);
  EXPECT_EQ(keys_, "");
  EXPECT_LT(returnedUs_, 400 * kMs);
}

struct MenuPoint {
  int x, y, colour;
  const char* what;
};

// The boxes' edges and inner frames, the buttons' colours.
constexpr MenuPoint kMenuPoints[] = {
    {400, 33, 15, "menu box, light top"},
    {400, 38, 0, "menu box, inner frame"},
    {400, 438, 8, "menu box, dark bottom"},
    {333, 300, 15, "menu box, light left"},
    {526, 300, 8, "menu box, dark right"},
    {400, 65, 15, "button panel, light top"},
    {400, 105, 8, "button panel, dark bottom"},
    {400, 107, 15, "item panel, light top"},
    {400, 112, 0, "item panel, inner frame"},
    {400, 431, 8, "item panel, dark bottom"},
    {360, 71, 12, "Esc, light top"},
    {360, 74, 4, "Esc, face"},
    {360, 76, 4, "Esc, inner frame"},
    {450, 71, 15, "Run Batch, light top"},
    {450, 74, 7, "Run Batch, face"},
    {450, 76, 7, "Run Batch, inner frame"},
};

// Each row's bar from x 345 (light) to 512 (two dark columns) and from its
// top down to the two dark lines above its undrawn last line, just inside the
// item panel's black frame, its letter at x 349 and its caption at 381; the
// group headings in the ROM's 8x8 font in red; the title.
TEST_F(CommandMenuTest, TheMenuIsLaidOutAsItsTable) {
  std::vector<std::string> wrong;
  std::vector<std::string> headings;
  std::string title;
  std::string buttons;
  pc_.Hm().At(100 * kMs, [&](machine::Machine&) {
    machine::HeadlessMachine& hm = pc_.Hm();
    for (const MenuPoint& p : kMenuPoints) {
      if (hm.PixelIndex(p.x, p.y) != p.colour) wrong.push_back(p.what);
    }
    for (char key = 'A'; key <= 'O'; ++key) {
      const int top = RowTop(key);
      const bool bar = hm.PixelIndex(420, top) == 15 && hm.PixelIndex(420, top + 16) == 8 &&
                       hm.PixelIndex(420, top + 17) != 8 && hm.PixelIndex(345, top + 8) == 15 &&
                       hm.PixelIndex(346, top + 8) == 7 && hm.PixelIndex(512, top + 8) == 8 &&
                       hm.PixelIndex(510, top + 8) == 7;
      const std::string letter = std::string(1, key) + ">-";
      if (!bar || Where(letter, 9) != "349," + std::to_string(top + 1)) wrong.push_back(letter);
      // Above the bar's dark lines, which have a grey caption's colour.
      if (Where(Caption(key), 9, 1, 13) != "381," + std::to_string(top + 1)) wrong.push_back(Caption(key));
    }
    for (const char* heading : {"FILES", "EDITOR", "BLOCK"}) {
      const auto match = hm.FindText(heading, machine::RomFont8x8(), 8, {18, 1});
      headings.push_back(match ? std::to_string(match->x) + "," + std::to_string(match->y) + " in " +
                                     std::to_string(hm.PixelIndex(match->x, match->y))
                               : "none");
    }
    title = Where("Command MENU", 12, 2, 12);
    buttons = Where("Esc", 9) + " " + Where("F10=Run Batch", 8);
  });
  pc_.Key(200 * kMs, "Escape");
  Menu();
  EXPECT_EQ(wrong, std::vector<std::string>{});
  EXPECT_EQ(headings, (std::vector<std::string>{"348,117 in 4", "348,221 in 4", "348,343 in 4"}));
  EXPECT_EQ(title, "360,39");
  EXPECT_EQ(buttons, "354,78 399,78");
}

// A chosen row is drawn pressed (dark above) with its chosen text, the tab
// or margin without blanks; Esc leaves its button pressed.
TEST_F(CommandMenuTest, AChosenRowIsPressedWithItsChosenText) {
  struct Chosen {
    std::string_view key;
    std::string text;
    std::string where;
    int light = -1;
  };
  ed_.tabWidth = 12;
  ed_.margin = 0;
  std::vector<Chosen> rows = {{"F", "F>-Tab      (12)", "", -1}, {"G", "G>-Margin   (255)", "", -1}};
  for (Chosen& row : rows) {
    const uint64_t start = pc_.Machine().Clock().NowUs();
    const int top = RowTop(row.key[0]);
    pc_.Hm().At(start + 400 * kMs, [&](machine::Machine&) {
      row.where = Where(row.text, 9);
      row.light = pc_.Hm().PixelIndex(420, top);
    });
    pc_.Keys(start + 200 * kMs, {row.key, "Enter"}, 400 * kMs);
    Menu();
    EXPECT_EQ(row.where, "350," + std::to_string(top + 1)) << row.text;
    EXPECT_EQ(row.light, 8) << row.text;
  }
  pc_.Key(pc_.Machine().Clock().NowUs() + 200 * kMs, "Escape");
  Menu();
  EXPECT_EQ(pc_.Hm().PixelIndex(360, 71), 8);
}

struct MenuClickCase {
  const char* name;
  int x, y;
  std::string wantKeys;
  bool wantEndsAtOnce;  // before the Esc typed later
  std::string wantDir;  // "stale" unless Change Path ran
  friend void PrintTo(const MenuClickCase& c, std::ostream* os) { *os << c.name; }
};

class MenuClicks : public CommandMenuTest, public ::testing::WithParamInterface<MenuClickCase> {};

// Delete Line's row is 345 < x < 512 and 304 < y < 321, Change Path's one
// line taller; the Esc button 344 < x < 391 and 70 < y < 99.
TEST_P(MenuClicks, HitTheRowsAndButtonsWithinTheirBounds) {
  const MenuClickCase& c = GetParam();
  dir_ = "stale";
  pc_.Click(200 * kMs, c.x, c.y);
  pc_.Key(1000 * kMs, "Escape");
  Menu();
  EXPECT_EQ(keys_, c.wantKeys);
  EXPECT_EQ(returnedUs_ < 1000 * kMs, c.wantEndsAtOnce);
  EXPECT_EQ(dir_, c.wantDir);
}

INSTANTIATE_TEST_SUITE_P(Bounds, MenuClicks,
                         ::testing::Values(MenuClickCase{"RowLeftEdge", 346, 305, "\x19", true, "stale"},
                                           MenuClickCase{"LeftOfTheRow", 345, 310, "", false, "stale"},
                                           MenuClickCase{"RowRightEdge", 511, 320, "\x19", true, "stale"},
                                           MenuClickCase{"RightOfTheRow", 512, 310, "", false, "stale"},
                                           MenuClickCase{"OnTheRowsTop", 420, 304, "", false, "stale"},
                                           MenuClickCase{"OnTheRowsLastLine", 420, 321, "", false, "stale"},
                                           MenuClickCase{"OnCreateNewsLastLine", 420, 199, "", false,
                                                         "stale"},
                                           MenuClickCase{"OnChangePathsLastLine", 420, 217, "", false, "\\"},
                                           MenuClickCase{"EscButton", 345, 71, "", true, "stale"},
                                           MenuClickCase{"EscButtonsCorner", 390, 98, "", true, "stale"},
                                           MenuClickCase{"AboveTheEscButton", 360, 70, "", false, "stale"},
                                           MenuClickCase{"BelowTheEscButton", 360, 99, "", false, "stale"}),
                         [](const ::testing::TestParamInfo<MenuClickCase>& info) { return info.param.name; });

// Without a block or a clipboard L to O are grey and do nothing, by key or
// by click; the menu goes on until Esc.
TEST_F(CommandMenuTest, BlockRowsWithoutABlockOrClipboardAreGreyAndDoNothing) {
  std::vector<int> white;
  pc_.Hm().At(100 * kMs, [&](machine::Machine&) {
    for (const char key : {'K', 'L', 'M', 'N', 'O'}) white.push_back(CaptionPixels(key, 15));
  });
  pc_.Keys(200 * kMs, {"L", "m", "N", "O"}, 50 * kMs);
  pc_.Click(500 * kMs, 420, RowTop('N') + 8);
  pc_.Key(800 * kMs, "Escape");
  Menu();
  ASSERT_EQ(white.size(), 5U);
  EXPECT_GT(white[0], 0);
  for (size_t i = 1; i < white.size(); ++i) EXPECT_EQ(white[i], 0) << i;
  EXPECT_GT(returnedUs_, 800 * kMs);
  EXPECT_EQ(keys_, "");
  EXPECT_EQ(ed_.deleteBlockRequest, 0);
  EXPECT_EQ(ed_.pasteRequest, 0);
}

struct EditingCase {
  const char* name;
  std::string_view key;  // a letter, or "click" + the letter
  std::string wantKeys;
  int16_t wantDeleteRequest;
  int16_t wantPasteRequest;
  friend void PrintTo(const EditingCase& c, std::ostream* os) { *os << c.name; }
};

class EditingCommands : public CommandMenuTest, public ::testing::WithParamInterface<EditingCase> {};

// With a block marked and a full clipboard every block row is on; the line
// and block commands leave keys for the editing core or set its requests.
TEST_P(EditingCommands, LeaveKeysOrRequests) {
  const EditingCase& c = GetParam();
  ed_.blockMarked = -1;
  ed_.clipboardFull = -1;
  int white = 0;
  pc_.Hm().At(100 * kMs, [&](machine::Machine&) { white = CaptionPixels('O', 15); });
  pc_.Key(150 * kMs, "x");  // typed ahead: the stuffed key takes its place
  if (c.key.starts_with("click")) {
    pc_.Click(200 * kMs, 420, RowTop(c.key.back()) + 8);
  } else {
    pc_.Key(200 * kMs, c.key);
  }
  Menu();
  EXPECT_GT(white, 0);
  EXPECT_EQ(keys_, c.wantKeys);
  EXPECT_EQ(ed_.deleteBlockRequest, c.wantDeleteRequest);
  EXPECT_EQ(ed_.pasteRequest, c.wantPasteRequest);
  EXPECT_EQ(lines_[1], "first");
}

INSTANTIATE_TEST_SUITE_P(Rows, EditingCommands,
                         ::testing::Values(EditingCase{"DeleteLineIsCtrlY", "J", "\x19", 0, 0},
                                           EditingCase{"LowerCaseChoosesToo", "j", "\x19", 0, 0},
                                           EditingCase{"InsertLineIsCtrlN", "K", "\x0E", 0, 0},
                                           EditingCase{"CopyBlockIsF3", "L", std::string("\0\x3D", 2), 0, 0},
                                           EditingCase{"PrintBufferIsF4", "O", std::string("\0\x3E", 2), 0,
                                                       0},
                                           EditingCase{"DeleteBlockRequests", "M", "", -1, 0},
                                           EditingCase{"PasteBufferRequests", "N", "", 0, -1},
                                           EditingCase{"AClickOnDeleteLine", "clickJ", "\x19", 0, 0},
                                           EditingCase{"AClickOnDeleteBlock", "clickM", "", -1, 0}),
                         [](const ::testing::TestParamInfo<EditingCase>& info) { return info.param.name; });

struct SettingCase {
  const char* name;
  char row;
  int16_t start;
  std::vector<std::string_view> typed;
  int16_t want;
  std::string wantFile;  // empty: not written
  friend void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }
};

class Settings : public CommandMenuTest, public ::testing::WithParamInterface<SettingCase> {};

// The field starts with the value in overwrite mode; Delete takes what the
// typing left over.
TEST_P(Settings, TakeValuesInRangeAndWriteTheirFile) {
  const SettingCase& c = GetParam();
  if (c.row == 'F') {
    ed_.tabWidth = c.start;
  } else {
    ed_.margin = c.start;
  }
  std::vector<std::string_view> keys = {std::string_view(&c.row, 1)};
  keys.insert(keys.end(), c.typed.begin(), c.typed.end());
  keys.push_back("Enter");
  pc_.Keys(200 * kMs, keys, 100 * kMs);
  Menu();
  const std::filesystem::path file = pc_.Host(c.row == 'F' ? "TAB.DAT" : "MARGIN.DAT");
  EXPECT_EQ(c.row == 'F' ? ed_.tabWidth : ed_.margin, c.want);
  if (c.wantFile.empty()) {
    EXPECT_FALSE(std::filesystem::exists(file));
  } else {
    EXPECT_EQ(ReadHostFile(file), c.wantFile);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, Settings,
    ::testing::Values(SettingCase{"TabOf8", 'F', 4, {"8"}, 8, "8\r\n"},
                      SettingCase{"TabOf39", 'F', 4, {"3", "9"}, 39, "39\r\n"},
                      SettingCase{"TabOf40IsRefused", 'F', 4, {"4", "0"}, 4, ""},
                      SettingCase{"TabOf0IsRefused", 'F', 4, {"0"}, 4, ""},
                      SettingCase{"NegativeTabIsRefused", 'F', 4, {"-", "3"}, 4, ""},
                      SettingCase{"MarginOf65", 'G', 0, {"6", "5", "Delete"}, 65, "65\r\n"},
                      SettingCase{"MarginOf255IsNoWrap", 'G', 65, {"2", "5", "5"}, 0, "0\r\n"},
                      SettingCase{"MarginOf0", 'G', 65, {"0", "Delete"}, 0, "0\r\n"},
                      SettingCase{"MarginOf256IsRefused", 'G', 65, {"2", "5", "6"}, 65, ""},
                      SettingCase{"NegativeMarginIsRefused", 'G', 65, {"-", "1"}, 65, ""}),
    [](const ::testing::TestParamInfo<SettingCase>& info) { return info.param.name; });

TEST_F(CommandMenuTest, SaveReturnWritesTheTextAndClearsTheChange) {
  ed_.changed = -1;
  pc_.Keys(200 * kMs, {"A", "Enter"}, 200 * kMs);
  Menu();
  EXPECT_EQ(ReadHostFile(pc_.Host("REPORT.TXT")), "first\r\nsecond\r\n");
  EXPECT_EQ(ed_.changed, 0);
  EXPECT_EQ(pendingKey_, ExtendedKey(59));
}

TEST_F(CommandMenuTest, SaveReturnWithAnEmptyNameSavesNothing) {
  fileName_.clear();
  ed_.changed = -1;
  pc_.Keys(200 * kMs, {"A", "Enter"}, 200 * kMs);
  Menu();
  EXPECT_FALSE(std::filesystem::exists(pc_.Host("REPORT.TXT")));
  EXPECT_EQ(ed_.changed, -1);
}

TEST_F(CommandMenuTest, SaveExitEndsOnlyAfterAGoodWrite) {
  ed_.changed = -1;
  pc_.Keys(200 * kMs, {"B", "Enter"}, 200 * kMs);
  Menu();
  EXPECT_EQ(ReadHostFile(pc_.Host("REPORT.TXT")), "first\r\nsecond\r\n");
  EXPECT_EQ(pendingKey_, "\x1B");
  EXPECT_EQ(ed_.changed, 0);
}

TEST_F(CommandMenuTest, SaveExitWithAFailedWriteGoesOnEditing) {
  std::filesystem::create_directories(pc_.Host("REPORT.TXT"));  // a directory of that name
  ed_.changed = -1;
  pc_.Keys(200 * kMs, {"B", "Enter"}, 200 * kMs);
  Menu();
  EXPECT_EQ(pendingKey_, ExtendedKey(59));
  EXPECT_EQ(ed_.changed, -1);
}

class OpenExisting : public CommandMenuTest {
 protected:
  OpenExisting() {
    WriteHostFile(pc_.Host("OTHER.TXT"), "other\r\ntext\r\nhere\r\n");
    ed_.cursorLine = 2;
    ed_.firstLine = 2;
  }
};

TEST_F(OpenExisting, LoadsThePickedFile) {
  std::string listed;
  pc_.Hm().At(1500 * kMs, [&](machine::Machine&) { listed = CellsAt(pc_.Hm(), 8, 26, 12, 15, 4); });
  // The file mask, the list (REPORT.TXT is not on the disk), the pick.
  pc_.Keys(200 * kMs, {"C", "*", ".", "T", "X", "T", "Enter", "Enter"}, 200 * kMs);
  Menu();
  EXPECT_EQ(listed, "OTHER.TXT   ");  // at row 8, column 25
  EXPECT_EQ(fileName_, "OTHER.TXT   ");
  EXPECT_EQ(lines_[1], "other");
  EXPECT_EQ(lines_[3], "here");
  EXPECT_EQ(ed_.changed, 0);
  EXPECT_EQ(ed_.cursorLine, 1);
}

TEST_F(OpenExisting, AsksToSaveAChangedTextFirst) {
  ed_.changed = -1;
  // Enter to save, Enter on the name, then the mask and the pick.
  pc_.Keys(200 * kMs, {"C", "Enter", "Enter"}, 200 * kMs);
  pc_.Keys(2000 * kMs, {"*", ".", "T", "X", "T", "Enter", "Enter"}, 200 * kMs);
  Menu();
  EXPECT_EQ(ReadHostFile(pc_.Host("REPORT.TXT")), "first\r\nsecond\r\n");
  EXPECT_EQ(lines_[1], "other");
}

// The mask is named for 40 ticks (from 800 ms on), then the menu returns.
TEST_F(OpenExisting, AMaskWithoutMatchLeavesTheText) {
  pc_.Keys(200 * kMs, {"C", "*", ".", "X", "Y", "Z", "Enter"}, 100 * kMs);
  Menu();
  EXPECT_EQ(fileName_, "REPORT.TXT");
  EXPECT_EQ(lines_[1], "first");
  EXPECT_EQ(Where("No file matches *.XYZ !!", 8, 2), "210,187");
  EXPECT_GT(returnedUs_, 2950 * kMs);
}

TEST_F(OpenExisting, AFileTooLargeKeepsTheTextAndItsChange) {
  std::string big;
  for (int n = 0; n < 667; ++n) big += "x\r\n";
  WriteHostFile(pc_.Host("OTHER.TXT"), big);
  ed_.changed = -1;
  pc_.Keys(200 * kMs, {"C", "Escape"}, 200 * kMs);  // no save
  pc_.Keys(1000 * kMs, {"*", ".", "T", "X", "T", "Enter", "Enter"}, 200 * kMs);
  Menu();
  EXPECT_EQ(fileName_, "");
  EXPECT_EQ(lines_[1], "first");
  EXPECT_EQ(ed_.changed, -1);
}

TEST_F(CommandMenuTest, CreateNewEmptiesTheTextUnderTheTypedName) {
  pc_.Keys(200 * kMs, {"D", ".", "D", "O", "C", "Enter"}, 100 * kMs);
  ed_.changed = 0;
  Menu();
  EXPECT_EQ(fileName_, "TEMP.DOC");
  EXPECT_EQ(lines_[1], "");
  EXPECT_EQ(ed_.changed, 0);
}

TEST_F(CommandMenuTest, ClearEditorKeepsTheName) {
  pc_.Keys(200 * kMs, {"I"}, 100 * kMs);
  Menu();
  EXPECT_EQ(fileName_, "REPORT.TXT");
  EXPECT_EQ(lines_[1], "");
  EXPECT_EQ(lines_[2], "");
}

TEST_F(CommandMenuTest, AnInvalidNameInTheSaveQuestionKeepsTheText) {
  ed_.changed = -1;
  fileName_ = "A B";
  pc_.Keys(200 * kMs, {"I", "Enter", "Enter"}, 200 * kMs);
  Menu();
  EXPECT_EQ(lines_[1], "first");
  EXPECT_EQ(ed_.changed, -1);
}

class ChangePath : public CommandMenuTest {
 protected:
  ChangePath() { std::filesystem::create_directories(pc_.Host("DOCS") / "R&D"); }
};

// A name with "&" would split a command line; the DOS services take it whole.
TEST_F(ChangePath, PicksTheDriveThenTheDirectory) {
  std::string drives;
  pc_.Hm().At(300 * kMs, [&](machine::Machine&) { drives = CellsAt(pc_.Hm(), 8, 31, 7, 15, 4); });
  pc_.Keys(200 * kMs, {"E", "Enter"}, 200 * kMs);
  pc_.Keys(1000 * kMs, {"Down", "Down", "Enter"}, 100 * kMs);
  Menu();
  EXPECT_EQ(drives, "C Drive");  // at row 8, column 30
  EXPECT_EQ(Where("Reading Directories.  Please Wait !!", 8, 2), "210,187");
  EXPECT_EQ(drive_, "C");
  EXPECT_EQ(dir_, "\\DOCS\\R&D");
  EXPECT_EQ(currentDir_, "\\DOCS\\R&D");
}

TEST_F(ChangePath, ToADirectoryOnAnotherDrive) {
  pc_.Keys(200 * kMs, {"E", "Down", "Enter"}, 200 * kMs);
  pc_.Keys(1000 * kMs, {"Down", "Enter"}, 100 * kMs);
  Menu();
  EXPECT_EQ(drive_, "D");
  EXPECT_EQ(dir_, "\\WORK");
  EXPECT_EQ(currentDir_, "\\");  // C:'s own stays
}

TEST_F(ChangePath, ACancelledDirectoryListChangesNothing) {
  dir_ = "stale";
  pc_.Keys(200 * kMs, {"E", "Enter"}, 200 * kMs);
  pc_.Keys(1000 * kMs, {"Down", "Escape"}, 100 * kMs);
  Menu();
  EXPECT_EQ(drive_, "C");
  EXPECT_EQ(dir_, "\\");
}

// The click's button is held on past the drive list's start: the list waits
// for its release and is not cancelled by it.
TEST_F(ChangePath, AClickWaitsForTheButtonsRelease) {
  pc_.Click(200 * kMs, 420, RowTop('E') + 8, 600 * kMs);
  pc_.Keys(1200 * kMs, {"Enter"}, 100 * kMs);
  pc_.Keys(2000 * kMs, {"Down", "Enter"}, 100 * kMs);
  Menu();
  EXPECT_EQ(dir_, "\\DOCS");
}

// The box names the file without the blanks a picked name carries.
TEST_F(CommandMenuTest, PrintFileSendsEachLineWithCrLf) {
  lines_[2] = std::string("par\xFF", 4);  // a paragraph mark is printed with its line
  fileName_ = "REPORT.TXT  ";
  pc_.Key(200 * kMs, "H");
  Menu();
  EXPECT_EQ(Where("Printing REPORT.TXT.  Please Wait !!", 8, 2), "195,187");
  // The readiness test's blank and backspace, then the lines.
  EXPECT_EQ(ReadHostFile(printed_), std::string(" \bfirst\r\npar\xFF\r\n"));
}

// The printer drops out after the first line: the second is not reported
// as printed, the message stands for 60 ticks.
TEST_F(CommandMenuTest, PrintFileStopsAtTheFirstFailedLine) {
  lines_[3] = "third";
  ed_.lastLine = 3;
  machine::ServiceHandle hook;
  machine::FarPtr previous{};
  bool message = false;
  pc_.Hm().At(1500 * kMs, [&](machine::Machine&) {
    message = InSystemFont("Printer is not ready.  Please correct !!", 8, 2);
  });
  pc_.Key(200 * kMs, "H");
  Menu([&](toolkit::ProgramContext& program) {
    machine::Machine& m = program.machine;
    previous = m.Interrupts().Vector(0x17);
    hook = m.Interrupts().Install([&m, previous](machine::Regs& regs) {
      const bool lineEnd = regs.Ah() == 0 && regs.Al() == '\n';
      m.Interrupts().CallAt(previous, regs);
      if (lineEnd) m.Printers().SetState(0, machine::PrinterState::kOffline);
    });
    m.Interrupts().SetVector(0x17, hook.Address());
  });
  EXPECT_EQ(ReadHostFile(printed_), " \bfirst\r\n");
  EXPECT_TRUE(message);
  EXPECT_GT(returnedUs_, 3000 * kMs);
}

struct TypedWhilePrintingCase {
  const char* name;
  const char* key;
  int afterChars;  // sent to the printer, the probe's two among them
  std::string wantPrinted;
  friend void PrintTo(const TypedWhilePrintingCase& c, std::ostream* os) { *os << c.name; }
};

class TypedWhilePrinting : public CommandMenuTest,
                           public ::testing::WithParamInterface<TypedWhilePrintingCase> {};

// A key typed while a line goes out is taken before the next line: Esc
// stops the printing there, any other key is lost.
TEST_P(TypedWhilePrinting, StopsAtEscAndDropsOtherKeys) {
  const TypedWhilePrintingCase& c = GetParam();
  lines_[2] = "second";
  lines_[3] = "third";
  ed_.lastLine = 3;
  machine::ServiceHandle hook;
  machine::FarPtr previous{};
  int sent = 0;
  pc_.Key(200 * kMs, "H");
  Menu([&](toolkit::ProgramContext& program) {
    machine::Machine& m = program.machine;
    previous = m.Interrupts().Vector(0x17);
    hook = m.Interrupts().Install([&m, &c, previous, &sent](machine::Regs& regs) {
      if (regs.Ah() == 0 && ++sent == c.afterChars) m.Keyboard().HostKeyDown(*machine::ParseKeyName(c.key));
      m.Interrupts().CallAt(previous, regs);
    });
    m.Interrupts().SetVector(0x17, hook.Address());
  });
  EXPECT_EQ(ReadHostFile(printed_), c.wantPrinted);
  EXPECT_EQ(keys_, "");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TypedWhilePrinting,
    ::testing::Values(TypedWhilePrintingCase{"EscAtTheFirstLinesEnd", "Escape", 2 + 7, " \bfirst\r\n"},
                      TypedWhilePrintingCase{"ALetterInTheFirstLine", "X", 2 + 3,
                                             " \bfirst\r\nsecond\r\nthird\r\n"}),
    [](const ::testing::TestParamInfo<TypedWhilePrintingCase>& info) { return info.param.name; });

class OfflinePrinter : public CommandMenuTest {
 protected:
  OfflinePrinter() : CommandMenuTest(machine::PrinterState::kOffline) {}
};

TEST_F(OfflinePrinter, PrintFileSaysSoAndPrintsNothing) {
  bool message = false;
  pc_.Hm().At(1000 * kMs, [&](machine::Machine&) {
    message = InSystemFont("Printer is not ready.  Please correct !!", 8, 2);
  });
  pc_.Key(200 * kMs, "H");
  Menu();
  EXPECT_TRUE(message);
  EXPECT_FALSE(std::filesystem::exists(printed_) && !ReadHostFile(printed_).empty());
  EXPECT_GT(returnedUs_, 3000 * kMs);
}

}  // namespace
}  // namespace txpc::editor::testing
