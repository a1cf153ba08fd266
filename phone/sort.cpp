/*
 * Sorts a record file in place by a chosen field with repeated passes over neighbouring records.
 * SortDatabase asks for the field, saves the screen under its panel, opens the file and hands it
 * to SortFile, which repeats RunPass until a pass changes nothing or a stop was asked for. The
 * records travel through the list's page slots 1 and 2, so what the page held there is
 * overwritten.
 */
#include "phone/sort.h"

#include <array>
#include <string_view>
#include <vector>

#include "phone/record_files.h"
#include "phone/saved_area.h"
#include "runtime/files.h"
#include "runtime/keyboard.h"
#include "runtime/runtime.h"
#include "toolkit/bios_text.h"
#include "toolkit/colours.h"
#include "toolkit/gprint.h"
#include "toolkit/key_codes.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/list_menu.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/screen_area.h"
#include "toolkit/settings.h"
#include "toolkit/strings.h"

namespace txpc::phone {
namespace {

constexpr toolkit::ScreenArea kEscButton{470, 255, 535, 315};

struct SortChoice {
  std::string_view caption;  // 12 characters
  Field field;
};
constexpr std::array<SortChoice, 12> kSortChoices{{
    {"First Name  ", Field::kFirstName},
    {"Last Name   ", Field::kLastName},
    {"Address #1  ", Field::kAddress1},
    {"Address #2  ", Field::kAddress2},
    {"City        ", Field::kCity},
    {"State       ", Field::kState},
    {"Zip         ", Field::kZip},
    {"Country     ", Field::kCountry},
    {"Phone - Home", Field::kPhoneHome},
    {"Phone - Work", Field::kPhoneWork},
    {"Phone - Fax ", Field::kPhoneFax},
    {"Comment     ", Field::kComment},
}};

// The field picked from the menu, 1 to 12, or 0 for Esc.
int16_t PickSortField(PhoneContext& ctx) {
  // The empty first item makes the choices count from 1, as the number returned does.
  std::vector<std::string> items{""};
  for (const SortChoice& c : kSortChoices) items.emplace_back(c.caption);
  // Goes in as the number of items and comes back as the pick.
  auto count = static_cast<int16_t>(kSortChoices.size());
  int16_t width = 12;
  std::string choice;
  toolkit::ListMenu(ctx, items, " Sort Field ", count, choice, width, 10, 28, 22);
  return count;
}

void DrawSortPanel(PhoneContext& ctx) {
  toolkit::DrawBox3D(ctx, 80, 250, 540, 320, toolkit::kWhite, toolkit::kDarkGrey, toolkit::kLightGrey,
                     toolkit::kBlack, 0);
  toolkit::DrawBox3D(ctx, kEscButton.x1, kEscButton.y1, kEscButton.x2, kEscButton.y2, toolkit::kLightRed,
                     toolkit::kDarkGrey, toolkit::kRed, toolkit::kRed, 0);
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, "Esc", 489, 278, toolkit::kStyleShadowedTall,
                  toolkit::kLightRed, 10, 0, 0);
}

void ShowCount(PhoneContext& ctx, int16_t n) {
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, "Sorting Database... Please Wait !!", 110, 265,
                  toolkit::kStyleShadowedTall, toolkit::kWhite, 10, 0, 0);
  toolkit::PrintGraphText(ctx, "Number To Sort:", 100, 293, toolkit::kBlack, toolkit::kLightGrey);
  toolkit::PrintGraphText(ctx, " " + std::to_string(n), 218, 293, toolkit::kBlue, toolkit::kLightGrey);
}

// Shows the number of the pass under way, not of records: a file already in order shows 1. The
// pointer is hidden while the text is drawn.
void ShowPass(PhoneContext& ctx, int pass) {
  toolkit::MouseHide(ctx);
  toolkit::PrintGraphText(ctx, "Number Sorted:", 290, 293, toolkit::kBlack, toolkit::kLightGrey);
  toolkit::PrintGraphText(ctx, " " + std::to_string(pass), 400, 293, toolkit::kRed, toolkit::kLightGrey);
  toolkit::MouseShow(ctx);
}

// Esc typed, or the left button down on the Esc button.
bool StopAsked(PhoneContext& ctx) {
  if (toolkit::PollKeyCode(ctx) == toolkit::kKeyEsc) return true;
  const toolkit::MouseState mouse = toolkit::MouseGetState(ctx);
  // Bit 0 is the left button. The state is sampled, so the button has to be down on Esc at the
  // moment of a check, which comes after each pair.
  return (mouse.buttons & 1) != 0 && kEscButton.HoldsStrictly(mouse.x, mouse.y);
}

struct PassResult {
  bool changed = false;
  bool stop = false;
};

// One pass over records 1 to n through slots 1 and 2; every pair is written
// back, exchanged or not. A stop asked for is noted and the pass goes on.
PassResult RunPass(PhoneContext& ctx, int file, int16_t n, Field field) {
  PassResult result;
  PhoneRecord& first = ctx.list.Slot(1);
  PhoneRecord& second = ctx.list.Slot(2);
  // Stops at n - 1 because each step also takes record i + 1; a single record gives no steps.
  for (int16_t i = 1; i < n; ++i) {
    first = ReadRecord(ctx.rt, file, i);
    second = ReadRecord(ctx.rt, file, static_cast<int16_t>(i + 1));
    // "C", "A", "B" becomes "A", "C", "B" and then "A", "B", "C" in one pass; a second pass finds
    // nothing to exchange and ends the sort. The test must be strict: exchanging equal records
    // would set changed on each pass and the sort would not end.
    if (SortsAfter(first, second, field)) {
      std::swap(first, second);
      result.changed = true;
    }
    WriteRecord(ctx.rt, file, i, first);
    WriteRecord(ctx.rt, file, static_cast<int16_t>(i + 1), second);
    if (StopAsked(ctx)) result.stop = true;
  }
  return result;
}

void SortFile(PhoneContext& ctx, int file, int16_t n, Field field) {
  ShowCount(ctx, n);
  toolkit::MouseShow(ctx);
  bool changed = true;
  bool stop = false;
  // A stop takes effect between passes and leaves the file partly sorted.
  for (int pass = 1; changed && !stop; ++pass) {
    ShowPass(ctx, pass);
    const PassResult result = RunPass(ctx, file, n, field);
    changed = result.changed;
    stop = result.stop;
  }
}

}  // namespace

bool SortsAfter(const PhoneRecord& a, const PhoneRecord& b, Field field) {
  // Copies, so the capitals do not reach the records.
  std::string left = a.Raw(field);
  std::string right = b.Raw(field);
  toolkit::UpperCaseInPlace(left);
  toolkit::UpperCaseInPlace(right);
  // By character code: the bytes as unsigned.
  return std::string_view(left).compare(right) > 0;
}

void SortDatabase(PhoneContext& ctx, const std::string& dbName) {
  const int16_t picked = PickSortField(ctx);
  // Esc leaves before the panel is drawn or the file opened.
  if (picked < 1 || picked > static_cast<int16_t>(kSortChoices.size())) return;
  const Field field = kSortChoices[static_cast<size_t>(picked - 1)].field;
  toolkit::LoadFontChecked(ctx, ctx.settings.fontNumber, ctx.settings.systemFontPointer);
  // Taken before DrawSortPanel paints over the same rectangle, for Restore to put back at the end.
  SavedArea saved(ctx.kit, ctx.rt, 80, 250, 540, 320);
  DrawSortPanel(ctx);
  runtime::Files& files = ctx.rt.Files();
  const int file = OpenRecordFile(ctx.rt, dbName);
  const int16_t n = RecordsIn(ctx.rt, file);
  if (n > 0) SortFile(ctx, file, n, field);
  files.Close(file);
  // The button is shown pressed even when the sort ran to its end by itself. SortFile left the
  // pointer visible, so it is hidden first; an empty file skips both.
  if (n > 0) {
    toolkit::MouseHide(ctx);
    toolkit::DrawBox3D(ctx, kEscButton.x1, kEscButton.y1, kEscButton.x2, kEscButton.y2, toolkit::kDarkGrey,
                       toolkit::kLightRed, toolkit::kRed, toolkit::kRed, toolkit::kBevelOnly);
    toolkit::WaitMouseRelease(ctx);
  }
  saved.Restore();
}

}  // namespace txpc::phone
