/*
 * Draws the phone book's main screen on a headless machine and checks it by single pixels, filled
 * areas, icons and text. Drawing happens inside the body given to PhonePc::Run(), and the PhonePc
 * keeps its machine afterwards, so the screen is examined once the body has returned. Icons are
 * compared with the decoded files from the shell directory, so no pixel tables are needed here.
 */
#include "phone/main_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "phone/tests/phone_fixture.h"
#include "toolkit/file_forms.h"
#include "toolkit/testing/screen_cells.h"

namespace txpc::phone {
namespace {

using testing::PhonePc;

::testing::AssertionResult IconAt(PhonePc& pc, std::string_view name, int x, int y) {
  // The expected picture comes from the icon file itself: the memory-image header is skipped and
  // the rest decoded to 32 by 32 colour indexes.
  const std::string bytes = pc.ReadHome(name);
  std::array<uint8_t, toolkit::kIconImageBytes> image{};
  std::copy_n(bytes.begin() + toolkit::kMemoryImageHeaderBytes, image.size(), image.begin());
  const toolkit::IconPixels icon = toolkit::DecodeIconImage(image);
  for (int i = 0; i < 32 * 32; ++i) {
    // The icon's first pixel lies at (x - 1, y - 1): for position (21, 29), i = 0 is screen (20,
    // 28) and i = 33, row 1 and column 1, is (21, 29).
    if (pc.Hm().PixelIndex(x - 1 + i % 32, y - 1 + i / 32) != icon[static_cast<size_t>(i)])
      return ::testing::AssertionFailure() << name << " at " << x << "," << y << " pixel " << i;
  }
  return ::testing::AssertionSuccess();
}

TEST(DrawCommandIcons, EachListModeHasItsEscIconAndCommandRow) {
  struct Case {
    std::string listFile;
    int16_t mode;
    std::string_view escIcon;
    std::vector<std::string_view> row;
    int titleColour;
  };
  const std::vector<Case> cases{
      {"WORK.TXP",
       kDatabaseList,
       "TALVEX01.ICN",
       {"TALVEX09.ICN", "TALVEX38.ICN", "TALVEX30.ICN", "TALVEX24.ICN", "TALVEX34.ICN", "TALVEX29.ICN"},
       11},
      {"QUERY.DAT",
       kQueryList,
       "TALVEX52.ICN",
       {"TALVEX09.ICN", "TALVEX53.ICN", "TALVEX39.ICN", "TALVEX29.ICN"},
       10},
      {"CLPBOARD.DAT", kClipboardList, "TALVEX52.ICN", {"TALVEX53.ICN", "TALVEX39.ICN", "TALVEX29.ICN"}, 12},
  };
  for (const Case& c : cases) {
    PhonePc pc;
    pc.Run(
        [&](PhoneContext& ctx) {
          EXPECT_EQ(ListModeOf(ctx.list.listFileName), c.mode);
          ctx.list.totalRecords = 1234;
          DrawMainScreen(ctx, 1);
          // Icons of another mode first: the row is cleared before the mode's own.
          DrawCommandIcons(ctx, kDatabaseList);
          DrawCommandIcons(ctx, c.mode);
          ShowListTitle(ctx);
        },
        c.listFile);
    SCOPED_TRACE(c.listFile);
    EXPECT_TRUE(IconAt(pc, c.escIcon, 21, 29));
    for (size_t k = 0; k < c.row.size(); ++k)
      EXPECT_TRUE(IconAt(pc, c.row[k], 33 + 41 * static_cast<int>(k), 80));
    // Positions after the mode's own icons must show the panel colour 7; without the clearing,
    // icons of the database row drawn just before would remain there. Position 6 would span x 233
    // to 273 and is cut to 272.
    for (size_t k = c.row.size(); k < 6; ++k) {
      EXPECT_TRUE(pc.Filled(28 + 41 * static_cast<int>(k), 75,
                            std::min(28 + 41 * static_cast<int>(k) + 40, 272), 114, 7))
          << "position " << k + 1 << " empty";
    }
    EXPECT_TRUE(pc.SystemTextAt(c.listFile, 35, 119, 9, c.titleColour));
    EXPECT_TRUE(pc.SystemTextAt(" 1234", 145, 119, 9, 15));
    EXPECT_TRUE(IconAt(pc, "TALVEX51.ICN", 62, 29));
  }
}

TEST(DrawMainScreen, FramesBarsPanelsAndButtonsInTheBackgroundColour) {
  PhonePc pc;
  // The 1 passed here is the background colour and differs from the default 8, so the pixel at (3,
  // 3) tells which of the two was used.
  pc.Run([](PhoneContext& ctx) { DrawMainScreen(ctx, 1); });
  machine::HeadlessMachine& hm = pc.Hm();
  EXPECT_EQ(hm.PixelIndex(0, 0), 7);
  EXPECT_EQ(hm.PixelIndex(639, 479), 7);
  EXPECT_EQ(hm.PixelIndex(3, 3), 1);
  // The two bars are striped on opposite rows: colour 1 falls on even rows in the title bar and on
  // odd rows in the status bar.
  for (int y = 25; y <= 62; ++y) EXPECT_EQ(hm.PixelIndex(150, y), y % 2 == 0 ? 1 : 8) << "title bar y " << y;
  for (int y = 419; y <= 447; ++y)
    EXPECT_EQ(hm.PixelIndex(30, y), y % 2 == 1 ? 1 : 8) << "status bar y " << y;
  EXPECT_EQ(hm.PixelIndex(300, 448), 7);
  EXPECT_EQ(hm.PixelIndex(600, 417), 0);
  EXPECT_EQ(hm.PixelIndex(100, 115), 0) << "the details panel's lines";
  EXPECT_EQ(hm.PixelIndex(100, 252), 0);
  EXPECT_EQ(hm.PixelIndex(233, 125), 13) << "the < button's bevel";
  EXPECT_EQ(hm.PixelIndex(235, 132), 5) << "its face";
  for (int y = 75; y <= 99; y += 2) EXPECT_EQ(hm.PixelIndex(500, y), 3) << "the navigation stripes y " << y;
  EXPECT_EQ(hm.PixelIndex(500, 76), 7);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(hm.PixelIndex(284 + 26 * i + 1, 80), 11) << "button " << i;
  EXPECT_EQ(hm.PixelIndex(443, 200), 0) << "the list's column line";
  EXPECT_EQ(toolkit::testing::CellsAtPixel(hm, 32, 140, 5, 8, 1, 7), "Label");
  EXPECT_EQ(toolkit::testing::CellsAtPixel(hm, 32, 308, 7, 8, 1, 7), "Comment");
}

}  // namespace
}  // namespace txpc::phone
