#pragma once
// One running TX_UTIL: the program's context with the settings block that
// every module uses (UtilContext), and the main module's variables, which the
// main loop passes to the command routines (FileUtilityState). Both belong to
// the running program instance; a second TX_UTIL has its own.

#include <array>
#include <cstdint>
#include <string>

#include "toolkit/held_repeat.h"
#include "toolkit/program.h"
#include "toolkit/settings.h"
#include "toolkit/toolkit.h"
#include "util/file_list.h"

namespace txpc::util {

inline constexpr int kToolCount = 15;

// What the picker keeps for the whole run: the hover state of the tool grid
// (lastHint: 0 the default text, code - 1 for a cell, 16 the toggle) and the
// repeat of a held move button.
struct PickerMemory {
  int16_t lastHint = 0;
  // The hover's own record of the arrow: cleared over the tool panel and the
  // toggle, set again with the default text back in the default area.
  bool pointerIsArrow = true;
  // The shape shown is the arrow, also when a command set it; over the tool
  // panel it turns into the ring.
  bool arrowShown = true;
  // 3 ticks before each of the first two steps, then a step at every poll.
  toolkit::HeldButtonRepeat moveRepeat{toolkit::RepeatTiming{3, 2, 0}};
};

struct UtilContext : toolkit::ProgramContext {
  toolkit::UtilShellSettings& settings;
  PickerMemory picker{};
  // The directory of the previous listing without its leading backslash (""
  // after the root), kept by the directory reader from one read to the next.
  std::string previousPath;
};

// Tool texts, icons and commands 1 to 15; element 0 is unused.
using ToolTexts = std::array<std::string, kToolCount + 1>;

struct FileUtilityState {
  std::string homeDrive;  // one letter
  std::string homeDir;    // a backslash and the path; empty for the root
  std::string homePath;   // homeDrive, ":", homeDir, "\"
  std::string listSpec;   // C:\DOS\*.* after every read
  int16_t sortMode = 0;   // 0 none, 1 name, 2 extension, 3 size, 4 date
  int16_t lastDrive = 0;  // code of the last drive letter that can be selected

  FileList fileList{FileListEntry{}};  // lines 1 to nonFileCount + fileCount
  int16_t nonFileCount = 0;
  int16_t fileCount = 0;
  int32_t taggedCount = 0;
  int32_t taggedSize = 0;  // above 0: files are tagged

  int16_t rereadFlag = -1;       // non-zero: read the directory again
  int16_t refreshFreeSpace = 1;  // non-zero: show the free space again

  int16_t toolsPage = 0;  // 0 built-in tools, 1 user tools
  ToolTexts toolIcon;
  ToolTexts toolText;
  ToolTexts toolCommand;

  int16_t pickerCode = 0;
  int16_t selectedLine = 0;
  std::string pickerKey;
  int16_t pickRow = 1;
  int16_t pickTop = 1;

  std::string diskLabel;

  int16_t FirstFileLine() const { return static_cast<int16_t>(nonFileCount + 1); }
  int16_t LastFileLine() const { return static_cast<int16_t>(nonFileCount + fileCount); }
};

}  // namespace txpc::util
