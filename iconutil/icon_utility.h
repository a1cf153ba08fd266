#pragma once
// TX_ICON as a program of the machine: its start-up and end (IconUtilityMain)
// and the program class registered under its DOS name.

#include <string_view>

#include "iconutil/icon_state.h"
#include "machine/dos/programs.h"

namespace txpc::iconutil {

inline constexpr std::string_view kIconUtilityName = "TX_ICON";

// The settings files, the test for the shell, the graphics mode and the
// mouse, the icon editor, then the return to the shell.
[[noreturn]] void IconUtilityMain(IconContext& ctx);

void RegisterIconUtility(machine::ProgramRegistry& registry);

}  // namespace txpc::iconutil
