// TX_WORD's window routines: the shadow box and the bar by pixels, the font
// loading from the program directory and the abort without it, and the
// editor's own input field.

#include "editor/windows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor_field.h"
#include "machine/vga/rom_fonts.h"
#include "toolkit/file_forms.h"
#include "toolkit/testing/modal_fixture.h"
#include "toolkit/testing/screen_model.h"

namespace txpc::editor::testing {
namespace {

using toolkit::testing::kMs;
using toolkit::testing::ModalPc;
using toolkit::testing::ScreenModel;

// Draws on the patterned screen of a fresh machine.
void OnPattern(ModalPc& pc, const std::function<void(EditorContext&)>& draw) {
  pc.Run([&](toolkit::ProgramContext& program) {
    EditorContext ctx{program, {}, ""};
    // The pattern goes down before the drawing, so a stray pixel outside the expected shape and a
    // forgotten one inside it both fail the comparison with the model.
    toolkit::testing::PaintPatternOn(ctx.machine.Vga());
    draw(ctx);
  });
}

::testing::AssertionResult Matches(ModalPc& pc, const ScreenModel& model) {
  return toolkit::testing::ScreenMatches(pc.Hm().Machine().Vga(), model);
}

// The box as its lines are listed: outline, 2-pixel light and 3-pixel dark
// bevels, face, inner frame, shadow; later lines over earlier ones.
ScreenModel ShadowBoxModel(int x1, int y1, int x2, int y2, uint8_t light, uint8_t dark, uint8_t face,
                           uint8_t inner, int shadow) {
  // The rectangles keep the order of DrawShadowBox3D, because the bevels meet at the corners and
  // the last colour wins. For a box from (100, 80) to (300, 200), pixel (299, 81) is first light
  // and then dark from the right bevel.
  ScreenModel m;
  m.FillRect(x1, y1, x2, y1, 0);
  m.FillRect(x1 + 1, y1 + 1, x2 - 1, y1 + 1, light);
  m.FillRect(x1 + 2, y1 + 2, x2 - 2, y1 + 2, light);
  m.FillRect(x1, y1 + 1, x1, y2, 0);
  m.FillRect(x1 + 1, y1 + 2, x1 + 1, y2 - 1, light);
  m.FillRect(x1 + 2, y1 + 3, x1 + 2, y2 - 2, light);
  m.FillRect(x2, y1, x2, y2, 0);
  for (int i = 1; i <= 3; ++i) m.FillRect(x2 - i, y1 + i, x2 - i, y2 - i, dark);
  m.FillRect(x1, y2, x2, y2, 0);
  for (int i = 1; i <= 3; ++i) m.FillRect(x1 + i, y2 - i, x2 - i, y2 - i, dark);
  m.FillRect(x1 + 3, y1 + 3, x2 - 4, y2 - 4, face);
  m.Outline(x1 + 6, y1 + 6, x2 - 7, y2 - 7, inner);
  // A negative colour means no shadow and has to be tested before the cast, which would turn it
  // into an ordinary byte value.
  if (shadow >= 0) {
    m.FillRect(x2 + 1, y1 + 6, x2 + 6, y2, static_cast<uint8_t>(shadow));
    m.FillRect(x1 + 6, y2 + 1, x2 + 6, y2 + 6, static_cast<uint8_t>(shadow));
  }
  return m;
}

TEST(DrawShadowBox3D, BevelsFaceInnerFrameAndShadow) {
  struct Case {
    int16_t inner;
    int16_t shadow;
  };
  // The second case gives the inner frame the face's colour 7, so it melts into the face. The
  // third uses two different colours, so that inner and shadow swapped would show.
  for (const Case c : {Case{0, 0}, Case{7, kNoShadow}, Case{4, 1}}) {
    SCOPED_TRACE("inner " + std::to_string(c.inner) + " shadow " + std::to_string(c.shadow));
    ModalPc pc;
    OnPattern(pc, [&](EditorContext& ctx) {
      DrawShadowBox3D(ctx, 100, 80, 300, 200, 15, 8, 7, c.inner, c.shadow);
    });
    EXPECT_TRUE(
        Matches(pc, ShadowBoxModel(100, 80, 300, 200, 15, 8, 7, static_cast<uint8_t>(c.inner), c.shadow)));
  }
}

// Literal coordinates check the box apart from ShadowBoxModel, which repeats the drawing's own
// arithmetic and could share its slip. Rows 82 and 83 lie on either side of the edge between bevel
// and face, as do columns 297 and 296.
TEST(DrawShadowBox3D, TheEdgesAtTheirPixels) {
  ModalPc pc;
  OnPattern(pc, [](EditorContext& ctx) { DrawShadowBox3D(ctx, 100, 80, 300, 200, 15, 8, 7, 0, 0); });
  machine::HeadlessMachine& hm = pc.Hm();
  EXPECT_EQ(hm.PixelIndex(150, 82), 15);  // two light lines on top
  EXPECT_EQ(hm.PixelIndex(150, 83), 7);
  EXPECT_EQ(hm.PixelIndex(297, 150), 8);  // three dark ones on the right
  EXPECT_EQ(hm.PixelIndex(296, 150), 7);
  EXPECT_EQ(hm.PixelIndex(106, 150), 0);  // the inner frame 6 pixels in
  EXPECT_EQ(hm.PixelIndex(293, 150), 0);  // and 7 from the right
  EXPECT_EQ(hm.PixelIndex(306, 86), 0);   // the shadow from 6 below the top
  // This check and the one at x = 105 need a background pattern that is not 0 there, or bare
  // background would pass for black shadow.
  EXPECT_NE(hm.PixelIndex(306, 85), 0);
  EXPECT_EQ(hm.PixelIndex(106, 206), 0);  // and from 6 right of the left edge
  EXPECT_NE(hm.PixelIndex(105, 206), 0);
}

// The bar ends one row above y2: with 72 given, the face stops at row 69, the dark rows are 70 and
// 71, and row 72 must keep the pattern.
TEST(DrawBar, LightTopAndLeftDarkRightAndBottomRowY2Untouched) {
  ModalPc pc;
  ScreenModel m;
  m.FillRect(10, 40, 300, 40, 15);
  m.FillRect(10, 41, 10, 71, 15);
  m.FillRect(300, 41, 300, 71, 8);
  m.FillRect(299, 41, 299, 71, 8);
  // The two bottom rows start at x = 10 and go over the light left column, which therefore stays
  // light only down to row 69.
  m.FillRect(10, 71, 300, 71, 8);
  m.FillRect(10, 70, 300, 70, 8);
  m.FillRect(11, 41, 298, 69, 7);
  OnPattern(pc, [](EditorContext& ctx) { DrawBar(ctx, 10, 40, 300, 72, 0, 15, 8, 7); });
  EXPECT_TRUE(Matches(pc, m));
}

// Packs the ROM's 8x16 glyphs as a memory image file for address 0xA000:0. The tests look for the
// loaded font through systemFontPointer, not at that address.
std::string FontFile() {
  const auto glyphs = machine::RomFont8x16();
  const std::vector<uint8_t> bytes = toolkit::MemoryImageFileBytes(0xA000, 0, glyphs);
  return std::string(bytes.begin(), bytes.end());
}

class EditorFontTest : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(pc_.Host("WORD"));
    toolkit::testing::WriteHostFile(pc_.Host("WORD") / name, bytes);
  }
  ModalPc pc_;
};

TEST_F(EditorFontTest, FontComesFromTheProgramDirectory) {
  Write("TALVEX12.FNT", FontFile());
  toolkit::testing::WriteHostFile(pc_.Host("TALVEX1.FNT"), FontFile());
  machine::FarPtr loaded{};
  uint8_t firstByte = 0;
  pc_.Run([&](toolkit::ProgramContext& program) {
    EditorContext ctx{program, {}, "C:\\WORD\\"};
    LoadEditorFont(ctx, 12, ctx.programDir);
    loaded = ctx.settings.systemFontPointer;
    // A glyph takes 16 bytes, so 'A' * 16 + 4 = 1044 is the fifth row of the letter A. It is read
    // inside the run, while the program still has its memory.
    firstByte = program.machine.Peek8(loaded.seg, static_cast<uint16_t>(loaded.off + 'A' * 16 + 4));
  });
  EXPECT_FALSE(loaded.IsNull());
  EXPECT_EQ(firstByte, machine::RomFont8x16()['A' * 16 + 4]);
}

TEST_F(EditorFontTest, MissingFontAtStartUpEndsTheProgram) {
  // Stays false only if LoadEditorFont does not return: the file is absent and no earlier font is
  // there to fall back on.
  bool after = false;
  pc_.Run([&](toolkit::ProgramContext& program) {
    EditorContext ctx{program, {}, "C:\\WORD\\"};
    LoadEditorFont(ctx, 12, ctx.programDir);
    after = true;
  });
  EXPECT_FALSE(after);
  machine::HeadlessMachine& hm = pc_.Hm();
  EXPECT_EQ(hm.TextRow(0).find_first_not_of(' '), std::string::npos);
  const std::string line = "Cannot find: TALVEX12.FNT  font file.";
  EXPECT_EQ(hm.TextRow(1).substr(0, line.size() + 1), line + " ");
  EXPECT_EQ(hm.TextRow(2).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(hm.TextRow(3).substr(0, 16), "Program Abort !!");
}

// Once a font is loaded the font number never changes: a file gone later
// leaves the font in use.
TEST_F(EditorFontTest, AFontGoneLaterKeepsTheLoadedOne) {
  Write("TALVEX1.FNT", FontFile());
  machine::FarPtr before{};
  machine::FarPtr after{};
  // Starts true and is cleared by the last statement of the run, so an abort in the second load
  // leaves it true.
  bool ended = true;
  pc_.Run([&](toolkit::ProgramContext& program) {
    EditorContext ctx{program, {}, "C:\\WORD\\"};
    LoadEditorFont(ctx, 1, ctx.programDir);
    before = ctx.settings.systemFontPointer;
    std::filesystem::remove(pc_.Host("WORD") / "TALVEX1.FNT");
    LoadEditorFont(ctx, 1, ctx.programDir);
    after = ctx.settings.systemFontPointer;
    ended = false;
  });
  EXPECT_FALSE(ended);
  EXPECT_EQ(after, before);
  EXPECT_FALSE(after.IsNull());
}

struct FieldCase {
  const char* name;
  std::vector<std::string_view> keys;
  std::string wantText;
  // An ordinary key gives its character code, such as 13 for Enter; the Up arrow, which has none,
  // gives its scan code 72 negated.
  int16_t wantKey;
  friend void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }
};

class EditorField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(EditorField, EndsAndGivesBack) {
  const FieldCase& c = GetParam();
  ModalPc pc;
  pc.Keys(100 * kMs, c.keys, 50 * kMs);
  std::string text = "ABC";
  int16_t key = 0;
  std::string shown;
  pc.Run([&](toolkit::ProgramContext& program) {
    EditorContext ctx{program, {}, ""};
    EditorEditField(ctx, text, 1, 8, 8, 0, key, 10, 10, 1, 7, 0, 7);
  });
  EXPECT_EQ(text, c.wantText);
  EXPECT_EQ(key, c.wantKey);
}

// In the cases that end by a key other than Esc the text comes back padded to eight characters,
// even after Up alone with no edit. The x replaces the A instead of pushing it along. The case
// names become test names, so they must be unique and without blanks.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditorField,
    ::testing::Values(FieldCase{"EscGivesBackTheTextItWasGiven", {"x", "y", "Escape"}, "ABC", 27},
                      FieldCase{"EnterGivesThePaddedEdit", {"x", "Enter"}, "xBC     ", 13},
                      FieldCase{"F1AndF2DoNotEnd", {"F1", "F2", "x", "Tab"}, "xBC     ", 9},
                      FieldCase{"UpEnds", {"Up"}, "ABC     ", -72}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

// After Esc the field shows the text it was given, in the exit colours.
TEST(EditorFieldScreen, EscShowsTheGivenTextAgain) {
  ModalPc pc;
  pc.Keys(100 * kMs, {"x", "y", "Escape"}, 50 * kMs);
  pc.Run([&](toolkit::ProgramContext& program) {
    EditorContext ctx{program, {}, ""};
    std::string text = "ABC";
    int16_t key = 0;
    EditorEditField(ctx, text, 1, 8, 8, 0, key, 10, 10, 1, 7, 0, 7);
  });
  // Had the field not been redrawn, the typed keys would have left xyC on the screen; so ABC must
  // be found and xy must be gone.
  EXPECT_TRUE(pc.Hm().FindText("ABC", machine::RomFont8x16(), 16).has_value());
  EXPECT_FALSE(pc.Hm().FindText("xy", machine::RomFont8x16(), 16).has_value());
}

}  // namespace
}  // namespace txpc::editor::testing
