// The screen followed as it changes: the window's frame rendered again only
// where video memory or the pointer changed, the two forms of the palette
// step, and text searches answered from the last one while nothing changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "machine/frame.h"
#include "machine/frame_updater.h"
#include "machine/machine.h"
#include "machine/screen/screen_text.h"
#include "machine/tests/vga_test_support.h"
#include "machine/vga/bios_video_data.h"
#include "machine/vga/palette_step.h"
#include "machine/vga/rom_fonts.h"
#include "machine/vga/vga.h"

namespace txpc::machine {
namespace {

using testing::FixedClockConfig;
using testing::SetMode;

// A linear congruential generator whose state wraps at 32 bits. Its low bits repeat after short
// periods, so higher bits are folded into the result. Fixed seeds make each run use the same
// values.
uint32_t NextNoise(uint32_t& state) {
  state = state * 1103515245u + 12345u;
  return state ^ (state >> 15);
}

void MouseCall(Machine& machine, uint16_t ax, uint16_t cx = 0, uint16_t dx = 0) {
  Regs regs;
  regs.ax = ax;
  regs.cx = cx;
  regs.dx = dx;
  machine.Int(0x33, regs);
}

// DAC entry 1 (blue, through attribute 1) made another colour: 3C8h, then 3C9h three times.
void SetDacBlue(Machine& machine, uint8_t red, uint8_t green, uint8_t blue) {
  // The index must come first; the data port then takes red, green and blue in that order.
  machine.Out8(Vga::kDacWriteIndexPort, 1);
  for (uint8_t value : {red, green, blue}) machine.Out8(Vga::kDacDataPort, value);
}

// A cell is a character byte followed by its attribute byte, with 80 cells to a row. Row 3, column
// 10 starts at 2 * (3 * 80 + 10) = 500. Rows are not limited to the visible ones, so a large row
// number reaches a later page.
void PokeText(Machine& machine, int row, int column, std::string_view text, uint8_t attribute) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto at = static_cast<uint16_t>(2 * (row * 80 + column + static_cast<int>(i)));
    machine.Poke8(0xB800, at, static_cast<uint8_t>(text[i]));
    machine.Poke8(0xB800, at + 1, attribute);
  }
}

TEST(PaletteStepTest, TheByteShufflesGiveThePortablePixels) {
  uint32_t state = 7;
  std::array<uint32_t, 16> palette{};
  // Noise in all 32 bits makes a swapped or lost byte of a colour show up in the comparison.
  for (uint32_t& colour : palette) colour = NextNoise(state);
  std::vector<uint32_t> words(83);
  for (uint32_t& word : words) word = NextNoise(state);
  words[0] = 0xFFFFFFFF;  // colour 15 everywhere
  words[1] = 0;
  words[2] = 0x0F0F0F0F;  // colour 0 on the left, 15 on the right
  words[3] = 0x80402010;  // colours 8, 4, 2, 1 from the left, the rest 0
  for (const PaletteStep step : {PaletteStep::kByteShuffle, PaletteStep::kWideByteShuffle}) {
    // A form this processor cannot execute is skipped, since running it would stop the test
    // program.
    if (!PaletteStepRuns(step)) continue;
    // The wide form takes four words a step, the other two; what is left over goes the narrower ways.
    for (size_t count : {0, 1, 2, 3, 4, 5, 6, 7, 80, 83}) {
      const std::span<const uint32_t> some = std::span<const uint32_t>(words).first(count);
      // Each word gives eight pixels. The one extra element keeps its marker only if the expansion
      // stops in time, even for a count of 0, where the marker is all there is.
      std::vector<uint32_t> portable(8 * count + 1, 0xDEADBEEF);
      std::vector<uint32_t> shuffled(8 * count + 1, 0xDEADBEEF);
      ExpandPlaneWords(some, palette, portable.data(), PaletteStep::kPortable);
      ExpandPlaneWords(some, palette, shuffled.data(), step);
      EXPECT_EQ(portable, shuffled) << count << " words, form " << static_cast<int>(step);
      EXPECT_EQ(shuffled.back(), 0xDEADBEEF) << "written past " << count << " words";
    }
  }
  std::vector<uint32_t> pixels(32);
  ExpandPlaneWords(std::span<const uint32_t>(words).first(4), palette, pixels.data(), FastestPaletteStep());
  // Literal expectations also pin down the portable form, which the loop above merely compares
  // with the others. In 0x80402010 the top byte is plane 3 and its top bit the leftmost pixel,
  // giving colour 8; the next bytes each set one bit further right, giving 4, 2 and 1.
  const std::vector<uint32_t> expected = {
      palette[15], palette[15], palette[15], palette[15], palette[15], palette[15], palette[15], palette[15],
      palette[0],  palette[0],  palette[0],  palette[0],  palette[0],  palette[0],  palette[0],  palette[0],
      palette[0],  palette[0],  palette[0],  palette[0],  palette[15], palette[15], palette[15], palette[15],
      palette[8],  palette[4],  palette[2],  palette[1],  palette[0],  palette[0],  palette[0],  palette[0]};
  EXPECT_EQ(pixels, expected);
}

// Each step changes the screen or the pointer; after it, the updater's frame
// is the full rendering, and every pixel that changed lies in an area it gave.
struct UpdateCase {
  std::string what;
  std::function<void(Machine&)> change;
  // An empty list demands that no area is reported, whereas an absent one leaves the areas
  // unchecked.
  std::optional<std::vector<FrameArea>> areas;  // exactly these, when given
};

std::vector<UpdateCase> UpdateCases() {
  using Areas = std::vector<FrameArea>;
  // The steps run in order on one machine, so each builds on the state left by those before it.
  // Right and bottom edges are exclusive. Writing the same byte again still reports its line,
  // because writes count and not differences. For the pointer move, the old square covers rows 200
  // to 215 and the new one 210 to 225; their shared rows 210 to 215 become one area from 100 to
  // 136, between the two parts that do not overlap.
  return {
      {"nothing", [](Machine&) {}, Areas{}},
      {"one byte of line 300", [](Machine& m) { m.Poke8(0xA000, 300 * 80 + 7, 0x5A); },
       Areas{{0, 300, 640, 301}}},
      {"the same byte again, unchanged", [](Machine& m) { m.Poke8(0xA000, 300 * 80 + 7, 0x5A); },
       Areas{{0, 300, 640, 301}}},
      {"the pointer shown at 100,200",
       [](Machine& m) {
         // The position is set before the pointer is shown, so it appears at one place only and a
         // single 16 by 16 area results.
         MouseCall(m, 0x04, 100, 200);
         MouseCall(m, 0x01);
       },
       Areas{{100, 200, 116, 216}}},
      {"the pointer moved by 20,10", [](Machine& m) { MouseCall(m, 0x04, 120, 210); },
       Areas{{100, 200, 116, 210}, {100, 210, 136, 216}, {120, 216, 136, 226}}},
      {"a line under the pointer", [](Machine& m) { m.Poke8(0xA000, 215 * 80 + 12, 0xFF); },
       Areas{{120, 210, 136, 215}, {0, 215, 640, 216}, {120, 216, 136, 226}}},
      {"a line away from the pointer", [](Machine& m) { m.Poke8(0xA000, 10 * 80, 0x0F); },
       Areas{{0, 10, 640, 11}}},
      {"the pointer hidden", [](Machine& m) { MouseCall(m, 0x02); }, Areas{{120, 210, 136, 226}}},
      {"a colour of the palette", [](Machine& m) { SetDacBlue(m, 63, 0, 0); }, Areas{{0, 0, 640, 480}}},
      {"the text mode", [](Machine& m) { SetMode(m, 0x03); }, Areas{{0, 0, 640, 400}}},
      {"text on row 3", [](Machine& m) { PokeText(m, 3, 10, "Hello", 0x1E); }, Areas{{0, 48, 640, 64}}},
      {"blinking text on row 5", [](Machine& m) { PokeText(m, 5, 0, "Blink", 0x8F); },
       Areas{{0, 80, 640, 96}}},
      {"the cursor moved to row 9",
       [](Machine& m) { m.Memory().Write16(bios_video::kCursorPositions, 0x0904); },
       Areas{{0, 0, 640, 16}, {0, 144, 640, 160}}},
      {"a quarter second: the blink and the cursor turn", [](Machine& m) { m.AdvanceTime(250'000); },
       std::nullopt},
      {"the text pointer shown on row 12",
       [](Machine& m) {
         MouseCall(m, 0x04, 80, 12 * 8);
         MouseCall(m, 0x01);
       },
       Areas{{80, 192, 88, 208}}},
      {"the graphics mode again", [](Machine& m) { SetMode(m, 0x12); }, std::nullopt},
  };
}

// The edges are half open, as in FrameArea: a pixel at x equal to right is outside.
bool Inside(const std::vector<FrameArea>& areas, int x, int y) {
  return std::any_of(areas.begin(), areas.end(), [x, y](const FrameArea& a) {
    return x >= a.left && x < a.right && y >= a.top && y < a.bottom;
  });
}

TEST(FrameUpdaterTest, GivesTheFullRenderingAndTheAreasThatChanged) {
  Machine machine(FixedClockConfig());
  SetMode(machine, 0x12);
  uint32_t state = 3;
  for (uint32_t offset = 0; offset < 80 * 480; ++offset) {
    // Stores all four planes of eight pixels at once. On a noisy screen, lines drawn from the
    // wrong offset are unlikely to match.
    machine.Vga().DisplayPlanes().Store(offset, NextNoise(state), 0xFFFFFFFF);
  }
  MouseCall(machine, 0x00);  // the driver's limits and pointer, hidden
  FrameUpdater updater;
  // The first update draws the starting screen; its areas are ignored, and later calls report
  // changes against it.
  updater.Update(machine);
  Frame before = updater.Current();
  for (const UpdateCase& c : UpdateCases()) {
    c.change(machine);
    const std::vector<FrameArea> areas = updater.Update(machine);
    Frame full;
    machine.RenderFrame(full);
    // The sizes must agree before pixels are compared, as the loops below index by the size of the
    // full frame.
    ASSERT_EQ(updater.Current().width, full.width) << c.what;
    ASSERT_EQ(updater.Current().height, full.height) << c.what;
    EXPECT_TRUE(updater.Current().rgba == full.rgba) << c.what;
    // After a switch between 480 and 400 lines the old pixels have no counterparts at the same
    // places, so the check is left out.
    if (before.height == full.height) {
      for (int y = 0; y < full.height; ++y) {
        for (int x = 0; x < full.width; ++x) {
          const size_t at = static_cast<size_t>(y) * full.width + x;
          // An area may be larger than the real change, but a changed pixel outside all areas
          // would leave a window showing stale contents.
          if (before.rgba[at] == full.rgba[at] || Inside(areas, x, y)) continue;
          ADD_FAILURE() << c.what << ": pixel " << x << "," << y << " changed outside the areas given";
          // Ends the outer loop as well, so a bad step reports one pixel instead of thousands.
          y = full.height;
          break;
        }
      }
    }
    if (c.areas) {
      EXPECT_EQ(areas, *c.areas) << c.what;
    }
    // The independent full rendering is the base for the next step, so an error in the updater's
    // frame does not carry over into it.
    before = full;
  }
}

void DrawRom8(Machine& machine, std::string_view text) { testing::DrawRom8Text(machine, text, 40, 40, 14); }

TEST(ScreenTextWatchTest, AnswersAgainOnlyAfterTheScreenChanged) {
  Machine machine(FixedClockConfig());
  SetMode(machine, 0x12);
  DrawRom8(machine, "Ready");
  ScreenTextWatch watch;
  EXPECT_TRUE(watch.HasText(machine, "Ready"));
  EXPECT_FALSE(watch.HasText(machine, "Steady"));
  EXPECT_TRUE(watch.Find(machine, "Ready", RomFont8x8(), 8).has_value());
  // Taken after each of the three questions has been asked once, so their answers can already be
  // remembered.
  const int searches = watch.Searches();
  // The questions alternate, so the watch has to keep several answers at a time, including the
  // negative one.
  for (int again = 0; again < 3; ++again) {
    EXPECT_TRUE(watch.HasText(machine, "Ready"));
    EXPECT_FALSE(watch.HasText(machine, "Steady"));
    EXPECT_TRUE(watch.Find(machine, "Ready", RomFont8x8(), 8).has_value());
  }
  EXPECT_EQ(watch.Searches(), searches) << "searched an unchanged screen again";

  // Every way the screen changes is seen: the planes, the mode, text memory
  // (through the memory and through a mode set's clearing), the page shown.
  machine.Vga().DisplayPlanes().Fill(0);
  EXPECT_FALSE(watch.HasText(machine, "Ready"));
  EXPECT_FALSE(watch.HasText(machine, "Steady"));
  DrawRom8(machine, "Steady");
  EXPECT_TRUE(watch.HasText(machine, "Steady"));
  SetMode(machine, 0x03);
  EXPECT_FALSE(watch.HasText(machine, "Steady"));
  EXPECT_FALSE(watch.Find(machine, "Steady", RomFont8x8(), 8).has_value());
  // Asking before the text exists leaves a remembered "no", which the write to text memory must
  // then discard.
  EXPECT_FALSE(watch.HasText(machine, "C:\\>"));
  PokeText(machine, 2, 0, "C:\\>", 0x07);
  EXPECT_TRUE(watch.HasText(machine, "C:\\>"));
  SetMode(machine, 0x03);
  // Setting the same mode again changes no mode number, so the cleared text memory is what has to
  // be noticed.
  EXPECT_FALSE(watch.HasText(machine, "C:\\>"));
  // Row 2 of the page 4096 bytes in, out of sight on the first page.
  PokeText(machine, (4096 + 2 * 160) / 160, (4096 + 2 * 160) % 160 / 2, "page one", 0x07);
  // The text starts at byte 4416, which is row 27, column 48 counted from the start of text
  // memory. The first page shows only 80 * 25 * 2 = 4000 bytes.
  EXPECT_FALSE(watch.HasText(machine, "page one"));
  // Only the page offset changes here and text memory stays the same, so the remembered answer
  // must depend on the offset too.
  machine.Memory().Write16(bios_video::kPageOffset, 4096);
  EXPECT_TRUE(watch.HasText(machine, "page one"));
}

}  // namespace
}  // namespace txpc::machine
