/*
 * Finds the help text for the pointer's position and draws it when it belongs to another control
 * than before. HintAt searches the table kHints for the area and takes the text of the list mode.
 * ShowHoverHint compares the hint's number with HintMemory, which the caller keeps between polls,
 * so a resting pointer causes no drawing.
 */
#include "phone/hover_hint.h"

#include <array>

#include "runtime/runtime.h"
#include "toolkit/bios_text.h"
#include "toolkit/screen_area.h"

namespace txpc::phone {
namespace {

struct HintArea {
  // Identifies the hint in HintMemory; it is not an index, and the table is not sorted by it, so
  // it must be unique.
  int16_t number = 0;
  toolkit::ScreenArea area;
  // The text in list modes 1, 2 and 3; empty where the mode has no control.
  std::array<std::string_view, 3> text;
};

// These commands sit at different positions in different modes, so their texts are shared between
// table rows.
constexpr std::string_view kPrintList = "(P) Print current database to Printer.";
constexpr std::string_view kPrintLabels = "(L) Print current database to Labels.";
constexpr std::string_view kSort = "(S) Sort current database by any field.";
constexpr std::string_view kReturn = "(Esc) Return to previous database list.";

// For controls that mean the same in each mode. The views point into the argument, so it must be a
// string literal or other lasting array.
template <size_t N>
constexpr std::array<std::string_view, 3> Same(const char (&text)[N]) {
  return {text, text, text};
}

const std::array<HintArea, 19> kHints{{
    {1,
     {27, 74, 68, 115},
     {"(F) Open/Create/Delete a phonebook database, Open/Copy/Clear the clipboard.",
      "(F) Open/Copy/Clear the clipboard.", kPrintList}},
    {2, {68, 74, 109, 115}, {"(I) Insert or Add a new record.", kPrintList, kPrintLabels}},
    {3, {109, 74, 150, 115}, {"(C) Change or Edit the highlighted record.", kPrintLabels, kSort}},
    {4, {150, 74, 191, 115}, {"(E) Erase or Remove the highlighted record.", kSort, ""}},
    {5, {191, 74, 232, 115}, {"(Q) Query or Search for a record or group of records.", "", ""}},
    {6, {232, 74, 273, 115}, {kSort, "", ""}},
    {7, {15, 24, 56, 65}, {"(Esc) End this session of TelaROSTER (QUIT).", kReturn, kReturn}},
    {8, {56, 24, 97, 65}, Same("(M) Setup Modem and Printer parameters.")},
    {18, {97, 24, 138, 65}, Same("(D) Dial the highlighted phone number.")},
    {9, {284, 74, 310, 100}, Same("(Up Arrow) Move highlight bar UP one record.")},
    {10, {310, 74, 336, 100}, Same("(Down Arrow) Move highlight bar DOWN one record.")},
    {11, {336, 74, 362, 100}, Same("(Page Up) Move highlight bar UP one page of records.")},
    {12, {362, 74, 388, 100}, Same("(Page Down) Move highlight bar DOWN one page of records.")},
    {13, {388, 74, 414, 100}, Same("(Home) Move highlight bar to TOP of file.")},
    {14, {414, 74, 440, 100}, Same("(End) Move highlight bar to END of file.")},
    {19, {583, 24, 624, 65}, Same("(H) Help with options and commands.")},
    {15,
     {284, 127, 612, 384},
     Same("Left button select record, Right button copy record to clipboard (enter).")},
    {16, {232, 116, 253, 135}, Same("(Left Arrow) Scroll label to the Left.")},
    {17, {253, 116, 273, 135}, Same("(Right Arrow) Scroll label to the Right.")},
}};

// Where a pointer between two icons changes nothing: the command row and
// the row of icons at the top left, their edges included.
constexpr std::array<toolkit::ScreenArea, 2> kIconRows{{{27, 74, 273, 115}, {15, 24, 138, 65}}};

// Edges count as inside here, unlike in the icon areas: x = 68, y = 90 lies between command icons
// 1 and 2 and is caught by the row.
bool InIconRow(int x, int y) {
  for (const toolkit::ScreenArea& a : kIconRows) {
    if (a.HoldsInclusive(x, y)) return true;
  }
  return false;
}

}  // namespace

std::optional<Hint> HintAt(int x, int y, int16_t listMode) {
  // List modes 1 to 3 become indexes 0 to 2; other values fall back to the texts of mode 1,
  // keeping the index in range.
  const auto mode = static_cast<size_t>(listMode >= 1 && listMode <= 3 ? listMode - 1 : 0);
  for (const HintArea& h : kHints) {
    if (h.area.HoldsStrictly(x, y)) return Hint{h.number, h.text[mode]};
  }
  // Without this the line would flash "Select an option." while the pointer crosses from one icon
  // to the next.
  if (InIconRow(x, y)) return std::nullopt;
  return Hint{0, "Select an option."};
}

void ClearHintLine(PhoneContext& ctx) {
  // Colour 7 is also the background given to the text in ShowHoverHint, so the two must agree.
  ctx.rt.Graphics().Line(16, 399, 623, 416, 7, runtime::LineShape::kFilledBox);
}

void ShowHoverHint(PhoneContext& ctx, HintMemory& memory, int x, int y, int16_t listMode) {
  const std::optional<Hint> hint = HintAt(x, y, listMode);
  if (!hint || hint->number == memory.shown) return;
  ClearHintLine(ctx);
  // A position the mode leaves empty, such as the fourth in mode 3, still clears the line, and its
  // number is remembered so that the clearing happens once.
  if (!hint->text.empty()) toolkit::PrintGraphText(ctx, hint->text, 20, 400, 0, 7);
  memory.shown = hint->number;
}

}  // namespace txpc::phone
