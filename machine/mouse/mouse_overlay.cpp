/*
 * Draws the mouse pointer over a finished frame and tells which pixels it covers. Drawing, area
 * and look all use the driver's position, masks and visibility together with the VGA's current
 * mode. Graphics mode gives a 16x16 picture placed by its hot spot, text mode one recoloured
 * character cell. The screen under the pointer is read from the VGA or from text memory, not from
 * the frame, so drawing twice on an unchanged screen does not invert twice.
 */
#include "machine/frame.h"
#include "machine/mouse/mouse.h"
#include "machine/vga/bios_video_data.h"
#include "machine/vga/render.h"
#include "machine/vga/vga.h"

namespace txpc::machine {
namespace {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kTextCellUnits = 8;
constexpr int kTextCellWidth = 8;
constexpr int kTextCellHeight = 16;
constexpr int kPointerSize = 16;

}  // namespace

void Mouse::DrawOverlay(Frame& frame) {
  if (!PointerVisible()) return;
  if (machine_.Vga().GraphicsMode()) {
    DrawGraphicsPointer(frame);
  } else {
    DrawTextPointer(frame);
  }
}

Mouse::OverlayLook Mouse::Look() const {
  return OverlayLook{PointerVisible(),
                     machine_.Vga().GraphicsMode(),
                     x_.position,
                     y_.position,
                     hotX_,
                     hotY_,
                     andMask_,
                     xorMask_,
                     textScreenMask_,
                     textCursorMask_};
}

FrameArea Mouse::OverlayArea() const {
  if (!PointerVisible()) return {};
  if (machine_.Vga().GraphicsMode()) {
    // The hot spot lands on the position, and the area is not clipped: position 0 with hot spot 8
    // starts at -8.
    const int left = x_.position - hotX_;
    const int top = y_.position - hotY_;
    return FrameArea{left, top, left + kPointerSize, top + kPointerSize};
  }
  // Dividing first snaps to a whole cell, whose units are 8 high but drawn 16 high: y 100 is row
  // 12, top 192.
  const int left = x_.position / kTextCellUnits * kTextCellWidth;
  const int top = y_.position / kTextCellUnits * kTextCellHeight;
  return FrameArea{left, top, left + kTextCellWidth, top + kTextCellHeight};
}

// Each pointer pixel works on the colour index under it as the driver's own
// drawing would on the planes: AND keeps or clears it, XOR then inverts it.
void Mouse::DrawGraphicsPointer(Frame& frame) {
  const Vga& vga = machine_.Vga();
  const int left = x_.position - hotX_;
  const int top = y_.position - hotY_;
  for (int row = 0; row < 16; ++row) {
    const int y = top + row;
    if (y < 0 || y >= frame.height) continue;
    for (int column = 0; column < 16; ++column) {
      const int x = left + column;
      if (x < 0 || x >= frame.width) continue;
      const uint16_t bit = static_cast<uint16_t>(0x8000 >> column);
      const uint8_t under = vga.PixelIndex(x, y);
      // AND 1 with XOR 1 inverts the low four bits, so index 3 becomes 12; AND 0 gives 0, or 15
      // with XOR 1.
      const uint8_t kept = (andMask_[row] & bit) != 0 ? under : 0;
      const auto index = static_cast<uint8_t>(kept ^ ((xorMask_[row] & bit) != 0 ? 0x0F : 0));
      frame.rgba[static_cast<size_t>(y) * frame.width + x] = vga.ColourDac().PixelRgba(index);
    }
  }
}

// The cell under the pointer is drawn with its character and attribute passed
// through the screen mask (AND) and the cursor mask (XOR).
void Mouse::DrawTextPointer(Frame& frame) {
  const int column = x_.position / kTextCellUnits;
  const int row = y_.position / kTextCellUnits;
  // A program's limits can let the position run past the 80x25 grid.
  if (column >= kTextColumns || row >= kTextRows) return;
  Memory& memory = machine_.Memory();
  const uint32_t page = memory.Read16(bios_video::kPageOffset);
  const uint32_t at =
      bios_video::kTextMemory + (page + (row * kTextColumns + column) * 2) % bios_video::kTextMemoryBytes;
  const uint16_t cell = static_cast<uint16_t>(memory.Read8(at) | memory.Read8(at + 1) << 8);
  // The character is the low byte. With the reset masks, cell 0741h stays 0741h after the AND and
  // becomes 7041h after the XOR: same character, colours swapped.
  const uint16_t shown = (cell & textScreenMask_) ^ textCursorMask_;
  RenderTextCell(machine_, frame, column, row, static_cast<uint8_t>(shown), static_cast<uint8_t>(shown >> 8));
}

}  // namespace txpc::machine
