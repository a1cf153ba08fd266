#pragma once
// ShowHelp: a help file shown full screen inside the calling program's window,
// twenty 60-character records a page, paged by keys or by six labelled
// buttons, left with Esc or the program's own close button at the top left.

#include <cstdint>
#include <functional>
#include <string_view>

#include "toolkit/program.h"
#include "toolkit/settings.h"
#include "toolkit/toolkit.h"

namespace txpc::toolkit {

// A help file is a sequence of these records, with no header and no trailer.
inline constexpr int kHelpRecordBytes = 60;
inline constexpr int kHelpPageLines = 20;

// path: the directory (ending in a backslash) the system font is loaded from;
// helpFile: the help file's full name; colour: the desktop background colour.
// The pointer is hidden on entry and on return; the caller redraws its screen.
// A missing help file shows an empty page and is not created.
void ShowHelp(ProgramContext& ctx, ShellSettings& settings, std::string_view path, std::string_view helpFile,
              int16_t colour);

// What a program's own help viewer does its own way: how it makes sure of the
// system font before the title is drawn, where its title bar ends and the
// title itself.
struct HelpLook {
  std::function<void()> loadFont;
  int16_t titleBarRight = 580;
  std::string_view title = "H e l p !!";
};
// The viewer with helpFile opened by the name given (the current directory
// unless it names another).
void ShowHelpWith(ProgramContext& ctx, ShellSettings& settings, std::string_view helpFile, int16_t colour,
                  const HelpLook& look);

}  // namespace txpc::toolkit
