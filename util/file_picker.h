#pragma once
// FileListPicker, the interactive heart of TX_UTIL's window: a page of up to
// 16 list lines with a cursor and the column of seven glyph buttons beside
// them. It polls the keyboard and the mouse until the user picks a line, tags
// or untags all files, clicks a tool, asks for help, switches or edits the
// tool page, or leaves, and tells which through pickerCode. The tool grid's
// hover and the status line are in tool_grid.h.

#include <cstdint>
#include <string>
#include <string_view>

#include "util/file_list.h"
#include "util/tool_grid.h"
#include "util/utility_state.h"

namespace txpc::util {

// pickerCode on return; 2 to 16 are the tool cells' codes.
inline constexpr int16_t kPickerSetupRun = -10;  // TX_SETUP has run: read the tools again
inline constexpr int16_t kPickerLeave = 0;       // Esc, the exit icon, Tab, the title bar
inline constexpr int16_t kPickerLine = 1;        // Enter (key, button, line click), "+" or "-"
inline constexpr int16_t kPickerHelp = 17;       // F10 or the help icon

// The list is lines 1 to n = list.size() - 1; n may be 0 (then Enter, "+" and
// "-" have nothing to act on and are ignored, and selectedLine is 0 on every
// ending). top, left, bottom: the text row of the first line, the text column
// before the list, the last text row. pickRow 1 or less on entry draws the
// panels as well. selectedLine is the cursor's line after Enter, "+" and "-",
// and 0 after Esc and Tab; pickerKey ("\r", "+" or "-") is set by those
// endings only. On the Enter ending (a line, a tool cell, TX_SETUP) the
// cursor moves one line down for the next call. Every ending but Esc and Tab
// leaves the pointer shown, as the picker found it.
void FileListPicker(UtilContext& ctx, FileList& list, std::string_view header, int16_t& selectedLine,
                    std::string& pickerKey, int16_t& pickerCode, int16_t top, int16_t left, int16_t bottom,
                    int16_t& pickRow, int16_t& pickTop, int16_t& toolsPage, const ToolTexts& toolText,
                    const ToolTexts& toolIcon, std::string_view homePath);

}  // namespace txpc::util
