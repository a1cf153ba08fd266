/*
 * Runs the commands that change which file the list shows or move whole lists to and from the
 * clipboard. FilesMenu picks an entry of kFilesItems and calls its function, which works on the
 * shared ctx.list. Commands that switch or copy the list file close it first, then open it again,
 * load a page and put the highlight on the row after the last record. Panels and notes are drawn
 * over the list, so the commands draw the page again where it was covered or changed.
 */
#include "phone/files_menu.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "editor/shared/file_names.h"
#include "phone/confirm_buttons.h"
#include "phone/main_screen.h"
#include "phone/phone_buttons.h"
#include "phone/record_files.h"
#include "phone/record_list.h"
#include "runtime/runtime.h"
#include "runtime/runtime_error.h"
#include "toolkit/colours.h"
#include "toolkit/directory_services.h"
#include "toolkit/dos_call.h"
#include "toolkit/edit_field.h"
#include "toolkit/files.h"
#include "toolkit/gprint.h"
#include "toolkit/key_codes.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/list_menu.h"
#include "toolkit/panels.h"
#include "toolkit/settings.h"
#include "toolkit/strings.h"

namespace txpc::phone {
namespace {

constexpr int16_t kMessageWaitTicks = 50;
constexpr std::string_view kDatabaseSpec = "*.TXP";
// FilesMenu uses this as the index of the first clipboard item, so it must change along with the
// head of kFilesItems.
constexpr int kDatabaseItems = 4;  // Open, Create, Delete and the separator come first

struct Panel {
  int16_t x1, y1, x2, y2;
};
// Both panels lie inside the list's area, which is why drawing the page again removes them.
constexpr Panel kListPanel{290, 140, 605, 176};
constexpr Panel kNamePanel{310, 192, 580, 240};

void Print(PhoneContext& ctx, std::string_view text, int16_t x, int16_t y, int16_t colour, int16_t pitch) {
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, text, x, y, toolkit::kStyleShadowed, colour, pitch, 0,
                  0);
}

// Red serves the notes about something refused or not found, grey the questions that wait for an
// answer.
void DrawPanel(PhoneContext& ctx, const Panel& p, bool red) {
  if (red) {
    toolkit::DrawBox3D(ctx, p.x1, p.y1, p.x2, p.y2, 12, toolkit::kDarkGrey, 4, toolkit::kBlack, 0);
  } else {
    toolkit::DrawBox3D(ctx, p.x1, p.y1, p.x2, p.y2, toolkit::kWhite, toolkit::kDarkGrey, toolkit::kLightGrey,
                       toolkit::kBlack, 0);
  }
}

// A red panel with a line in yellow for 50 ticks.
void ShowRedNote(PhoneContext& ctx, const Panel& p, std::string_view text, int16_t x, int16_t y) {
  DrawPanel(ctx, p, true);
  Print(ctx, text, x, y, toolkit::kYellow, 9);
  toolkit::WaitTicks(ctx, kMessageWaitTicks);
}

// The icon's place depends on the list mode, so it is looked up by its key; a mode without an F
// command draws nothing.
void ReleaseFilesIcon(PhoneContext& ctx) {
  if (const std::optional<CommandIcon> icon = IconOfKey(ctx.list.listMode, 'F'))
    DrawPhoneIconButton(ctx, icon->iconFile, icon->at.x, icon->at.y, toolkit::kIconReleased);
}

void ReloadFont(PhoneContext& ctx) {
  toolkit::LoadFontChecked(ctx, ctx.settings.fontNumber, ctx.settings.systemFontPointer);
}

// The list file opened again at its end, the bottom-of-file row highlighted,
// and its title, header and page drawn.
void ReopenAtEnd(PhoneContext& ctx) {
  ListState& list = ctx.list;
  OpenDatabase(ctx);
  LoadPage(ctx);
  // Counted from the page just loaded: with 5 records on it the highlight goes to row 6. It must
  // be set before DrawPage.
  list.cursorRow = static_cast<int16_t>(list.rowsOnPage + 1);
  ShowListTitle(ctx);
  DrawListHeader(ctx);
  DrawPage(ctx);
}

// Another database (or the same one) becomes the list and TELROS.IFO's.
void SwitchDatabase(PhoneContext& ctx, const std::string& name) {
  // The old file is closed while listFileName still names it, and the new name is in place before
  // OpenDatabase runs.
  CloseDatabase(ctx);
  ctx.list.listFileName = name;
  SaveLastDatabaseName(ctx, name);
  OpenDatabase(ctx);
  LoadPage(ctx);
  ctx.list.cursorRow = static_cast<int16_t>(ctx.list.rowsOnPage + 1);
}

// The databases of the current directory in a pick list; the chosen name, or
// nothing for Esc or when there is none, which a short message says.
std::optional<std::string> PickDatabase(PhoneContext& ctx) {
  // The files are counted first because the list of names needs its full size before it is filled.
  const int16_t n = toolkit::CountFiles(ctx, kDatabaseSpec);
  if (n < 1) {
    ShowRedNote(ctx, kListPanel, "No *.TXP files found !!", 313, 155);
    return std::nullopt;
  }
  // One extra string is for slot 0, so 3 files take 4 strings. Each has 12 blanks, room for a DOS
  // name: eight characters, the dot and three more.
  std::vector<std::string> items(static_cast<size_t>(n) + 1, std::string(12, ' '));
  items[0] = kDatabaseSpec;
  editor::ListFileNames(ctx, std::span<std::string>(items));
  int16_t count = n;
  int16_t width = 12;
  std::string choice;
  toolkit::ListMenu(ctx, items, " File List  ", count, choice, width, 10, 8, 24);
  if (count < 1) return std::nullopt;
  // The names are padded to a fixed width, and the blanks must go before the name is used to open
  // or compare files.
  return toolkit::StripBlanks(choice);
}

// After Esc, or when there is no database, the open list stays as it is and just the icon is
// released.
void OpenCommand(PhoneContext& ctx) {
  const std::optional<std::string> name = PickDatabase(ctx);
  if (name) {
    SwitchDatabase(ctx, *name);
    ReloadFont(ctx);
    ShowListTitle(ctx);
    DrawListHeader(ctx);
    DrawPage(ctx);
  }
  ReleaseFilesIcon(ctx);
}

// Creates the new, empty database to see that DOS takes the name.
bool CanCreate(PhoneContext& ctx, const std::string& name) {
  // Opening creates the file, and it is left on disk when this succeeds, so the new database
  // already exists when SwitchDatabase opens it. A runtime error means the name was refused; other
  // exceptions pass through.
  try {
    const int file = OpenRecordFile(ctx.rt, name);
    ctx.rt.Files().Close(file);
    return true;
  } catch (const runtime::RuntimeError&) {
    return false;
  }
}

// Asks for the new name until one is taken or Esc is pressed: the new
// database's name, or the list's own after Esc.
std::string AskNewName(PhoneContext& ctx) {
  // Declared outside the loop so that the entry outlives a refused try.
  std::string text;
  for (;;) {
    // Drawn on each pass because a red note has just covered the same panel.
    DrawPanel(ctx, kNamePanel, false);
    Print(ctx, "New Filename:        .TXP", 333, 213, toolkit::kWhite, 9);
    toolkit::DrawSunkenBox(ctx, 452, 205, 522, 226);
    int16_t key = 0;
    toolkit::EditField(ctx, text, 1, 8, 8, toolkit::kFilterAny, key, 14, 58, 1, toolkit::kLightGrey,
                       toolkit::kBlack, toolkit::kLightGrey);
    // The user types the name without its extension: abc becomes ABC.TXP. An empty entry becomes
    // .TXP and goes through the same checks.
    std::string newName = toolkit::StripBlanks(text);
    toolkit::UpperCaseInPlace(newName);
    newName += ".TXP";
    // Tested before the checks, so Esc leaves even when the entry is not a valid name.
    if (key == toolkit::kKeyEsc) return ctx.list.listFileName;
    if (!toolkit::IsValidPath(newName)) {
      ShowRedNote(ctx, kNamePanel, "Not a valid DOS filename !!", 325, 213);
    } else if (toolkit::FileExists(ctx, newName)) {
      // This test must come before CanCreate, which would open an existing file and so accept its
      // name.
      ShowRedNote(ctx, kNamePanel, "This file already exists !!", 325, 213);
    } else if (!CanCreate(ctx, newName)) {
      ShowRedNote(ctx, kNamePanel, "Can't create this file !!", 325, 213);
    } else {
      return newName;
    }
  }
}

void CreateCommand(PhoneContext& ctx) {
  // The name is asked for while the old list is still open. After Esc the same database is closed
  // and opened again, which puts the highlight at its end.
  SwitchDatabase(ctx, AskNewName(ctx));
  ShowListTitle(ctx);
  DrawListHeader(ctx);
  DrawPage(ctx);
  ReleaseFilesIcon(ctx);
}

// Whether two names reach one file as DOS resolves them: TELROS.IFO may
// spell the open database's name in another way.
bool SameFile(PhoneContext& ctx, std::string_view first, std::string_view second) {
  toolkit::DosCallFrame frame(ctx.kit);
  bool same = false;
  // The result comes out through the captured variable, which stays false unless the comparison
  // sets it.
  frame.Run([&] { same = toolkit::SameFile(frame, first, second); });
  return same;
}

void DeleteCommand(PhoneContext& ctx) {
  const std::optional<std::string> name = PickDatabase(ctx);
  ReloadFont(ctx);
  // The open database is refused before the question is asked, compared as a file and not as text.
  if (name && SameFile(ctx, *name, ctx.list.listFileName)) {
    ShowRedNote(ctx, kListPanel, "This file is currently open !!", 313, 155);
  } else if (name) {
    DrawPanel(ctx, kListPanel, false);
    Print(ctx, "Delete " + *name + " ?", 310, 155, toolkit::kWhite, 10);
    if (AskByConfirmButtons(ctx)) {
      toolkit::DeleteFile(ctx, *name);
      // DeleteFile's failure is read from the pending DOS error, so this must directly follow the
      // call.
      if (toolkit::DosErrorPending(ctx))
        ShowRedNote(ctx, kListPanel, "Can't delete " + *name + " !!", 313, 155);
    }
  }
  // Reached on each path, Esc included, so the list is restored under the menu, the question or a
  // note.
  DrawListHeader(ctx);
  DrawPage(ctx);
  ReleaseFilesIcon(ctx);
}

void OpenClipboardCommand(PhoneContext& ctx) {
  ListState& list = ctx.list;
  CloseDatabase(ctx);
  // The old name must be saved before the next line overwrites it. Unlike SwitchDatabase, this
  // does not pass the new name to SaveLastDatabaseName.
  list.clipboardSourceName = list.listFileName;
  list.listFileName = kClipboardFile;
  list.listMode = kClipboardList;
  // Draws the icons of the new mode, so there is no F icon left to release as the other commands
  // do.
  DrawCommandIcons(ctx, list.listMode);
  ReopenAtEnd(ctx);
}

void CopyToClipboardCommand(PhoneContext& ctx) {
  // The list file is closed before AppendAllRecords works on it by name, and reopened afterwards.
  // The records are added to what the clipboard already holds.
  CloseDatabase(ctx);
  AppendAllRecords(ctx, ctx.list.listFileName, kClipboardFile);
  ReopenAtEnd(ctx);
  ReleaseFilesIcon(ctx);
}

void CopyFromClipboardCommand(PhoneContext& ctx) {
  // Without a clipboard file there is nothing to add, and the list keeps its page and highlight.
  if (toolkit::FileExists(ctx, kClipboardFile)) {
    CloseDatabase(ctx);
    AppendAllRecords(ctx, kClipboardFile, ctx.list.listFileName);
    ReopenAtEnd(ctx);
  }
  ReleaseFilesIcon(ctx);
}

void ClearClipboardCommand(PhoneContext& ctx) {
  // The check keeps an already empty clipboard from causing a failed delete.
  if (toolkit::FileExists(ctx, kClipboardFile)) toolkit::DeleteFile(ctx, kClipboardFile);
  ReleaseFilesIcon(ctx);
}

// The separator line can be picked like the others, so it needs a function that does nothing but
// end the command properly.
void SeparatorCommand(PhoneContext& ctx) { ReleaseFilesIcon(ctx); }

struct FilesItem {
  std::string_view text;  // 19 characters
  void (*run)(PhoneContext&);
};
// Menu lines and functions share one order, and the clipboard items must stay together at the end
// for the query list's shorter menu.
constexpr std::array<FilesItem, 8> kFilesItems{{
    {"Open               ", OpenCommand},
    {"Create             ", CreateCommand},
    {"Delete             ", DeleteCommand},
    {"-------------------", SeparatorCommand},
    {"Open The ClipBoard ", OpenClipboardCommand},
    {"Copy To ClipBoard  ", CopyToClipboardCommand},
    {"Copy From ClipBoard", CopyFromClipboardCommand},
    {"Clear The ClipBoard", ClearClipboardCommand},
}};

}  // namespace

void FilesMenu(PhoneContext& ctx) {
  // The query list offers the clipboard's items alone.
  const size_t first = ctx.list.listMode == kDatabaseList ? 0 : kDatabaseItems;
  std::vector<std::string> items{""};
  for (size_t i = first; i < kFilesItems.size(); ++i) items.emplace_back(kFilesItems[i].text);
  // The empty item 0 is not counted. ListMenu then overwrites count with the picked line, below 1
  // when nothing was chosen.
  auto count = static_cast<int16_t>(items.size() - 1);
  auto width = static_cast<int16_t>(items[1].size());
  std::string choice;
  toolkit::ListMenu(ctx, items, "    Files Menu     ", count, choice, width, 10, 8, 20);
  if (first != 0) ReloadFont(ctx);
  if (count < 1) {
    ReleaseFilesIcon(ctx);
    return;
  }
  // In the query list a pick of 2 gives index 4 + 2 - 1 = 5, Copy To ClipBoard; in the database
  // list a pick of 1 gives index 0, Open.
  kFilesItems[first + static_cast<size_t>(count) - 1].run(ctx);
}

}  // namespace txpc::phone
