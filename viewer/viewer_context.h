#pragma once
// One running TX_VIEW: the program's context (the toolkit with
// dosErrorNumber and the mouse flag, the runtime with the screen statements,
// keys and string space) and the video state the first screen write detects.
// It belongs to the running program instance.

#include "runtime/runtime.h"
#include "toolkit/program.h"
#include "toolkit/toolkit.h"
#include "viewer/text_screen.h"

namespace txpc::viewer {

struct ViewerContext : toolkit::ProgramContext {
  VideoState video{};
};

}  // namespace txpc::viewer
