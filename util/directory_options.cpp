/*
 * Offers to make, rename or remove a directory, working from the spec of the current listing. The
 * spec is split once into the directory, its parent and its own name; making starts from the
 * directory, renaming and removing act on the directory itself. Those two first refuse a root and
 * a directory that holds the shell's home, then ask for a name or a confirmation. The code counts
 * on the listed directory being the current one, as reading the list leaves it.
 */
#include <string>

#include "runtime/keyboard.h"
#include "runtime/runtime.h"
#include "toolkit/directory_services.h"
#include "toolkit/dos_call.h"
#include "toolkit/gprint.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/strings.h"
#include "util/drive_tools.h"
#include "util/field_dialog.h"
#include "util/tool_boxes.h"

namespace txpc::util {
namespace {

constexpr int16_t kMessageTicks = 40;
// The field follows the path; a longer path shows only its tail, so that
// the field stays inside the panel.
constexpr size_t kLongestShownPath = 57;
// The dots count towards the 57 characters, so a cut path has the length of the longest uncut one.
constexpr std::string_view kCut = "...";

// At 9 pixels a character the 36 characters of this refusal run from x 66 to 390, just inside the
// right edge at 395. The 39 characters of the shell's refusal would reach 417, but end at 378 with
// a pitch of 8. Check this sum when a text changes.
constexpr ToolBox kRootRenameBox{{55, 117, 395, 161}, 12, 8, 4, 4, 66, 131, 9};
constexpr ToolBox kRootRemoveBox{{55, 117, 395, 161}, 12, 8, 4, 4, 70, 131, 9};
// The shell's directory refusals are longer: a narrower pitch keeps them in the box.
constexpr ToolBox kHomeRenameBox{{55, 117, 395, 161}, 12, 8, 4, 4, 66, 131, 8};
constexpr ToolBox kHomeRemoveBox{{55, 117, 395, 161}, 12, 8, 4, 4, 70, 131, 8};
constexpr ToolBox kNotEmptyBox{{60, 117, 390, 161}, 12, 8, 4, 4, 70, 131, 9};

// Shared by the name dialog and the remove question, so both take clicks in the same places.
constexpr toolkit::ScreenArea kTestPanel{30, 165, 600, 230};
constexpr toolkit::ScreenArea kEnterArea{35, 170, 61, 196};

// The parts of the listing spec; the examples follow C:\DOS\*.*.
struct Parts {
  std::string dirPart;     // C:\DOS\ of C:\DOS\*.*
  std::string currentDir;  // C:\DOS; C: for a root
  std::string parentDir;   // C:\ .
  std::string dirName;     // DOS
};

Parts SplitListSpec(const std::string& listSpec) {
  Parts parts;
  const size_t slash = listSpec.rfind('\\');
  parts.dirPart = slash == std::string::npos ? std::string() : listSpec.substr(0, slash + 1);
  parts.currentDir =
      parts.dirPart.empty() ? std::string() : parts.dirPart.substr(0, parts.dirPart.size() - 1);
  // A root leaves C: here, with no backslash in it, so the parent and the name stay empty and the
  // length of 2 marks the root for the callers.
  const size_t last = parts.currentDir.rfind('\\');
  if (last != std::string::npos) {
    parts.parentDir = parts.currentDir.substr(0, last + 1);
    parts.dirName = parts.currentDir.substr(last + 1);
  }
  return parts;
}

// The shell's files live in homePath: neither it nor a directory above it may
// lose its name.
bool HoldsHome(std::string_view homePath, const std::string& currentDir) {
  std::string home(homePath);
  std::string dir = currentDir + "\\";
  toolkit::UpperCaseInPlace(home);
  toolkit::UpperCaseInPlace(dir);
  return home.compare(0, dir.size(), dir) == 0;
}

std::string ShownPath(const std::string& path) {
  if (path.size() <= kLongestShownPath) return path;
  // A path of 60 characters keeps its last 54 behind the dots, 57 in all.
  return std::string(kCut) + path.substr(path.size() - (kLongestShownPath - kCut.size()));
}

// Places the input field right behind a path of pathChars characters, printed from x 38 at 8
// pixels each. With the longest path, 57, the field's box spans x 494 to 594; one character more
// would put its right edge at 602, past the panel's 600.
FieldDialog NameDialog(std::string_view caption, size_t pathChars) {
  const auto n = static_cast<int16_t>(pathChars);
  return FieldDialog{
      {30, 165, 600, 234},
      {kTestPanel, kEnterArea},
      35,
      170,
      {caption, 75, 180, toolkit::kStyleShadowedTall, 15, 8},
      toolkit::ScreenArea{static_cast<int16_t>(8 * n + 38), 205, static_cast<int16_t>(8 * n + 138), 227},
      {12, 12, 14, static_cast<int16_t>(n + 6)},
      {},
  };
}

// The name dialog after the path; the name typed, or nothing for Esc.
std::optional<std::string> AskName(UtilContext& ctx, std::string_view caption, const std::string& path,
                                   std::string name) {
  const std::string shown = ShownPath(path);
  const FieldDialog dialog = NameDialog(caption, shown.size());
  // The dialog gets the path as an extra to draw; it is display text and never becomes part of the
  // name returned.
  const auto extras = [&] {
    toolkit::GPrint(ctx, ctx.settings.systemFontPointer, shown, 38, 212, toolkit::kStyleShadowed, 15, 8, 0,
                    0);
  };
  if (!RunFieldDialog(ctx, dialog, name, false, extras)) return std::nullopt;
  return toolkit::StripBlanks(name);
}

void MakeDirectory(UtilContext& ctx, const Parts& parts) {
  if (const auto name = AskName(ctx, "Type In The New Directory Name", parts.dirPart, "")) {
    // The name goes on as typed, without the path shown before it, so a plain name is created in
    // the current directory.
    toolkit::MakeDir(ctx, *name);
  }
}

void RenameDirectory(UtilContext& ctx, std::string_view homePath, const Parts& parts) {
  // The root is tested first: it also counts as holding a home on its drive, and would otherwise
  // get the other message.
  if (parts.currentDir.size() == 2) {
    ShowToolBoxFor(ctx, kRootRenameBox, "Cannot Re-Name The ROOT Directory !!", kMessageTicks);
  } else if (HoldsHome(homePath, parts.currentDir)) {
    ShowToolBoxFor(ctx, kHomeRenameBox, "Cannot Re-Name The Shell's Directory !!", kMessageTicks);
  } else if (const auto name =
                 AskName(ctx, "Edit The Current Directory Name", parts.parentDir, parts.dirName)) {
    toolkit::RenameDir(ctx, parts.currentDir, *name);
  }
}

// Enter, Esc, or nothing yet: a key upper-cased, or the left button alone
// outside the panel or on the Enter button.
int16_t PollRemoveAnswer(UtilContext& ctx) {
  const std::string key = runtime::InKey(ctx.machine);
  if (key == "\r") return 13;
  if (key == "\x1b") return 27;
  const toolkit::MouseState mouse = toolkit::MouseGetState(ctx);
  // With no button, the right one or both held, the question stays open. So does a click on the
  // panel beside the Enter button or on the button's edge.
  if (mouse.buttons != 1) return 0;
  if (!kTestPanel.HoldsInclusive(mouse.x, mouse.y)) return 27;
  if (kEnterArea.HoldsStrictly(mouse.x, mouse.y)) return 13;
  return 0;
}

void RemoveDirectory(UtilContext& ctx, std::string_view homePath, const Parts& parts) {
  if (parts.currentDir.size() == 2) {
    ShowToolBoxFor(ctx, kRootRemoveBox, "Cannot Remove The ROOT Directory !!", kMessageTicks);
    return;
  }
  if (HoldsHome(homePath, parts.currentDir)) {
    ShowToolBoxFor(ctx, kHomeRemoveBox, "Cannot Remove The Shell's Directory !!", kMessageTicks);
    return;
  }
  toolkit::MouseHide(ctx);
  toolkit::DrawBox3D(ctx, 30, 165, 600, 230, 15, 8, 7, 0, 0);
  const machine::FarPtr font = ctx.settings.systemFontPointer;
  toolkit::GPrint(ctx, font, "Remove The Current Directory ?", 75, 180, toolkit::kStyleShadowedTall, 15, 8, 0,
                  0);
  toolkit::GPrint(ctx, font, parts.currentDir, 38, 212, toolkit::kStyleShadowed, 15, 8, 0, 0);
  toolkit::DrawGlyphButton(ctx, 35, 170, 10, 8, 2, 10, -1, toolkit::kGlyphEnter);
  toolkit::MouseShow(ctx);
  int16_t answer = 0;
  while (answer == 0) answer = PollRemoveAnswer(ctx);
  toolkit::MouseHide(ctx);
  if (answer == 27) return;
  toolkit::DrawGlyphButton(ctx, 35, 170, 8, 10, 2, 8, -1, toolkit::kGlyphEnter);
  // DOS does not remove a current directory, so the parent is made current first. The removal
  // still finds its target because currentDir is a full path.
  toolkit::ChangeDir(ctx, "..");
  toolkit::RemoveDir(ctx, parts.currentDir);
  if (toolkit::DosErrorPending(ctx)) {
    ShowToolBoxFor(ctx, kNotEmptyBox, "Contains Sub Directories Or Files!!", kMessageTicks);
  }
}

}  // namespace

// Esc in the menu gives 0, which matches none of the three commands, so nothing is changed.
void DirectoryOptions(UtilContext& ctx, std::string_view homePath, const std::string& listSpec) {
  const int16_t chosen =
      PopUpMenu(ctx, homePath, {"", " Make Directory    ", " Rename Directory  ", " Remove Directory  "},
                " Directory Options ", 12, 50, 25);
  toolkit::MouseShow(ctx);
  const Parts parts = SplitListSpec(listSpec);
  if (chosen == 1) MakeDirectory(ctx, parts);
  if (chosen == 2) RenameDirectory(ctx, homePath, parts);
  if (chosen == 3) RemoveDirectory(ctx, homePath, parts);
}

}  // namespace txpc::util
