// The window of TX_ICON by its pixels: the buttons' icons, the board panel
// and rulers, the previews, the palette, the tool frames and the status line;
// the missing-icon box.

#include "iconutil/icon_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "iconutil/tests/icon_fixture.h"
#include "machine/machine.h"
#include "toolkit/keyboard_timer.h"

namespace txpc::iconutil::testing {
namespace {

struct PlacedIcon {
  std::string file;
  int x, y;
};

std::vector<PlacedIcon> WindowIcons() {
  std::vector<PlacedIcon> icons = {{"TALVEX01.ICN", 21, 29},  {"TALVEX09.ICN", 62, 29},
                                   {"TALVEX10.ICN", 103, 29}, {"TALVEX11.ICN", 144, 29},
                                   {"TALVEX12.ICN", 185, 29}, {"TALVEX13.ICN", 226, 29},
                                   {"TALVEX08.ICN", 589, 29}};
  const std::vector<std::vector<std::string>> tools = {
      {"TALVEX26.ICN", "TALVEX27.ICN"}, {"TALVEX44.ICN", "TALVEX41.ICN"}, {"TALVEX45.ICN", "TALVEX42.ICN"},
      {"TALVEX18.ICN", "TALVEX43.ICN"}, {"TALVEX19.ICN", "TALVEX20.ICN"}, {"TALVEX46.ICN", "TALVEX47.ICN"},
      {"TALVEX48.ICN", "TALVEX49.ICN"}};
  for (size_t row = 0; row < tools.size(); ++row) {
    icons.push_back({tools[row][0], 530, 160 + 41 * static_cast<int>(row)});
    icons.push_back({tools[row][1], 571, 160 + 41 * static_cast<int>(row)});
  }
  return icons;
}

TEST(IconScreen, ButtonsRulersPreviewsAndPaletteStandWhereTheWindowHasThem) {
  IconPc pc;
  pc.Run([&](IconContext& ctx) { DrawIconScreen(ctx, 8, 1); });
  machine::HeadlessMachine& hm = pc.Hm();
  for (const PlacedIcon& icon : WindowIcons()) EXPECT_TRUE(pc.IconAt(icon.file, icon.x, icon.y)) << icon.file;

  EXPECT_EQ(hm.PixelIndex(0, 0), 7);
  EXPECT_EQ(hm.PixelIndex(5, 5), 8);
  // The title bar: stripes of the background colour on dark grey.
  EXPECT_EQ(hm.PixelIndex(265, 25), 8);
  EXPECT_EQ(hm.PixelIndex(265, 26), 8);
  EXPECT_TRUE(pc.TextAt("Font/Icon/Color Utility", 310, 29, 10, 15, 2, 2));

  // Column ruler: short red ticks mid-column, long blue ones at 1, 5, 10 ...
  EXPECT_EQ(hm.PixelIndex(74, 424), 4);
  EXPECT_EQ(hm.PixelIndex(74, 425), 7);
  EXPECT_EQ(hm.PixelIndex(64, 427), 1);
  EXPECT_EQ(hm.PixelIndex(104, 427), 1);
  EXPECT_EQ(hm.PixelIndex(384, 114), 4);
  EXPECT_EQ(hm.PixelIndex(387, 144), 1);
  // Its labels in the small font 4, over the board panel's black frame.
  EXPECT_TRUE(pc.TextAt("10", 149, 426, 6, 0, 4, 1, false));
  EXPECT_TRUE(pc.TextAt("30", 390, 387, 6, 0, 4, 1, false));
  EXPECT_FALSE(pc.TextAt("10", 149, 426, 6, 0, 2, 1, false));

  for (const int x : {439, 494, 549}) {
    for (const int y : {94, 125}) EXPECT_EQ(hm.PixelIndex(x, y), 7) << x << "," << y;
  }
  EXPECT_TRUE(pc.TextAt("Work", 439, 72, 8, 15));
  EXPECT_TRUE(pc.TextAt("Tools", 544, 137, 9, 15));
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(hm.PixelIndex(440, 160 + 17 * i), i);
    EXPECT_EQ(hm.PixelIndex(469, 176 + 17 * i), i);
  }
  // The grid button, red with a light red "#".
  EXPECT_EQ(hm.PixelIndex(384, 88), 4);
  EXPECT_TRUE(pc.TextAt("#", 388, 80, 8, 12));
  EXPECT_TRUE(pc.TextAt("Edit current icon or select option/tool.", 25, 452, 9, 15));
}

TEST(IconScreen, TheFrameOfTheCurrentToolIsYellowAndTheOthersGrey) {
  IconPc pc;
  pc.Run([&](IconContext& ctx) { DrawToolFrames(ctx, 3); });
  machine::HeadlessMachine& hm = pc.Hm();
  for (int k = 1; k <= 6; ++k) {
    const int x = 527 + 41 * ((k - 1) % 2);
    const int y = 321 + 41 * ((k - 1) / 2);
    const int want = k == 3 ? 14 : 7;
    for (const auto& [px, py] : std::vector<std::pair<int, int>>{
             {x, y}, {x + 35, y + 35}, {x + 1, y + 1}, {x + 34, y + 20}, {x + 20, y + 35}}) {
      EXPECT_EQ(hm.PixelIndex(px, py), want) << "tool " << k << " at " << px << "," << py;
    }
  }
}

TEST(IconScreen, TheStatusLineTakesTheMessageOnItsStripes) {
  IconPc pc;
  toolkit::ShellSettings settings = toolkit::IconDefaults();
  settings.backgroundColour = 3;
  settings.textColour = "14";
  pc.Run(settings, [&](IconContext& ctx) { ShowIconStatus(ctx, "Draw a box."); });
  EXPECT_TRUE(pc.TextAt("Draw a box.", 25, 452, 9, 14));
  EXPECT_EQ(pc.Hm().PixelIndex(620, 450), 3);
  EXPECT_EQ(pc.Hm().PixelIndex(620, 451), 8);
  EXPECT_EQ(pc.Hm().PixelIndex(620, 468), 3);
  EXPECT_EQ(pc.Hm().PixelIndex(620, 469), 0);
}

TEST(IconScreen, AMissingButtonIconShowsItsNameForFiftyTicksThenTheScreenIsBackAndThePanelEmpty) {
  IconPc pc;
  std::filesystem::remove(pc.Shell("TALVEX27.ICN"));
  bool boxShown = false;
  bool nameShown = false;
  uint32_t ticks = 0;
  pc.Run([&](IconContext& ctx) {
    machine::Machine& machine = ctx.machine;
    DrawIconScreen(ctx, 8, 1);
    ShowIconStatus(ctx, "marker");
    // The box again, drawn alone, looked at while its 50 ticks run.
    pc.Hm().At(machine.Clock().NowUs() + 1'000 * kMs, [&](machine::Machine&) {
      boxShown = pc.Hm().PixelIndex(150, 145) == 4;
      nameShown = pc.TextAt("Can't Find: TALVEX27.ICN", 90, 127, 8, 14);
    });
    const uint32_t before = toolkit::TickCount(ctx);
    DrawIconButton(ctx, "TALVEX27.ICN", 571, 160, 0);
    ticks = toolkit::TickCount(ctx) - before;
  });
  EXPECT_TRUE(boxShown);
  EXPECT_TRUE(nameShown);
  EXPECT_GE(ticks, 49u);
  EXPECT_LE(ticks, 51u);
  // The board and its pattern are back under the box's place.
  EXPECT_EQ(pc.Hm().PixelIndex(150, 145), 7);
  EXPECT_EQ(pc.Hm().PixelIndex(60, 130), 7);
  // An empty raised panel: the face grey, the light bevel at its top left.
  for (int y = 160; y < 190; ++y) EXPECT_EQ(pc.Hm().PixelIndex(585, y), 7) << y;
  EXPECT_EQ(pc.Hm().PixelIndex(566, 160), 15);
}

}  // namespace
}  // namespace txpc::iconutil::testing
