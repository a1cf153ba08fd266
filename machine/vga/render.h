#pragma once
// Turns video memory into RGBA pixels on demand: the 640x480 graphics screen
// from the planes, or the 80x25 text screen (640x400, 8x16 cells in the ROM
// font) with the BIOS cursor and blinking characters.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace txpc::machine {

class Machine;
struct Frame;
class FrameChanges;

void RenderScreen(Machine& machine, Frame& frame);

// Draws one cell of a rendered text screen as if it held this character and
// attribute (the mouse's text pointer); video memory is not touched.
void RenderTextCell(Machine& machine, Frame& frame, int column, int row, uint8_t code, uint8_t attribute);

// Renders the screen again only where it changed since the last call: the
// graphics screen's scan lines that were written, the text screen's rows whose
// characters, attributes, blinking or cursor changed; all of it after a mode
// change or a palette change. The frame comes out as RenderScreen renders it.
class ScreenRenderer {
 public:
  // frame: the one the last call brought up to date. changes: reset to the
  // frame's size, then given each row rendered again.
  void Update(Machine& machine, Frame& frame, FrameChanges& changes);

 private:
  bool graphics_ = false;
  std::array<uint32_t, 16> palette_{};
  uint64_t planeChanges_ = 0;
  std::vector<std::string> textRows_;  // what each text row was drawn from
};

}  // namespace txpc::machine
