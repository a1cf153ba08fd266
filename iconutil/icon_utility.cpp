/*
 * Runs the icon editor as a program of the machine, from its settings to the return to the shell.
 * The registered start function owns the settings and the context that refers to them, so each run
 * has its own. Values out of range are replaced before anything is drawn, and the graphics mode is
 * set only after the test for the shell.
 */
#include "iconutil/icon_utility.h"

#include <memory>
#include <string>

#include "iconutil/icon_editor.h"
#include "runtime/runtime.h"
#include "toolkit/mouse.h"
#include "toolkit/program.h"
#include "toolkit/settings.h"
#include "toolkit/strings.h"
#include "util/shared/return_to_shell.h"

namespace txpc::iconutil {
namespace {

bool IsColourDigits(const std::string& text) {
  // The length test keeps the number to two digits before it is converted: "7", "07" and "15"
  // pass, while "16", "007" and an empty text fail.
  if (text.empty() || text.size() > 2) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return toolkit::ValLong(text) <= 15;
}

// TALVEX.FOT, TALVEX.MOD and TALVEX.COL of the current directory; a value out
// of its range counts as a missing file.
void ReadIconSettings(IconContext& ctx) {
  const toolkit::ShellSettings defaults = toolkit::IconDefaults();
  toolkit::ShellSettings& settings = ctx.settings;
  toolkit::ReadSettingsFiles(ctx, "", settings);
  // Each value falls back to its default by itself, so one bad value does not discard the good
  // ones.
  if (settings.fontNumber < 1 || settings.fontNumber > 16) settings.fontNumber = defaults.fontNumber;
  if (!IsColourDigits(settings.textColour)) settings.textColour = defaults.textColour;
  if (settings.backgroundColour < 1 || settings.backgroundColour > 8) {
    settings.backgroundColour = defaults.backgroundColour;
  }
}

}  // namespace

void IconUtilityMain(IconContext& ctx) {
  ReadIconSettings(ctx);
  toolkit::RequireShellVersion(ctx, toolkit::OutsideShellMessage::kCanOnlyBeExecuted);
  ctx.rt.Screen().SetMode(machine::VideoMode::kGraphics640x480);
  toolkit::MouseReset(ctx);
  IconEditorState state;
  IconEditor(ctx, state);
  // IconUtilityMain is declared [[noreturn]], so control must not come back from this call.
  util::ReturnToShell(ctx, ctx.settings, util::MissingShell::kSayCantFind);
}

namespace {

void IconUtilityStart(toolkit::ProgramContext& program) {
  toolkit::ShellSettings settings = toolkit::IconDefaults();
  // The context holds a reference to settings, which must therefore be declared first and outlive
  // it.
  IconContext ctx{program, settings};
  IconUtilityMain(ctx);
}

}  // namespace

void RegisterIconUtility(machine::ProgramRegistry& registry) {
  toolkit::RegisterProgram(registry, kIconUtilityName, IconUtilityStart);
}

}  // namespace txpc::iconutil
