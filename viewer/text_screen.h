#pragma once
// TX_VIEW's direct text-screen output: blocks of lines and single texts
// written straight into the text screen's video memory (with the retrace wait
// a plain CGA needs against snow), the conversions between colours and text
// attributes and between mouse coordinates and text cells, and the small text
// routines the line preparation uses.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/toolkit.h"

namespace txpc::machine {
class Machine;
}  // namespace txpc::machine

namespace txpc::viewer {

// What the first detection found, kept for the rest of the running program.
struct VideoState {
  int16_t adapterType = 0;  // 0 = not yet detected; 1 MDA, 2 Hercules, 3 CGA, 4 and up EGA class
  uint16_t segment = 0xB800;
  uint16_t cgaStatusPort = 0;  // 3DAh on a plain CGA, else 0: no retrace wait
  int16_t cellWidth = 0;       // mouse units a text cell
  int16_t cellHeight = 0;
};

// Passed to the screen writers: keep the attributes on screen, write characters only.
inline constexpr int16_t kKeepAttributes = 0xFF;

// Writes n rows (1 to 255) from the cursor's row and column of page 0, one a
// text from lines[0] on: the characters from position startPosition (from 1)
// on, at most width of them, then blanks up to width cells. The cursor stays.
void FastPrintLines(toolkit::ProgramContext& ctx, VideoState& video, std::span<const std::string> lines,
                    int16_t n, int16_t startPosition, int16_t width, int16_t attribute);
// Writes text from the cursor cell of the active page on, running into the
// next row at a row's end, with the pointer hidden meanwhile. The cursor stays.
void PrintAtCursor(toolkit::ProgramContext& ctx, VideoState& video, std::string_view text, int16_t attribute);

// Where the next cell is stored in the text screen.
struct CellWriter {
  machine::Machine& pc;
  const VideoState& video;
  uint16_t offset = 0;
};
void PokeChar(CellWriter& at, uint8_t character);
void PokeCharAttr(CellWriter& at, uint8_t character, uint8_t attribute);

// Foreground 0 to 31 (16 and up blink) and background 0 to 7 to an attribute.
int16_t MakeAttr(int16_t foreground, int16_t background);
void SplitAttr(int16_t attribute, int16_t& foreground, int16_t& background);

// Keeps the pointer inside the cell rectangle (rows and columns from 1).
void MouseTextWindow(toolkit::ProgramContext& ctx, VideoState& video, int16_t top, int16_t left,
                     int16_t bottom, int16_t right);
// The pointer's cell (from 1) and the button bits (1 left, 2 right, 4
// middle); all 0 without a mouse.
void MouseGetTextPos(toolkit::ProgramContext& ctx, VideoState& video, int16_t& column, int16_t& row,
                     int16_t& buttons);

// Fills the adapter type, video segment and CGA status port, once.
void DetectVideo(machine::Machine& pc, VideoState& video);
// Fills the mouse cell width and height.
void CellMetrics(machine::Machine& pc, VideoState& video);

// Non-overlapping occurrences of pattern in text; "?" matches any character.
int16_t CountMatches(std::string_view text, std::string_view pattern);
void StripHighBits(std::string& text);
// Every character below 32 becomes replacement's first character, or a blank.
void ReplaceControlChars(std::string& text, std::string_view replacement);

}  // namespace txpc::viewer
