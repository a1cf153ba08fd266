/*
 * Edits the modem and printer values one field at a time in a copy held in memory, and writes that
 * copy to the file only on a save. DrawDialog paints the panel once; then EditValue runs one field
 * and yields the key that ended it, and KeyMove turns that key, or a click through ClickMove, into
 * the next field or the end. One index runs through kSetupValues, kTelrosLines and the config
 * array, so the three must stay in the same order.
 */
#include "phone/setup_dialog.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "phone/phone_buttons.h"
#include "phone/shared/telros_config.h"
#include "runtime/runtime.h"
#include "toolkit/bios_text.h"
#include "toolkit/colours.h"
#include "toolkit/edit_field.h"
#include "toolkit/gprint.h"
#include "toolkit/key_codes.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/screen_area.h"
#include "toolkit/strings.h"

namespace txpc::phone {
namespace {

// Shares the edge x = 174 with the Save button; the strict test gives that column to neither, so a
// click at (174, 150) keeps the current field.
constexpr toolkit::ScreenArea kEscButton{148, 141, 174, 167};
constexpr toolkit::ScreenArea kSaveButton{174, 141, 249, 167};

// How a value is cleaned up after its edit.
enum class Rule { kAsTyped, kUpperCase, kZeroBelowTwenty, kZeroBelowZero };

// Captions and boxes are placed in pixels, values in text cells. Taking cells of 8 by 16 pixels
// counted from 1, row 12, column 33 starts at (256, 176), just inside the box from (251, 173); a
// kept width of 34 then ends at 528, before the edge at 532, so a wider value needs a wider box.
struct SetupValue {
  std::string_view caption;
  int16_t captionX = 0;
  int16_t captionY = 0;
  toolkit::ScreenArea box;
  int16_t row = 0;
  int16_t column = 0;
  Rule rule = Rule::kAsTyped;
};
// In the order of TELROS.CFG's lines.
constexpr std::array<SetupValue, kTelrosValueCount> kSetupValues{{
    {" Comm port       (1 to 4)", 155, 179, {251, 173, 268, 194}, 12, 33, Rule::kAsTyped},
    {" Baud rate       (300/1200/2400/9600)", 155, 211, {251, 205, 292, 226}, 14, 33, Rule::kAsTyped},
    {"    Prefix", 155, 243, {251, 237, 532, 258}, 16, 33, Rule::kUpperCase},
    {"    Suffix", 155, 275, {251, 269, 532, 290}, 18, 33, Rule::kUpperCase},
    {"     Reset", 155, 307, {251, 301, 532, 322}, 20, 33, Rule::kUpperCase},
    {"Printer port LPT      (1 to 4)", 157, 339, {307, 333, 324, 354}, 22, 40, Rule::kAsTyped},
    {"    Paper length      (lines)", 157, 371, {307, 365, 332, 386}, 24, 40, Rule::kZeroBelowTwenty},
    {"    Label Heigth      (lines)", 157, 403, {307, 397, 332, 418}, 26, 40, Rule::kZeroBelowZero},
}};

void Print(PhoneContext& ctx, std::string_view text, int16_t x, int16_t y, int16_t colour) {
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, text, x, y, toolkit::kStyleShadowed, colour, 9, 0, 0);
}

int16_t KeptWidth(int index) { return kTelrosLines[static_cast<size_t>(index)].keptWidth; }

void ShowValue(PhoneContext& ctx, int index, const std::string& value) {
  const SetupValue& v = kSetupValues[static_cast<size_t>(index)];
  toolkit::DrawSunkenBox(ctx, v.box.x1, v.box.y1, v.box.x2, v.box.y2);
  // Cut for display only: a longer line from the file stays whole in config.
  toolkit::PrintGraphTextAt(ctx, value.substr(0, static_cast<size_t>(KeptWidth(index))), v.row, v.column,
                            toolkit::kBlack, toolkit::kLightGrey);
}

void DrawEscButton(PhoneContext& ctx, bool pressed) {
  DrawPhoneGlyphButton(ctx, kEscButton.x1, kEscButton.y1, pressed ? toolkit::kDarkGrey : toolkit::kLightRed,
                       pressed ? toolkit::kLightRed : toolkit::kDarkGrey, toolkit::kRed, toolkit::kLightRed,
                       toolkit::kNoColour, toolkit::kGlyphMinus);
}

void DrawDialog(PhoneContext& ctx, const TelrosConfig& config) {
  runtime::Graphics& gfx = ctx.rt.Graphics();
  toolkit::DrawBox3D(ctx, 143, 136, 542, 429, toolkit::kWhite, toolkit::kDarkGrey, toolkit::kLightGrey,
                     toolkit::kBlack, 0);
  gfx.Line(148, 167, 536, 167, toolkit::kBlack);
  gfx.Line(250, 142, 536, 166, toolkit::kDarkGrey, runtime::LineShape::kFilledBox);
  // Divides the five modem values from the three printer values.
  gfx.Line(148, 328, 536, 328, toolkit::kBlack);
  DrawEscButton(ctx, false);
  toolkit::DrawBox3D(ctx, kSaveButton.x1, kSaveButton.y1, kSaveButton.x2, kSaveButton.y2, toolkit::kLightCyan,
                     toolkit::kDarkGrey, toolkit::kCyan, toolkit::kCyan, 0);
  Print(ctx, "F1=Save", 181, 151, toolkit::kLightCyan);
  Print(ctx, "Setup Modem & Printer parms", 268, 151, toolkit::kLightCyan);
  for (const SetupValue& v : kSetupValues) Print(ctx, v.caption, v.captionX, v.captionY, toolkit::kWhite);
  for (int i = 0; i < kTelrosValueCount; ++i) ShowValue(ctx, i, config[static_cast<size_t>(i)]);
}

// The value after its edit: capitals, or "0" for a number below the bound.
bool CleanUp(Rule rule, std::string& value) {
  switch (rule) {
    case Rule::kUpperCase:
      toolkit::UpperCaseInPlace(value);
      return true;
    case Rule::kZeroBelowTwenty:
      // A length of "12" becomes "0" and "66" stays; text without a leading number counts as 0 and
      // so becomes "0" too.
      if (LeadingNumber(value) < 20) value = "0";
      return true;
    case Rule::kZeroBelowZero:
      // "-3" becomes "0"; text without a number reads as 0 and is left as typed.
      if (LeadingNumber(value) < 0) value = "0";
      return true;
    case Rule::kAsTyped:
      break;
  }
  return false;
}

// kValue keeps the dialog running; either of the others ends it.
enum class SetupStep { kValue, kSave, kLeave };
struct SetupMove {
  SetupStep step = SetupStep::kValue;
  // The index to edit next; not read once step has ended the loop.
  int value = 0;
};

SetupMove ClickMove(PhoneContext& ctx, int current) {
  const toolkit::MouseState mouse = toolkit::MouseGetState(ctx);
  if (kEscButton.HoldsStrictly(mouse.x, mouse.y)) return {SetupStep::kLeave, current};
  if (kSaveButton.HoldsStrictly(mouse.x, mouse.y)) return {SetupStep::kSave, current};
  for (int i = 0; i < kTelrosValueCount; ++i) {
    if (kSetupValues[static_cast<size_t>(i)].box.HoldsStrictly(mouse.x, mouse.y))
      return {SetupStep::kValue, i};
  }
  return {SetupStep::kValue, current};
}

SetupMove KeyMove(PhoneContext& ctx, int16_t key, int current) {
  switch (key) {
    case toolkit::kKeyClickOutside:
      return ClickMove(ctx, current);
    case toolkit::kKeyEnter:
    case toolkit::kKeyDown:
      return {SetupStep::kValue, (current + 1) % kTelrosValueCount};
    case toolkit::kKeyUp:
      // The count is added first because C++ gives -1 % 8 as -1, which would index before the
      // array: from 0, (0 + 8 - 1) % 8 is 7, the last value.
      return {SetupStep::kValue, (current + kTelrosValueCount - 1) % kTelrosValueCount};
    case toolkit::kKeyEsc:
      return {SetupStep::kLeave, current};
    case toolkit::kKeyF1:
      return {SetupStep::kSave, current};
    default:
      return {SetupStep::kValue, current};
  }
}

// One value through the input field; the key that ended it.
int16_t EditValue(PhoneContext& ctx, int index, std::string& value) {
  const SetupValue& v = kSetupValues[static_cast<size_t>(index)];
  const int16_t width = KeptWidth(index);
  int16_t key = 0;
  toolkit::EditField(ctx, value, 1, width, width, toolkit::kFilterAny, key, v.row, v.column, toolkit::kBlue,
                     toolkit::kLightGrey, toolkit::kBlack, toolkit::kLightGrey);
  // Runs whatever key ended the edit, so a value left with F1 is cleaned up before it is saved.
  // Fields not visited are not cleaned up.
  if (CleanUp(v.rule, value)) ShowValue(ctx, index, value);
  return key;
}

}  // namespace

void SetupModemPrinter(PhoneContext& ctx) {
  TelrosConfig config = ReadTelrosConfig(ctx);
  DrawDialog(ctx, config);
  toolkit::MouseShow(ctx);
  SetupMove move{SetupStep::kValue, 0};
  while (move.step == SetupStep::kValue) {
    // The element is passed by reference, so edits gather in config; leaving with Esc simply drops
    // them.
    const int16_t key = EditValue(ctx, move.value, config[static_cast<size_t>(move.value)]);
    move = KeyMove(ctx, key, move.value);
  }
  // The pointer is hidden while the button is redrawn as pressed and shown again after.
  toolkit::MouseHide(ctx);
  if (move.step == SetupStep::kLeave) {
    DrawEscButton(ctx, true);
  } else {
    toolkit::DrawBox3D(ctx, kSaveButton.x1, kSaveButton.y1, kSaveButton.x2, kSaveButton.y2,
                       toolkit::kDarkGrey, toolkit::kLightCyan, toolkit::kCyan, toolkit::kCyan,
                       toolkit::kBevelOnly);
    WriteTelrosConfig(ctx, config);
  }
  toolkit::MouseShow(ctx);
}

}  // namespace txpc::phone
