/*
 * Turns an edit, view, run or user-tool request into batch lines and ends the program so that the
 * command interpreter can run them. The tool functions pick the first tagged file or split the
 * typed command, then go through HandOff, which writes the batch and leaves. The order matters:
 * the batch records the current drive and directory as the listing's, and AppRunHandOff then
 * changes both to home. A tool function that returns to its caller has therefore handed nothing
 * off.
 */
#include "util/app_run.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "runtime/runtime.h"
#include "toolkit/bios_text.h"
#include "toolkit/data_files.h"
#include "toolkit/directory_services.h"
#include "toolkit/edit_field.h"
#include "toolkit/files.h"
#include "toolkit/gprint.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/strings.h"
#include "util/alt_util.h"
#include "util/dialog_clicks.h"

namespace txpc::util {
namespace {

constexpr std::string_view kAppRunName = "APP_RUN.BAT";
constexpr std::string_view kNowName = "TX_NOW.IFO";
constexpr std::string_view kMarkerName = "UTIL$$$.IFO";
constexpr std::string_view kRestartLine = "TX_UTIL ";
// Twelve keys with the Enter, which fits the 15 that the standard BIOS keyboard buffer holds.
constexpr std::string_view kStuffedKeys = "APP_RUN.BAT\r";
// Searched without case folding for the last four characters of the listed name, so the case here
// must be the one in which the listing holds its extensions.
constexpr std::string_view kProgramEndings = ".com.exe.bat";
constexpr std::string_view kNoEditor = " has not been assigned an Editor !";
constexpr std::string_view kNoViewer = " has not been assigned a Viewer !!";
constexpr std::string_view kNotAProgram = "Must be a .COM, .EXE, or .BAT file!";
constexpr int16_t kMessageTicks = 40;

std::string Joined(std::string_view a, std::string_view b) { return std::string(a) + std::string(b); }

void WriteOneLine(UtilContext& ctx, const std::string& path, std::string_view line) {
  toolkit::WriteFileWhole(ctx, path,
                          [&](runtime::Files& files, int number) { files.PrintLine(number, line); });
}

// The parts of a user tool's command between "^"; a part that names a batch
// file in its first 12 characters is called, so that the batch goes on after it.
std::vector<std::string> ToolCommandLines(std::string_view command) {
  std::vector<std::string> lines;
  while (true) {
    const size_t caret = command.find('^');
    // Without a caret left, find gives npos and substr takes the whole rest. "go.bat A^DIR"
    // becomes "CALL go.bat A" and "DIR"; a command that ends in "^" adds an empty last line.
    std::string part(command.substr(0, caret));
    // Only this copy is upper-cased for the test; the batch gets the part as it was typed.
    std::string head = part.substr(0, 12);
    toolkit::UpperCaseInPlace(head);
    lines.push_back(head.find(".BAT") != std::string::npos ? "CALL " + part : part);
    if (caret == std::string_view::npos) return lines;
    command.remove_prefix(caret + 1);
  }
}

// Columns 1-12 of the first tagged line in first..last, without blanks; empty
// when none is tagged.
std::string FirstTaggedName(const FileList& list, int16_t first, int16_t last) {
  // Both ends are clamped to the list, and element 0 is never looked at. An empty list gives an
  // end of -1, so the loop does not run.
  const int end = std::min<int>(last, static_cast<int>(list.size()) - 1);
  for (int line = std::max<int>(first, 1); line <= end; ++line) {
    if (list[static_cast<size_t>(line)].IsTagged()) return list[static_cast<size_t>(line)].Name();
  }
  return {};
}

// The dot and up to three characters after it, upper-cased; ".NUL" without a dot.
std::string ExtensionOf(std::string_view name) {
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return ".NUL";
  std::string ext(name.substr(dot, 4));
  toolkit::UpperCaseInPlace(ext);
  return ext;
}

// The red message box for 40 ticks.
void ShowRefusal(UtilContext& ctx, std::string_view text) {
  toolkit::MouseHide(ctx);
  toolkit::DrawBox3D(ctx, 60, 117, 390, 161, 12, 8, 4, 4, 0);
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, text, 75, 131, 2, 14, 8, 0, 0);
  toolkit::MouseShow(ctx);
  toolkit::WaitTicks(ctx, kMessageTicks);
}

// The batch must be written first, while the listing's directory is still current. Since this does
// not return, the commands may be a span over the caller's local strings.
[[noreturn]] void HandOff(UtilContext& ctx, const HandOffHome& home, std::span<const std::string> commands,
                          BatchPlace place) {
  WriteAppRunBat(ctx, home, commands, place);
  AppRunHandOff(ctx, home, place);
}

// Edit and view: the first of the five records from firstRecord whose
// extensions hold the tagged file's runs it; without one, the message.
void RunAssignedProgram(UtilContext& ctx, const FileList& list, int16_t first, int16_t last,
                        const HandOffHome& home, int firstRecord, std::string_view notAssigned) {
  const std::string name = FirstTaggedName(list, first, last);
  const AltUtilTable table = ReadAltUtil(ctx, home.homePath);
  // With nothing tagged the name is empty and this gives ".NUL", which ends in the refusal unless
  // a record lists ".NUL".
  const std::string ext = ExtensionOf(name);
  for (int k = firstRecord; k < firstRecord + kRecordsPerKind; ++k) {
    // A substring search in the run-together list: ".DOC" is found at offset 4 of
    // ".TXT.DOC.1ST.BAT.SYS". A record with no extensions cannot match, as ext holds at least its
    // dot.
    if (table[static_cast<size_t>(k)].extensions.find(ext) == std::string::npos) continue;
    const std::string command = table[static_cast<size_t>(k)].program + " " + BatchName(name);
    // HandOff ends the program, so the first match wins without a break, and the refusal below is
    // reached only when all five records fail.
    HandOff(ctx, home, std::span(&command, 1), BatchPlace::kInListing);
  }
  ShowRefusal(ctx, ext + std::string(notAssigned));
}

// The switches typed for a tagged program, without blanks around them;
// nothing when the user cancels.
std::optional<std::string> AskSwitches(UtilContext& ctx, std::string_view name) {
  toolkit::MouseHide(ctx);
  toolkit::DrawBox3D(ctx, 70, 215, 390, 285, 15, 8, 7, 0, 0);
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, "Type in any switches", 125, 230, 2, 15, 9, 0, 0);
  toolkit::DrawGlyphButton(ctx, 359, 220, 10, 8, 2, 10, -1, toolkit::kGlyphEnter);
  toolkit::PrintGraphText(ctx, name, 82, 256, 0, 7);
  // The field moves right with the name's length: 12 characters give column 24 and a box from x
  // 182 to 362.
  const auto column = static_cast<int16_t>(name.size() + 12);
  toolkit::DrawSunkenBox(ctx, static_cast<int16_t>(8 * column - 10), 254,
                         static_cast<int16_t>(8 * column + 170), 274);
  std::string switches;
  int16_t key = 0;
  do {
    toolkit::EditField(ctx, switches, 1, 22, 40, toolkit::kFilterAny, key, 17, column, 1, 7, 0, 7);
    // A click outside the field is turned into a key, so the mouse can end the dialog through the
    // same loop test as Esc and Enter.
    if (key == toolkit::kKeyClickOutside) key = ClickAsKey(toolkit::MouseGetState(ctx), kFieldDialog);
  } while (key != toolkit::kKeyEsc && key != toolkit::kKeyEnter);
  if (key == toolkit::kKeyEnter)
    toolkit::DrawGlyphButton(ctx, 359, 220, 8, 10, 2, 8, -1, toolkit::kGlyphEnter);
  toolkit::MouseShow(ctx);
  // Enter on an empty field gives an empty string, not nullopt: the program then runs without
  // switches.
  if (key == toolkit::kKeyEsc) return std::nullopt;
  return toolkit::StripBlanks(switches);
}

}  // namespace

std::string BatchName(std::string_view name) {
  std::string doubled;
  for (const char c : name) {
    doubled += c;
    // "50%.TXT" becomes "50%%.TXT", which the interpreter reads back as one "%".
    if (c == '%') doubled += c;
  }
  return doubled;
}

void WriteAppRunBat(UtilContext& ctx, const HandOffHome& home, std::span<const std::string> commands,
                    BatchPlace place) {
  const bool inListing = place == BatchPlace::kInListing;
  // The listing's drive and directory are asked before the file is opened.
  std::vector<std::string> lines = {"@ECHO OFF", "CLS"};
  if (inListing) {
    // The braces make a text of two characters, such as "C:"; with parentheses the drive letter
    // would be taken as a repeat count for the colon.
    lines.push_back(std::string{static_cast<char>(toolkit::CurrentDrive(ctx)), ':'});
    lines.push_back("CD" + BatchName(toolkit::GetCurDir(ctx, "")));
  }
  lines.insert(lines.end(), commands.begin(), commands.end());
  if (inListing) {
    // This runs before the drive changes, so it acts on the listing's drive if the commands stayed
    // there. For a home at the root of that drive it is the step that gets there, since the last
    // "CD" then has no path and changes nothing.
    lines.push_back("CD\\");
    lines.push_back(Joined(home.homeDrive, ":"));
    lines.push_back("CD" + BatchName(home.homeDir));
  }
  toolkit::WriteFileWhole(ctx, Joined(home.homePath, kAppRunName), [&](runtime::Files& files, int number) {
    for (const std::string& line : lines) files.PrintLine(number, line);
    files.Print(number, kRestartLine);
  });
}

void AppRunHandOff(UtilContext& ctx, const HandOffHome& home, BatchPlace place) {
  // The files are named by their full home path, because the listing's directory is still the
  // current one here.
  WriteOneLine(ctx, Joined(home.homePath, kNowName), home.listSpec);
  if (place == BatchPlace::kInListing) WriteOneLine(ctx, Joined(home.homePath, kMarkerName), "UTIL");
  // The drive goes first: homeDir has no drive letter, so ChangeDir applies to whichever drive is
  // current.
  toolkit::SetDrive(ctx, home.homeDrive);
  // A home at the root is "\": changing to an empty text would stay in the listing.
  toolkit::ChangeDir(ctx, home.homeDir.empty() ? std::string_view("\\") : home.homeDir);
  ctx.rt.Screen().Cls();
  ctx.rt.Screen().SetMode(machine::VideoMode::kText80x25);
  // Keys still waiting would be read ahead of the stuffed ones and spoil the command line, so the
  // buffer is emptied first.
  while (toolkit::PollKeyCode(ctx) != toolkit::kKeyNone) {
  }
  toolkit::StuffKeys(ctx, kStuffedKeys);
  ctx.rt.End(0);
}

void RunToolCommand(UtilContext& ctx, std::string_view command, std::string_view homePath,
                    std::string_view homeDrive, std::string_view homeDir, std::string_view listSpec) {
  // True for an empty command as well as one of spaces only; going on would end and restart the
  // program just to run a blank line.
  if (command.find_last_not_of(' ') == std::string_view::npos) return;
  const std::vector<std::string> lines = ToolCommandLines(command);
  HandOff(ctx, {homePath, homeDrive, homeDir, listSpec}, lines, BatchPlace::kInListing);
}

void EditWithAssignedEditor(UtilContext& ctx, FileList& fileList, int16_t firstFileLine, int16_t lastFileLine,
                            [[maybe_unused]] int16_t& rereadFlag, std::string_view homePath,
                            std::string_view listSpec, std::string_view homeDrive, std::string_view homeDir) {
  // The braces follow HandOffHome's order, where listSpec comes last, not the parameter order. All
  // four are string views, so a swap would compile unnoticed.
  RunAssignedProgram(ctx, fileList, firstFileLine, lastFileLine, {homePath, homeDrive, homeDir, listSpec},
                     kFirstEditorRecord, kNoEditor);
}

void ViewWithAssignedViewer(UtilContext& ctx, FileList& fileList, int16_t firstFileLine, int16_t lastFileLine,
                            [[maybe_unused]] int16_t& rereadFlag, std::string_view homePath,
                            std::string_view listSpec, std::string_view homeDrive, std::string_view homeDir) {
  // The same path as for editing, but over records 6 to 10, so an extension may have both an
  // editor and a viewer.
  RunAssignedProgram(ctx, fileList, firstFileLine, lastFileLine, {homePath, homeDrive, homeDir, listSpec},
                     kFirstViewerRecord, kNoViewer);
}

void RunTaggedProgram(UtilContext& ctx, FileList& fileList, int16_t firstFileLine, int16_t lastFileLine,
                      [[maybe_unused]] int16_t& rereadFlag, std::string_view homePath,
                      std::string_view listSpec, std::string_view homeDrive, std::string_view homeDir) {
  const std::string name = FirstTaggedName(fileList, firstFileLine, lastFileLine);
  // The last four characters, dot included for a three-letter extension; min keeps the offset from
  // going below zero when the name is shorter.
  const std::string_view ending =
      std::string_view(name).substr(name.size() - std::min<size_t>(name.size(), 4));
  // Nothing tagged is no program either: the switches alone must not become a command.
  if (name.empty() || kProgramEndings.find(ending) == std::string_view::npos) {
    ShowRefusal(ctx, kNotAProgram);
    return;
  }
  const std::optional<std::string> switches = AskSwitches(ctx, name);
  if (!switches) return;
  // Only the name has its "%" doubled; one typed among the switches reaches the batch as it is,
  // where the interpreter may expand it.
  const std::string command = BatchName(name) + " " + *switches;
  HandOff(ctx, {homePath, homeDrive, homeDir, listSpec}, std::span(&command, 1), BatchPlace::kInListing);
}

}  // namespace txpc::util
