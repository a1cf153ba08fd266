/*
 * Tests the tools other tests stand on: the search that finds drawn text in a picture, and the
 * headless machine that runs a program against scheduled input. The search tests paint known
 * glyphs over repeatable noise and then look for them, or for near misses that must not count. The
 * machine tests pass a lambda to Run as the emulated program, then inspect the screen, the clock
 * or values the lambda recorded. Input must be scheduled before Run, because the program has
 * control until it returns or the machine ends it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "machine/bios/keys.h"
#include "machine/screen/glyph_finder.h"
#include "machine/testing/dos_test_support.h"
#include "machine/testing/headless_machine.h"
#include "machine/testing/png_reader.h"
#include "machine/tests/vga_test_support.h"
#include "machine/vga/rom_fonts.h"

namespace txpc::machine {
namespace {

// Pixels hold red in the lowest byte and alpha in the highest, so AAh in bits 16-23 is blue and
// 55FFFFh is full red and green with a little blue.
constexpr uint32_t kBlue = 0xFFAA0000;
constexpr uint32_t kYellow = 0xFF55FFFF;

// A fixed start keeps the host's time of day out of the machine, so a run gives the same result
// whenever it is made.
MachineConfig FixedClock() {
  MachineConfig config;
  config.clockStartLocalUs = 0;
  return config;
}

// A picture of deterministic noise in colours 0-7, so no background is uniform.
IndexImage Noise(int width, int height) {
  IndexImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height)};
  uint32_t state = 12345;
  for (uint8_t& pixel : image.pixels) {
    // A linear congruential step from a fixed seed gives the same picture in each run. Bits 16-18
    // are used because the low bits of such a generator repeat after a few steps.
    state = state * 1103515245u + 12345u;
    pixel = static_cast<uint8_t>((state >> 16) & 7);
  }
  return image;
}

// Draws text in the 8x8 font, transparently, one colour a glyph (cycling).
void Draw(IndexImage& image, std::string_view text, int x, int y, const std::vector<uint8_t>& colours,
          GlyphLayout layout = {}) {
  const std::span<const uint8_t> font = RomFont8x8();
  for (size_t i = 0; i < text.size(); ++i) {
    for (int line = 0; line < 8 * layout.rowRepeat; ++line) {
      for (int bit = 0; bit < 8; ++bit) {
        if (font[static_cast<uint8_t>(text[i]) * 8 + line / layout.rowRepeat] & (0x80 >> bit)) {
          image.pixels[static_cast<size_t>(y + line) * image.width + x + layout.pitch * static_cast<int>(i) +
                       bit] = colours[i % colours.size()];
        }
      }
    }
  }
}

// Like Draw, this does not clip: the rectangle must lie within the image.
void Fill(IndexImage& image, int x, int y, int width, int height, uint8_t colour) {
  for (int row = y; row < y + height; ++row) {
    std::fill_n(image.pixels.begin() + static_cast<ptrdiff_t>(row) * image.width + x, width, colour);
  }
}

std::optional<TextMatch> Find(const IndexImage& image, std::string_view text, GlyphLayout layout = {}) {
  return GlyphSearch(image).Find(text, RomFont8x8(), 8, layout);
}

TEST(GlyphFinderTest, FindsTextAtAnyPixelOverAnyBackground) {
  IndexImage image = Noise(200, 60);
  // Colour 12 lies outside the noise's 0-7, so no background pixel can pass for a stroke. The x of
  // 37 is no multiple of 8, which shows that the search is not tied to character cells.
  Draw(image, "Save As", 37, 21, {12});
  const std::optional<TextMatch> match = Find(image, "Save As");
  ASSERT_TRUE(match.has_value());
  EXPECT_EQ(match->x, 37);
  EXPECT_EQ(match->y, 21);
  EXPECT_TRUE(Find(image, "ve A").has_value());
  EXPECT_FALSE(Find(image, "Save as").has_value());
  EXPECT_FALSE(Find(image, "Save As!").has_value());
}

TEST(GlyphFinderTest, TheWholeTextIsInOneColour) {
  IndexImage image = Noise(100, 20);
  Draw(image, "File", 3, 5, {14, 15});
  // The colours alternate as F 14, i 15, l 14, e 15. Two neighbouring letters therefore never
  // agree, while a single letter is in one colour by itself.
  EXPECT_FALSE(Find(image, "File").has_value());
  EXPECT_FALSE(Find(image, "Fi").has_value());
  EXPECT_TRUE(Find(image, "F").has_value());
  Draw(image, "File", 3, 5, {14});
  EXPECT_TRUE(Find(image, "File").has_value());
  // A stroke pixel in another colour is not that glyph.
  image.pixels[static_cast<size_t>(5 + 1) * image.width + 3 + 2] ^= 0x08;
  EXPECT_FALSE(Find(image, "File").has_value());
  // The flipped pixel turned from 14 to 6 in column 2, row 1 of the F. The other three letters
  // start at x = 11 and are untouched, so they still match.
  EXPECT_TRUE(Find(image, "ile").has_value());
}

// Shapes that hold a glyph's strokes and more pixels of its colour are no
// text: the ghosts a looser rule finds in icons and patterns.
TEST(GlyphFinderTest, GhostsAreNotText) {
  // The first clear pixel of row 3 of Z's glyph, in the middle Z at (19, 7).
  const uint8_t zRow = RomFont8x8()['Z' * 8 + 3];
  // Taken from the font rather than written as a number, so the dot lands beside the stroke
  // whatever the glyph's row 3 looks like.
  int clearBit = 0;
  while (zRow & (0x80 >> clearBit)) ++clearBit;
  struct Case {
    const char* what;
    std::string drawn;
    std::string sought;
    bool dotBesideZ;
    bool found;
  };
  const std::vector<Case> cases = {
      {"the text itself", "ZZZ", "ZZZ", false, true},
      {"a Z with a dot of its colour beside its stroke", "ZZZ", "ZZZ", true, false},
      {"a Z without the dot", "ZZZ", "Z", true, true},
      {"a blank over a stroke of the text's colour", "A-B", "A B", false, false},
      {"a blank over other colours", "A B", "A B", false, true},
      {"a glyph inside a filled block of its colour", "\xDB\xDB", "OK", false, false},
      {"symbols inside a shade of its colour", "\xB1\xB1\xB1", "###", false, false},
      {"a cross inside a grid of its colour", "\xCE", "+", false, false},
  };
  for (const Case& c : cases) {
    IndexImage image = Noise(80, 24);
    Draw(image, c.drawn, 11, 7, {13});
    // The text starts at x = 11, so the middle Z starts at 11 + 8 = 19. Its dot breaks "ZZZ", but
    // a search for one "Z" still succeeds on either neighbour.
    if (c.dotBesideZ) image.pixels[static_cast<size_t>(7 + 3) * image.width + 19 + clearBit] = 13;
    EXPECT_EQ(Find(image, c.sought).has_value(), c.found) << c.what;
  }
}

TEST(GlyphFinderTest, GlyphsOverStripesAndShadowsInOtherColours) {
  IndexImage image = Noise(120, 40);
  for (int y = 0; y < 40; y += 2) Fill(image, 0, y, 120, 1, 7);  // stripes
  Draw(image, "Sort", 21, 11, {0});                              // the shadow, one pixel down and right
  // Drawn after the shadow so that its strokes win where the two overlap; in the other order the
  // shadow would cut holes in them.
  Draw(image, "Sort", 20, 10, {15});
  EXPECT_TRUE(Find(image, "Sort").has_value());
  IndexImage solid{64, 16, std::vector<uint8_t>(64 * 16, 9)};
  EXPECT_FALSE(Find(solid, "OK").has_value());
  EXPECT_FALSE(Find(solid, "  ").has_value());
  EXPECT_TRUE(Find(solid, "\xDB\xDB").has_value());  // the solid block glyph is solid
  EXPECT_FALSE(Find(image, "").has_value());
  // "A" is code 65, so its glyph starts at byte 65 * 8 = 520, far past the 100 bytes given. The
  // next call fails for another reason: a pitch of 7 is narrower than the 8-pixel glyph.
  EXPECT_THROW(GlyphSearch(image).Find("A", RomFont8x8().first(100), 8), std::invalid_argument);
  EXPECT_THROW(GlyphSearch(image).Find("A", RomFont8x8(), 8, {7, 1}), std::invalid_argument);
}

// A text is found in the layout it was drawn in, not in another.
TEST(GlyphFinderTest, PitchesAndDoubleHeight) {
  const std::vector<GlyphLayout> layouts = {{8, 1}, {9, 1}, {10, 1}, {16, 1}, {8, 2}, {10, 2}, {16, 2}};
  for (const GlyphLayout& drawn : layouts) {
    IndexImage image = Noise(200, 40);
    Draw(image, "THE LIST", 5, 3, {14}, drawn);
    for (const GlyphLayout& sought : layouts) {
      const std::optional<TextMatch> match = Find(image, "THE LIST", sought);
      // Each of the 7 layouts is drawn once and sought in all 7, which makes 49 searches with a
      // hit expected in the 7 where both agree. A search that ignored pitch or row doubling would
      // fail here.
      EXPECT_EQ(match.has_value(), sought == drawn) << "drawn " << drawn.pitch << "/" << drawn.rowRepeat
                                                    << ", sought " << sought.pitch << "/" << sought.rowRepeat;
      if (match) {
        EXPECT_EQ(match->x, 5);
      }
    }
  }
  // Every other letter of a text drawn 8 apart is no text drawn 16 apart.
  IndexImage image = Noise(100, 20);
  Draw(image, "[-A-]", 3, 4, {15});
  // The dashes start at x = 11 and x = 27, exactly 16 apart, so their own pixels fit the layout.
  // What must rule the match out is the A between them, in the same colour.
  EXPECT_FALSE(Find(image, "--", {16, 1}).has_value());
  EXPECT_TRUE(Find(image, "-A-").has_value());
}

TEST(HeadlessMachineTest, FindsTextDrawnThroughTheVgaRegistersAndScreenshotsIt) {
  HeadlessMachine pc(FixedClock());
  pc.Run([](Machine& machine) {
    testing::SetMode(machine, 0x12);
    testing::Gc(machine, 0, 1);  // a blue band behind the text
    testing::Gc(machine, 1, 0x0F);
    // Set/reset is enabled for all four planes with colour 1, so the 0 written is ignored and
    // eight blue pixels appear for each byte. At 80 bytes a row the loop fills rows 30-49, which
    // leaves room around the text's rows 37-44.
    for (uint16_t offset = 30 * 80; offset < 50 * 80; ++offset) machine.Poke8(0xA000, offset, 0);
    testing::DrawRom8Text(machine, "Directory/File Utility", 101, 37, 14);
  });
  EXPECT_TRUE(pc.ScreenHasText("Directory/File Utility"));
  EXPECT_TRUE(pc.ScreenHasText("File"));
  EXPECT_FALSE(pc.ScreenHasText("Directory/File Utilities"));
  const std::optional<TextMatch> match = pc.FindText("Utility", RomFont8x8(), 8);
  ASSERT_TRUE(match.has_value());
  // "Directory/File " is 15 characters long, so "Utility" starts 15 * 8 = 120 pixels after the
  // text does, at x = 221.
  EXPECT_EQ(match->x, 101 + 15 * 8);
  EXPECT_EQ(match->y, 37);
  EXPECT_FALSE(pc.FindText("Utility", RomFont8x16(), 16).has_value());
  EXPECT_EQ(pc.PixelIndex(101, 37), 14);  // the top row of "D" is F8h
  // F8h sets the five leftmost pixels, 101 to 105, so 106 is the first to show the band.
  EXPECT_EQ(pc.PixelIndex(106, 37), 1);

  const testing::TempDir dir;
  const auto written = pc.Screenshot(dir.Path() / "shot.png");
  ASSERT_TRUE(written.Ok()) << written.Error();
  const Frame shot = testing::ReadPng(dir.Path() / "shot.png");
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 480);
  EXPECT_EQ(shot.rgba[37 * 640 + 101], kYellow);
  EXPECT_EQ(shot.rgba[37 * 640 + 106], kBlue);
  // The directory does not exist: the failure comes back in the result and is not thrown.
  EXPECT_FALSE(pc.Screenshot(dir.Path() / "missing" / "shot.png").Ok());
}

TEST(HeadlessMachineTest, TheGraphicsScreenDecodesAsPixelIndexDoes) {
  HeadlessMachine pc(FixedClock());
  pc.Run([](Machine& machine) {
    testing::SetMode(machine, 0x12);
    uint32_t state = 99;
    for (uint8_t plane = 0; plane < 4; ++plane) {
      testing::MapMask(machine, static_cast<uint8_t>(1 << plane));
      // One plane is open at a time, so the four get different bytes and the pixels take mixed
      // colours. A step of 7 shares no factor with the 80 bytes of a row, so over the rows it
      // reaches every byte column.
      for (uint16_t offset = 0; offset < 80 * 480; offset += 7) {
        state = state * 1103515245u + 12345u;
        machine.Poke8(0xA000, offset, static_cast<uint8_t>(state >> 16));
      }
    }
  });
  const IndexImage screen = pc.GraphicsScreen();
  ASSERT_EQ(screen.width, 640);
  ASSERT_EQ(screen.height, 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) ASSERT_EQ(screen.At(x, y), pc.PixelIndex(x, y)) << x << "," << y;
  }
}

TEST(HeadlessMachineTest, ReadsTheTextScreen) {
  HeadlessMachine pc(FixedClock());
  pc.Run([](Machine& machine) {
    testing::SetMode(machine, 0x03);
    const std::string line = "C:\\>dir";
    for (size_t i = 0; i < line.size(); ++i)
      machine.Poke8(0xB800, static_cast<uint16_t>(2 * (80 + i)), line[i]);
  });
  // A cell is two bytes, character then attribute, so cell 80, offset 160, begins row 1. The row
  // comes back at its full width: 7 characters and 73 blanks.
  EXPECT_EQ(pc.TextRow(1), "C:\\>dir" + std::string(73, ' '));
  EXPECT_TRUE(pc.ScreenHasText(">dir"));
  EXPECT_FALSE(pc.ScreenHasText("dir /w"));
  // Text mode has no drawn pixels to search, so the glyph search finds nothing even though
  // ScreenHasText does.
  EXPECT_FALSE(pc.FindText(">dir", RomFont8x16(), 16).has_value());
  EXPECT_THROW(pc.TextRow(25), std::out_of_range);
}

TEST(HeadlessMachineTest, InputRunsInMachineTimeAndPowerOffEndsTheProgram) {
  HeadlessMachine pc(FixedClock());
  std::vector<std::string> log;
  // Added out of order on purpose: the log must follow machine time, with "a" first. The two
  // events at 20,000 must keep the order in which they were added, "b" before "c".
  pc.At(20'000, [&](Machine& machine) { log.push_back("b@" + std::to_string(machine.Clock().NowUs())); });
  pc.At(10'000, [&](Machine&) { log.push_back("a"); });
  pc.At(20'000, [&](Machine&) { log.push_back("c"); });
  pc.KeyAt(30'000, KeyStroke{Key::kLeftShift});
  pc.KeyUpAt(40'000, Key::kLeftShift);
  pc.PowerOffAt(60'000);
  std::vector<uint8_t> flags;
  bool returned = false;
  pc.Run([&](Machine& machine) {
    for (;;) {
      Regs regs;
      regs.SetAh(0x01);
      machine.Int(0x16, regs);  // a poll: idle programs let time run
      flags.push_back(machine.Peek8(0x40, 0x17));
    }
    returned = true;
  });
  // The power-off ends the program inside its interrupt call, so the line after the endless loop
  // is not reached.
  EXPECT_FALSE(returned);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b@20000", "c"}));
  EXPECT_EQ(pc.Machine().Clock().NowUs(), 60'000u);
  // One sample for each 5 ms poll, from 5 to 55 ms. The first five show Num Lock alone (20h),
  // those at 30 and 35 ms add left Shift (22h), and four follow its release at 40 ms. The twelfth
  // poll reaches 60 ms and does not return.
  const std::vector<uint8_t> expected = {0x20, 0x20, 0x20, 0x20, 0x20, 0x22, 0x22, 0x20, 0x20, 0x20, 0x20};
  EXPECT_EQ(flags, expected);
  EXPECT_THROW(pc.TypeAt(0, "caf\xE9"), std::invalid_argument);
}

TEST(HeadlessMachineTest, MouseInputAtMachineTimes) {
  HeadlessMachine pc(FixedClock());
  pc.MoveAt(10'000, 203, 157);
  pc.PressAt(20'000, 0);
  pc.ReleaseAt(30'000, 0);
  pc.PowerOffAt(40'000);
  std::vector<std::vector<int>> states;
  pc.Run([&](Machine& machine) {
    Regs reset;
    // The reset costs no machine time, so the first state call returns at 5 ms, before the move,
    // and still reports the centre.
    machine.Int(0x33, reset);
    for (;;) {
      Regs regs;
      regs.ax = 0x0003;
      machine.Int(0x33, regs);
      states.push_back({regs.bx, regs.cx, regs.dx});
    }
  });
  // A poll every 5 ms; text mode: whole cells of the 640x200 space (the screen's y halved).
  const std::vector<std::vector<int>> expected = {{0, 320, 96}, {0, 200, 72}, {0, 200, 72}, {1, 200, 72},
                                                  {1, 200, 72}, {0, 200, 72}, {0, 200, 72}};
  // The move to (203, 157) is seen from 10 ms as (200, 72): 203 rounds down to 200, and 157 halves
  // to 78, then rounds down to 72. The button reads 1 at 20 and 25 ms, and the poll that reaches
  // 40 ms does not return.
  EXPECT_EQ(states, expected);
}

}  // namespace
}  // namespace txpc::machine

namespace txpc::machine {
namespace {

TEST(HeadlessMachineTest, AProgramWaitingForAKeyNobodySendsEndsAtTheRunawayLimit) {
  MachineConfig config;
  config.clockStartLocalUs = 0;
  HeadlessMachine pc(config);
  bool returned = false;
  pc.Run([&](Machine& machine) {
    Regs regs;
    regs.ax = 0x0000;  // INT 16h AH=00h: wait for a key
    machine.Int(0x16, regs);
    returned = true;
  });
  EXPECT_FALSE(returned);
  // At least, not exactly: the waiting call moves the clock on in whole polls, so the end need not
  // fall on the limit itself.
  EXPECT_GE(pc.Machine().Clock().NowUs(), HeadlessMachine::kRunawayLimitUs);
}

}  // namespace
}  // namespace txpc::machine
