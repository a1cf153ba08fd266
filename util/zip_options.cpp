/*
 * Runs the dialogs that give the ZIP commands their archive name and switches, and stores changed
 * default switches. Each dialog is built by one of two helpers and run by RunFieldDialog, whose
 * false return ends the call without a result. Both switch dialogs start from the text
 * ReadOptionsItem gives for the command's options file, but only EditZipDefaultOptions writes that
 * file back; EnterZipOptions hands its text to the caller for one command.
 */
#include "util/zip_options.h"

#include <vector>

#include "runtime/files.h"
#include "toolkit/data_files.h"
#include "toolkit/gprint.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/settings.h"
#include "toolkit/strings.h"
#include "util/field_dialog.h"
#include "util/tool_boxes.h"
#include "util/virus_scan.h"

namespace txpc::util {
namespace {

constexpr int16_t kMessageTicks = 40;
// Room for a full 8.3 name: 8 + 1 + 3 characters.
constexpr int16_t kNameChars = 12;
constexpr int16_t kOptionsChars = 60;

FieldDialog NameDialog() {
  return FieldDialog{
      {100, 229, 401, 265},
      {{100, 229, 401, 265}, {370, 234, 370 + 26, 234 + 26}},
      370,
      234,
      {"Enter ZIP Filename:", 110, 245, toolkit::kStyleShadowed, 15, 8},
      toolkit::ScreenArea{262, 238, 362, 258},
      {kNameChars, kNameChars, 16, 34},
      {1, 7, 0, 7},
  };
}

// The wide options panel; its caption differs between the two dialogs.
FieldDialog OptionsDialog(std::string_view caption, int16_t pitch) {
  return FieldDialog{
      {60, 265, 590, 329},
      {{60, 265, 590, 329}, {559, 298, 559 + 26, 298 + 26}},
      559,
      298,
      {caption, 140, 279, toolkit::kStyleShadowedTall, 15, pitch},
      toolkit::ScreenArea{69, 302, 554, 322},
      {kOptionsChars, kOptionsChars, 20, 10},
      {1, 7, 0, 7},
  };
}

std::string PathOf(std::string_view homePath, const ZipOptionsFile& options) {
  return std::string(homePath) + std::string(options.file);
}

}  // namespace

std::optional<std::string> AskZipFileName(UtilContext& ctx) {
  const FieldDialog dialog = NameDialog();
  // The field starts as eight blanks, so confirming it untouched strips down to an empty name,
  // which goes to IsValidPath like a typed one.
  std::string zipName(8, ' ');
  if (!RunFieldDialog(ctx, dialog, zipName, false)) return std::nullopt;
  toolkit::UpperCaseInPlace(zipName);
  zipName = toolkit::StripBlanks(zipName);
  if (toolkit::IsValidPath(zipName)) return zipName;
  toolkit::MouseHide(ctx);
  toolkit::DrawBox3D(ctx, 100, 229, 401, 265, 12, 8, 4, 4, 0);
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, zipName + ", Non Valid Filename !!", 110, 245,
                  toolkit::kStyleShadowed, 14, 8, 0, 0);
  toolkit::WaitTicks(ctx, kMessageTicks);
  return std::nullopt;
}

std::optional<std::string> EnterZipOptions(UtilContext& ctx, std::string_view homePath,
                                           const ZipOptionsFile& options) {
  std::string text = ReadOptionsItem(ctx, PathOf(homePath, options), options.defaults);
  if (!RunFieldDialog(ctx, OptionsDialog("Enter ZIP Options", 9), text, false)) return std::nullopt;
  // An emptied field gives an empty string, which still lets the command run without switches;
  // only nullopt means cancelled.
  return toolkit::StripBlanks(text);
}

void EditZipDefaultOptions(UtilContext& ctx, std::string_view homePath) {
  const int16_t choice = PopUpMenu(
      ctx, homePath, {"", " ZIP Options   ", " UNZIP Options ", " VIEW Options  ", " TEST Options  "},
      " Default For:  ", 13, 50, 25);
  // The menu's entry 0 is blank, so choice 1 stands for array entry 0 and the menu order must
  // match kZipOptionsFiles: choice 3 opens entry 2, VIEW.OPT. A choice outside 1 to 4 leaves the
  // files unchanged.
  if (choice < 1 || choice > static_cast<int16_t>(kZipOptionsFiles.size())) return;
  const ZipOptionsFile& options = kZipOptionsFiles[static_cast<size_t>(choice - 1)];
  const std::string path = PathOf(homePath, options);
  std::string text = ReadOptionsItem(ctx, path, options.defaults);
  const std::string caption = "Enter Default Options For " + std::string(options.label);
  if (!RunFieldDialog(ctx, OptionsDialog(caption, 10), text, false)) return;
  toolkit::WriteFileWhole(ctx, path,
                          [&](runtime::Files& files, int number) { files.PrintLine(number, text); });
}

}  // namespace txpc::util
