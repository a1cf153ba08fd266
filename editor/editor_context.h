#pragma once
// One running TX_WORD: the program's context (machine, toolkit, runtime), its
// shell settings (text and background colour, font number and the loaded
// font) and the directory of its own program file, where it finds its
// settings, fonts and help file. It belongs to the running program instance.

#include <string>

#include "runtime/runtime.h"
#include "toolkit/program.h"
#include "toolkit/settings.h"
#include "toolkit/toolkit.h"

namespace txpc::editor {

struct EditorContext : toolkit::ProgramContext {
  toolkit::WordShellSettings settings{};
  std::string programDir;  // ends in a backslash; empty for the current directory
};

}  // namespace txpc::editor
