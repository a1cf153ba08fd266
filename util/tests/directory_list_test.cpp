#include "util/directory_list.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "machine/screen/screen_text.h"
#include "machine/vga/rom_fonts.h"
#include "runtime/runtime.h"
#include "toolkit/directory_services.h"
#include "toolkit/files.h"
#include "toolkit/keyboard_timer.h"
#include "util/tests/listing_fixture.h"

namespace txpc::util {
namespace {

using testing::kMs;
using testing::ListingPc;

// True when the glyph of code is drawn at (x, y) in ink: every set bit in
// ink, and most clear bits in another colour.
bool GlyphAt(HeadlessMachine& hm, uint8_t code, int x, int y, uint8_t ink) {
  const std::span<const uint8_t> font = RomFont8x16();
  int clearInInk = 0;
  for (int row = 0; row < 16; ++row) {
    for (int bit = 0; bit < 8; ++bit) {
      const bool set = (font[code * 16 + row] >> (7 - bit)) & 1;
      const bool inInk = hm.PixelIndex(x + bit, y + row) == ink;
      if (set && !inInk) return false;
      clearInInk += !set && inInk;
    }
  }
  return clearInInk < 16;
}

TEST(CheckDriveTest, AnEmptyDriveShowsTheRedPanelForSixtyTicks) {
  ListingPc pc(false);
  pc.Run([&](UtilContext& ctx) {
    const uint32_t before = toolkit::TickCount(ctx.kit.Pc());
    EXPECT_EQ(CheckDrive(ctx, "A:", -1), 0);
    EXPECT_EQ(toolkit::TickCount(ctx.kit.Pc()) - before, 60u);
    toolkit::SetDrive(ctx.kit, "A");
    EXPECT_EQ(CheckDrive(ctx, "*.*", 0), 0) << "no colon: the current drive";
  });
  HeadlessMachine& hm = pc.Hm();
  EXPECT_EQ(hm.PixelIndex(30, 75), 0);
  EXPECT_EQ(hm.PixelIndex(31, 90), 12);
  EXPECT_EQ(hm.PixelIndex(591, 90), 8);
  EXPECT_EQ(hm.PixelIndex(300, 78), 4);
  const std::string text = "Disk Drive Not Ready!!!";
  for (std::size_t i = 0; i < text.size(); ++i) {
    EXPECT_TRUE(GlyphAt(hm, static_cast<uint8_t>(text[i]), 88 + 20 * static_cast<int>(i), 84, 14)) << i;
  }
}

TEST(CheckDriveTest, AReadyDriveAndItsWriteTest) {
  struct Case {
    const char* spec;
    int16_t checkWrite;
    int wantStrip;  // -1: the strip is left alone
  };
  const std::vector<Case> cases = {
      {"C:", 0, -1},
      {"c:\\DOS\\*.*", -1, 7},
      {"B:", -1, 4},
      {"*.*", -1, 7},
  };
  for (const Case& c : cases) {
    ListingPc pc;
    pc.Run([&](UtilContext& ctx) {
      ctx.rt.Gfx().Line(400, 380, 620, 410, 1, LineShape::kFilledBox);
      EXPECT_EQ(CheckDrive(ctx, c.spec, c.checkWrite), -1) << c.spec;
    });
    HeadlessMachine& hm = pc.Hm();
    const int strip = c.wantStrip < 0 ? 1 : c.wantStrip;
    EXPECT_EQ(hm.PixelIndex(408, 386), strip) << c.spec;
    EXPECT_EQ(hm.PixelIndex(611, 404), strip) << c.spec;
    EXPECT_EQ(hm.PixelIndex(407, 386), 1) << c.spec;
    EXPECT_EQ(hm.PixelIndex(612, 404), 1) << c.spec;
    EXPECT_EQ(hm.PixelIndex(408, 405), 1) << c.spec;
    const auto found = hm.FindText("Disk Write Protected !", RomFont8x16(), 16);
    EXPECT_EQ(found.has_value(), c.wantStrip == 4) << c.spec;
    if (found) {
      EXPECT_EQ(found->x, 411);
      EXPECT_EQ(found->y, 388);
    }
    EXPECT_FALSE(std::filesystem::exists(pc.Host('C', "LIKE-WOW.MAN"))) << c.spec;
  }
}

TEST(SortByMenuTest, GivesTheChosenModeOrZeroForEsc) {
  struct Case {
    std::vector<const char*> keys;
    int16_t want;
  };
  const std::vector<Case> cases = {{{"Esc"}, 0}, {{"Enter"}, 1}, {{"Down", "Down", "Enter"}, 3}};
  for (const Case& c : cases) {
    ListingPc pc;
    uint64_t at = 300 * kMs;
    bool itemsShown = false;
    pc.Hm().At(at - 50 * kMs, [&](Machine& m) {
      itemsShown =
          ScreenHasText(m, "Sort By:") && ScreenHasText(m, " File Size  ") && ScreenHasText(m, "Extension");
    });
    for (const char* key : c.keys) {
      pc.Key(at, key);
      at += 250 * kMs;
    }
    int16_t sortMode = 9;
    pc.Run([&](UtilContext& ctx) { SortByMenu(ctx, sortMode); });
    EXPECT_EQ(sortMode, c.want) << c.keys.size();
    EXPECT_TRUE(itemsShown);
  }
}

}  // namespace
}  // namespace txpc::util
