#pragma once
// TX_VIEW's paging viewer: a text file of any size shown a page at a time,
// with only the page's lines in memory. The LineOffsetIndex remembers where
// each line starts (entry k is 1 plus line k's file position), so any line is
// read again by seeking to it; while no key is given the viewer reads one line
// ahead per keyboard poll until the index covers the file or line 16,383.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/toolkit.h"
#include "viewer/viewer_context.h"

namespace txpc::viewer {

inline constexpr int16_t kIndexEntries = 16384;
// The most one read takes from the file; longer lines are joined from pieces.
inline constexpr uint16_t kReadBufferBytes = 82;
// A line is not joined further once the string space left would fall below this.
inline constexpr uint32_t kTextStorageReserveBytes = 2048;
inline constexpr int16_t kTextStorageShort = 14;
// The longest line the viewer holds once its tabs are expanded: its length and
// the column one past it (where Right stops) are 16-bit numbers.
inline constexpr size_t kLongestLineChars = 32766;

// Shows viewFileName (trimmed and upper-cased here) in rows rows of width
// columns below the cursor's row, from the cursor's column, until Esc.
// printRequest := 1 when the user asked for printing (P, or the key line's
// "(P)rint"). colour is replaced by the page attribute 30h; filter not 0 clears
// bit 7 and blanks control characters; mode 0 opens, views and closes the file.
// On return the file is closed and the pointer hidden; dosErrorNumber tells of
// an open failure, or 14 when text storage ran short.
void ViewTextFile(ViewerContext& ctx, std::string_view viewFileName, int16_t width, int16_t rows,
                  int16_t colour, int16_t filter, int16_t mode, int16_t mousePresent, int16_t& printRequest);

// Each tab becomes blanks up to the next tab stop (positions 1, 1 + tabWidth, ...).
std::string ExpandTabs(std::string_view line, int16_t tabWidth);
// Tabs expanded; with filter not 0, bit 7 cleared and control characters blanked.
void PrepareViewLine(std::string& line, int16_t filter);

// Reads the next whole line, joining the pieces of a line longer than the
// buffer. False, with dosErrorNumber 14, when the string space left beside
// heldBytes would fall below the reserve before a piece.
bool ReadJoinedLine(ViewerContext& ctx, int16_t handle, toolkit::MachineBuffer buffer, size_t heldBytes,
                    std::string& line);

}  // namespace txpc::viewer
