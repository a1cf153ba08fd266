/*
 * Turns a key into an action on the open list. RunCommand tries the moves first, then looks for a
 * command offered in the current list mode, shows its icon pressed and calls its handler. Handlers
 * answer the command loop through the shared loop state: leave and restart end or renew the loop,
 * quitFlag ends the program, and an emptied lastMinute brings the clock back. Those that hand the
 * list file to another routine close it first and open it again before they draw the page.
 */
#include "phone/phone_commands.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "phone/dial_hand_off.h"
#include "phone/files_menu.h"
#include "phone/phone_buttons.h"
#include "phone/printing.h"
#include "phone/query.h"
#include "phone/record_edit.h"
#include "phone/record_files.h"
#include "phone/record_form.h"
#include "phone/record_list.h"
#include "phone/saved_area.h"
#include "phone/setup_dialog.h"
#include "phone/sort.h"
#include "runtime/runtime.h"
#include "toolkit/colours.h"
#include "toolkit/date_clock.h"
#include "toolkit/files.h"
#include "toolkit/gprint.h"
#include "toolkit/key_codes.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/panels.h"
#include "toolkit/settings.h"

namespace txpc::phone {
namespace {

constexpr int16_t kCopyWaitTicks = 30;
constexpr int16_t kScrollWaitTicks = 2;

// Raises the icon that RunCommand pressed. Handlers that repaint the whole screen can do without
// it; for a key without an icon, such as Enter, it does nothing.
void ReleaseIcon(PhoneContext& ctx, const CommandLoopState& loop) {
  if (loop.icon) {
    DrawPhoneIconButton(ctx, loop.icon->iconFile, loop.icon->at.x, loop.icon->at.y, toolkit::kIconReleased);
  }
}

// The header's panel wipes the rows, so the page must come last.
void RedrawTitleHeaderPage(PhoneContext& ctx) {
  ShowListTitle(ctx);
  DrawListHeader(ctx);
  DrawPage(ctx);
}

// A red box over the list's middle for a number of ticks, with the screen
// under it kept; meanwhile runs while the box stands.
void ShowRedMessage(PhoneContext& ctx, std::string_view text, int16_t x, int16_t pitch, int16_t ticks,
                    const std::function<void()>& meanwhile = {}) {
  SavedArea saved(ctx.kit, ctx.rt, 286, 140, 610, 195);
  toolkit::DrawBox3D(ctx, 286, 140, 610, 195, 12, 8, 4, 0, 0);
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, text, x, 160, toolkit::kStyleShadowedTall,
                  toolkit::kYellow, pitch, 0, 0);
  // The work is done before the wait begins, so the box stands for the time of the work plus the
  // given ticks.
  if (meanwhile) meanwhile();
  toolkit::WaitTicks(ctx, ticks);
  saved.Restore();
}

void CopyToClipboard(PhoneContext& ctx, CommandLoopState&) {
  // On the bottom-of-file row there is no record to copy, and no message appears.
  if (!ctx.list.OnRecord()) return;
  ShowRedMessage(ctx, "Copying a record to the Clipboard.", 304, 8, kCopyWaitTicks,
                 [&ctx] { AppendRecord(ctx, kClipboardFile, ctx.list.cursorRow); });
}

// The source record's number a query match carries: digits only, a record of
// the list it came from; otherwise 0, the end of that list.
int16_t QueryKey(const PhoneRecord& record) {
  const std::string key = record.Value(Field::kKey);
  // Value has already removed the padding. The limit of five digits keeps stoi within range, and
  // the cap at 32767 keeps the cast from wrapping: "42" gives 42, "40000" gives 32767, "123456"
  // and "12A" give 0.
  if (key.empty() || key.size() > 5 ||
      !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  return static_cast<int16_t>(std::min(std::stoi(key), 32767));
}

// A list opened at start (TELROS.IFO naming QUERY.DAT or CLPBOARD.DAT) has no
// list to go back to: the default database takes its place.
std::string SourceOr(const std::string& sourceName) {
  return sourceName.empty() ? std::string(kDefaultDatabase) : sourceName;
}

// Goes back one level: a query or clipboard list returns to its source, a database list ends the
// program. The next outer pass opens whatever name is left here.
void Leave(PhoneContext& ctx, CommandLoopState& loop) {
  ListState& list = ctx.list;
  loop.leave = true;
  list.returnRecord = 0;
  switch (list.listMode) {
    case kQueryList:
      // Taken from the page slot before the query list is closed and its file deleted. The next
      // pass then opens the source list with this match's record in the first row; a 0 puts the
      // highlight at the bottom instead.
      if (list.OnRecord()) list.returnRecord = QueryKey(list.Slot(list.cursorRow));
      list.listFileName = SourceOr(list.querySourceName);
      // QUERY.DAT is the open list file: DOS deletes no open file.
      CloseDatabase(ctx);
      if (toolkit::FileExists(ctx, kQueryFile)) toolkit::DeleteFile(ctx, kQueryFile);
      break;
    case kClipboardList:
      list.listFileName = SourceOr(list.clipboardSourceName);
      break;
    default:
      loop.session.quitFlag = 1;
      break;
  }
}

void Help(PhoneContext& ctx, CommandLoopState& loop) {
  CloseDatabase(ctx);
  ShowPhoneHelp(ctx, ctx.settings.backgroundColour);
  ReopenKeepingPage(ctx);
  // The redraw prints through the system font, so the font is loaded again before it.
  toolkit::LoadFontChecked(ctx, ctx.settings.fontNumber, ctx.settings.systemFontPointer);
  RedrawWholeScreen(ctx, loop);
}

void Insert(PhoneContext& ctx, CommandLoopState& loop) {
  ListState& list = ctx.list;
  InsertRecord(ctx);
  DrawMainScreen(ctx, ctx.settings.backgroundColour);
  DrawCommandIcons(ctx, list.listMode);
  toolkit::ShowDate(ctx, ctx.settings);
  loop.lastMinute.clear();
  ShowListTitle(ctx);
  DrawListHeader(ctx);
  // A new record makes the list longer, so the file is opened afresh and the highlight goes to the
  // row below the page's records. Otherwise the page is just read again and the highlight keeps
  // its row.
  if (list.recordAdded == 1) {
    CloseDatabase(ctx);
    OpenDatabase(ctx);
    LoadPage(ctx);
    list.cursorRow = static_cast<int16_t>(list.rowsOnPage + 1);
    // Cleared so that a later insert which adds nothing is not taken for one that did.
    list.recordAdded = 0;
  } else {
    LoadPage(ctx);
  }
  DrawPage(ctx);
}

void Change(PhoneContext& ctx, CommandLoopState& loop) {
  ListState& list = ctx.list;
  if (list.OnRecord()) {
    // Rows count from 1, so the top record itself is row 1: with topRecord 21 and row 3 the record
    // is 23.
    auto r = static_cast<int16_t>(list.topRecord + list.cursorRow - 1);
    EditRecord(ctx, list.cursorRow, r);
    // Written after each edit, since EditRecord returns no result to test; the page is then read
    // back from the file below.
    WriteListRecord(ctx, list.cursorRow, r);
    DrawMainScreen(ctx, ctx.settings.backgroundColour);
    DrawCommandIcons(ctx, list.listMode);
    toolkit::ShowDate(ctx, ctx.settings);
    loop.lastMinute.clear();
  } else {
    ShowMustSelect(ctx, "Change");
    ReleaseIcon(ctx, loop);
  }
  LoadPage(ctx);
  RedrawTitleHeaderPage(ctx);
}

void Erase(PhoneContext& ctx, CommandLoopState& loop) {
  if (ctx.list.OnRecord()) {
    EraseRecord(ctx);
  } else {
    ShowMustSelect(ctx, "Erase");
  }
  // Only the list and the icon need repainting here, as the main screen is not redrawn.
  ReleaseIcon(ctx, loop);
  RedrawTitleHeaderPage(ctx);
}

void Dial(PhoneContext& ctx, CommandLoopState& loop) {
  DialHandOff(ctx);
  ReleaseIcon(ctx, loop);
  RedrawTitleHeaderPage(ctx);
}

void Files(PhoneContext& ctx, CommandLoopState&) { FilesMenu(ctx); }

// The list may now be the query result: the command loop starts afresh.
void Query(PhoneContext& ctx, CommandLoopState& loop) {
  ListState& list = ctx.list;
  CloseDatabase(ctx);
  QueryDatabase(ctx, list.listFileName);
  OpenDatabase(ctx);
  LoadPage(ctx);
  list.cursorRow = static_cast<int16_t>(list.rowsOnPage + 1);
  ReleaseIcon(ctx, loop);
  DrawMainScreen(ctx, ctx.settings.backgroundColour);
  toolkit::ShowDate(ctx, ctx.settings);
  loop.lastMinute.clear();
  DrawListHeader(ctx);
  DrawPage(ctx);
  // The list mode may have changed, so the command icons and the list title are not drawn here; as
  // at program start, they are left to the beginning of the command loop.
  loop.restart = true;
}

void Sort(PhoneContext& ctx, CommandLoopState& loop) {
  ListState& list = ctx.list;
  CloseDatabase(ctx);
  SortDatabase(ctx, list.listFileName);
  OpenDatabase(ctx);
  LoadPage(ctx);
  // After sorting, the old row may hold another person, so the highlight is moved off the records.
  list.cursorRow = static_cast<int16_t>(list.rowsOnPage + 1);
  ReleaseIcon(ctx, loop);
  DrawListHeader(ctx);
  DrawPage(ctx);
}

void Setup(PhoneContext& ctx, CommandLoopState& loop) {
  CloseDatabase(ctx);
  SetupModemPrinter(ctx);
  ReopenKeepingPage(ctx);
  toolkit::LoadFontChecked(ctx, ctx.settings.fontNumber, ctx.settings.systemFontPointer);
  RedrawWholeScreen(ctx, loop);
}

void PrintList(PhoneContext& ctx, CommandLoopState& loop) {
  CloseDatabase(ctx);
  PrintDatabase(ctx, "P");
  ReopenKeepingPage(ctx);
  toolkit::LoadFontChecked(ctx, ctx.settings.fontNumber, ctx.settings.systemFontPointer);
  RedrawWholeScreen(ctx, loop);
}

void PrintLabels(PhoneContext& ctx, CommandLoopState& loop) {
  CloseDatabase(ctx);
  PrintDatabase(ctx, "L");
  ReopenKeepingPage(ctx);
  toolkit::LoadFontChecked(ctx, ctx.settings.fontNumber, ctx.settings.systemFontPointer);
  RedrawWholeScreen(ctx, loop);
}

using Move = void (*)(PhoneContext&, int16_t);
struct MoveKey {
  int16_t key;
  int button;  // 0-5: Up, Down, PgUp, PgDn, Home, End
  Move move;
  bool waitsRelease;  // Home and End move once a press
};
// The six moves share one signature, and each gets the page size, so RunMove can treat them alike.
// They work in every list mode.
constexpr std::array<MoveKey, 6> kMoves{{
    {toolkit::kKeyUp, 0, ListUp, false},
    {toolkit::kKeyDown, 1, ListDown, false},
    {toolkit::kKeyPgUp, 2, ListPageUp, false},
    {toolkit::kKeyPgDn, 3, ListPageDown, false},
    {toolkit::kKeyHome, 4, ListHome, true},
    {toolkit::kKeyEnd, 5, ListEnd, true},
}};

bool RunMove(PhoneContext& ctx, CommandLoopState& loop, int16_t key) {
  const auto m = std::find_if(kMoves.begin(), kMoves.end(), [key](const MoveKey& k) { return k.key == key; });
  // False leaves the key to the command table.
  if (m == kMoves.end()) return false;
  DrawNavigationButton(ctx, m->button, true);
  m->move(ctx, kListPageSize);
  // Home and End wait for the mouse button to come up, since repeating them would change nothing.
  // The other moves are paced by moveRepeat when they come from a click; from the keyboard they do
  // not wait here.
  if (m->waitsRelease) {
    toolkit::WaitMouseRelease(ctx);
  } else if (loop.fromClick) {
    loop.moveRepeat.BeforeStep(ctx);
  }
  DrawNavigationButton(ctx, m->button, false);
  return true;
}

using Handler = void (*)(PhoneContext&, CommandLoopState&);
struct Command {
  int16_t key;
  std::array<bool, 3> inMode;  // offered in list modes 1, 2, 3
  Handler run;
};
// The letters and modes match the icon rows of the main screen; a letter added only here would run
// without a pressed icon. Enter is left out in mode 3, where it would copy the clipboard into
// itself.
constexpr std::array<Command, 13> kCommands{{
    {toolkit::kKeyEnter, {true, true, false}, CopyToClipboard},
    {toolkit::kKeyEsc, {true, true, true}, Leave},
    {'H', {true, true, true}, Help},
    {'I', {true, false, false}, Insert},
    {'C', {true, false, false}, Change},
    {'E', {true, false, false}, Erase},
    {'D', {true, true, true}, Dial},
    {'M', {true, true, true}, Setup},
    {'F', {true, true, false}, Files},
    {'Q', {true, false, false}, Query},
    {'S', {true, true, true}, Sort},
    {'P', {false, true, true}, PrintList},
    {'L', {false, true, true}, PrintLabels},
}};

}  // namespace

void RunCommand(PhoneContext& ctx, CommandLoopState& loop, int16_t key) {
  if (RunMove(ctx, loop, key)) return;
  const int16_t mode = ctx.list.listMode;
  const auto command = std::find_if(kCommands.begin(), kCommands.end(), [&](const Command& c) {
    // The list mode must be 1 to 3 here, because mode - 1 is used as an index without a fallback.
    return c.key == key && c.inMode[static_cast<size_t>(mode - 1)];
  });
  if (command == kCommands.end()) return;
  // Looked up before the handler runs, as Leave and Query may change the list.
  loop.icon = IconOfKey(mode, key);
  if (loop.icon) {
    DrawPhoneIconButton(ctx, loop.icon->iconFile, loop.icon->at.x, loop.icon->at.y, toolkit::kIconPressed);
    // Waits until the button is up, so that the press that chose the command is over before the
    // handler starts.
    toolkit::WaitMouseRelease(ctx);
  }
  command->run(ctx, loop);
  // Forgets the icon, so that a later ReleaseIcon cannot repaint one whose command has ended.
  loop.icon.reset();
}

void ScrollLabel(PhoneContext& ctx, CommandLoopState& loop, int16_t key) {
  const int button = key == toolkit::kKeyLeft ? 0 : 1;
  DrawScrollButton(ctx, button, true);
  // Left moves the label's first column on and wraps from the last column to 1. Right moves it
  // back and stops at 1 without wrapping: from column 4 Left gives 5 and Right gives 3, from
  // column 1 Right stays at 1.
  if (key == toolkit::kKeyLeft) {
    loop.scrollColumn =
        loop.scrollColumn >= kLastScrollColumn ? int16_t{1} : static_cast<int16_t>(loop.scrollColumn + 1);
  } else {
    loop.scrollColumn = std::max<int16_t>(static_cast<int16_t>(loop.scrollColumn - 1), 1);
  }
  ShowLabelLines(ctx, loop.scrollColumn);
  toolkit::WaitTicks(ctx, kScrollWaitTicks);
  DrawScrollButton(ctx, button, false);
}

void RedrawWholeScreen(PhoneContext& ctx, CommandLoopState& loop) {
  DrawMainScreen(ctx, ctx.settings.backgroundColour);
  DrawCommandIcons(ctx, ctx.list.listMode);
  toolkit::ShowDate(ctx, ctx.settings);
  // The main screen covers the clock: it is drawn again at the next poll.
  loop.lastMinute.clear();
  RedrawTitleHeaderPage(ctx);
}

void ReopenKeepingPage(PhoneContext& ctx) {
  ListState& list = ctx.list;
  // Set before LoadPage so that the page starts at the record that was on top, and cleared after
  // it, because the outer loop would otherwise take it as a record to return to.
  list.returnRecord = list.topRecord;
  OpenDatabase(ctx);
  LoadPage(ctx);
  list.returnRecord = 0;
  // With the highlight on row 9 and only 5 records left on the page, it moves to row 6, the row
  // below them.
  list.cursorRow = std::min<int16_t>(list.cursorRow, static_cast<int16_t>(list.rowsOnPage + 1));
}

}  // namespace txpc::phone
