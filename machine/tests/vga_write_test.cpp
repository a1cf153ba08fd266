// The write and read paths of the planar screen, driven through ports and the
// A000h window as a program drives them, checked pixel by pixel.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "machine/tests/vga_test_support.h"

namespace txpc::machine {
namespace {

using testing::FixedClockConfig;
using testing::Gc;
using testing::MapMask;

constexpr uint16_t kScreen = 0xA000;

// What the test controls of the registers, and an independent model of one
// byte column (8 pixels) written with them: per pixel and per plane, as the
// hardware manual states the rules, with no shortcuts shared with the device.
struct Registers {
  // The defaults describe a plain write: the data byte goes to all four planes unrotated and
  // unmasked, so a 1 bit gives colour 15 and a 0 bit colour 0.
  uint8_t mapMask = 0x0F;
  uint8_t setReset = 0;
  uint8_t enableSetReset = 0;
  uint8_t rotate = 0;    // 0-7
  uint8_t function = 0;  // 0 replace, 1 AND, 2 OR, 3 XOR
  uint8_t writeMode = 0;
  uint8_t bitMask = 0xFF;
};

using Pixels = std::array<uint8_t, 8>;  // colour indices, leftmost first

// Works out the 8 pixels after one write. `latched` is what the last read loaded and `old` is what
// the target column held. A pixel outside the bit mask takes its latch, while a plane outside the
// map mask keeps its old bit, so the two must stay separate.
Pixels ModelWrite(const Pixels& latched, const Pixels& old, const Registers& r, uint8_t data) {
  // Rotates right: A5h by 3 becomes B4h. The & 7 turns the left shift for rotate 0 into 0 instead
  // of 8.
  const uint8_t rotated = static_cast<uint8_t>((data >> r.rotate) | (data << ((8 - r.rotate) & 7)));
  Pixels result = old;
  for (int x = 0; x < 8; ++x) {
    const int bit = 7 - x;
    bool masked = ((r.bitMask >> bit) & 1) != 0;
    // In write mode 3 the rotated data byte narrows the bit mask and the colour comes from
    // set/reset, whatever enableSetReset says.
    if (r.writeMode == 3) masked = masked && ((rotated >> bit) & 1) != 0;
    for (int plane = 0; plane < 4; ++plane) {
      if (((r.mapMask >> plane) & 1) == 0) continue;
      const int latch = (latched[x] >> plane) & 1;
      int value = 0;
      switch (r.writeMode) {
        case 0:
          value = ((r.enableSetReset >> plane) & 1) ? (r.setReset >> plane) & 1 : (rotated >> bit) & 1;
          break;
        case 1:
          value = latch;
          break;
        case 2:
          value = (data >> plane) & 1;
          break;
        default:
          value = (r.setReset >> plane) & 1;
          break;
      }
      // Write mode 1 copies the latches as they are, past both the function and the bit mask.
      if (r.writeMode != 1) {
        if (r.function == 1) value &= latch;
        if (r.function == 2) value |= latch;
        if (r.function == 3) value ^= latch;
        // Must follow the function: a masked-out pixel gets the bare latch, not the combined
        // value.
        if (!masked) value = latch;
      }
      result[x] = static_cast<uint8_t>((result[x] & ~(1 << plane)) | (value << plane));
    }
  }
  return result;
}

// Each test gets its own machine, switched to mode 12h before the body runs. Tests paint known
// pixels, program the registers, read to load the latches, write, and compare the pixels. Paint
// resets the registers, so Program has to come after it.
class VgaWriteTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::SetMode(machine_, 0x12); }

  // Paints the 8 pixels of byte column `offset` plane by plane (map mask, write mode 0).
  void Paint(uint16_t offset, const Pixels& pixels) {
    Program(Registers{});
    for (int plane = 0; plane < 4; ++plane) {
      uint8_t bits = 0;
      // Gathers one plane's bit from the 8 pixels, leftmost into bit 7. For kRainbow, plane 0
      // gives 55h, plane 1 33h, and planes 2 and 3 0Fh.
      for (int x = 0; x < 8; ++x) bits |= ((pixels[x] >> plane) & 1) << (7 - x);
      MapMask(machine_, static_cast<uint8_t>(1 << plane));
      machine_.Poke8(kScreen, offset, bits);
    }
    // Only the map mask changed in the loop, so this brings back the full set of defaults.
    MapMask(machine_, 0x0F);
  }

  Pixels Read(int x0, int y) const {
    Pixels pixels{};
    for (int x = 0; x < 8; ++x) pixels[x] = machine_.Vga().PixelIndex(x0 + x, y);
    return pixels;
  }

  void Program(const Registers& r) {
    MapMask(machine_, r.mapMask);
    Gc(machine_, 0, r.setReset);
    Gc(machine_, 1, r.enableSetReset);
    Gc(machine_, 3, static_cast<uint8_t>(r.function << 3 | r.rotate));
    // Writing the whole mode register also clears bit 3, which puts reads back in read mode 0.
    Gc(machine_, 5, r.writeMode);
    Gc(machine_, 8, r.bitMask);
  }

  Machine machine_{FixedClockConfig()};
};

// One hex digit per pixel makes a failure readable as a row of colours. Indices must be below 16.
std::string Show(const Pixels& p) {
  std::string s;
  for (uint8_t c : p) s += "0123456789ABCDEF"[c];
  return s;
}

// Eight different colours, so a pixel that is moved or swapped shows up.
constexpr Pixels kRainbow{0, 1, 2, 3, 12, 13, 14, 15};

TEST_F(VgaWriteTest, SetResetThroughTheBitMaskChangesOnlyMaskedPixels) {
  struct Case {
    uint8_t colour;
    uint8_t bitMask;
    Pixels expected;
  };
  // The leftmost pixel belongs to bit 7: mask 81h changes the first and last pixel, 3Ch the middle
  // four.
  const Case cases[] = {
      {9, 0xFF, {9, 9, 9, 9, 9, 9, 9, 9}},      {9, 0x00, kRainbow},
      {4, 0x81, {4, 1, 2, 3, 12, 13, 14, 4}},   {0, 0x3C, {0, 1, 0, 0, 0, 0, 14, 15}},
      {15, 0x07, {0, 1, 2, 3, 12, 15, 15, 15}},
  };
  for (const Case& c : cases) {
    const uint16_t offset = 100 * 80 + 10;  // pixels (80..87, 100)
    Paint(offset, kRainbow);
    Program(Registers{.setReset = c.colour, .enableSetReset = 0x0F, .bitMask = c.bitMask});
    (void)machine_.Peek8(kScreen, offset);  // load the latches
    machine_.Poke8(kScreen, offset, 0x00);  // the byte written does not matter
    EXPECT_EQ(Show(Read(80, 100)), Show(c.expected))
        << "colour " << int(c.colour) << " mask " << int(c.bitMask);
  }
}

TEST_F(VgaWriteTest, WriteMode2PutsTheColoursPlaneBitsUnderTheBitMask) {
  struct Case {
    uint8_t data;
    uint8_t bitMask;
    Pixels expected;
  };
  const Case cases[] = {
      {0x0A, 0xF0, {10, 10, 10, 10, 12, 13, 14, 15}},
      {0xF5, 0x01, {0, 1, 2, 3, 12, 13, 14, 5}},  // only the low four bits count
      {0x03, 0xFF, {3, 3, 3, 3, 3, 3, 3, 3}},
      {0x0E, 0x00, kRainbow},
  };
  for (const Case& c : cases) {
    Paint(0, kRainbow);
    Program(Registers{.writeMode = 2, .bitMask = c.bitMask});
    (void)machine_.Peek8(kScreen, 0);
    // The pixels outside the mask come from the latches, so without the read just before they
    // would show whatever was read last.
    machine_.Poke8(kScreen, 0, c.data);
    EXPECT_EQ(Show(Read(0, 0)), Show(c.expected)) << "data " << int(c.data) << " mask " << int(c.bitMask);
  }
}

TEST_F(VgaWriteTest, MapMaskGatesPlanes) {
  Paint(0, {0, 0, 0, 0, 15, 15, 15, 15});
  // Planes 0 and 2 receive FFh. The left pixels go from 0 to 5, and the right ones already have
  // those bits.
  MapMask(machine_, 0x05);
  machine_.Poke8(kScreen, 0, 0xFF);
  EXPECT_EQ(Show(Read(0, 0)), Show({5, 5, 5, 5, 15, 15, 15, 15}));
  MapMask(machine_, 0x00);
  machine_.Poke8(kScreen, 0, 0x00);
  EXPECT_EQ(Show(Read(0, 0)), Show({5, 5, 5, 5, 15, 15, 15, 15}));
  MapMask(machine_, 0x08);
  // Only plane 3 changes: the left pixels gain 8, 5 to 13 (D), and the right ones lose it, 15 to
  // 7.
  machine_.Poke8(kScreen, 0, 0xF0);
  EXPECT_EQ(Show(Read(0, 0)), "DDDD7777");
}

TEST_F(VgaWriteTest, EveryPathMatchesThePixelModel) {
  // Background and latch source differ at every pixel, so a device that mixes the two up cannot
  // pass by chance.
  const Pixels background{5, 0, 15, 7, 8, 3, 10, 12};
  const Pixels latchSource{1, 2, 4, 8, 9, 6, 11, 14};
  // Covers the four write modes and the four functions, with several masks. In the write mode 1
  // case plane 2 is gated off: for the fourth pixel, latch 8 over old 7 gives 8 + 4 = 12.
  const Registers cases[] = {
      {},
      {.mapMask = 0x06, .rotate = 3},
      {.setReset = 0x0C, .enableSetReset = 0x05, .rotate = 1, .bitMask = 0x5A},
      {.setReset = 0x0B, .enableSetReset = 0x0F, .function = 1, .bitMask = 0xF0},
      {.setReset = 0x03, .enableSetReset = 0x0F, .function = 2},
      {.setReset = 0x09, .enableSetReset = 0x0F, .function = 3, .bitMask = 0x3C},
      {.mapMask = 0x0B, .writeMode = 1},
      {.function = 3, .writeMode = 2, .bitMask = 0x99},
      {.mapMask = 0x07, .function = 1, .writeMode = 2, .bitMask = 0xE7},
      {.setReset = 0x0E, .rotate = 2, .writeMode = 3, .bitMask = 0xFC},
      {.setReset = 0x06, .function = 2, .writeMode = 3},
  };
  for (const uint8_t data : {0x00, 0xA5, 0x3C, 0xFF}) {
    for (size_t i = 0; i < std::size(cases); ++i) {
      // Latches from one byte column, the write into another: the written
      // column's old pixels show only through the map mask.
      Paint(1, latchSource);
      Paint(2, background);
      // Programmed after both paints, because Paint would overwrite these registers.
      Program(cases[i]);
      (void)machine_.Peek8(kScreen, 1);
      machine_.Poke8(kScreen, 2, data);
      const Pixels expected = ModelWrite(latchSource, background, cases[i], data);
      EXPECT_EQ(Show(Read(16, 0)), Show(expected)) << "case " << i << " data " << int(data);
    }
  }
}

TEST_F(VgaWriteTest, ReadModesAnswerFromTheLatches) {
  Paint(0, {0, 7, 7, 2, 15, 7, 0, 3});
  Gc(machine_, 4, 1);  // read map 1
  // Read mode 0 returns one plane; plane 1 is set in the pixels coloured 7, 7, 2, 15, 7 and 3.
  EXPECT_EQ(machine_.Peek8(kScreen, 0), 0b01111101);
  Gc(machine_, 5, 0x08);  // read mode 1
  Gc(machine_, 2, 7);     // colour compare 7
  // Read mode 1 sets a bit where the pixel equals the compare colour: the second, third and sixth
  // pixels are 7.
  EXPECT_EQ(machine_.Peek8(kScreen, 0), 0b01100100);
  Gc(machine_, 7, 0x03);  // compare planes 0 and 1 only: 3 and 7 and 15 match
  EXPECT_EQ(machine_.Peek8(kScreen, 0), 0b01101101);
  Gc(machine_, 7, 0x00);  // no plane matters: every pixel matches
  EXPECT_EQ(machine_.Peek8(kScreen, 0), 0xFF);
  // The latches hold all four planes whatever the read mode returned, with plane 3 in the top byte
  // and plane 0 in the lowest.
  EXPECT_EQ(machine_.Vga().Latches(), 0x08'6C'7D'6Du);
}

TEST_F(VgaWriteTest, LatchesReloadOnEveryRead) {
  Paint(3, {1, 1, 1, 1, 1, 1, 1, 1});
  Paint(4, {6, 6, 6, 6, 6, 6, 6, 6});
  Program(Registers{.writeMode = 1});
  (void)machine_.Peek8(kScreen, 3);
  (void)machine_.Peek8(kScreen, 4);
  // Both columns were read, and the second read replaced the first one's latches, so colour 6 is
  // copied.
  machine_.Poke8(kScreen, 5, 0);  // write mode 1 copies the latches
  EXPECT_EQ(Show(Read(40, 0)), "66666666");
}

TEST_F(VgaWriteTest, RegistersReadBackAndOnlyTheirBitsExist) {
  Gc(machine_, 3, 0xFF);
  machine_.Out8(0x3CE, 3);
  // Three rotate bits and two function bits make 1Fh.
  EXPECT_EQ(machine_.In8(0x3CF), 0x1F);
  // A word write sends the index, 02h, and then the value F7h, of which the map mask keeps the low
  // four bits.
  machine_.Out16(0x3C4, 0xF702);
  EXPECT_EQ(machine_.In8(0x3C5), 0x07);
  EXPECT_EQ(machine_.In8(0x3C4), 0x02);
}

TEST(VgaWindowTest, TextModeLeavesTheGraphicsWindowUnanswered) {
  Machine machine(FixedClockConfig());  // power-on: text mode
  machine.Poke8(kScreen, 0, 0x55);
  EXPECT_EQ(machine.Peek8(kScreen, 0), 0xFF);
  testing::SetMode(machine, 0x12);
  // The visible screen uses 480 * 80 = 38,400 bytes, so this write lands in plane memory and
  // nowhere on screen.
  machine.Poke8(kScreen, 0xFFFF, 0xFF);
  EXPECT_EQ(machine.Vga().PixelIndex(639, 479), 0) << "offset FFFFh lies beyond the visible screen";
  EXPECT_EQ(machine.Vga().DisplayPlanes().Word(0xFFFF), 0xFFFFFFFFu);
}

TEST(VgaStatusTest, InputStatusTogglesAndChargesAPoll) {
  Machine machine(FixedClockConfig());
  const uint64_t before = machine.Clock().NowUs();
  const uint8_t first = machine.In8(0x3DA);
  const uint8_t second = machine.In8(0x3DA);
  // Bits 0 and 3, display enable and vertical retrace, both flip between two reads, so a loop
  // waiting for either one ends.
  EXPECT_EQ((first ^ second) & 0x09, 0x09);
  EXPECT_EQ(machine.Clock().NowUs() - before, 2u * machine.Config().pollQuantumUs);
}

TEST(VgaDacTest, DefaultPaletteAndEntriesThroughThePorts) {
  Machine machine(FixedClockConfig());
  const Dac& dac = machine.Vga().ColourDac();
  const std::pair<int, uint32_t> defaults[] = {
      {0, 0xFF000000}, {1, 0xFFAA0000},  {6, 0xFF0055AA},  {7, 0xFFAAAAAA},
      {8, 0xFF555555}, {12, 0xFF5555FF}, {14, 0xFF55FFFF}, {15, 0xFFFFFFFF},
  };
  for (const auto& [index, rgba] : defaults)
    EXPECT_EQ(dac.PixelRgba(static_cast<uint8_t>(index)), rgba) << index;
  machine.Out8(0x3C8, 0x3F);  // the DAC entry of colour 15
  for (uint8_t component : {0x3F, 0x00, 0x20}) machine.Out8(0x3C9, component);
  // DAC components have 6 bits and widen by repeating their top bits: 20h becomes 82h and 3Fh
  // becomes FFh. Blue lands above green and red in the packed value.
  EXPECT_EQ(dac.PixelRgba(15), 0xFF8200FFu);
  // Writing 3C7h selects the entry to read; reading that port then gives 3 for the read state.
  machine.Out8(0x3C7, 0x3F);
  EXPECT_EQ(machine.In8(0x3C7), 0x03);
  EXPECT_EQ(machine.In8(0x3C9), 0x3F);
  EXPECT_EQ(machine.In8(0x3C9), 0x00);
  EXPECT_EQ(machine.In8(0x3C9), 0x20);
  testing::SetMode(machine, 0x12);
  EXPECT_EQ(dac.PixelRgba(15), 0xFFFFFFFFu) << "a mode set loads the default colours";
}

TEST(VgaDacTest, WriteIndexMovesOnAndThePixelMaskGatesEntries) {
  Machine machine(FixedClockConfig());
  const Dac& dac = machine.Vga().ColourDac();
  machine.Out8(0x3C8, 0x01);
  // The first three bytes complete entry 1 and the last two begin entry 2, which still lacks its
  // blue.
  for (uint8_t component : {0x10, 0x20, 0x30, 0x3F, 0x3F}) machine.Out8(0x3C9, component);
  EXPECT_EQ(machine.In8(0x3C8), 0x02) << "the index moves on after blue";
  EXPECT_EQ(machine.In8(0x3C7), 0x00) << "writing";
  EXPECT_EQ(dac.PixelRgba(2), 0xFF00AA00u) << "entry 2 changes only when its blue comes";
  EXPECT_EQ(dac.PixelRgba(1), 0xFFC38241u);
  // The mask is ANDed with the DAC index at lookup: 01h & 3Eh = 0 and 3Fh & 3Eh = 3Eh. The stored
  // entries do not change.
  machine.Out8(0x3C6, 0x3E);  // entry 1 masked to entry 0
  EXPECT_EQ(machine.In8(0x3C6), 0x3E);
  EXPECT_EQ(dac.PixelRgba(1), 0xFF000000u);
  EXPECT_EQ(dac.PixelRgba(15), 0xFF55FFFFu) << "entry 3Fh masked to 3Eh, yellow";
}

}  // namespace
}  // namespace txpc::machine
