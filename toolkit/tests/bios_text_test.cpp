#include "toolkit/bios_text.h"

#include <gtest/gtest.h>

#include <string>

#include "machine/vga/rom_fonts.h"
#include "toolkit/tests/screen_fixture.h"

namespace txpc::toolkit {
namespace {

using testing::ScreenModel;
using testing::ScreenPc;

// The cells of text from (x, y) in the BIOS 8x16 font: glyph bits in fg, the
// rest of each cell in bg, 255 leaving its pixels alone.
void ModelCells(ScreenModel& model, std::string_view text, int x, int y, int fg, int bg) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<uint8_t>(text[i]);
    for (int row = 0; row < 16; ++row) {
      for (int p = 0; p < 8; ++p) {
        const bool set = (machine::RomFont8x16()[code * 16 + row] >> (7 - p)) & 1;
        const int colour = set ? fg : bg;
        if (colour != kTransparent)
          model.Set(x + 8 * static_cast<int>(i) + p, y + row, static_cast<uint8_t>(colour));
      }
    }
  }
}

TEST(PrintGraphText, PaintsCellsInBothColoursOrEitherAlone) {
  struct Case {
    int16_t x;
    int16_t fg;
    int16_t bg;
  };
  const Case cases[] = {{13, 15, 4}, {13, 15, kTransparent}, {13, kTransparent, 4},
                        {0, 1, 14},  {16, kTransparent, 0},  {631, 14, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE("x " + std::to_string(c.x) + " fg " + std::to_string(c.fg) + " bg " + std::to_string(c.bg));
    ScreenPc pc;
    ScreenModel model;
    ModelCells(model, "Wg\xDB", c.x, 200, c.fg, c.bg);
    PrintGraphText(pc.Ctx(), "Wg\xDB", c.x, 200, c.fg, c.bg);
    EXPECT_TRUE(pc.Matches(model));
    EXPECT_TRUE(pc.RegistersDefault());
  }
}

TEST(PrintGraphText, AtTextCellWritesWhiteOnRed) {
  ScreenPc pc;
  ScreenModel model;
  ModelCells(model, "AB", 16, 16, 15, 4);
  PrintGraphTextAt(pc.Ctx(), "AB", 2, 3, 15, 4);
  EXPECT_TRUE(pc.Matches(model));
  EXPECT_TRUE(pc.RegistersDefault());
}

// Neither an empty text nor two transparent colours touch a register.
TEST(PrintGraphText, DrawingNothingLeavesTheControllerAlone) {
  struct Case {
    std::string text;
    int16_t fg;
    int16_t bg;
  };
  for (const Case& c : {Case{"", 15, 4}, Case{"AB", kTransparent, kTransparent}, Case{"AB", 128, 200}}) {
    SCOPED_TRACE("text '" + c.text + "' fg " + std::to_string(c.fg));
    ScreenPc pc;
    pc.Machine().Out16(0x3CE, 0x0305);  // write mode 3 left in place, index 5 selected
    PrintGraphText(pc.Ctx(), c.text, 13, 20, c.fg, c.bg);
    PrintGraphTextAt(pc.Ctx(), c.text, 3, 3, c.fg, c.bg);
    EXPECT_TRUE(pc.Matches(ScreenModel{}));
    EXPECT_EQ(pc.Card().GraphicsRegisters().Get(machine::GraphicsController::kMode), 0x03);
    EXPECT_EQ(pc.Card().GraphicsRegisters().Index(), 5);
  }
}

}  // namespace
}  // namespace txpc::toolkit
