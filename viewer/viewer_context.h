#pragma once
// One running TX_VIEW: the toolkit (dosErrorNumber, the mouse flag), the
// runtime (screen statements, keys, string space) and the video state the
// first screen write detects. It belongs to the running program instance.

#include "runtime/runtime.h"
#include "toolkit/toolkit.h"
#include "viewer/text_screen.h"

namespace txpc::viewer {

struct ViewerContext {
  toolkit::Toolkit& kit;
  runtime::Runtime& rt;
  VideoState video{};
};

}  // namespace txpc::viewer
