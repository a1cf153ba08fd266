/*
 * Draws the list page and the details of the highlighted record, and moves the highlight. The
 * moves share topRecord, cursorRow, rowsOnPage and totalRecords in ctx.list. A move that changes
 * topRecord calls LoadPage to refill the slots and then DrawPage, while one within the page
 * redraws just two rows through MoveHighlight. No move refreshes the details panel, so that is
 * left to the caller.
 */
#include "phone/record_list.h"

#include <algorithm>

#include "phone/record_files.h"
#include "runtime/runtime.h"
#include "toolkit/bios_text.h"
#include "toolkit/colours.h"

namespace txpc::phone {
namespace {

// A first name takes 19 columns, 37 to 55, which leaves column 56 free before the last name. The
// bottom-of-file text and the fillers have the same widths, 19 and 20, so each kind of row fully
// covers another.
constexpr int16_t kFirstNameColumn = 37;
constexpr int16_t kLastNameColumn = 57;
constexpr char kLightShade = '\xB0';
constexpr char kDarkShade = '\xB2';
constexpr int16_t kDetailsX = 32;
constexpr size_t kDetailsWidth = 30;

void MoveHighlight(PhoneContext& ctx, int16_t row) {
  // The old row must be redrawn while cursorRow still names it.
  DrawListRow(ctx, ctx.list.cursorRow, false);
  ctx.list.cursorRow = row;
  DrawListRow(ctx, row, true);
}

void Details(PhoneContext& ctx, std::string_view text, int16_t y) {
  toolkit::PrintGraphText(ctx, text, kDetailsX, y, toolkit::kBlack, toolkit::kLightGrey);
}

}  // namespace

void DrawListRow(PhoneContext& ctx, int16_t row, bool highlight) {
  const ListState& list = ctx.list;
  const auto textRow = static_cast<int16_t>(row + 8);
  const int16_t fg = highlight ? toolkit::kWhite : toolkit::kBlack;
  const int16_t bg = highlight ? toolkit::kRed : toolkit::kLightGrey;
  const int16_t shade = ctx.settings.backgroundColour;
  // With 5 records on the page, rows 1 to 5 show them, row 6 is the bottom of the file and rows 7
  // to 16 are fillers, which ignore the highlight. A page of 16 records has no bottom row.
  if (row <= list.rowsOnPage) {
    const PhoneRecord& record = list.Slot(row);
    toolkit::PrintGraphTextAt(ctx, record.Raw(Field::kFirstName), textRow, kFirstNameColumn, fg, bg);
    toolkit::PrintGraphTextAt(ctx, record.Raw(Field::kLastName), textRow, kLastNameColumn, fg, bg);
  } else if (row == list.rowsOnPage + 1) {
    toolkit::PrintGraphTextAt(ctx, "  (bottom of file) ", textRow, kFirstNameColumn, fg, bg);
    toolkit::PrintGraphTextAt(ctx, std::string(20, kLightShade), textRow, kLastNameColumn, shade,
                              toolkit::kLightGrey);
  } else {
    toolkit::PrintGraphTextAt(ctx, std::string(19, kDarkShade), textRow, kFirstNameColumn, shade,
                              toolkit::kLightGrey);
    toolkit::PrintGraphTextAt(ctx, std::string(20, kLightShade), textRow, kLastNameColumn, shade,
                              toolkit::kLightGrey);
  }
}

void DrawPage(PhoneContext& ctx) {
  for (int16_t row = 1; row <= kListPageSize; ++row) DrawListRow(ctx, row, row == ctx.list.cursorRow);
}

std::vector<std::string> WrapComment(std::string_view comment) {
  std::vector<std::string> lines;
  std::string c(comment);
  constexpr size_t kMaxLines = 4;
  while (lines.size() < kMaxLines) {
    if (c.size() <= kDetailsWidth) {
      lines.push_back(c);
      break;
    }
    const size_t blank = c.substr(0, kDetailsWidth).rfind(' ');
    // The blank stays at the end of its line: with the last blank at index 24 the line gets 25
    // characters and the next begins with the word after it. Without a blank the text is cut hard
    // at 30. Whatever is left after the fourth line is dropped, and an empty comment gives one
    // empty line.
    const size_t cut = blank == std::string::npos ? kDetailsWidth : blank + 1;
    lines.push_back(c.substr(0, cut));
    c.erase(0, cut);
  }
  return lines;
}

void ShowLabelLines(PhoneContext& ctx, int16_t scrollColumn) {
  const ListState& list = ctx.list;
  ctx.rt.Graphics().Line(28, 158, 272, 241, toolkit::kLightGrey, runtime::LineShape::kFilledBox);
  if (!list.OnRecord()) return;
  const PhoneRecord& r = list.Slot(list.cursorRow);
  const std::string address1 = r.Value(Field::kAddress1);
  const std::string address2 = r.Value(Field::kAddress2);
  const auto window = [scrollColumn](const std::string& line) {
    // Column 1 is the start of the line, so scrollColumn must be at least 1. A 40-character line
    // shows characters 21 to 40 from column 21 and nothing from column 41; the length check is
    // needed because substr throws on a start past the end.
    const auto from = static_cast<size_t>(scrollColumn - 1);
    return from < line.size() ? line.substr(from, kDetailsWidth) : std::string();
  };
  int16_t y = 160;
  Details(ctx, window(r.Value(Field::kFirstName) + " " + r.Value(Field::kLastName)), y);
  // An empty address line gives its place to the lines below it.
  y = static_cast<int16_t>(y + 16);
  Details(ctx, window(address1), y);
  // With both address lines filled the city stands at y = 208 and the country at 224; with both
  // empty they move up to 176 and 192.
  if (!address1.empty()) y = static_cast<int16_t>(y + 16);
  Details(ctx, window(address2), y);
  if (!address2.empty()) y = static_cast<int16_t>(y + 16);
  Details(ctx, window(r.Value(Field::kCity) + ", " + r.Value(Field::kState) + "   " + r.Value(Field::kZip)),
          y);
  Details(ctx, window(r.Value(Field::kCountry)), static_cast<int16_t>(y + 16));
}

void ShowRecordDetails(PhoneContext& ctx, int16_t scrollColumn) {
  const ListState& list = ctx.list;
  ShowLabelLines(ctx, scrollColumn);
  runtime::Graphics& gfx = ctx.rt.Graphics();
  gfx.Line(28, 260, 272, 308, toolkit::kLightGrey, runtime::LineShape::kFilledBox);
  gfx.Line(28, 324, 272, 386, toolkit::kLightGrey, runtime::LineShape::kFilledBox);
  if (!list.OnRecord()) return;
  const PhoneRecord& r = list.Slot(list.cursorRow);
  // The phones and the comment don't scroll; scrollColumn affects the label alone.
  Details(ctx, "   Home: " + r.Raw(Field::kPhoneHome), 261);
  Details(ctx, "   Work: " + r.Raw(Field::kPhoneWork), 277);
  Details(ctx, "    Fax: " + r.Raw(Field::kPhoneFax), 293);
  int16_t y = 326;
  for (const std::string& line : WrapComment(r.Value(Field::kComment))) {
    Details(ctx, line, y);
    y = static_cast<int16_t>(y + 15);
  }
}

void ListHome(PhoneContext& ctx, int16_t /*pageSize*/) {
  ctx.list.topRecord = 1;
  ctx.list.cursorRow = 1;
  LoadPage(ctx);
  DrawPage(ctx);
}

void ListEnd(PhoneContext& ctx, int16_t pageSize) {
  ListState& list = ctx.list;
  // True while the bottom-of-file row lies below the page. With 20 records and topRecord 1, 17 <
  // 22 holds, and the new top 6 puts records 6 to 20 on rows 1 to 15 and the bottom row on 16.
  // With 15 records everything already fits and just the highlight moves.
  if (list.topRecord + pageSize < list.totalRecords + 2) {
    list.topRecord = static_cast<int16_t>(list.totalRecords - 14);
    LoadPage(ctx);
    // Must follow LoadPage, as it needs the row count of the new page.
    list.cursorRow = static_cast<int16_t>(list.rowsOnPage + 1);
    DrawPage(ctx);
  } else if (list.OnRecord()) {
    MoveHighlight(ctx, static_cast<int16_t>(list.rowsOnPage + 1));
  }
}

void ListPageDown(PhoneContext& ctx, int16_t pageSize) {
  ListState& list = ctx.list;
  if (list.topRecord + pageSize < list.totalRecords + 2) {
    // Pages overlap by one row: from top 1 the next top is 16, the former last row. The test above
    // keeps the new top within the records.
    list.topRecord = static_cast<int16_t>(list.topRecord + pageSize - 1);
    LoadPage(ctx);
    // A short last page can end above the old highlight: records 16 to 20 fill 5 rows, so the
    // highlight goes no lower than row 6.
    list.cursorRow = std::min<int16_t>(list.cursorRow, static_cast<int16_t>(list.rowsOnPage + 1));
    DrawPage(ctx);
  } else if (list.OnRecord()) {
    MoveHighlight(ctx, static_cast<int16_t>(list.rowsOnPage + 1));
  }
}

void ListPageUp(PhoneContext& ctx, int16_t pageSize) {
  ListState& list = ctx.list;
  if (list.topRecord > 1) {
    // The highlight needs no limit here, since an earlier top never leaves fewer records on the
    // page.
    list.topRecord = std::max<int16_t>(static_cast<int16_t>(list.topRecord - pageSize + 1), 1);
    LoadPage(ctx);
    DrawPage(ctx);
  } else if (list.cursorRow > 1) {
    MoveHighlight(ctx, 1);
  }
}

void ListDown(PhoneContext& ctx, int16_t pageSize) {
  ListState& list = ctx.list;
  if (list.cursorRow < pageSize) {
    // The highlight can step from the last record onto the bottom row, but not beyond it.
    if (list.OnRecord()) MoveHighlight(ctx, static_cast<int16_t>(list.cursorRow + 1));
  } else if (list.cursorRow == pageSize && list.topRecord + pageSize <= list.totalRecords + 1) {
    // Scrolls by one record with the highlight staying on the last row, until the bottom row
    // appears there: with 20 records the top stops at 6.
    ++list.topRecord;
    LoadPage(ctx);
    DrawPage(ctx);
  }
}

void ListUp(PhoneContext& ctx, int16_t /*pageSize*/) {
  ListState& list = ctx.list;
  if (list.cursorRow > 1) {
    MoveHighlight(ctx, static_cast<int16_t>(list.cursorRow - 1));
  } else if (list.topRecord > 1) {
    --list.topRecord;
    LoadPage(ctx);
    DrawPage(ctx);
  }
}

}  // namespace txpc::phone
