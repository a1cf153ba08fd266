#pragma once
// The way TX_UTIL, TX_ICON and TX_PHON go back to the shell: the text mode,
// the exit screen with its "Working.     Please WAIT !!" box, then TALVEX.EXE
// from the current directory started in the program's place.

#include "runtime/runtime.h"
#include "toolkit/program.h"
#include "toolkit/settings.h"
#include "toolkit/toolkit.h"

namespace txpc::util {

// What a program does when TALVEX.EXE is not in the current directory.
enum class MissingShell {
  kSayCantFind,  // TX_UTIL, TX_ICON: the exit screen, then "Can't find TALVEX.EXE file !!"
  kEndSilently,  // TX_PHON: ends in the empty text screen before drawing anything
};

// Never returns: the shell replaces the program, or the program ends with
// exit code 0. A TALVEX.EXE that cannot be started raises the runtime's error.
[[noreturn]] void ReturnToShell(toolkit::ProgramContext& ctx, const toolkit::ShellSettings& settings,
                                MissingShell missing);

}  // namespace txpc::util
