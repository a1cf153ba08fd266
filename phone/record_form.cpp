/*
 * Draws the record form and runs its editing loop on one page slot. EditRecord draws the fixed
 * parts once, then for each record shows the slot's fields and edits them one at a time.
 * EditFormField returns the key that ended a field, KeyMove turns it into a FormMove (through
 * ClickMove for a click), and MoveRecord writes the slot to the list file and fills it with the
 * next record. Slot, total and added flag are shared with the list through ctx.list, and the list
 * file must be open throughout.
 */
#include "phone/record_form.h"

#include <algorithm>
#include <optional>
#include <string>

#include "phone/phone_buttons.h"
#include "phone/record_files.h"
#include "phone/saved_area.h"
#include "runtime/runtime.h"
#include "toolkit/bios_text.h"
#include "toolkit/colours.h"
#include "toolkit/edit_field.h"
#include "toolkit/files.h"
#include "toolkit/gprint.h"
#include "toolkit/key_codes.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"

namespace txpc::phone {

// The position in this table is the field number used by FormFieldAt, KeyMove and EditRecord, so
// reordering rows changes the edit order. Text position and box are separate numbers that must be
// changed together: with cells of 8 by 16 pixels, row 10 and column 15 begin at (112, 144), and
// the box begins 4 pixels left of that and 3 above. Only the comment keeps more characters (68)
// than it shows (61).
const std::array<FormField, kFormFieldCount> kFormFields{{
    {Field::kFirstName, 19, 19, 10, 15, {108, 141, 267, 162}, "First Name:", 20, 148},
    {Field::kLastName, 20, 20, 10, 49, {380, 141, 547, 162}, "Last Name:", 300, 148},
    {Field::kAddress1, 30, 30, 12, 15, {108, 173, 355, 194}, "Address #1:", 20, 180},
    {Field::kAddress2, 30, 30, 14, 15, {108, 205, 355, 226}, "Address #2:", 20, 212},
    {Field::kCity, 18, 18, 16, 15, {108, 237, 259, 258}, "City:", 68, 244},
    {Field::kState, 18, 18, 16, 42, {324, 237, 475, 258}, "State:", 275, 244},
    {Field::kZip, 10, 10, 16, 66, {516, 237, 603, 258}, "Zip:", 483, 244},
    {Field::kCountry, 30, 30, 18, 15, {108, 269, 355, 290}, "Country:", 44, 276},
    {Field::kPhoneHome, 20, 20, 20, 25, {188, 301, 355, 322}, "Phone     Home:", 68, 308},
    {Field::kPhoneWork, 20, 20, 22, 25, {188, 333, 355, 354}, "Work:", 148, 340},
    {Field::kPhoneFax, 20, 20, 24, 25, {188, 365, 355, 386}, "Fax:", 156, 372},
    {Field::kComment, 68, 61, 26, 15, {108, 397, 603, 418}, "Comment:", 44, 404},
}};

namespace {

constexpr std::string_view kEscIcon = "TALVEX01.ICN";
constexpr int16_t kEscIconX = 21, kEscIconY = 90;
// The two buttons share the edge y = 105. Clicks are tested with the bounds excluded, so a click
// exactly on that line hits neither.
constexpr toolkit::ScreenArea kPgUpButton{56, 84, 240, 105};
constexpr toolkit::ScreenArea kPgDnButton{56, 105, 240, 126};
constexpr int16_t kAddingWaitTicks = 20;
constexpr int16_t kMustSelectWaitTicks = 80;
// A glyph number that draws the button without a picture.
constexpr int16_t kNoGlyph = 15;

void Print(PhoneContext& ctx, std::string_view text, int16_t x, int16_t y, int16_t style, int16_t colour,
           int16_t pitch, int16_t emboss = 0) {
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, text, x, y, style, colour, pitch, 0, emboss);
}

void DrawFrame(PhoneContext& ctx) {
  runtime::Graphics& gfx = ctx.rt.Graphics();
  toolkit::DrawBox3D(ctx, 10, 38, 629, 443, toolkit::kWhite, toolkit::kDarkGrey, toolkit::kLightGrey,
                     toolkit::kBlack, 0);
  gfx.Line(17, 45, 622, 82, toolkit::kDarkGrey, runtime::LineShape::kFilledBox);
  // Every second pixel row from 45 to 81 is drawn over the dark grey band in the background
  // colour, which gives the title a striped ground.
  for (int y = 45; y <= 81; y += 2) gfx.Line(17, y, 622, y, ctx.settings.backgroundColour);
  gfx.Line(15, 84, 624, 84, toolkit::kBlack);
  gfx.Line(15, 126, 624, 126, toolkit::kBlack);
  DrawPhoneIconButton(ctx, kEscIcon, kEscIconX, kEscIconY, toolkit::kIconDraw);
}

// With hi light and lo dark the button looks raised; MoveRecord swaps the two to show it pressed.
void DrawMoveButton(PhoneContext& ctx, const toolkit::ScreenArea& box, int16_t hi, int16_t lo, int16_t mode) {
  toolkit::DrawBox3D(ctx, box.x1, box.y1, box.x2, box.y2, hi, lo, toolkit::kCyan, toolkit::kCyan, mode);
}

void DrawEditTop(PhoneContext& ctx, int16_t textColour) {
  Print(ctx, "Edit current record,  press Esc when finished.", 90, 55, toolkit::kStyleShadowedTall,
        textColour, 10);
  DrawMoveButton(ctx, kPgUpButton, toolkit::kLightCyan, toolkit::kDarkGrey, 0);
  Print(ctx, "PgUp = Previous Record", 60, 91, toolkit::kStyleShadowed, toolkit::kLightCyan, 8, 1);
  DrawMoveButton(ctx, kPgDnButton, toolkit::kLightCyan, toolkit::kDarkGrey, 0);
  Print(ctx, "PgDn = Next Record", 60, 112, toolkit::kStyleShadowed, toolkit::kLightCyan, 8, 1);
}

void DrawQueryTop(PhoneContext& ctx, int16_t textColour, int16_t& caseSensitive) {
  Print(ctx, "Enter any text to search for.  Press F1 to begin Query.", 40, 55, toolkit::kStyleShadowedTall,
        textColour, 10);
  toolkit::DrawBox3D(ctx, 56, 84, 214, 126, toolkit::kLightCyan, toolkit::kDarkGrey, toolkit::kCyan,
                     toolkit::kCyan, 0);
  Print(ctx, "F1 = Begin Query", 70, 98, toolkit::kStyleShadowedTall, toolkit::kLightCyan, 8, 1);
  toolkit::DrawSunkenBox(ctx, 420, 173, 520, 226);
  Print(ctx, "Caps", 425, 188, toolkit::kStyleShadowed, toolkit::kWhite, 8, 1);
  Print(ctx, "sensitive?", 425, 208, toolkit::kStyleShadowed, toolkit::kWhite, 8, 1);
  Print(ctx, "F2", 472, 182, toolkit::kStyleShadowed, toolkit::kWhite, 9, 1);
  // The file is looked up each time the query form is drawn, and the caller's variable is set
  // before the switch is drawn from it, so the mark and the value agree.
  caseSensitive = toolkit::FileExists(ctx, kCapsOffFile) ? 0 : 1;
  DrawCaseSwitch(ctx, caseSensitive);
}

}  // namespace

void DrawCaseSwitch(PhoneContext& ctx, int16_t caseSensitive) {
  DrawPhoneGlyphButton(ctx, 493, 174, toolkit::kLightGrey, toolkit::kBlack, toolkit::kDarkGrey,
                       toolkit::kLightRed, toolkit::kNoColour,
                       caseSensitive == 1 ? int16_t{toolkit::kGlyphCheck} : kNoGlyph);
}

void DrawRecordForm(PhoneContext& ctx, int16_t kind, int16_t& caseSensitive) {
  int16_t textColour = 0;
  // The title stands on stripes of the background colour, so its text colour is derived from that
  // colour.
  toolkit::GetTextColour(ctx.settings, ctx.settings.backgroundColour, textColour);
  DrawFrame(ctx);
  // A kind that is neither of the two gets the frame and captions only.
  if (kind == kEditForm) DrawEditTop(ctx, textColour);
  if (kind == kQueryForm) DrawQueryTop(ctx, textColour, caseSensitive);
  for (const FormField& f : kFormFields)
    Print(ctx, f.caption, f.captionX, f.captionY, toolkit::kStyleShadowed, toolkit::kWhite, 8);
}

void DrawFormFieldBoxes(PhoneContext& ctx) {
  for (const FormField& f : kFormFields) toolkit::DrawSunkenBox(ctx, f.box.x1, f.box.y1, f.box.x2, f.box.y2);
}

void ShowRecordForm(PhoneContext& ctx, int16_t slot, int16_t recNo) {
  Print(ctx, "Record Number:", 260, 91, toolkit::kStyleShadowed, toolkit::kWhite, 8);
  Print(ctx, "Total Records:", 420, 91, toolkit::kStyleShadowed, toolkit::kWhite, 8);
  toolkit::DrawSunkenBox(ctx, 260, 105, 370, 123);
  toolkit::DrawSunkenBox(ctx, 420, 105, 530, 123);
  toolkit::PrintGraphText(ctx, std::to_string(recNo), 265, 107, toolkit::kBlack, toolkit::kLightGrey);
  toolkit::PrintGraphText(ctx, std::to_string(ctx.list.totalRecords), 425, 107, toolkit::kBlack,
                          toolkit::kLightGrey);
  DrawFormFieldBoxes(ctx);
  const PhoneRecord& record = ctx.list.Slot(slot);
  for (const FormField& f : kFormFields) {
    // Raw text keeps its padding, so a short value also overprints what stood in the rest of the
    // field. The cut matters for the comment: 61 characters from column 15 end at column 75,
    // inside its box.
    const std::string raw = record.Raw(f.field).substr(0, static_cast<size_t>(f.shown));
    toolkit::PrintGraphTextAt(ctx, raw, f.row, f.column, toolkit::kBlack, toolkit::kLightGrey);
  }
}

// Nothing under this box is saved or put back, unlike in ShowAddingRecord, so the caller has to
// redraw the area afterwards.
void ShowMustSelect(PhoneContext& ctx, std::string_view verb) {
  toolkit::DrawBox3D(ctx, 286, 140, 610, 195, 12, toolkit::kDarkGrey, 4, toolkit::kBlack, 0);
  Print(ctx, "You must first select (highlight)", 300, 154, toolkit::kStyleShadowed, toolkit::kYellow, 9);
  Print(ctx, "the entry that you want to " + std::string(verb), 300, 172, toolkit::kStyleShadowed,
        toolkit::kYellow, 9);
  toolkit::WaitTicks(ctx, kMustSelectWaitTicks);
}

namespace {

// What ends one field's edit: the next field to edit (0-based), a move to
// another record, or the end of the form.
enum class FormStep { kField, kPageUp, kPageDown, kLeave };

// The field number counts only with kField; for the other steps it merely carries the current
// field and EditRecord doesn't read it.
struct FormMove {
  FormStep step = FormStep::kField;
  int field = 0;
};

FormMove ClickMove(PhoneContext& ctx, int current) {
  const toolkit::MouseState mouse = toolkit::MouseGetState(ctx);
  // The Esc area is tested first because it overlaps the left ends of both move buttons: a click
  // at (60, 100) lies in it and in the PgUp button, and leaves the form.
  if (kFormEscArea.HoldsStrictly(mouse.x, mouse.y)) return {FormStep::kLeave, current};
  if (const std::optional<int> field = FormFieldAt(mouse.x, mouse.y)) return {FormStep::kField, *field};
  if (kPgUpButton.HoldsStrictly(mouse.x, mouse.y)) return {FormStep::kPageUp, current};
  if (kPgDnButton.HoldsStrictly(mouse.x, mouse.y)) return {FormStep::kPageDown, current};
  // A click on nothing in particular resumes the edit of the same field.
  return {FormStep::kField, current};
}

FormMove KeyMove(PhoneContext& ctx, int16_t key, int current) {
  switch (key) {
    case toolkit::kKeyClickOutside:
      return ClickMove(ctx, current);
    case toolkit::kKeyEsc:
      return {FormStep::kLeave, current};
    case toolkit::kKeyEnter:
    case toolkit::kKeyDown:
      // Wraps from the last field to the first: (11 + 1) % 12 is 0.
      return {FormStep::kField, (current + 1) % kFormFieldCount};
    case toolkit::kKeyUp:
      // Adding the count before the remainder keeps it from going negative: from field 0, (0 + 11)
      // % 12 gives 11, the last field.
      return {FormStep::kField, (current + kFormFieldCount - 1) % kFormFieldCount};
    case toolkit::kKeyPgUp:
      return {FormStep::kPageUp, current};
    case toolkit::kKeyPgDn:
      return {FormStep::kPageDown, current};
    default:
      return {FormStep::kField, current};
  }
}

void ShowAddingRecord(PhoneContext& ctx) {
  // The area has to be captured before the box is drawn over it, since Restore puts back whatever
  // was on the screen at this point.
  SavedArea saved(ctx.kit, ctx.rt, 260, 190, 480, 230);
  toolkit::DrawBox3D(ctx, 260, 190, 480, 230, 12, toolkit::kDarkGrey, 4, toolkit::kYellow, 0);
  Print(ctx, "Adding a new record !", 277, 207, toolkit::kStyleShadowed, toolkit::kYellow, 9);
  toolkit::WaitTicks(ctx, kAddingWaitTicks);
  saved.Restore();
}

// Writes the slot back as record recNo and takes the record before or after
// it; past the last record a new one is added.
void MoveRecord(PhoneContext& ctx, int16_t slot, int16_t& recNo, bool forward) {
  ListState& list = ctx.list;
  const toolkit::ScreenArea& button = forward ? kPgDnButton : kPgUpButton;
  // The pointer stays hidden on return; EditRecord shows it again once the new record is drawn.
  toolkit::MouseHide(ctx);
  DrawMoveButton(ctx, button, toolkit::kDarkGrey, toolkit::kLightCyan, toolkit::kBevelOnly);
  // The write must come before anything refills the slot, because the slot holds the only copy of
  // the edits.
  WriteListRecord(ctx, slot, recNo);
  if (!forward) {
    // On record 1 the number stays 1, so PgUp there writes the record and reads the same one back.
    recNo = std::max<int16_t>(static_cast<int16_t>(recNo - 1), 1);
    ReadListRecord(ctx, recNo, slot);
  } else if (++recNo > list.totalRecords) {
    // The condition has already raised recNo: from record 20 of 20 it is now 21, and the total
    // follows. The new record exists only as a blank slot until the next move or the caller writes
    // it to the file.
    list.recordAdded = 1;
    list.totalRecords = recNo;
    list.Slot(slot) = kBlankRecord;
    ShowAddingRecord(ctx);
  } else {
    ReadListRecord(ctx, recNo, slot);
  }
  DrawMoveButton(ctx, button, toolkit::kLightCyan, toolkit::kDarkGrey, toolkit::kBevelOnly);
}

}  // namespace

void EditRecord(PhoneContext& ctx, int16_t slot, int16_t& recNo) {
  // Only the query form sets this value, but the shared drawing routine needs a variable to refer
  // to.
  int16_t unused = 0;
  DrawRecordForm(ctx, kEditForm, unused);
  for (;;) {
    ShowRecordForm(ctx, slot, recNo);
    toolkit::MouseShow(ctx);
    // Every record starts at the first field, whichever field the previous one was left from.
    FormMove move{FormStep::kField, 0};
    while (move.step == FormStep::kField) {
      // The edited text is in the slot before the key is examined, so Esc, PgUp and PgDn keep the
      // changes made in the current field.
      const int16_t key =
          EditFormField(ctx, ctx.list.Slot(slot), kFormFields[static_cast<size_t>(move.field)]);
      move = KeyMove(ctx, key, move.field);
    }
    // Leaving skips MoveRecord, so the last record's edits are in the slot but not yet in the
    // file.
    if (move.step == FormStep::kLeave) break;
    MoveRecord(ctx, slot, recNo, move.step == FormStep::kPageDown);
  }
  PressFormEscButton(ctx);
}

int16_t EditFormField(PhoneContext& ctx, PhoneRecord& record, const FormField& f) {
  std::string text = record.Value(f.field);
  int16_t key = 0;
  toolkit::EditField(ctx, text, 1, f.shown, f.kept, toolkit::kFilterAny, key, f.row, f.column, 1,
                     toolkit::kLightGrey, toolkit::kBlack, toolkit::kLightGrey);
  // Stored whatever key ended the edit; there is no path that discards the typed text.
  record.Set(f.field, text);
  return key;
}

std::optional<int> FormFieldAt(int x, int y) {
  // The boxes don't overlap, so at most one can hold the point and the search order doesn't
  // matter.
  for (int i = 0; i < kFormFieldCount; ++i) {
    if (kFormFields[static_cast<size_t>(i)].box.HoldsStrictly(x, y)) return i;
  }
  return std::nullopt;
}

void PressFormEscButton(PhoneContext& ctx) {
  toolkit::MouseHide(ctx);
  DrawPhoneIconButton(ctx, "", kEscIconX, kEscIconY, toolkit::kIconPressed);
  toolkit::MouseShow(ctx);
}

}  // namespace txpc::phone
