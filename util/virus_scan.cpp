/*
 * Offers the virus scan menu, edits the scanner's switches and starts the scanner through a batch
 * file. VirusScanMenu reads the switches afresh on each round, so an edit takes effect the next
 * time the menu appears. Scan writes the list file, picks the command line from what was tagged,
 * writes the batch file and hands over to it. That last step does not return, so whatever the
 * scanner needs must be on disk before it.
 */
#include "util/virus_scan.h"

#include <algorithm>
#include <array>
#include <vector>

#include "runtime/files.h"
#include "runtime/runtime.h"
#include "toolkit/data_files.h"
#include "toolkit/edit_field.h"
#include "toolkit/files.h"
#include "toolkit/gprint.h"
#include "toolkit/list_menu.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/settings.h"
#include "toolkit/strings.h"
#include "util/app_run.h"
#include "util/dialog_clicks.h"

namespace txpc::util {
namespace {

constexpr std::string_view kOptionsFile = "SCAN.OPT";
constexpr std::string_view kListFile = "SCANLIST.DAT";
constexpr int16_t kSwitchesChars = 60;
// The wide options panel (60, 265)-(590, 329) with its Enter button at (559, 298).
constexpr DialogZones kSwitchesDialog{{60, 265, 590, 329}, {559, 298, 559 + 26, 298 + 26}};

// These are the positions of the two entries in the menu's item list; reordering the items means
// changing them too.
enum MenuChoice : int16_t { kScan = 1, kOptions = 2 };

// The switches dialog; Enter stores them in SCAN.OPT without blanks around them.
void EditScanSwitches(UtilContext& ctx, const std::string& optionsPath, std::string switches) {
  toolkit::MouseHide(ctx);
  toolkit::DrawBox3D(ctx, 60, 265, 590, 329, 15, 8, 7, 0, 0);
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, "Enter Scan Options/Switches", 140, 279,
                  toolkit::kStyleShadowedTall, 15, 9, 0, 0);
  toolkit::DrawSunkenBox(ctx, 69, 302, 554, 322);
  toolkit::DrawGlyphButton(ctx, 559, 298, 10, 8, 2, 10, -1, toolkit::kGlyphEnter);
  toolkit::MouseShow(ctx);
  int16_t key = toolkit::kKeyNone;
  do {
    toolkit::EditField(ctx, switches, 1, kSwitchesChars, kSwitchesChars, toolkit::kFilterAny, key, 20, 10, 1,
                       7, 0, 7);
    // A click outside the field is translated by its place in the dialog. If the result is neither
    // Esc nor Enter, editing resumes with the text typed so far.
    if (key == toolkit::kKeyClickOutside) key = ClickAsKey(toolkit::MouseGetState(ctx), kSwitchesDialog);
  } while (key != toolkit::kKeyEsc && key != toolkit::kKeyEnter);
  if (key == toolkit::kKeyEnter) {
    toolkit::DrawGlyphButton(ctx, 559, 298, 8, 10, 2, 10, -1, toolkit::kGlyphEnter);
    toolkit::WriteFileWhole(ctx, optionsPath, [&](runtime::Files& files, int number) {
      files.PrintLine(number, toolkit::StripBlanks(switches));
    });
  }
}

// SCANLIST.DAT: the switches, then the tagged files by their full paths; the
// number of tagged files written.
int WriteScanList(UtilContext& ctx, const FileUtilityState& state, const std::string& switches) {
  // Keeps everything up to the last backslash: C:\DOS\*.* gives C:\DOS\, ready for a file name.
  // Without a backslash, npos + 1 wraps to 0 and the part is empty.
  const std::string dirPart = state.listSpec.substr(0, state.listSpec.rfind('\\') + 1);
  int written = 0;
  toolkit::WriteFileWhole(
      ctx, state.homePath + std::string(kListFile), [&](runtime::Files& files, int number) {
        files.PrintLine(number, switches);
        // Both ends are clamped to the list's real elements, leaving out the unused element 0, so
        // the counts in the state cannot lead the loop past the vector.
        const int last = std::min<int>(state.LastFileLine(), static_cast<int>(state.fileList.size()) - 1);
        for (int line = std::max<int>(state.FirstFileLine(), 1); line <= last; ++line) {
          const FileListEntry& entry = state.fileList[static_cast<size_t>(line)];
          if (!entry.IsTagged()) continue;
          files.PrintLine(number, dirPart + entry.Name());
          ++written;
        }
      });
  return written;
}

[[noreturn]] void Scan(UtilContext& ctx, FileUtilityState& state, const std::string& switches) {
  const int written = WriteScanList(ctx, state, switches);
  const int fileLines = state.LastFileLine() - state.FirstFileLine() + 1;
  // With 3 other entries and 10 files the file lines are 4 to 13, so fileLines is 10. Ten tags, or
  // no file written, scan the whole listing spec; four tags scan through the list file, whose
  // first line then carries the switches.
  const bool wholeSpec = state.taggedCount == fileLines || written == 0;
  const std::string line = wholeSpec ? "SCAN " + BatchName(state.listSpec) + switches
                                     : "SCAN @" + BatchName(state.homePath) + std::string(kListFile);
  // PAUSE keeps the scanner's report on the screen until a key is pressed; CLS would otherwise
  // wipe it at once.
  const std::array<std::string, 3> commands = {line, "PAUSE", "CLS"};
  const HandOffHome home{state.homePath, state.homeDrive, state.homeDir, state.listSpec};
  WriteAppRunBat(ctx, home, commands, BatchPlace::kAtHome);
  AppRunHandOff(ctx, home, BatchPlace::kAtHome);
}

}  // namespace

std::string ReadOptionsItem(UtilContext& ctx, const std::string& path, std::string_view fallback) {
  if (!toolkit::FileExists(ctx, path)) return std::string(fallback);
  std::string item;
  // A line too long for a string holds no options: the defaults serve.
  const bool read = toolkit::ReadDataFile(ctx, path, [&](runtime::Files& files, int number) {
    if (!files.Eof(number)) item = files.InputText(number);
  });
  // An existing but empty file yields an empty item, not the fallback; only a missing or
  // unreadable one brings the default.
  return read ? item : std::string(fallback);
}

void VirusScanMenu(UtilContext& ctx, FileUtilityState& state) {
  const std::string optionsPath = state.homePath + std::string(kOptionsFile);
  while (true) {
    const std::string switches = ReadOptionsItem(ctx, optionsPath, kDefaultScanSwitches);
    std::vector<std::string> items = {"", " Scan all tagged files     ", " Set scan options/switches "};
    int16_t count = static_cast<int16_t>(items.size() - 1);
    std::string choice;
    int16_t width = 0;
    toolkit::ListMenu(ctx, items, "      Virus Scan Menu      ", count, choice, width, 13, 48, 25);
    toolkit::LoadSystemFont(ctx, state.homePath, ctx.settings.fontNumber, ctx.settings.systemFontPointer);
    if (count == kScan) Scan(ctx, state, switches);
    // Scan never returns, so only the options choice goes round again; Esc, which gives 0, leaves
    // the loop.
    if (count != kOptions) break;
    EditScanSwitches(ctx, optionsPath, switches);
  }
  toolkit::MouseShow(ctx);
}

}  // namespace txpc::util
