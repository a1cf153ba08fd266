#include "iconutil/icon_utility.h"

#include <memory>
#include <string>

#include "iconutil/icon_editor.h"
#include "runtime/runtime.h"
#include "toolkit/mouse.h"
#include "toolkit/settings.h"
#include "toolkit/strings.h"
#include "toolkit/toolkit.h"
#include "util/shared/return_to_shell.h"

namespace txpc::iconutil {
namespace {

bool IsColourDigits(const std::string& text) {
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
  toolkit::ReadSettingsFiles(ctx.kit, ctx.rt, "", settings);
  if (settings.fontNumber < 1 || settings.fontNumber > 16) settings.fontNumber = defaults.fontNumber;
  if (!IsColourDigits(settings.textColour)) settings.textColour = defaults.textColour;
  if (settings.backgroundColour < 1 || settings.backgroundColour > 8) {
    settings.backgroundColour = defaults.backgroundColour;
  }
}

}  // namespace

void IconUtilityMain(IconContext& ctx) {
  ReadIconSettings(ctx);
  toolkit::RequireShellVersion(ctx.kit, ctx.rt, toolkit::OutsideShellMessage::kCanOnlyBeExecuted);
  ctx.rt.Screen().SetMode(machine::VideoMode::kGraphics640x480);
  toolkit::MouseReset(ctx.kit);
  IconEditorState state;
  IconEditor(ctx, state);
  util::ReturnToShell(ctx.kit, ctx.rt, ctx.settings, util::MissingShell::kSayCantFind);
}

void IconUtilityProgram::Run(machine::Machine& machine) {
  runtime::Runtime rt(machine);
  rt.Execute([&machine](runtime::Runtime& runtime) {
    auto kit = toolkit::Toolkit::Create(machine);
    if (!kit) throw runtime::RuntimeError(runtime::ErrorNumber::kOutOfMemory);
    toolkit::ShellSettings settings = toolkit::IconDefaults();
    IconContext ctx{**kit, runtime, settings};
    IconUtilityMain(ctx);
  });
}

void RegisterIconUtility(machine::ProgramRegistry& registry) {
  registry.Register(std::string(kIconUtilityName), [] { return std::make_unique<IconUtilityProgram>(); });
}

}  // namespace txpc::iconutil
