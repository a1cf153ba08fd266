/*
 * Builds a DOS FORMAT command line from three pop-up menus (drive, type, size) and runs it in text
 * mode. The first size item opens a field for typed switches, while the others take theirs from a
 * table. Leaving any menu or the field with Esc comes back as an empty optional, so no command
 * runs.
 */
#include <array>
#include <string>
#include <vector>

#include "machine/vga/vga.h"
#include "runtime/runtime.h"
#include "toolkit/bios_text.h"
#include "toolkit/files.h"
#include "toolkit/gprint.h"
#include "toolkit/mouse.h"
#include "util/drive_tools.h"
#include "util/field_dialog.h"
#include "util/tool_boxes.h"

namespace txpc::util {
namespace {

struct SizeItem {
  std::string_view item;  // the first item is built from the drive
  std::string_view switches;
};

// The size menu's items and the switches each adds after the drive; the
// first item's switches are typed.
constexpr std::array<SizeItem, 7> kSizes{{
    {"", ""},
    {"Standard Capacity For Selected Drive....", ""},
    {"360 Kb On A 1.2 Mb 5 1/4-inch Drive.....", "/4"},
    {"720 Kb On A 1.44 Mb 3 1/2-inch Drive....", "/N:9/T:80"},
    {"Standard Capacity For Selected Drive. /U", "/U"},
    {"360 Kb On A 1.2 Mb 5 1/4-inch Drive.  /U", "/F:360/U"},
    {"720 Kb On A 1.44 Mb 3 1/2-inch Drive. /U", "/F:720/U"},
}};

constexpr int16_t kSwitchesShown = 25;
constexpr int16_t kSwitchesLength = 40;

// " A Drive " for every drive from A to the last one but C.
std::vector<std::string> DriveItems(UtilContext& ctx) {
  // Item 0 stays empty because the menus number their items from 1 and return 0 for Esc, so a
  // choice indexes the vector directly.
  std::vector<std::string> items(1);
  const int16_t last = toolkit::LastDrive(ctx);
  for (char letter = 'A'; letter <= last; ++letter) {
    if (letter != 'C' && toolkit::DriveExists(ctx, std::string(1, letter)))
      items.push_back(std::string(" ") + letter + " Drive ");
  }
  return items;
}

// The field starts right after the command printed at x = 88, which is column 12: "FORMAT A:" has
// 9 characters and puts it at column 21, "FORMAT A:/S" has 11 and puts it at 23.
FieldDialog SwitchesDialog(size_t commandChars) {
  return FieldDialog{
      {70, 215, 390, 285},
      kFieldDialog,
      359,
      220,
      {"Type in FORMAT switches", 125, 230, toolkit::kStyleShadowedTall, 15, 9},
      std::nullopt,
      {kSwitchesShown, kSwitchesLength, 17, static_cast<int16_t>(commandChars + 12)},
      {14, 0, 7, 0},
  };
}

// The typed switches after "FORMAT A:/S"; nothing for Esc.
std::optional<std::string> AskSwitches(UtilContext& ctx, const std::string& command) {
  const FieldDialog dialog = SwitchesDialog(command.size());
  const auto extras = [&] { toolkit::PrintGraphText(ctx, command, 88, 256, 15, 0); };
  std::string switches;
  if (!RunFieldDialog(ctx, dialog, switches, false, extras)) return std::nullopt;
  // In a blank field find_last_not_of gives npos, npos + 1 wraps to 0, and the whole text goes.
  switches.erase(switches.find_last_not_of(' ') + 1);
  return switches;
}

// The command line of the chosen drive, type and size; nothing for Esc.
std::optional<std::string> AskCommand(UtilContext& ctx, std::string_view homePath) {
  std::vector<std::string> drives = DriveItems(ctx);
  const int16_t drive = PopUpMenu(ctx, homePath, drives, " Drives  ", 10, 55, 25);
  if (drive == 0) return std::nullopt;
  const std::string driveSpec = drives[static_cast<size_t>(drive)].substr(1, 1) + ":";
  const int16_t type =
      PopUpMenu(ctx, homePath, {"", "Non System Disk (Non Boot Disk)", "DOS System Disk (Bootable Disk)"},
                "          Format Type          ", 10, 40, 25);
  if (type == 0) return std::nullopt;
  const std::string system = type == 2 ? "/S" : "";
  std::vector<std::string> items(1);
  // Two blanks stand in for a missing "/S", so this item is 40 characters wide for both types,
  // like the other sizes.
  const std::string gap = system.empty() ? "  " : "";
  items.push_back("FORMAT " + driveSpec + gap + system + " [type in switches]          ");
  for (size_t i = 1; i < kSizes.size(); ++i) items.emplace_back(kSizes[i].item);
  const int16_t size =
      PopUpMenu(ctx, homePath, items, "               Format Size              ", 10, 25, 35);
  if (size == 0) return std::nullopt;
  const std::string command = "FORMAT " + driveSpec + system;
  // Item n is kSizes[n - 1], as the menu has its own empty item 0: item 4 for a bootable disk in A
  // gives "FORMAT A:/N:9/T:80/S".
  if (size > 1)
    return "FORMAT " + driveSpec + std::string(kSizes[static_cast<size_t>(size - 1)].switches) + system;
  toolkit::MouseShow(ctx);
  const std::optional<std::string> switches = AskSwitches(ctx, command);
  if (!switches) return std::nullopt;
  return command + *switches;
}

}  // namespace

void FormatDiskette(UtilContext& ctx, std::string_view homePath) {
  const std::optional<std::string> command = AskCommand(ctx, homePath);
  // Hidden before the test, so the pointer is off on return whether or not a command ran.
  toolkit::MouseHide(ctx);
  if (!command) return;
  ctx.rt.Screen().Cls();
  // FORMAT talks to the user through DOS text output, so it gets the 80x25 mode. Setting the
  // graphics mode afterwards does not bring the window back; it has to be drawn again.
  ctx.rt.Screen().SetMode(machine::VideoMode::kText80x25);
  ctx.rt.Shell(*command);
  ctx.rt.Screen().Cls();
  ctx.rt.Screen().SetMode(machine::VideoMode::kGraphics640x480);
}

}  // namespace txpc::util
