#pragma once
// The txpc program: options, configuration, then one session headless or in a
// window. The executable's main only names the programs it installs.

#include "host/session.h"

namespace txpc::host {

int RunTxpc(int argc, const char* const* argv, const ProgramInstaller& install);

}  // namespace txpc::host
