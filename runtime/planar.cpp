/*
 * Draws and reads pixels on the four-plane VGA screen by programming the sequencer and graphics
 * controller and then touching bytes at segment A000h. Work runs in one of two register setups,
 * write mode 2 for colours and plane mode for raw plane bytes, entered when an operation needs it.
 * The current setup, planes and bit mask are remembered so that repeated port writes are skipped,
 * which holds only while nothing else changes those registers. The destructor puts the defaults
 * back.
 */
#include "runtime/planar.h"

#include "machine/machine.h"

namespace txpc::runtime {
namespace {

constexpr uint16_t kSequencer = 0x3C4;
constexpr uint16_t kGraphics = 0x3CE;
constexpr uint8_t kMapMask = 2;   // sequencer index 2
constexpr uint8_t kSetReset = 0;  // graphics controller indexes
constexpr uint8_t kEnableSetReset = 1;
constexpr uint8_t kColourCompare = 2;
constexpr uint8_t kFunction = 3;
constexpr uint8_t kReadMap = 4;
constexpr uint8_t kMode = 5;
constexpr uint8_t kDontCare = 7;
constexpr uint8_t kBitMask = 8;

// One word write sets both registers: the low byte goes to the index port, the high byte to the
// data port after it. Bit mask 0Fh goes out as 0F08h.
void Write(machine::Machine& machine, uint16_t port, uint8_t index, uint8_t value) {
  machine.Out16(port, static_cast<uint16_t>(index | (value << 8)));
}

}  // namespace

// The drawing and reading methods enter a setup before they change other registers, so kNone means
// there is nothing to restore.
PlanarScreen::~PlanarScreen() {
  if (setup_ != Setup::kNone) RestoreDefaults(machine_);
}

void PlanarScreen::RestoreDefaults(machine::Machine& machine) {
  Write(machine, kSequencer, kMapMask, 0x0F);
  Write(machine, kGraphics, kSetReset, 0x00);
  Write(machine, kGraphics, kEnableSetReset, 0x00);
  Write(machine, kGraphics, kColourCompare, 0x00);
  Write(machine, kGraphics, kFunction, 0x00);
  Write(machine, kGraphics, kReadMap, 0x00);
  Write(machine, kGraphics, kMode, 0x00);
  Write(machine, kGraphics, kDontCare, 0x0F);
  Write(machine, kGraphics, kBitMask, 0xFF);
}

void PlanarScreen::SetBitMask(uint8_t mask) {
  if (bitMask_ == mask) return;
  Write(machine_, kGraphics, kBitMask, mask);
  bitMask_ = mask;
}

void PlanarScreen::EnterWriteMode2() {
  if (setup_ == Setup::kWriteMode2) return;
  Write(machine_, kSequencer, kMapMask, 0x0F);
  Write(machine_, kGraphics, kFunction, 0x00);
  Write(machine_, kGraphics, kMode, 0x02);
  setup_ = Setup::kWriteMode2;
  // The map mask now selects all planes, so the remembered write plane is void.
  writePlane_ = -1;
}

void PlanarScreen::EnterPlaneMode() {
  if (setup_ == Setup::kPlanes) return;
  // Write mode 0 with set/reset disabled passes the processor's byte straight to the selected
  // plane.
  Write(machine_, kGraphics, kMode, 0x00);
  Write(machine_, kGraphics, kEnableSetReset, 0x00);
  Write(machine_, kGraphics, kFunction, 0x00);
  setup_ = Setup::kPlanes;
  readPlane_ = -1;
  writePlane_ = -1;
}

void PlanarScreen::SelectReadPlane(int plane) {
  EnterPlaneMode();
  if (readPlane_ == plane) return;
  Write(machine_, kGraphics, kReadMap, static_cast<uint8_t>(plane));
  readPlane_ = plane;
}

void PlanarScreen::SelectWritePlane(int plane) {
  EnterPlaneMode();
  if (writePlane_ == plane) return;
  Write(machine_, kSequencer, kMapMask, static_cast<uint8_t>(1 << plane));
  writePlane_ = plane;
}

void PlanarScreen::WriteMasked(int offset, uint8_t mask, uint8_t colour) {
  EnterWriteMode2();
  SetBitMask(mask);
  const auto off = static_cast<uint16_t>(offset);
  if (mask != 0xFF) machine_.Peek8(kSegment, off);  // load the latches: unmasked pixels keep their colour
  machine_.Poke8(kSegment, off, colour);
}

// x = 10 lies in byte 1 of its row under mask 80h >> 2 = 20h.
void PlanarScreen::SetPixel(int x, int y, uint8_t colour) {
  WriteMasked(y * kBytesPerLine + (x >> 3), static_cast<uint8_t>(0x80 >> (x & 7)), colour);
}

void PlanarScreen::FillSpan(int x1, int x2, int y, uint8_t colour) {
  const int row = y * kBytesPerLine;
  const int first = x1 >> 3;
  const int last = x2 >> 3;
  // x1 = 3 and x2 = 20 give 1Fh in byte 0, FFh in byte 1 and F8h in byte 2. Within one byte the
  // masks are combined: 2 to 5 is 3Fh & FCh = 3Ch.
  const auto leftMask = static_cast<uint8_t>(0xFF >> (x1 & 7));
  const auto rightMask = static_cast<uint8_t>(0xFF << (7 - (x2 & 7)));
  if (first == last) {
    WriteMasked(row + first, leftMask & rightMask, colour);
    return;
  }
  WriteMasked(row + first, leftMask, colour);
  for (int column = first + 1; column < last; ++column) WriteMasked(row + column, 0xFF, colour);
  WriteMasked(row + last, rightMask, colour);
}

uint8_t PlanarScreen::ReadPlaneByte(int plane, int offset) {
  SelectReadPlane(plane);
  return machine_.Peek8(kSegment, static_cast<uint16_t>(offset));
}

uint8_t PlanarScreen::ReadPixel(int x, int y) {
  const int offset = y * kBytesPerLine + (x >> 3);
  const int bit = 7 - (x & 7);
  uint8_t colour = 0;
  for (int plane = 0; plane < 4; ++plane) {
    colour |= static_cast<uint8_t>(((ReadPlaneByte(plane, offset) >> bit) & 1) << plane);
  }
  return colour;
}

std::vector<uint8_t> PlanarScreen::ReadRect(int x1, int y1, int x2, int y2) {
  const int width = x2 - x1 + 1;
  std::vector<uint8_t> colours(static_cast<size_t>(width) * (y2 - y1 + 1), 0);
  for (int plane = 0; plane < 4; ++plane) {
    size_t at = 0;
    for (int y = y1; y <= y2; ++y) {
      // Reset on each row, since the next row's first byte can have the same column number.
      int column = -1;
      uint8_t bits = 0;
      for (int x = x1; x <= x2; ++x, ++at) {
        if ((x >> 3) != column) {
          column = x >> 3;
          bits = ReadPlaneByte(plane, y * kBytesPerLine + column);
        }
        colours[at] |= static_cast<uint8_t>(((bits >> (7 - (x & 7))) & 1) << plane);
      }
    }
  }
  return colours;
}

void PlanarScreen::WritePlaneByte(int plane, int offset, uint8_t value) {
  SelectWritePlane(plane);
  SetBitMask(0xFF);
  machine_.Poke8(kSegment, static_cast<uint16_t>(offset), value);
}

void PlanarScreen::WritePlaneBits(int plane, int offset, uint8_t mask, uint8_t value) {
  if (mask == 0xFF) {
    WritePlaneByte(plane, offset, value);
    return;
  }
  SelectWritePlane(plane);
  SetBitMask(mask);
  const auto off = static_cast<uint16_t>(offset);
  // The value read is unused; the read loads the latches that supply the bits outside the mask.
  machine_.Peek8(kSegment, off);
  machine_.Poke8(kSegment, off, value);
}

void PlanarScreen::MoveBytes(int from, int to, int count) {
  for (int plane = 0; plane < 4; ++plane) {
    SelectReadPlane(plane);
    SelectWritePlane(plane);
    SetBitMask(0xFF);
    // Bytes go in ascending order, so overlapping areas copy correctly only when to lies below
    // from.
    for (int i = 0; i < count; ++i) {
      const uint8_t value = machine_.Peek8(kSegment, static_cast<uint16_t>(from + i));
      machine_.Poke8(kSegment, static_cast<uint16_t>(to + i), value);
    }
  }
}

}  // namespace txpc::runtime
