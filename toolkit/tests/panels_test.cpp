/*
 * Checks the toolkit's panel drawing pixel by pixel and its wait for the mouse buttons. Most
 * drawing tests paint the expected picture into a ScreenModel, call the routine on a ScreenPc and
 * compare the two. The glyph buttons are compared with a stored PNG instead, through the palette
 * of the emulated card. Several tests also check that the VGA registers are back in their default
 * state, since later drawing relies on it. The mouse tests run on the machine's own clock, so they
 * measure emulated time and not real time.
 */
#include "toolkit/panels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "machine/mouse/mouse.h"
#include "machine/png.h"
#include "machine/testing/png_reader.h"
#include "toolkit/mouse.h"
#include "toolkit/tests/screen_fixture.h"

namespace txpc::toolkit {
namespace {

using testing::ScreenModel;
using testing::ScreenPc;

TEST(DrawBox3D, DrawsOutlineBevelFaceAndOptionalFrame) {
  // Colour 0 is a real frame colour here; only kNoColour leaves the frame out.
  for (const int16_t frame : {int16_t{0}, int16_t{kNoColour}, int16_t{7}}) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    ScreenPc pc;
    ScreenModel model;
    model.Outline(100, 50, 300, 150, 0);
    model.Bevel(100, 50, 300, 150, 15, 8);
    // The face starts three pixels in, at 103 for a left edge of 100: pixels 100 to 102 belong to
    // the outline and the bevel. The optional frame lies on the face, five pixels in from each
    // edge.
    model.FillRect(103, 53, 297, 147, 7);
    if (frame != kNoColour) model.Outline(105, 55, 295, 145, static_cast<uint8_t>(frame));
    DrawBox3D(pc.Ctx(), 100, 50, 300, 150, 15, 8, 7, frame, 0);
    EXPECT_TRUE(pc.Matches(model));
    EXPECT_TRUE(pc.RegistersDefault());
  }
}

// Pressed and released: the bevel alone, swapped and back; the outline, the
// face and what is on it stay.
TEST(DrawBox3D, BevelOnlyShowsThePressedAndReleasedLooks) {
  ScreenPc pc;
  DrawBox3D(pc.Ctx(), 10, 10, 60, 40, 15, 8, 7, 0, 0);
  // A mark on the face: if the bevel-only calls repainted the face, this box would be lost and the
  // comparison would fail.
  pc.Rt().Graphics().Line(20, 20, 50, 30, 4, runtime::LineShape::kFilledBox);
  const ScreenModel raised = pc.Snapshot();
  ScreenModel pressed = raised;
  pressed.Bevel(10, 10, 60, 40, 8, 15);
  // Face 2 and frame 3 differ from the 7 and 0 of the first call on purpose, so using either of
  // them in this mode would show up as wrong pixels.
  DrawBox3D(pc.Ctx(), 10, 10, 60, 40, 8, 15, 2, 3, kBevelOnly);
  EXPECT_TRUE(pc.Matches(pressed));
  DrawBox3D(pc.Ctx(), 10, 10, 60, 40, 15, 8, 2, 3, kBevelOnly);
  EXPECT_TRUE(pc.Matches(raised));
  EXPECT_TRUE(pc.RegistersDefault());
}

TEST(DrawSunkenBox, BlackTopLeftWhiteBottomRightGreyFace) {
  ScreenPc pc;
  ScreenModel model;
  // The order of the fills settles the shared corners: the white right column covers the black
  // pixel at (400,100), and the white bottom row covers the one at (200,130).
  model.FillRect(200, 100, 400, 100, 0);
  model.FillRect(200, 100, 200, 130, 0);
  model.FillRect(400, 100, 400, 130, 15);
  model.FillRect(200, 130, 400, 130, 15);
  model.FillRect(201, 101, 399, 129, 7);
  DrawSunkenBox(pc.Ctx(), 200, 100, 400, 130);
  EXPECT_TRUE(pc.Matches(model));
  EXPECT_TRUE(pc.RegistersDefault());
}

TEST(DrawCell, FramedCellOrOneColourSquare) {
  struct Case {
    int16_t frame;
    int16_t mode;
  };
  // Only mode 1 gives the framed cell. Modes 0 and 2 both give the plain square, and the case with
  // frame 3 and mode 0 shows that the frame colour is then ignored.
  for (const Case& c : {Case{3, 1}, Case{kNoColour, 1}, Case{3, 0}, Case{kNoColour, 2}}) {
    SCOPED_TRACE("frame " + std::to_string(c.frame) + " mode " + std::to_string(c.mode));
    ScreenPc pc;
    ScreenModel model;
    if (c.mode == 1) {
      // The cell of size 8 at 50 covers 50 to 57, and its frame lies just outside it, from 49 to
      // 58.
      if (c.frame != kNoColour) model.Outline(49, 49, 58, 58, static_cast<uint8_t>(c.frame));
      model.FillRect(50, 50, 57, 57, 12);
    } else {
      // The plain square also takes in the row and column before the cell: 49 to 57, nine pixels
      // each way, but not 58.
      model.FillRect(49, 49, 57, 57, 12);
    }
    DrawCell(pc.Ctx(), 50, 50, 8, 12, c.frame, c.mode);
    EXPECT_TRUE(pc.Matches(model));
  }
}

// A blank button: outline, bevel, face, and the shadow only when asked for.
TEST(DrawGlyphButton, BlankButtonAndItsShadow) {
  for (const int16_t shadow : {int16_t{kNoColour}, int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE("shadow " + std::to_string(shadow));
    ScreenPc pc;
    ScreenModel model;
    model.Outline(300, 200, 326, 226, 0);
    model.Bevel(300, 200, 326, 226, 10, 8);
    model.FillRect(303, 203, 323, 223, 2);
    if (shadow != kNoColour) {
      // The shadow is five pixels wide and starts four pixels below the button's top and right of
      // its left edge. The two strips meet without overlapping: the right one takes the corner,
      // the bottom one ends at 326.
      model.FillRect(327, 204, 331, 231, static_cast<uint8_t>(shadow));
      model.FillRect(304, 227, 326, 231, static_cast<uint8_t>(shadow));
    }
    // Glyph 11 is blank, so the glyph colour 14 must not appear anywhere.
    DrawGlyphButton(pc.Ctx(), 300, 200, 10, 8, 2, 14, shadow, 11);
    EXPECT_TRUE(pc.Matches(model));
    EXPECT_TRUE(pc.RegistersDefault());
  }
}

// Golden pictures: regenerated with TXPC_UPDATE_GOLDEN=1, then looked at
// before they are kept. The comparison is by colour index, pixel for pixel.
std::filesystem::path GoldenPath(const std::string& name) {
  // Without TXPC_SOURCE_DIR the path is relative to the current directory, so the tests must then
  // be started from the source root.
  const char* source = std::getenv("TXPC_SOURCE_DIR");
  return std::filesystem::path(source != nullptr ? source : ".") / "toolkit/tests/golden" / name;
}

::testing::AssertionResult MatchesGolden(ScreenPc& pc, const std::string& name, int width, int height) {
  const machine::Dac& dac = pc.Card().ColourDac();
  if (std::getenv("TXPC_UPDATE_GOLDEN") != nullptr) {
    machine::Frame frame{width, height, {}};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) frame.rgba.push_back(dac.PixelRgba(pc.Card().PixelIndex(x, y)));
    }
    if (!WritePng(frame, GoldenPath(name))) return ::testing::AssertionFailure() << "cannot write " << name;
  }
  const machine::Frame golden = txpc::machine::testing::ReadPng(GoldenPath(name));
  if (golden.width != width || golden.height != height) {
    return ::testing::AssertionFailure()
           << "no golden " << GoldenPath(name) << " of " << width << "x" << height;
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t rgba = golden.rgba[static_cast<size_t>(y) * width + x];
      // Turns the stored colour back into the lowest palette index that shows it. A colour outside
      // the sixteen ends as 16, which matches no pixel of a 16-colour screen. The sixteen palette
      // colours have to be distinct for this to work.
      int index = 0;
      while (index < 16 && dac.PixelRgba(static_cast<uint8_t>(index)) != rgba) ++index;
      if (index != pc.Card().PixelIndex(x, y)) {
        return ::testing::AssertionFailure() << name << ": pixel (" << x << "," << y << ") is "
                                             << int{pc.Card().PixelIndex(x, y)} << ", golden " << index;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Row 1: glyphs 0-10 on raised grey buttons in blue, and glyph 11 (blank) with
// a black shadow. Row 2: the green Enter button raised and pressed, and the
// red minus button raised and pressed, on shadows.
TEST(DrawGlyphButton, GlyphsAndPressedLooksMatchTheGolden) {
  ScreenPc pc;
  // Covers the fixture's pattern in exactly the 480x80 pixels that are compared.
  pc.Rt().Graphics().Line(0, 0, 479, 79, 3, runtime::LineShape::kFilledBox);
  for (int16_t glyph = 0; glyph <= 11; ++glyph) {
    // Buttons are 40 pixels apart: glyph 11 starts at 444, its button ends at 470 and its shadow
    // at 475, still inside the picture.
    const auto x = static_cast<int16_t>(4 + 40 * glyph);
    DrawGlyphButton(pc.Ctx(), x, 4, 15, 8, 7, 1, glyph == 11 ? 0 : kNoColour, glyph);
  }
  DrawGlyphButton(pc.Ctx(), 4, 44, 10, 8, 2, 10, 0, kGlyphEnter);
  // Pressed means that the two bevel colours change places; the glyph is also drawn in 8 in place
  // of its bright colour.
  DrawGlyphButton(pc.Ctx(), 44, 44, 8, 10, 2, 8, 0, kGlyphEnter);
  DrawGlyphButton(pc.Ctx(), 84, 44, 12, 8, 4, 12, 0, kGlyphMinus);
  DrawGlyphButton(pc.Ctx(), 124, 44, 8, 12, 4, 8, 0, kGlyphMinus);
  EXPECT_TRUE(MatchesGolden(pc, "glyph_buttons.png", 480, 80));
  EXPECT_TRUE(pc.RegistersDefault());
}

// Polls the mouse until its buttons come up; machine time moves meanwhile.
TEST(WaitMouseRelease, ReturnsOnceTheButtonsAreUp) {
  ScreenPc pc;
  ASSERT_TRUE(MouseReset(pc.Ctx()));
  pc.Machine().MouseDriver()->HostButton(0, true);
  // Lets go of the button from inside the machine's poll callback, once the clock has reached
  // releaseUs. The wait under test has to keep the machine polling, or the button would stay down.
  struct Releaser : machine::MachineHost {
    uint64_t releaseUs = 0;
    void OnPoll(machine::Machine& machine) override {
      if (machine.Clock().NowUs() >= releaseUs) machine.MouseDriver()->HostButton(0, false);
    }
  } releaser;
  // Set before the host is attached: with releaseUs still 0 the first poll would release the
  // button at once.
  releaser.releaseUs = pc.Machine().Clock().NowUs() + 300'000;
  pc.Machine().SetHost(&releaser);
  WaitMouseRelease(pc.Ctx());
  EXPECT_GE(pc.Machine().Clock().NowUs(), releaser.releaseUs);
  // The releaser is a local object and is destroyed before the machine, so it is detached first.
  pc.Machine().SetHost(nullptr);
  EXPECT_EQ(MouseGetState(pc.Ctx()).buttons, 0);
}

// Unlike the test above, no MouseReset comes first. The unchanged clock shows that the wait does
// not spend even one poll's worth of machine time.
TEST(WaitMouseRelease, ReturnsAtOnceWithoutAMouse) {
  ScreenPc pc;
  const uint64_t start = pc.Machine().Clock().NowUs();
  WaitMouseRelease(pc.Ctx());
  EXPECT_EQ(pc.Machine().Clock().NowUs(), start);
}

}  // namespace
}  // namespace txpc::toolkit
