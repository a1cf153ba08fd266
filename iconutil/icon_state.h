#pragma once
// One running TX_ICON: the toolkit, the runtime and the settings block every
// module uses (IconContext), and the icon editor's values, which its event
// loop passes to the commands (IconEditorState). Both belong to the running
// program instance; a second TX_ICON has its own.

#include <cstdint>
#include <string>

#include "iconutil/icon_grid.h"
#include "toolkit/held_repeat.h"
#include "toolkit/pointer_shapes.h"
#include "toolkit/program.h"
#include "toolkit/settings.h"

namespace txpc::iconutil {

struct IconContext : toolkit::ProgramContext {
  toolkit::ShellSettings& settings;
  toolkit::PointerMaskBlock pointerShape{};
};

// What the hover help keeps from one pass to the next.
struct ToolHelpMemory {
  bool outsideMark = false;  // the pointer was last seen outside the tool area
  int16_t lastCode = 0;      // the hint last shown, 0 for the default text
};

// What the Options menu keeps for the whole run.
struct IconOptionsMemory {
  std::string nameField;  // the name field of Create and Rename, empty at the first call
  std::string oldName;    // the icon that was current before the last pick from the icon list
};

struct IconEditorState {
  IconGrid workGrid;     // the picture being edited: the board and the Work preview
  IconGrid scratchGrid;  // what rotate and flip read from
  IconGrid copyGrid;     // the copy buffer: the Copy preview, kept across reloads

  std::string iconPath;  // the icon directory with its final backslash
  std::string iconName = "TALVEX01.ICN";

  int16_t iconModified = 0;
  int16_t currentTool = 1;  // 1 paint ... 6 filled ellipse
  int16_t currentColour = 0;
  int16_t gridOn = 1;  // 0 exactly when PAINTGRD.IFO exists
  bool undoAvailable = false;
  bool snapshotTaken = false;
  bool exitRequested = false;
  // The Work preview is as a full window redraw left it, grey: not a picture
  // to take as the undo snapshot.
  bool workPreviewFresh = false;
  // A held Move button: the first step after 3 ticks, then one a tick, so
  // that a click moves once.
  toolkit::HeldButtonRepeat moveRepeat{toolkit::RepeatTiming{3, 1, 1}};

  ToolHelpMemory help;
  IconOptionsMemory options;
};

}  // namespace txpc::iconutil
