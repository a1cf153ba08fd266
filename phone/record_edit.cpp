/*
 * Inserts and erases records in the open list file by moving the records behind the highlighted
 * one by one place. List slot 1 carries each record from its old number to its new one, which
 * spoils the page in memory, so both operations end with LoadPage. Inserting works in the file
 * itself. Erasing also has to shorten it, which is done by copying the remaining records to a
 * scratch file that takes the old one's place.
 */
#include "phone/record_edit.h"

#include <string>

#include "phone/confirm_buttons.h"
#include "phone/record_files.h"
#include "phone/record_form.h"
#include "runtime/keyboard.h"
#include "runtime/runtime.h"
#include "runtime/text.h"
#include "toolkit/colours.h"
#include "toolkit/directory_services.h"
#include "toolkit/files.h"
#include "toolkit/gprint.h"
#include "toolkit/key_codes.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/screen_area.h"

namespace txpc::phone {
namespace {

constexpr int16_t kMessageWaitTicks = 50;

void Print(PhoneContext& ctx, std::string_view text, int16_t x, int16_t y, int16_t colour) {
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, text, x, y, toolkit::kStyleShadowed, colour, 8, 0, 0);
}

void DrawRedPanel(PhoneContext& ctx) {
  toolkit::DrawBox3D(ctx, 290, 140, 605, 176, 12, toolkit::kDarkGrey, 4, toolkit::kBlack, 0);
}

void ShowEraseFault(PhoneContext& ctx, const std::string& text) {
  DrawRedPanel(ctx);
  Print(ctx, text, 303, 155, toolkit::kYellow);
  toolkit::WaitTicks(ctx, kMessageWaitTicks);
}

// Records 1 to totalRecords of the list file into a fresh TMP.TMP, which then
// takes the list file's name: the tail beyond them goes.
void CompactThroughScratch(PhoneContext& ctx) {
  // Expects totalRecords to be lowered already, as that count decides what is copied. The list
  // file is closed on return, on success or failure, and the caller opens it again.
  ListState& list = ctx.list;
  runtime::Files& files = ctx.rt.Files();
  CloseDatabase(ctx);
  // A scratch file left by an interrupted run must not bring its records back.
  if (toolkit::FileExists(ctx, kScratchFile)) files.Kill(kScratchFile);
  const int source = OpenRecordFile(ctx.rt, list.listFileName);
  const int scratch = OpenRecordFile(ctx.rt, kScratchFile);
  for (int16_t i = 1; i <= list.totalRecords; ++i)
    WriteRecord(ctx.rt, scratch, i, ReadRecord(ctx.rt, source, i));
  files.Close(source);
  files.Close(scratch);
  // The old file goes only after the scratch file is complete and closed. If it cannot be deleted
  // it stays in use and the scratch copy is dropped.
  toolkit::DeleteFile(ctx, list.listFileName);
  if (ctx.kit.ErrorNumber() != 0) {
    toolkit::DeleteFile(ctx, kScratchFile);
    ShowEraseFault(ctx, "Can't update " + list.listFileName + " !!");
    return;
  }
  toolkit::RenameFile(ctx, kScratchFile, list.listFileName);
  if (ctx.kit.ErrorNumber() != 0) ShowEraseFault(ctx, "Records kept in " + std::string(kScratchFile) + " !!");
}

}  // namespace

void InsertRecord(PhoneContext& ctx) {
  ListState& list = ctx.list;
  int16_t r = static_cast<int16_t>(list.topRecord + list.cursorRow - 1);
  // Runs from the end so that no record is overwritten before it has been moved: with 5 records
  // and r = 3 the moves are 5 to 6, 4 to 5 and 3 to 4. On the bottom-of-file row r is totalRecords
  // + 1 and nothing moves.
  for (int16_t i = list.totalRecords; i >= r; --i) {
    ReadListRecord(ctx, i, 1);
    WriteListRecord(ctx, 1, static_cast<int16_t>(i + 1));
  }
  ++list.totalRecords;
  // Must follow the loop: on row 1 this is the very slot that carried the records.
  list.Slot(list.cursorRow) = kBlankRecord;
  EditRecord(ctx, list.cursorRow, r);
  WriteListRecord(ctx, list.cursorRow, r);
  LoadPage(ctx);
  if (r == list.totalRecords) {
    list.cursorRow = static_cast<int16_t>(list.rowsOnPage + 1);
    list.recordAdded = 1;
  }
}

// Expects the highlight on a record, not on the bottom-of-file row.
void EraseRecord(PhoneContext& ctx) {
  ListState& list = ctx.list;
  toolkit::DrawBox3D(ctx, 290, 140, 605, 176, toolkit::kWhite, toolkit::kDarkGrey, toolkit::kLightGrey,
                     toolkit::kBlack, 0);
  Print(ctx, "Delete the highlighted record?", 300, 155, toolkit::kWhite);
  if (!AskByConfirmButtons(ctx)) return;

  DrawRedPanel(ctx);
  Print(ctx, "Compressing database. Please Wait !!", 303, 155, toolkit::kYellow);
  const int16_t r = static_cast<int16_t>(list.topRecord + list.cursorRow - 1);
  // Runs upwards, since each record moves into the place before it: with 5 records and r = 3, 4
  // goes to 3 and 5 to 4. For the last record nothing moves, and lowering the count is enough.
  for (int16_t i = r; i < list.totalRecords; ++i) {
    ReadListRecord(ctx, static_cast<int16_t>(i + 1), 1);
    WriteListRecord(ctx, 1, i);
  }
  --list.totalRecords;
  CompactThroughScratch(ctx);
  OpenDatabase(ctx);
  LoadPage(ctx);
  list.cursorRow = static_cast<int16_t>(list.rowsOnPage + 1);
}

}  // namespace txpc::phone
