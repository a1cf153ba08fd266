#pragma once
// The record form: the full-window form a phone-book record is edited on
// (and a query entered on), its twelve sunken field boxes with their
// captions, the editing field by field with PgUp and PgDn moving between
// records, and the message that asks for a highlighted record first.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "phone/phone_record.h"
#include "phone/phone_state.h"
#include "toolkit/screen_area.h"

namespace txpc::phone {

enum FormKind : int16_t {
  kEditForm = 1,
  kQueryForm = 2,
};

// Its presence turns the query's case switch off.
inline constexpr std::string_view kCapsOffFile = "CAPS_OFF.DAT";

// One field of the form, in edit order: the record field, the characters
// kept and shown, its text row and column, its box and its caption.
struct FormField {
  Field field = Field::kFirstName;
  int16_t kept = 0;
  int16_t shown = 0;
  int16_t row = 0;
  int16_t column = 0;
  toolkit::ScreenArea box;  // the sunken box, and where a click picks the field
  std::string_view caption;
  int16_t captionX = 0;
  int16_t captionY = 0;
};

inline constexpr int kFormFieldCount = 12;
extern const std::array<FormField, kFormFieldCount> kFormFields;

// The frame, the title, the kind's buttons and the captions. The query form
// shows its case switch on (caseSensitive 1) unless CAPS_OFF.DAT exists (0);
// the edit form leaves caseSensitive alone.
void DrawRecordForm(PhoneContext& ctx, int16_t kind, int16_t& caseSensitive);
void DrawFormFieldBoxes(PhoneContext& ctx);
// The query form's case switch: the check mark when caseSensitive is 1.
void DrawCaseSwitch(PhoneContext& ctx, int16_t caseSensitive);
// The record number, the total and the twelve raw fields of the slot.
void ShowRecordForm(PhoneContext& ctx, int16_t slot, int16_t recNo);
// Edits page slot `slot` holding record recNo of the open list file until Esc;
// PgUp and PgDn write the slot back and move to the record before or after,
// PgDn past the last one appending a new record. On return recNo is the
// record the form ended on and the slot holds it; the caller writes it back.
void EditRecord(PhoneContext& ctx, int16_t slot, int16_t& recNo);
// One field of the form through the input field, from its value without the
// blanks and NULs at either end; the text comes back blank-padded and is
// stored cut or padded to the field's width. Returns the key that ended it.
int16_t EditFormField(PhoneContext& ctx, PhoneRecord& record, const FormField& f);
// The field (0-based) whose box holds the point, bounds excluded.
std::optional<int> FormFieldAt(int x, int y);
// The form's Esc button, where a click leaves the form.
inline constexpr toolkit::ScreenArea kFormEscArea{21, 90, 62, 131};
// The Esc button drawn pressed, the pointer hidden around it.
void PressFormEscButton(PhoneContext& ctx);
// "You must first select (highlight)" ... verb, for 80 ticks.
void ShowMustSelect(PhoneContext& ctx, std::string_view verb);

}  // namespace txpc::phone
