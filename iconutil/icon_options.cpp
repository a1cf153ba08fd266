/*
 * Carries out the Options menu of the icon editor. IconOptionsMenu shows the list and runs the
 * chosen command with an OptionsCall, through which the commands change the icon path and name the
 * editor goes on with. Delete and Rename first let the user pick a file, which already changes the
 * current name, so they must decide which name remains. Their dialogs are drawn over a saved part
 * of the screen that is put back before the pointer is shown again.
 */
#include "iconutil/icon_options.h"

#include <array>

#include "iconutil/editor_prompts.h"
#include "iconutil/options_commands.h"
#include "toolkit/bios_text.h"
#include "toolkit/directory_services.h"
#include "toolkit/dos_call.h"
#include "toolkit/edit_field.h"
#include "toolkit/files.h"
#include "toolkit/gprint.h"
#include "toolkit/key_codes.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/screen_area.h"
#include "toolkit/sort.h"
#include "toolkit/strings.h"

namespace txpc::iconutil {
namespace {

constexpr int16_t kMessageTicks = 40;
constexpr int16_t kDeletingTicks = 10;
constexpr int16_t kNameChars = 8;
constexpr uint8_t kReadOnly = 0x01;

// The boxes' panel, its edges still on it, and the OK button, its edges on neither.
constexpr toolkit::ScreenArea kBoxPanel{80, 118, 300, 153};
constexpr toolkit::ScreenArea kOkButton{269, 123, 294, 149};

// The two states differ only in 8 and 10 changing places among the arguments; position and glyph
// stay the same.
void DrawOkButton(IconContext& ctx, bool pressed) {
  if (pressed) {
    toolkit::DrawGlyphButton(ctx, 269, 122, 8, 10, 2, 8, -1, toolkit::kGlyphEnter);
  } else {
    toolkit::DrawGlyphButton(ctx, 269, 122, 10, 8, 2, 10, -1, toolkit::kGlyphEnter);
  }
}

void DrawQuestionBox(IconContext& ctx) { toolkit::DrawBox3D(ctx, 80, 117, 300, 153, 15, 8, 7, 0, 0); }

void PrintInBox(IconContext& ctx, std::string_view text, int16_t x, int16_t y, int16_t colour) {
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, text, x, y, toolkit::kStyleShadowed, colour, 8, 0, 0);
}

// A click outside the name field: Esc outside the box, Enter on OK, else
// nothing (the dialog is shown again).
int16_t NameFieldClick(IconContext& ctx) {
  // The mouse is read again here, because the edit field reports only that a click fell outside
  // it.
  const toolkit::MouseState at = toolkit::MouseGetState(ctx);
  if (!kBoxPanel.HoldsInclusive(at.x, at.y)) return toolkit::kKeyEsc;
  if (kOkButton.HoldsStrictly(at.x, at.y)) return toolkit::kKeyEnter;
  return toolkit::kKeyNone;
}

// The name dialog of Create and Rename, until a name is accepted (the file
// name with ".ICN") or the dialog is left. Rename fills the field with
// refill every time. The pointer is hidden on entry and on return.
std::optional<std::string> AskIconName(OptionsCall& call, const std::optional<std::string>& refill) {
  IconContext& ctx = call.ctx;
  for (;;) {
    DrawQuestionBox(ctx);
    PrintInBox(ctx, "Filename:         .ICN", 90, 132, 15);
    DrawOkButton(ctx, false);
    toolkit::DrawSunkenBox(ctx, 166, 126, 233, 146);
    // Without a refill the field keeps what was typed last, so a refused name can be corrected,
    // and a later Create starts from it as well. With a refill, a refused name is replaced by the
    // original one.
    if (refill) call.memory.nameField = *refill;
    int16_t key = toolkit::kKeyNone;
    toolkit::EditField(ctx, call.memory.nameField, 1, kNameChars, kNameChars, toolkit::kFilterAny, key, 9, 22,
                       1, 7, 7, 0);
    if (key == toolkit::kKeyClickOutside) key = NameFieldClick(ctx);
    if (key == toolkit::kKeyEsc) {
      toolkit::WaitMouseRelease(ctx);
      return std::nullopt;
    }
    // Any other key, including kKeyNone from a click inside the box but off OK, draws the dialog
    // again.
    if (key != toolkit::kKeyEnter) continue;
    DrawOkButton(ctx, true);
    const std::string name = toolkit::StripBlanks(call.memory.nameField);
    const std::string file = name + ".ICN";
    // The name is checked before it is joined to the icon path, so that the existence test and the
    // caller's rename stay in the icon directory.
    if (!IsBareIconName(name)) {
      ShowRedBox(ctx, "Not A Valid Filename !!", 99, 132, kMessageTicks);
    } else if (toolkit::FileExists(ctx, call.iconPath + file)) {
      ShowRedBox(ctx, "File Already Exists !!", 103, 132, kMessageTicks);
    } else {
      toolkit::WaitMouseRelease(ctx);
      return file;
    }
  }
}

std::string UpperCased(std::string text) {
  toolkit::UpperCaseInPlace(text);
  return text;
}

// PickIconFile stores the choice in call.iconName itself, and leaving the list changes nothing, so
// the result is not needed.
void OpenIcon(OptionsCall& call) { (void)PickIconFile(call); }

// The chosen icon deleted after the question; never the one being edited.
void DeleteChosen(OptionsCall& call, const std::string& chosen) {
  IconContext& ctx = call.ctx;
  // The open icon's name is in oldName by now, since the pick has already put the chosen name into
  // call.iconName.
  if (toolkit::CompareNoCase(chosen, call.memory.oldName) == 0) {
    toolkit::DrawBox3D(ctx, 80, 117, 300, 153, 12, 8, 4, 0, 0);
    toolkit::PrintGraphText(ctx, chosen + " is OPEN !!", 90, 128, 14, 4);
    toolkit::WaitTicks(ctx, kMessageTicks);
    return;
  }
  if (!AskWithOk(ctx, "Delete: " + chosen + " ?")) return;
  toolkit::DrawBox3D(ctx, 80, 117, 300, 153, 12, 8, 4, 0, 0);
  toolkit::PrintGraphText(ctx, "Deleting: " + chosen, 100, 128, 14, 4);
  const std::string file = call.iconPath + chosen;
  toolkit::DeleteFile(ctx, file);
  // The outcome is taken right after the delete; the "Deleting" box then stays for kDeletingTicks
  // before a failure is shown.
  const bool failed = toolkit::DosErrorPending(ctx);
  toolkit::WaitTicks(ctx, kDeletingTicks);
  if (failed) ShowRedBox(ctx, FileFailureText(ctx, file, "Icon Not Deleted !!"), 90, 131, kMessageTicks);
}

}  // namespace

// The name comes without its extension: 1 to 8 characters and no dot, since ".ICN" is added
// afterwards. "TREE" passes, "TREE.ICN" does not.
bool IsBareIconName(std::string_view name) {
  return !name.empty() && name.size() <= static_cast<size_t>(kNameChars) &&
         name.find_first_of("\\:.") == std::string_view::npos &&
         toolkit::IsValidPath(std::string(name) + ".ICN");
}

// Entered with the pointer hidden and left the same way; it is shown only while the question
// waits. True means Enter or a click on OK.
bool AskWithOk(IconContext& ctx, std::string_view question) {
  DrawQuestionBox(ctx);
  PrintInBox(ctx, question, 90, 131, 15);
  DrawOkButton(ctx, false);
  toolkit::MouseShow(ctx);
  int16_t key = toolkit::kKeyNone;
  while (key != toolkit::kKeyEnter && key != toolkit::kKeyEsc) {
    key = toolkit::PollKeyCode(ctx);
    // Only positive key codes are folded; the others keep their value.
    if (key > 0) key = static_cast<int16_t>(toolkit::FoldCase(static_cast<char>(key)));
    const toolkit::MouseState mouse = toolkit::MouseGetState(ctx);
    if (mouse.buttons == 1) {
      // A click decides over a key polled in the same turn. Inside the box but off OK it changes
      // nothing, and the question goes on waiting.
      if (!kBoxPanel.HoldsInclusive(mouse.x, mouse.y)) key = toolkit::kKeyEsc;
      if (kOkButton.HoldsStrictly(mouse.x, mouse.y)) key = toolkit::kKeyEnter;
    }
  }
  toolkit::MouseHide(ctx);
  if (key == toolkit::kKeyEnter) DrawOkButton(ctx, true);
  // Waits for the release so that the click that answered is not still down when the next dialog
  // or the editor polls the mouse.
  toolkit::WaitMouseRelease(ctx);
  return key == toolkit::kKeyEnter;
}

// The pending DOS error is looked at first. Only when its number has no message here is the file's
// attribute asked for, and after that the caller's own text is used.
std::string_view FileFailureText(IconContext& ctx, std::string_view file, std::string_view otherwise) {
  switch (toolkit::DosErrorNumber(ctx)) {
    case 70:
      return "Disk Write Protected !";
    case 71:
      return "Disk Drive Not Ready!!!";
    case 61:
      return "Disk Full !!";
    default:
      break;
  }
  const int16_t attribute = toolkit::GetFileAttr(ctx, file);
  // The sign is tested first because a negative result such as -1 also has the lowest bit set and
  // would pass for a read-only file.
  if (attribute >= 0 && (attribute & kReadOnly) != 0) return "File is marked READ ONLY!";
  return otherwise;
}

void CreateIcon(OptionsCall& call) {
  toolkit::MouseHide(call.ctx);
  SavedMessageArea saved(call.ctx);
  const std::optional<std::string> name = AskIconName(call, std::nullopt);
  saved.PutBack();
  // No file yet: the reload keeps the picture, marked as changed, for Save.
  if (name) call.iconName = UpperCased(*name);
  toolkit::MouseShow(call.ctx);
}

void DeleteIcon(OptionsCall& call) {
  if (!PickIconFile(call)) return;
  const std::string chosen = call.iconName;
  toolkit::MouseHide(call.ctx);
  SavedMessageArea saved(call.ctx);
  DeleteChosen(call, chosen);
  // The pick replaced the current name. The open icon's name goes back whether the file was
  // deleted, refused or kept, so the editor continues with the same icon.
  call.iconName = call.memory.oldName;
  saved.PutBack();
  toolkit::MouseShow(call.ctx);
}

// Once a file is picked it becomes the icon edited next, even when the name dialog is left with
// Esc; a successful rename then puts the new name in its place.
void RenameIcon(OptionsCall& call) {
  if (!PickIconFile(call)) return;
  IconContext& ctx = call.ctx;
  const std::string chosen = call.iconName;
  toolkit::MouseHide(ctx);
  SavedMessageArea saved(ctx);
  // The field gets the part before the dot, "TREE" for TREE.ICN; a name without a dot is taken
  // whole.
  const std::optional<std::string> name = AskIconName(call, chosen.substr(0, chosen.find('.')));
  if (name) {
    toolkit::DrawBox3D(ctx, 80, 117, 300, 153, 10, 8, 2, 0, 0);
    PrintInBox(ctx, "Renameing File !!", 110, 132, 10);
    const std::string file = call.iconPath + chosen;
    toolkit::RenameFile(ctx, file, call.iconPath + *name);
    if (toolkit::DosErrorPending(ctx)) {
      // The icon keeps its old name, and stays the one edited next.
      ShowRedBox(ctx, FileFailureText(ctx, file, "Icon Not Renamed !!"), 90, 131, kMessageTicks);
    } else {
      call.iconName = UpperCased(*name);
    }
  }
  saved.PutBack();
  toolkit::MouseShow(ctx);
}

void IconOptionsMenu(IconContext& ctx, std::string& iconPath, std::string& iconName,
                     IconOptionsMemory& memory) {
  using Command = void (*)(OptionsCall&);
  struct Item {
    std::string_view text;
    Command run;
  };
  static constexpr std::array<Item, 6> kItems = {{
      {" Open Icon   ", OpenIcon},
      {" Create Icon ", CreateIcon},
      {" Delete Icon ", DeleteIcon},
      {" Rename Icon ", RenameIcon},
      {" Move Icon   ", MoveIcon},
      {" New Path    ", ChooseNewPath},
  }};
  // Entry 0 is an empty placeholder because the menu counts its choices from 1. Choice 3 is
  // therefore kItems[2], and 0 means that the menu was left without a choice.
  std::vector<std::string> items{""};
  for (const Item& item : kItems) items.emplace_back(item.text);
  const int16_t chosen = RunListMenu(ctx, items, "   Options   ", 0, 7, 12, 25);
  // Done before the choice is looked at, so the font is loaded again even when the menu is left.
  ReloadFont(ctx);
  if (chosen == 0) return;
  OptionsCall call{ctx, iconPath, iconName, memory};
  kItems[static_cast<size_t>(chosen - 1)].run(call);
}

}  // namespace txpc::iconutil
