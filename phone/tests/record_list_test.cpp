/*
 * Checks the record list: drawing rows, wrapping and showing the details, moving the highlight,
 * and mapping mouse positions to rows and hints. OnList opens WORK.TXP, loads the page, sets the
 * cursor, runs the test's body and hands back a copy of the list state. List rows count from 1 and
 * stand on text rows 9 to 24, so row r is text row r + 8. The row after the last record is the
 * bottom row, and the cursor may stand there as well as on a record.
 */
#include "phone/record_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phone/command_loop.h"
#include "phone/hover_hint.h"
#include "phone/record_files.h"
#include "phone/tests/phone_fixture.h"
#include "toolkit/testing/screen_cells.h"

namespace txpc::phone {
namespace {

using testing::Named;
using testing::People;
using testing::PhonePc;
using toolkit::testing::CellsAt;
using toolkit::testing::CellsAtPixel;

constexpr int kShade = 8;  // TX_PHON's default background colour

// Opens WORK.TXP with the page at top (0: the last page) and the cursor on
// row, runs body and hands back the list state.
ListState OnList(PhonePc& pc, int16_t top, int16_t row, const std::function<void(PhoneContext&)>& body) {
  ListState after;
  pc.Run(
      [&](PhoneContext& ctx) {
        // returnRecord picks the page while it loads and is cleared afterwards, so body starts
        // with no record to return to. The cursor is set after LoadPage so that body sees the row
        // asked for.
        ctx.list.returnRecord = top;
        OpenDatabase(ctx);
        LoadPage(ctx);
        ctx.list.returnRecord = 0;
        ctx.list.cursorRow = row;
        body(ctx);
        after = ctx.list;
        CloseDatabase(ctx);
      },
      "WORK.TXP");
  return after;
}

// The same on a WORK.TXP of n records.
ListState WithList(PhonePc& pc, int records, int16_t top, int16_t row,
                   const std::function<void(PhoneContext&)>& body) {
  pc.WriteRecords("WORK.TXP", People(records));
  return OnList(pc, top, row, body);
}

TEST(DrawListRow, RecordsShowTheirRawBytesThenTheBottomRowThenFillers) {
  PhonePc pc;
  PhoneRecord nul;  // never written: NUL bytes, shown as blanks
  nul.Set(Field::kLastName, "OnlyLast");
  std::vector<PhoneRecord> records{Named("Ann", "Lee"), nul, Named(" Padded", "X")};
  pc.WriteRecords("WORK.TXP", records);
  // Three records fill text rows 9 to 11, the bottom row is 12 and fillers take 13 to 24. The
  // cursor is on the NUL record, whose white on red must cover the full width of both columns.
  OnList(pc, 0, 2, [&](PhoneContext& ctx) { DrawPage(ctx); });
  machine::HeadlessMachine& hm = pc.Hm();
  EXPECT_EQ(CellsAt(hm, 9, 37, 19, 0, 7), "Ann" + std::string(16, ' '));
  EXPECT_EQ(CellsAt(hm, 9, 57, 20, 0, 7), "Lee" + std::string(17, ' '));
  EXPECT_EQ(CellsAt(hm, 10, 37, 19, 15, 4), std::string(19, ' ')) << "NUL bytes, highlighted";
  EXPECT_EQ(CellsAt(hm, 10, 57, 20, 15, 4), "OnlyLast" + std::string(12, ' '));
  EXPECT_EQ(CellsAt(hm, 11, 37, 19, 0, 7), " Padded" + std::string(12, ' ')) << "unstripped";
  EXPECT_EQ(CellsAt(hm, 12, 37, 19, 0, 7), "  (bottom of file) ");
  // 0xB0 and 0xB2 are shading characters of the PC character set. The bottom row has its text in
  // the first column and shading in the second; fillers have shading in both.
  EXPECT_EQ(CellsAt(hm, 12, 57, 20, kShade, 7), std::string(20, '\xB0'));
  for (int row = 13; row <= 24; ++row) {
    EXPECT_EQ(CellsAt(hm, row, 37, 19, kShade, 7), std::string(19, '\xB2')) << row;
    EXPECT_EQ(CellsAt(hm, row, 57, 20, kShade, 7), std::string(20, '\xB0')) << row;
  }
}

TEST(DrawListRow, TheBottomRowTakesTheHighlight) {
  PhonePc pc;
  WithList(pc, 3, 0, 4, [](PhoneContext& ctx) { DrawPage(ctx); });
  EXPECT_EQ(CellsAt(pc.Hm(), 12, 37, 19, 15, 4), "  (bottom of file) ");
  EXPECT_EQ(CellsAt(pc.Hm(), 12, 57, 20, kShade, 7), std::string(20, '\xB0')) << "never highlighted";
}

// Each line takes up to 30 characters and ends after the last blank among them, which stays on the
// line. Without a blank it is cut at 30, and a rest of 30 or fewer is taken whole, so 68 x's give
// 30, 30 and 8. An empty comment still gives one empty line. What follows the fourth line is
// dropped: of the 100 z's, the last 10.
TEST(WrapComment, CutsAtTheLastBlankOfEachThirtyAtMostFourLines) {
  struct Case {
    std::string comment;
    std::vector<std::string> lines;
  };
  const std::string noBlank(68, 'x');
  const std::vector<Case> cases{
      {"", {""}},
      {"short comment", {"short comment"}},
      {std::string(30, 'a'), {std::string(30, 'a')}},
      {noBlank, {std::string(30, 'x'), std::string(30, 'x'), std::string(8, 'x')}},
      {"Call after six on weekdays or at the weekend, never before noon",
       {"Call after six on weekdays or ", "at the weekend, never before ", "noon"}},
      {"a b c d e f g h i j k l m n o p q r s t u v w x y z 1 2 3 4 5 6 7 8 9 0 a b c d e f g h i j k l m n "
       "o p",
       {"a b c d e f g h i j k l m n o ", "p q r s t u v w x y z 1 2 3 4 ", "5 6 7 8 9 0 a b c d e f g h i ",
        "j k l m n o p"}},
      {std::string(29, 'y') + " " + std::string(100, 'z'),
       {std::string(29, 'y') + " ", std::string(30, 'z'), std::string(30, 'z'), std::string(30, 'z')}},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapComment(c.comment), c.lines) << c.comment;
}

// Fills all five label lines and one phone; the work and fax numbers stay NUL. The comment of 63
// characters fits its field of 68, so it is not cut before it is wrapped.
PhoneRecord FullRecord() {
  PhoneRecord r = Named("Ann", "Lee");
  r.Set(Field::kAddress1, "1 High Street");
  r.Set(Field::kAddress2, "Flat 2");
  r.Set(Field::kCity, "Leeds");
  r.Set(Field::kState, "Yorks");
  r.Set(Field::kZip, "LS1");
  r.Set(Field::kCountry, "England");
  r.Set(Field::kPhoneHome, "0113 555");
  r.Set(Field::kComment, "Call after six on weekdays or at the weekend, never before noon");
  return r;
}

// Reads the address label back from the screen: five lines of 30 cells, 16 pixels apart from y
// 160.
std::vector<std::string> LabelLines(PhonePc& pc) {
  std::vector<std::string> lines;
  for (int k = 0; k < 5; ++k) lines.push_back(CellsAtPixel(pc.Hm(), 32, 160 + 16 * k, 30, 8, 0, 7));
  return lines;
}

// Cells are read at full width, so expected texts are filled up to 30. A longer text would be cut
// by the same resize.
std::string Padded(std::string text) {
  text.resize(30, ' ');
  return text;
}

TEST(ShowRecordDetails, TheLabelPhonesAndWrappedComment) {
  PhonePc pc;
  pc.WriteRecords("WORK.TXP", {FullRecord()});
  // The record shown is that of cursorRow; the 1 is the label's first visible column, not a row.
  OnList(pc, 0, 1, [](PhoneContext& ctx) { ShowRecordDetails(ctx, 1); });
  EXPECT_EQ(LabelLines(pc),
            (std::vector<std::string>{Padded("Ann Lee"), Padded("1 High Street"), Padded("Flat 2"),
                                      Padded("Leeds, Yorks   LS1"), Padded("England")}));
  machine::HeadlessMachine& hm = pc.Hm();
  EXPECT_EQ(CellsAtPixel(hm, 32, 261, 29, 8, 0, 7), "   Home: 0113 555            ");
  EXPECT_EQ(CellsAtPixel(hm, 32, 277, 29, 8, 0, 7), "   Work: " + std::string(20, ' '))
      << "NUL bytes as blanks";
  EXPECT_EQ(CellsAtPixel(hm, 32, 293, 9, 8, 0, 7), "    Fax: ");
  EXPECT_EQ(CellsAtPixel(hm, 32, 326, 30, 8, 0, 7), "Call after six on weekdays or ");
  EXPECT_EQ(CellsAtPixel(hm, 32, 341, 30, 8, 0, 7), Padded("at the weekend, never before "));
  EXPECT_EQ(CellsAtPixel(hm, 32, 356, 30, 8, 0, 7), Padded("noon"));
}

TEST(ShowRecordDetails, EmptyAddressLinesMoveTheRestUpAndTheWindowFollowsScrollColumn) {
  PhonePc pc;
  PhoneRecord r = Named("Bo");
  r.Set(Field::kCountry, "Sweden");
  r.Set(Field::kComment, "x");
  pc.WriteRecords("WORK.TXP", {r});
  std::vector<std::string> atOne, atTwo, atFifty;
  OnList(pc, 0, 1, [&](PhoneContext& ctx) {
    ShowRecordDetails(ctx, 1);
    atOne = LabelLines(pc);
    // ShowLabelLines redraws the label that ShowRecordDetails set up, beginning at the given
    // column. Column 50 lies past the end of each line here, so the label goes blank.
    ShowLabelLines(ctx, 2);
    atTwo = LabelLines(pc);
    ShowLabelLines(ctx, 50);
    atFifty = LabelLines(pc);
  });
  // The two empty address lines are left out and the country moves up to the third. The city line
  // stays even without city, state and zip: what remains is its comma and 4 fixed blanks.
  EXPECT_EQ(atOne, (std::vector<std::string>{Padded("Bo "), Padded(",    "), Padded("Sweden"), Padded(""),
                                             Padded("")}));
  EXPECT_EQ(atTwo, (std::vector<std::string>{Padded("o "), Padded("    "), Padded("weden"), Padded(""),
                                             Padded("")}));
  EXPECT_EQ(atFifty, std::vector<std::string>(5, Padded("")));
}

TEST(ShowRecordDetails, TheBottomRowShowsEmptyPanels) {
  PhonePc pc;
  pc.WriteRecords("WORK.TXP", {FullRecord()});
  OnList(pc, 0, 1, [](PhoneContext& ctx) {
    // The first call fills the panels, so the second has something to clear once the cursor is on
    // the bottom row.
    ShowRecordDetails(ctx, 1);
    ctx.list.cursorRow = 2;
    ShowRecordDetails(ctx, 1);
  });
  EXPECT_TRUE(pc.Filled(28, 158, 272, 241, 7));
  EXPECT_TRUE(pc.Filled(28, 260, 272, 308, 7));
  EXPECT_TRUE(pc.Filled(28, 324, 272, 386, 7));
}

// Each move at the bounds of lists of 0, 1, 15, 16, 17 and 40 records.
TEST(ListMoves, KeepTheirBounds) {
  using Move = void (*)(PhoneContext&, int16_t);
  struct Case {
    const char* name;
    Move move;
    int records;
    int16_t top, row;          // before
    int16_t wantTop, wantRow;  // after
  };
  // End puts the top at records - 14, at least 1, and the cursor on the bottom row, which is row
  // records - top + 2. PgDn moves the top by 15 and keeps the row if it can: 17 records from top 1
  // and row 5 go to top 16, where the bottom row is 17 - 16 + 2 = 3, so the cursor ends on 3. PgDn
  // on the last page goes to the bottom row, PgUp on the first page to row 1.
  const std::vector<Case> cases{
      {"Down on the bottom row of 0", ListDown, 0, 0, 1, 1, 1},
      {"Up on the bottom row of 0", ListUp, 0, 0, 1, 1, 1},
      {"End on 0", ListEnd, 0, 0, 1, 1, 1},
      {"PgDn on 0", ListPageDown, 0, 0, 1, 1, 1},
      {"Home on 1", ListHome, 1, 0, 2, 1, 1},
      {"Down from the record of 1", ListDown, 1, 0, 1, 1, 2},
      {"Down on the bottom row of 1", ListDown, 1, 0, 2, 1, 2},
      {"Up from the bottom row of 1", ListUp, 1, 0, 2, 1, 1},
      {"End on 15 from row 1", ListEnd, 15, 0, 1, 1, 16},
      {"PgDn on 15 from row 3", ListPageDown, 15, 0, 3, 1, 16},
      {"PgUp on 15 from row 9", ListPageUp, 15, 0, 9, 1, 1},
      {"Down on row 15 of 15", ListDown, 15, 0, 15, 1, 16},
      {"Down on the bottom row 16 of 15", ListDown, 15, 0, 16, 1, 16},
      {"End on 16 at the top", ListEnd, 16, 1, 1, 2, 16},
      {"Down on row 16 of 16 at the top", ListDown, 16, 1, 16, 2, 16},
      {"Down on row 16 of 16 at the end", ListDown, 16, 2, 16, 2, 16},
      {"PgDn on 17 at the top", ListPageDown, 17, 1, 5, 16, 3},
      {"End on 17 at the top", ListEnd, 17, 1, 5, 3, 16},
      {"Up on row 1 at the top of 17", ListUp, 17, 1, 1, 1, 1},
      {"Up on row 1 of 17 at 3", ListUp, 17, 3, 1, 2, 1},
      {"PgDn on 40 at the top", ListPageDown, 40, 1, 4, 16, 4},
      {"PgDn on 40 at its end", ListPageDown, 40, 0, 3, 26, 16},
      {"End on 40 at its end", ListEnd, 40, 0, 3, 26, 16},
      {"PgUp on 40 from 10", ListPageUp, 40, 10, 4, 1, 4},
      {"PgUp on 40 from 26", ListPageUp, 40, 26, 4, 11, 4},
      {"PgUp on 40 at the top from row 5", ListPageUp, 40, 1, 5, 1, 1},
      {"Down on row 16 of 40 scrolls", ListDown, 40, 1, 16, 2, 16},
      {"Down on row 16 of 40 at 25 scrolls", ListDown, 40, 25, 16, 26, 16},
      {"Home on 40", ListHome, 40, 0, 7, 1, 1},
  };
  for (const Case& c : cases) {
    PhonePc pc;
    const ListState after = WithList(pc, c.records, c.top, c.row, [&](PhoneContext& ctx) {
      // The first drawing puts up a highlight that the move must take away from the old row.
      DrawPage(ctx);
      c.move(ctx, kListPageSize);
    });
    EXPECT_EQ(after.topRecord, c.wantTop) << c.name;
    EXPECT_EQ(after.cursorRow, c.wantRow) << c.name;
    // The highlight drawn where the cursor is, and on no other row.
    for (int row = 1; row <= 16; ++row) {
      // Compares both ways: red on the cursor's row, not red on the others. The pixel lies in the
      // first cell of the first-name column; row 1 is read at y 16 * 8 + 1 = 129.
      EXPECT_EQ(pc.Hm().PixelIndex(8 * 36 + 4, 16 * (row + 7) + 1) == 4, row == after.cursorRow)
          << c.name << ", row " << row;
    }
  }
}

// The rows agree with (y - 120) / 16, a half going to the even number: 144 gives 1.5 and row 2,
// 160 gives 2.5 and also row 2, 176 gives 3.5 and row 4. The result stops at rows + 1: y 383 with
// 3 rows gives 4, and with no rows it is 1.
TEST(ClickedRow, RoundsHalvesToEvenAndStopsAtTheBottomRow) {
  struct Case {
    int y;
    int16_t rows;
    int16_t row;
  };
  for (const Case c : std::vector<Case>{{129, 16, 1},
                                        {143, 16, 1},
                                        {144, 16, 2},
                                        {145, 16, 2},
                                        {160, 16, 2},
                                        {161, 16, 3},
                                        {176, 16, 4},
                                        {383, 16, 16},
                                        {383, 3, 4},
                                        {200, 3, 4},
                                        {150, 0, 1}}) {
    EXPECT_EQ(ClickedRow(c.y, c.rows), c.row) << "y " << c.y << ", " << c.rows << " rows";
  }
}

TEST(HintAt, FindsTheControlsTextPerModeAndKeepsTheLineInTheGaps) {
  struct Case {
    int x, y;
    int16_t mode;
    // No value means a gap, where the line on the screen stays. A number with an empty text is a
    // position without a hint in this mode, and 0 stands for the general text away from the
    // controls.
    std::optional<int16_t> number;
    std::string_view text;
  };
  const std::vector<Case> cases{
      {40, 90, 1, 1, "(F) Open/Create/Delete a phonebook database, Open/Copy/Clear the clipboard."},
      {40, 90, 2, 1, "(F) Open/Copy/Clear the clipboard."},
      {40, 90, 3, 1, "(P) Print current database to Printer."},
      {170, 90, 3, 4, ""},
      {250, 90, 2, 6, ""},
      {250, 90, 1, 6, "(S) Sort current database by any field."},
      {68, 90, 1, std::nullopt, ""},
      {56, 40, 1, std::nullopt, ""},
      {30, 40, 1, 7, "(Esc) End this session of TelaROSTER (QUIT)."},
      {30, 40, 3, 7, "(Esc) Return to previous database list."},
      {120, 40, 2, 18, "(D) Dial the highlighted phone number."},
      {600, 40, 1, 19, "(H) Help with options and commands."},
      {297, 87, 1, 9, "(Up Arrow) Move highlight bar UP one record."},
      {310, 87, 1, 0, "Select an option."},
      {400, 300, 1, 15, "Left button select record, Right button copy record to clipboard (enter)."},
      {240, 125, 1, 16, "(Left Arrow) Scroll label to the Left."},
      {260, 125, 1, 17, "(Right Arrow) Scroll label to the Right."},
      {150, 300, 1, 0, "Select an option."},
  };
  for (const Case& c : cases) {
    const std::optional<Hint> hint = HintAt(c.x, c.y, c.mode);
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " mode " + std::to_string(c.mode));
    // An ASSERT, since both optionals are dereferenced below.
    ASSERT_EQ(hint.has_value(), c.number.has_value());
    if (!hint) continue;
    EXPECT_EQ(hint->number, *c.number);
    EXPECT_EQ(hint->text, c.text);
  }
}

TEST(ShowHoverHint, DrawsOnlyWhenTheControlChangesAndClearsForAnEmptyPosition) {
  PhonePc pc;
  std::string first, afterGap, empty;
  bool redrawn = true;
  pc.Run([&](PhoneContext& ctx) {
    // One HintMemory serves all the calls, since it carries the last control from one call to the
    // next.
    HintMemory memory;
    ShowHoverHint(ctx, memory, 297, 87, kDatabaseList);
    first = CellsAtPixel(pc.Hm(), 20, 400, 44, 8, 0, 7);
    ShowHoverHint(ctx, memory, 68, 90, kDatabaseList);  // a gap: the line stays
    afterGap = CellsAtPixel(pc.Hm(), 20, 400, 44, 8, 0, 7);
    // A marked pixel on the hint line: drawing the line again would wipe it out. It must survive,
    // so passing over the gap may not make the code forget the control.
    ctx.rt.Graphics().Pset(600, 410, 2);
    ShowHoverHint(ctx, memory, 298, 88, kDatabaseList);  // the same control: nothing drawn
    redrawn = pc.Hm().PixelIndex(600, 410) != 2;
    // This position has an empty text in the clipboard list and, unlike the gap, clears the line.
    ShowHoverHint(ctx, memory, 200, 90, kClipboardList);
    empty = CellsAtPixel(pc.Hm(), 20, 400, 44, 8, 0, 7);
  });
  EXPECT_EQ(first, "(Up Arrow) Move highlight bar UP one record.");
  EXPECT_EQ(afterGap, first);
  EXPECT_FALSE(redrawn);
  EXPECT_EQ(empty, std::string(44, ' '));
}

}  // namespace
}  // namespace txpc::phone
