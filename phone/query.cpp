/*
 * Runs the query form and collects the matching records in QUERY.DAT. QueryDatabase edits one
 * field at a time and turns the key or click that ended the edit into a QueryMove: another field,
 * a switch of case, the search or leaving. Search then copies the matches and tells the caller
 * through dbName which file to open next. The search uses slot 1 of the list page as its buffer,
 * so the page must be loaded again afterwards.
 */
#include "phone/query.h"

#include <algorithm>
#include <optional>

#include "phone/record_files.h"
#include "phone/record_form.h"
#include "runtime/files.h"
#include "runtime/runtime.h"
#include "toolkit/colours.h"
#include "toolkit/data_files.h"
#include "toolkit/files.h"
#include "toolkit/gprint.h"
#include "toolkit/key_codes.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/screen_area.h"
#include "toolkit/strings.h"

namespace txpc::phone {
namespace {

constexpr int16_t kNoMatchWaitTicks = 50;
constexpr toolkit::ScreenArea kBeginButton{56, 84, 214, 126};
constexpr toolkit::ScreenArea kCaseBox{420, 173, 520, 226};

// What ends one field's edit on the query form.
enum class QueryStep { kField, kSearch, kLeave, kSwitchCase };

// What to do next, with the index in kFormFields of the field to edit. Moves that do not change
// the field carry the current one, so editing can go on there.
struct QueryMove {
  QueryStep step = QueryStep::kField;
  int field = 0;
};

QueryMove ClickMove(PhoneContext& ctx, int current) {
  const toolkit::MouseState mouse = toolkit::MouseGetState(ctx);
  if (kFormEscArea.HoldsStrictly(mouse.x, mouse.y)) return {QueryStep::kLeave, current};
  if (kBeginButton.HoldsStrictly(mouse.x, mouse.y)) return {QueryStep::kSearch, current};
  if (kCaseBox.HoldsStrictly(mouse.x, mouse.y)) return {QueryStep::kSwitchCase, current};
  if (const std::optional<int> field = FormFieldAt(mouse.x, mouse.y)) return {QueryStep::kField, *field};
  // A click on nothing of use returns to the field that was being edited.
  return {QueryStep::kField, current};
}

QueryMove KeyMove(PhoneContext& ctx, int16_t key, int current) {
  switch (key) {
    case toolkit::kKeyClickOutside:
      return ClickMove(ctx, current);
    case toolkit::kKeyEsc:
      return {QueryStep::kLeave, current};
    case toolkit::kKeyEnter:
    case toolkit::kKeyDown:
      // Wraps from the last field to the first: with twelve fields, index 11 gives 12 % 12 = 0.
      return {QueryStep::kField, (current + 1) % kFormFieldCount};
    case toolkit::kKeyUp:
      // The count is added first because the remainder of a negative number would be negative in
      // C++. From index 0 this gives 11 % 12 = 11.
      return {QueryStep::kField, (current + kFormFieldCount - 1) % kFormFieldCount};
    case toolkit::kKeyF1:
      return {QueryStep::kSearch, current};
    case toolkit::kKeyF2:
      return {QueryStep::kSwitchCase, current};
    default:
      return {QueryStep::kField, current};
  }
}

// CAPS_OFF.DAT goes when the case counts again and comes when it stops counting.
void SwitchCase(PhoneContext& ctx, int16_t& caseSensitive) {
  toolkit::MouseHide(ctx);
  // The variable serves the search on this form, while the file's presence keeps the choice on
  // disk. Both have to change together.
  if (caseSensitive == 0) {
    caseSensitive = 1;
    if (toolkit::FileExists(ctx, kCapsOffFile)) toolkit::DeleteFile(ctx, kCapsOffFile);
    DrawCaseSwitch(ctx, caseSensitive);
  } else {
    caseSensitive = 0;
    DrawCaseSwitch(ctx, caseSensitive);
    toolkit::WriteFileWhole(ctx, kCapsOffFile,
                            [](runtime::Files& files, int number) { files.PrintLine(number, "CAPS OFF"); });
  }
  toolkit::MouseShow(ctx);
}

void ShowSearchPanel(PhoneContext& ctx, std::string_view text, int16_t x) {
  toolkit::DrawBox3D(ctx, 153, 195, 530, 248, 12, toolkit::kDarkGrey, 4, 0, 0);
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, text, x, 213, toolkit::kStyleShadowedTall,
                  toolkit::kYellow, 10, 0, 0);
}

// Every record of dbName that matches into QUERY.DAT, its number in the key
// field; the number of matches.
int16_t CopyMatches(PhoneContext& ctx, const std::string& dbName, const PhoneRecord& query,
                    int16_t caseSensitive) {
  runtime::Files& files = ctx.rt.Files();
  // A result left by an earlier run must not add its records to this one.
  if (toolkit::FileExists(ctx, kQueryFile)) files.Kill(kQueryFile);
  const int source = OpenRecordFile(ctx.rt, dbName);
  const int result = OpenRecordFile(ctx.rt, kQueryFile);
  const int16_t total = RecordsIn(ctx.rt, source);
  int16_t count = 0;
  PhoneRecord& buffer = ctx.list.Slot(1);
  for (int16_t i = 1; i <= total; ++i) {
    // The record goes through list slot 1, which overwrites the first row's record in memory.
    buffer = ReadRecord(ctx.rt, source, i);
    if (!RecordMatches(buffer, query, caseSensitive)) continue;
    // Matches are numbered from 1 without gaps, whatever their numbers in the source. If records 4
    // and 9 match, they become records 1 and 2 with the keys 4 and 9.
    ++count;
    buffer.Set(Field::kKey, std::to_string(i));
    WriteRecord(ctx.rt, result, count, buffer);
  }
  files.Close(source);
  files.Close(result);
  return count;
}

void Search(PhoneContext& ctx, std::string& dbName, const PhoneRecord& query, int16_t caseSensitive) {
  // Shows the begin button pressed, also when F1 started the search.
  toolkit::DrawBox3D(ctx, kBeginButton.x1, kBeginButton.y1, kBeginButton.x2, kBeginButton.y2,
                     toolkit::kDarkGrey, toolkit::kLightCyan, toolkit::kCyan, toolkit::kCyan,
                     toolkit::kBevelOnly);
  toolkit::WaitMouseRelease(ctx);
  ShowSearchPanel(ctx, "Searching database.  Please Wait !!", 168);
  // Must be stored before dbName changes: it is the name to go back to without a match, and the
  // source named in a printed query list's header.
  ctx.list.querySourceName = dbName;
  const int16_t count = CopyMatches(ctx, dbName, query, caseSensitive);
  dbName = kQueryFile;
  if (count > 0) return;
  dbName = ctx.list.querySourceName;
  ShowSearchPanel(ctx, "No matching records were found !!", 178);
  toolkit::WaitTicks(ctx, kNoMatchWaitTicks);
}

// Twelve query texts, each blanks of its field's width.
PhoneRecord BlankQuery() {
  PhoneRecord query;
  for (const FormField& f : kFormFields) query.Set(f.field, "");
  return query;
}

}  // namespace

bool RecordMatches(const PhoneRecord& record, const PhoneRecord& query, int16_t caseSensitive) {
  // The fields are joined by AND, so a form left empty matches every record. A text may stand
  // anywhere in its field: "field" finds "Springfield", while "spring" finds it only with
  // caseSensitive 0.
  return std::all_of(kFormFields.begin(), kFormFields.end(), [&](const FormField& f) {
    std::string wanted = query.Value(f.field);
    if (wanted.empty()) return true;
    std::string raw = record.Raw(f.field);
    if (caseSensitive == 0) {
      // Both are copies, so neither the query on the form nor the record to be stored changes its
      // case.
      toolkit::UpperCaseInPlace(wanted);
      toolkit::UpperCaseInPlace(raw);
    }
    return raw.find(wanted) != std::string::npos;
  });
}

void QueryDatabase(PhoneContext& ctx, std::string& dbName) {
  int16_t caseSensitive = 1;
  DrawRecordForm(ctx, kQueryForm, caseSensitive);
  DrawFormFieldBoxes(ctx);
  toolkit::MouseShow(ctx);
  // Created once outside the loop, so the texts typed so far survive moves between fields and a
  // switch of case.
  PhoneRecord query = BlankQuery();
  QueryMove move{QueryStep::kField, 0};
  for (;;) {
    const int16_t key = EditFormField(ctx, query, kFormFields[static_cast<size_t>(move.field)]);
    move = KeyMove(ctx, key, move.field);
    if (move.step == QueryStep::kLeave) {
      PressFormEscButton(ctx);
      return;
    }
    if (move.step == QueryStep::kSearch) {
      Search(ctx, dbName, query, caseSensitive);
      return;
    }
    if (move.step == QueryStep::kSwitchCase) SwitchCase(ctx, caseSensitive);
  }
}

}  // namespace txpc::phone
