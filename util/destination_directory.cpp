/*
 * Asks for a drive and then for one of its directories, and returns the choice as a path that ends
 * in a backslash. The letter is read from the chosen drive line, the drive is tested before its
 * tree is read, and the sorted tree is shown through a shortened copy. The lists start at element
 * 1 because a menu answers 0 for Esc, so an index must name the same entry in the shown lines and
 * in the tree behind them.
 */
#include "util/destination_directory.h"

#include <algorithm>
#include <vector>

#include "runtime/runtime.h"
#include "toolkit/directory_services.h"
#include "toolkit/files.h"
#include "toolkit/gprint.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/sort.h"
#include "toolkit/strings.h"
#include "util/directory_list.h"
#include "util/tool_boxes.h"

namespace txpc::util {
namespace {

// Lines of the directory menu are cut to this; the path behind stays whole.
constexpr size_t kShownPathChars = 56;
constexpr int16_t kNarrowestTreeMenu = 23;

// " A Drive  " for every drive from A to the last one that exists.
std::vector<std::string> DriveItems(UtilContext& ctx) {
  std::vector<std::string> items(1);
  const int16_t last = toolkit::LastDrive(ctx);
  for (char letter = 'A'; letter <= last; ++letter) {
    // A missing drive leaves no gap: with A and C alone, C is item 2. The letter must therefore
    // come from the item's text, not from its position.
    if (toolkit::DriveExists(ctx, std::string(1, letter)))
      items.push_back(std::string(" ") + letter + " Drive  ");
  }
  return items;
}

void ShowReadingTree(UtilContext& ctx, int16_t colour) {
  toolkit::MouseHide(ctx);
  toolkit::DrawBox3D(ctx, 60, 117, 390, 161, 12, 8, 4, 0, 0);
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, "Reading Directory Tree.  Please Wait !!", 70, 131,
                  toolkit::kStyleShadowedTall, colour, 8, 0, 0);
  toolkit::MouseShow(ctx);
}

// The drive's directories, sorted, from 1 (element 0 unused).
std::vector<std::string> SortedTree(UtilContext& ctx, char letter) {
  std::vector<std::string> tree;
  toolkit::GetTree(ctx, std::string{letter, ':'}, tree);
  // Entries 1 on: the last non-empty one's position among them is its index.
  const int count = tree.empty() ? 0 : toolkit::LastNonEmpty(std::span<const std::string>(tree).subspan(1));
  // Cuts the empty tail, which would otherwise become blank menu lines; element 0 stays even when
  // no directory was found.
  tree.resize(static_cast<size_t>(count) + 1);
  toolkit::SortStringArray(std::span<std::string>(tree).subspan(1), false);
  return tree;
}

// The menu of the tree: the chosen entry's index, 0 for Esc.
int16_t TreeMenu(UtilContext& ctx, std::string_view homePath, const std::vector<std::string>& tree) {
  TreeMenuLines lines = CutTreeLines(tree);
  // A line of 56 characters fills columns 15 to 70; started at column 30 it would run to column
  // 85.
  const bool wide = lines.width > 30;
  std::string title = " Destination Directory ";
  title.resize(std::max(title.size(), static_cast<size_t>(lines.width)), ' ');
  return PopUpMenu(ctx, homePath, std::move(lines.shown), title, 9, wide ? 15 : 30, wide ? 18 : 21,
                   lines.width);
}

}  // namespace

TreeMenuLines CutTreeLines(const std::vector<std::string>& tree) {
  TreeMenuLines lines{{""}, kNarrowestTreeMenu};
  // One line is pushed per entry, none skipped, so two paths that agree in their first 56
  // characters look alike but keep their own indexes.
  for (size_t i = 1; i < tree.size(); ++i) {
    lines.shown.push_back(tree[i].substr(0, kShownPathChars));
    lines.width = std::max(lines.width, static_cast<int16_t>(lines.shown.back().size()));
  }
  return lines;
}

Destination PickDestinationDirectory(UtilContext& ctx, const DestinationAsker& asker,
                                     std::string_view homePath) {
  std::vector<std::string> drives = DriveItems(ctx);
  const int16_t driveChoice =
      PopUpMenu(ctx, homePath, drives, asker.driveMenuTitle, asker.driveMenuRow, asker.driveMenuCol, 20);
  toolkit::MouseShow(ctx);
  if (driveChoice == 0) return {};
  const char letter = drives[static_cast<size_t>(driveChoice)][1];
  if (CheckDrive(ctx, std::string{letter, ':'}, 0) == 0) return {Destination::Outcome::kDriveNotReady, ""};
  ShowReadingTree(ctx, asker.waitTextColour);
  // A failure at this second test counts as cancelled, not as kDriveNotReady.
  if (!toolkit::DriveReady(ctx, std::string(1, letter))) return {};
  const std::vector<std::string> tree = SortedTree(ctx, letter);
  const int16_t chosen = TreeMenu(ctx, homePath, tree);
  toolkit::MouseShow(ctx);
  if (chosen == 0) return {};
  std::string path = toolkit::StripBlanks(tree[static_cast<size_t>(chosen)]);
  if (path.empty() || path.back() != '\\') path += '\\';
  return {Destination::Outcome::kChosen, path};
}

}  // namespace txpc::util
