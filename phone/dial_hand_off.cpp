/*
 * Passes one phone number to the dialler program through a small file. DialHandOff checks that a
 * record is highlighted and the program exists, lets PickNumber offer the record's numbers, and
 * then closes the list, writes the file and runs the child. kDialLines ties each menu line to its
 * record field, so the menu's answer leads straight to the number.
 */
#include "phone/dial_hand_off.h"

#include <array>
#include <string>
#include <vector>

#include "phone/phone_commands.h"
#include "phone/record_files.h"
#include "phone/record_form.h"
#include "runtime/runtime.h"
#include "runtime/runtime_error.h"
#include "toolkit/data_files.h"
#include "toolkit/files.h"
#include "toolkit/gprint.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/list_menu.h"
#include "toolkit/panels.h"
#include "toolkit/settings.h"

namespace txpc::phone {
namespace {

constexpr int16_t kMissingWaitTicks = 50;

struct DialLine {
  std::string_view label;
  Field field;
};
// The order is the menu's order, and the labels are all six characters long so that the numbers
// line up.
constexpr std::array<DialLine, 3> kDialLines{{
    {"Home: ", Field::kPhoneHome},
    {"Work: ", Field::kPhoneWork},
    {" Fax: ", Field::kPhoneFax},
}};

void ShowMissingDialler(PhoneContext& ctx) {
  toolkit::DrawBox3D(ctx, 286, 140, 610, 195, 12, 8, 4, 0, 0);
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, "Missing TX_DIAL.EXE file !!", 305, 160,
                  toolkit::kStyleShadowedTall, 14, 10, 0, 0);
  toolkit::WaitTicks(ctx, kMissingWaitTicks);
}

// The phone line picked from the menu, 1 to 3, or 0 for Esc.
int16_t PickNumber(PhoneContext& ctx, const PhoneRecord& record) {
  // The empty first item makes menu positions count from 1, so items[1] is kDialLines[0].
  std::vector<std::string> items{""};
  for (const DialLine& line : kDialLines) items.push_back(std::string(line.label) + record.Raw(line.field));
  // ListMenu takes the number of lines in count and leaves the picked line there.
  int16_t count = static_cast<int16_t>(kDialLines.size());
  auto width = static_cast<int16_t>(items[1].size());
  std::string choice;
  toolkit::ListMenu(ctx, items, "  Select Number To Dial   ", count, choice, width, 7, 10, 20);
  toolkit::LoadFontChecked(ctx, ctx.settings.fontNumber, ctx.settings.systemFontPointer);
  return count;
}

}  // namespace

void WriteLastDial(PhoneContext& ctx, std::string_view number) {
  toolkit::WriteFileWhole(ctx, kLastDialFile,
                          [&](runtime::Files& files, int file) { files.PrintLine(file, number); });
}

void DialHandOff(PhoneContext& ctx) {
  ListState& list = ctx.list;
  if (!list.OnRecord()) {
    ShowMustSelect(ctx, "Dial");
    return;
  }
  if (!toolkit::FileExists(ctx, kDiallerProgram)) {
    ShowMissingDialler(ctx);
    return;
  }
  const PhoneRecord& record = list.Slot(list.cursorRow);
  const int16_t picked = PickNumber(ctx, record);
  // Until here the list file is untouched, so Esc can simply return. A pick of 2 reads
  // kDialLines[1], the work number.
  if (picked < 1 || picked > static_cast<int16_t>(kDialLines.size())) return;
  // Held in its own string, since record refers to a list slot and the list is closed and reopened
  // below.
  const std::string number = record.Value(kDialLines[static_cast<size_t>(picked - 1)].field);
  CloseDatabase(ctx);
  // The number must be on disk before the child starts.
  WriteLastDial(ctx, number);
  ctx.rt.Shell(kDiallerProgram);
  ReopenKeepingPage(ctx);
  toolkit::LoadFontChecked(ctx, ctx.settings.fontNumber, ctx.settings.systemFontPointer);
}

}  // namespace txpc::phone
