// Rendering video memory to RGBA, and screenshots written as PNG files.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "machine/png.h"
#include "machine/testing/dos_test_support.h"
#include "machine/testing/png_reader.h"
#include "machine/tests/vga_test_support.h"
#include "machine/vga/rom_fonts.h"

namespace txpc::machine {
namespace {

using testing::DrawRom8Text;
using testing::FixedClockConfig;
using testing::Gc;
using testing::ReadPng;
using testing::TempDir;

// Pixels are packed with alpha in the top byte, then blue, green and red, so FF5555FF is full red
// with some green and blue.
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kBlue = 0xFFAA0000;
constexpr uint32_t kLightRed = 0xFF5555FF;
constexpr uint32_t kYellow = 0xFF55FFFF;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// There is no bounds check: callers assert the frame size first. Widening y before multiplying
// keeps the index arithmetic in size_t.
uint32_t At(const Frame& frame, int x, int y) { return frame.rgba[static_cast<size_t>(y) * frame.width + x]; }

// x counts from the left, so x = 0 tests bit 7. The cast keeps codes above 7Fh from becoming
// negative indices.
bool GlyphPixel(std::span<const uint8_t> font, int height, char c, int x, int line) {
  return ((font[static_cast<uint8_t>(c) * height + line] >> (7 - x)) & 1) != 0;
}

TEST(VgaRenderTest, GraphicsTextThroughTheRegistersRendersAndSaves) {
  Machine machine(FixedClockConfig());
  testing::SetMode(machine, 0x12);
  // A blue band behind the text: the glyphs keep it between their strokes.
  Gc(machine, 0, 1);
  Gc(machine, 1, 0x0F);
  for (uint16_t offset = 40 * 80; offset < 56 * 80; ++offset) machine.Poke8(0xA000, offset, 0);
  // x = 13 is not a multiple of 8, so each glyph row straddles two bytes and both halves of the
  // shifted mask are exercised.
  DrawRom8Text(machine, "Hi!", 13, 44, 14);

  Frame frame;
  machine.RenderFrame(frame);
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 480);
  // The area reaches past the band and the text on their edges, so stray pixels show too.
  for (int y = 38; y < 58; ++y) {
    for (int x = 0; x < 48; ++x) {
      const int glyphX = x - 13;
      // This test must come first: left of the text glyphX is negative, and the && below then
      // skips the string lookup. At x = 21, glyphX is 8, the first column of 'i'.
      const bool inText = glyphX >= 0 && glyphX < 24 && y >= 44 && y < 52;
      const bool lit = inText && GlyphPixel(RomFont8x8(), 8, "Hi!"[glyphX / 8], glyphX % 8, y - 44);
      const uint32_t expected = lit ? kYellow : (y >= 40 && y < 56) ? kBlue : kBlack;
      ASSERT_EQ(At(frame, x, y), expected) << x << "," << y;
      // Checking the plane memory as well separates a drawing error from a palette error.
      ASSERT_EQ(machine.Vga().PixelIndex(x, y), lit ? 14 : (y >= 40 && y < 56) ? 1 : 0);
    }
  }

  const TempDir directory;
  const std::filesystem::path file = directory.Path() / "screen.png";
  const auto written = WritePng(frame, file);
  ASSERT_TRUE(written.Ok()) << written.Error();
  const Frame back = ReadPng(file);
  EXPECT_EQ(back.width, 640);
  EXPECT_EQ(back.height, 480);
  // Compared inside EXPECT_TRUE so that a failure does not print 307,200 pixels.
  EXPECT_TRUE(back.rgba == frame.rgba);
  EXPECT_FALSE(std::filesystem::exists(directory.Path() / "screen.png.tmp"));
}

TEST(VgaRenderTest, PngFailuresAreReported) {
  const TempDir directory;
  Frame frame{2, 2, {kWhite, kBlack, kBlack, kWhite}};
  EXPECT_FALSE(WritePng(frame, directory.Path() / "missing" / "x.png").Ok());
  // Leaves three pixels for a 2x2 frame; the mismatch must be refused before a file appears.
  frame.rgba.pop_back();
  EXPECT_FALSE(WritePng(frame, directory.Path() / "x.png").Ok());
  EXPECT_FALSE(std::filesystem::exists(directory.Path() / "x.png"));
}

TEST(VgaRenderTest, TextCellsCursorAndBlink) {
  Machine machine(FixedClockConfig());
  machine.Poke16(0xB800, 0, 0x1E41);                               // 'A', yellow on blue
  // CFh is blink (bit 7), background 4 and foreground 15.
  machine.Poke16(0xB800, 2, static_cast<uint16_t>(0xCF00 | 'B'));  // blinking white on red
  // The cursor is moved by writing the data area directly, and the renderer must pick its position
  // up from there.
  machine.Poke16(0x40, 0x50, 0x0100);                              // cursor at row 1, column 0
  // Byte 160 is row 1, column 0. The cell's foreground colour is what the cursor is drawn in.
  machine.Poke16(0xB800, 160, 0x0C20);                             // light red blank under it
  Frame frame;
  machine.RenderFrame(frame);
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 400);
  for (int line = 0; line < 16; ++line) {
    for (int x = 0; x < 8; ++x) {
      ASSERT_EQ(At(frame, x, line), GlyphPixel(RomFont8x16(), 16, 'A', x, line) ? kYellow : kBlue);
      ASSERT_EQ(At(frame, 8 + x, line), GlyphPixel(RomFont8x16(), 16, 'B', x, line) ? kWhite : 0xFF0000AA);
      // The 06h-07h underline cursor covers lines 13 and 14 of the cell.
      ASSERT_EQ(At(frame, x, 16 + line), line == 13 || line == 14 ? kLightRed : kBlack) << line;
    }
  }
  // 0.4 s on (frame 28 at 70 a second) both the cursor and the blinking character are off.
  machine.AdvanceTime(400'000);
  // In the off phase only the background is left: red under 'B', black under the cursor.
  machine.RenderFrame(frame);
  for (int line = 0; line < 16; ++line) {
    for (int x = 0; x < 8; ++x) {
      ASSERT_EQ(At(frame, 8 + x, line), 0xFF0000AAu);
      ASSERT_EQ(At(frame, x, 16 + line), kBlack);
    }
  }
}

}  // namespace
}  // namespace txpc::machine
