/*
 * Lets the user pick an icon file, a drive or a directory from list menus. The lists keep entry 0
 * apart from the choices, so a menu result is directly an index and 0 means nothing was chosen.
 * Results go into the OptionsCall, where oldName keeps the name that was current before the file
 * pick so that later steps can return to it.
 */
#include "iconutil/icon_pickers.h"

#include <algorithm>
#include <span>

#include "editor/shared/file_names.h"
#include "iconutil/editor_prompts.h"
#include "toolkit/directory_services.h"
#include "toolkit/files.h"
#include "toolkit/gprint.h"
#include "toolkit/list_menu.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/sort.h"
#include "toolkit/strings.h"

namespace txpc::iconutil {
namespace {

constexpr size_t kListedNameChars = 12;
// A directory list line shows at most this much of a path.
constexpr size_t kDirectoryLineChars = 56;
constexpr size_t kDirectoryListMinWidth = 16;

void ShowReadingTree(IconContext& ctx) {
  toolkit::MouseHide(ctx);
  toolkit::DrawBox3D(ctx, 60, 117, 400, 161, 12, 8, 4, 0, 0);
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, "Reading Directory Tree.  Please Wait !!", 75, 131,
                  toolkit::kStyleShadowedTall, 12, 8, 0, 0);
  toolkit::MouseShow(ctx);
}

}  // namespace

// count goes in as the number of choices and comes back as the one chosen. items must hold at
// least its entry 0, since the count is the size less 1.
int16_t RunListMenu(IconContext& ctx, std::vector<std::string> items, std::string_view title, int16_t width,
                    int16_t row, int16_t col, int16_t maxRow) {
  int16_t count = static_cast<int16_t>(items.size() - 1);
  std::string choice;
  toolkit::ListMenu(ctx, items, title, count, choice, width, row, col, maxRow);
  toolkit::MouseShow(ctx);
  return count;
}

// The longest line sets the width, but never below minWidth. Up to 30 characters the list stands
// at column 30; a wider one starts at column 15 and ends at row 18 instead of 21, so 56 characters
// reach column 70.
WideList WideListPlace(const std::vector<std::string>& lines, size_t minWidth, std::string_view title) {
  size_t width = minWidth;
  for (const std::string& line : lines) width = std::max(width, line.size());
  WideList place;
  place.width = static_cast<int16_t>(width);
  const bool wide = width > 30;
  place.col = wide ? 15 : 30;
  place.maxRow = wide ? 18 : 21;
  place.title = std::string(width, ' ');
  // The title is padded or cut to the exact width: " Directory List" has 15 characters and gets
  // one blank at a width of 16.
  place.title.replace(0, std::min(title.size(), width), title.substr(0, width));
  return place;
}

std::vector<std::string> IconNameList(IconContext& ctx, std::string_view iconPath) {
  const std::string spec = std::string(iconPath) + "*.ICN";
  const int16_t count = toolkit::CountFiles(ctx, spec);
  // With no icons the list is just entry 0, so the menu has nothing to choose from.
  if (count <= 0) return {spec};
  std::vector<std::string> names(static_cast<size_t>(count) + 1, std::string(kListedNameChars, ' '));
  names[0] = spec;
  editor::ListFileNames(ctx, names);
  // Entry 0 holds the search pattern and must stay in front, so it is left out of the sort.
  toolkit::SortStringArray(std::span(names).subspan(1), false);
  return names;
}

bool PickIconFile(OptionsCall& call) {
  const std::vector<std::string> names = IconNameList(call.ctx, call.iconPath);
  // The screen under this list is left as it is: the editor's reload redraws it.
  const int16_t chosen = RunListMenu(call.ctx, names, " Icon List  ", -1, 7, 12, 28);
  // Kept before the name can change, and also when nothing is chosen: DeleteChosen compares with
  // it, and other commands restore the name from it.
  call.memory.oldName = call.iconName;
  ReloadFont(call.ctx);
  if (chosen == 0) return false;
  call.iconName = toolkit::StripBlanks(names[static_cast<size_t>(chosen)]);
  return true;
}

std::optional<char> PickIconDrive(OptionsCall& call) {
  IconContext& ctx = call.ctx;
  std::vector<std::string> items{""};
  const int16_t last = toolkit::LastDrive(ctx);
  for (int letter = 'A'; letter <= last; ++letter) {
    const std::string drive(1, static_cast<char>(letter));
    if (toolkit::DriveExists(ctx, drive)) items.push_back(drive + " Drive");
  }
  const int16_t chosen = RunListMenu(ctx, items, " Drive ", 0, 7, 12, 20);
  if (chosen == 0) {
    call.iconName = call.memory.oldName;
    return std::nullopt;
  }
  // The letter comes from the item's text and not from its position, because drives that do not
  // exist are skipped: with only A and C present, choice 2 is C.
  return items[static_cast<size_t>(chosen)][0];
}

// Nothing means no choice or a drive that is not ready, while an empty string is a valid answer,
// the root. The full path goes into call.iconPath and the directory without its drive is returned.
std::optional<std::string> PickIconDirectory(OptionsCall& call, char drive) {
  IconContext& ctx = call.ctx;
  ReloadFont(ctx);
  // The box stays until the editor redraws.
  ShowReadingTree(ctx);
  if (!toolkit::DriveReady(ctx, std::string(1, drive))) {
    call.iconName = call.memory.oldName;
    return std::nullopt;
  }
  std::vector<std::string> tree;
  toolkit::GetTree(ctx, std::string{drive, ':'}, tree);
  const int last = toolkit::LastNonEmpty(std::span<const std::string>(tree).subspan(1));
  // Empty entries at the end are cut off before sorting; otherwise they would come out ahead of
  // the paths.
  tree.resize(static_cast<size_t>(last) + 1);
  toolkit::SortStringArray(std::span(tree).subspan(1), false);
  // Long paths are cut on the screen only: the choice takes the whole entry.
  std::vector<std::string> shown{""};
  // Built after the sort and in the same order, so that a choice in shown is also the index of the
  // full path in tree.
  for (size_t i = 1; i < tree.size(); ++i) shown.push_back(tree[i].substr(0, kDirectoryLineChars));
  const WideList place = WideListPlace(shown, kDirectoryListMinWidth, " Directory List");
  const int16_t chosen = RunListMenu(ctx, shown, place.title, place.width, 9, place.col, place.maxRow);
  if (chosen == 0) return std::nullopt;
  const std::string entry = toolkit::StripBlanks(tree[static_cast<size_t>(chosen)]);
  call.iconPath = entry;
  // "C:\" has 3 characters and gives the empty string for the root; "C:\ICONS" loses its first two
  // and gives "\ICONS".
  return entry.size() < 4 ? std::string() : toolkit::StripBlanks(entry.substr(2));
}

}  // namespace txpc::iconutil
