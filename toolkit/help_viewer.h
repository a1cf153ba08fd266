#pragma once
// ShowHelp: a help file shown full screen inside the calling program's window,
// twenty 60-character records a page, paged by keys or by six labelled
// buttons, left with Esc or the program's own close button at the top left.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/program.h"
#include "toolkit/settings.h"
#include "toolkit/toolkit.h"

namespace txpc::toolkit {

// A help file is a sequence of these records, with no header and no trailer.
inline constexpr int kHelpRecordBytes = 60;
inline constexpr int kHelpPageLines = 20;

// What a key or a button asks of a help viewer.
enum class HelpCommand { kUp, kDown, kPageUp, kPageDown, kHome, kEnd, kClose, kRedraw };

// The help file's records, each 60 characters; the count is the file length
// over 60, rounded. A missing file has none (and is not created).
std::vector<std::string> ReadHelpRecords(ProgramContext& ctx, std::string_view helpFile);
// The record on a page's first line after a paging command. The largest is
// lines - 20, so the file's last record is never shown (every help viewer of
// the system pages so); never below 1.
int HelpTopAfter(HelpCommand command, int top, int lines);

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
