// PutPixel: its port writes in order, the pixel set with its neighbours kept,
// the Graphics Controller back in the state the runtime's statements expect;
// the 256-colour and CGA forms on a memory of their own.

#include "iconutil/put_pixel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "iconutil/tests/icon_fixture.h"
#include "machine/machine.h"
#include "runtime/runtime.h"

namespace txpc::iconutil::testing {
namespace {

using PortWrite = std::pair<uint16_t, uint8_t>;

// The machine with its port writes recorded.
struct RecordingBus {
  machine::Machine& pc;
  std::vector<PortWrite> writes;
  uint8_t Peek8(uint16_t seg, uint16_t off) { return pc.Peek8(seg, off); }
  void Poke8(uint16_t seg, uint16_t off, uint8_t value) { pc.Poke8(seg, off, value); }
  void Out8(uint16_t port, uint8_t value) {
    writes.emplace_back(port, value);
    pc.Out8(port, value);
  }
};

TEST(PutPixel, WritesModeTwoThroughTheBitMaskAndPutsTheRegistersBack) {
  IconPc pc;
  std::vector<PortWrite> writes;
  pc.Run([&](IconContext& ctx) {
    runtime::Graphics& gfx = ctx.rt.Graphics();
    gfx.Line(440, 90, 455, 100, 9, runtime::LineShape::kFilledBox);
    RecordingBus bus{ctx.machine, {}};
    PutPixelOn(bus, 445, 95, 0x10C);  // the low byte is the colour
    writes = bus.writes;
  });
  const std::vector<PortWrite> expected = {{0x3CE, 8}, {0x3CF, 0x04}, {0x3CE, 5}, {0x3CF, 2},
                                           {0x3CE, 3}, {0x3CF, 0},    {0x3CE, 8}, {0x3CF, 0xFF},
                                           {0x3CE, 5}, {0x3CF, 0},    {0x3CE, 3}, {0x3CF, 0}};
  EXPECT_EQ(writes, expected);
  machine::HeadlessMachine& hm = pc.Hm();
  EXPECT_EQ(hm.PixelIndex(445, 95), 12);
  for (const int x : {440, 444, 446, 447, 448, 455}) EXPECT_EQ(hm.PixelIndex(x, 95), 9) << x;
  EXPECT_EQ(hm.PixelIndex(445, 94), 9);
  EXPECT_EQ(hm.PixelIndex(445, 96), 9);
}

TEST(PutPixel, LeavesNoRegisterThatChangesTheNextStatement) {
  IconPc pc;
  pc.Run([&](IconContext& ctx) {
    PutPixel(ctx.machine, 100, 100, 14);
    // A statement after it draws as if PutPixel had never run.
    ctx.rt.Graphics().Line(96, 101, 111, 101, 5);
  });
  EXPECT_EQ(pc.Hm().PixelIndex(100, 100), 14);
  for (int x = 96; x <= 111; ++x) EXPECT_EQ(pc.Hm().PixelIndex(x, 101), 5) << x;
  EXPECT_EQ(pc.Hm().PixelIndex(99, 100), 0);
  EXPECT_EQ(pc.Hm().PixelIndex(101, 100), 0);
}

// A memory of bytes and a BIOS mode byte, for the other video modes.
struct MemoryBus {
  uint8_t mode = 0;
  std::map<std::pair<uint16_t, uint16_t>, uint8_t> bytes;
  std::vector<PortWrite> writes;
  uint8_t Peek8(uint16_t seg, uint16_t off) {
    if (seg == kBiosDataSegment && off == kVideoModeByte) return mode;
    return bytes[{seg, off}];
  }
  void Poke8(uint16_t seg, uint16_t off, uint8_t value) { bytes[{seg, off}] = value; }
  void Out8(uint16_t port, uint8_t value) { writes.emplace_back(port, value); }
};

struct ModeCase {
  uint8_t mode;
  int16_t x, y, colour;
  uint16_t seg, off;
  uint8_t before, after;
};

TEST(PutPixel, TheOtherModesWriteTheirOwnByteAndKeepItsOtherPixels) {
  const std::vector<ModeCase> cases = {
      {0x13, 5, 2, 0x1FE, 0xA000, 2 * 320 + 5, 0x00, 0xFE}, {0x06, 9, 0, 1, 0xB800, 1, 0x00, 0x40},
      {0x06, 9, 3, 0, 0xB800, 0x2000 + 80 + 1, 0xFF, 0xBF}, {0x04, 6, 1, 2, 0xB800, 0x2000 + 1, 0xFF, 0xFB},
      {0x05, 3, 4, 3, 0xB800, 2 * 80, 0x00, 0x03},
  };
  for (const ModeCase& c : cases) {
    MemoryBus bus;
    bus.mode = c.mode;
    bus.bytes[{c.seg, c.off}] = c.before;
    PutPixelOn(bus, c.x, c.y, c.colour);
    const uint8_t written = bus.bytes[{c.seg, c.off}];
    EXPECT_EQ(written, c.after) << "mode " << int{c.mode} << " (" << c.x << "," << c.y << ")";
    EXPECT_TRUE(bus.writes.empty());
  }
}

}  // namespace
}  // namespace txpc::iconutil::testing
