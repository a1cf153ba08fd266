// TX_ICON's help viewer: the font already loaded, the title "Help", the
// title bar's two lengths.

#include "iconutil/icon_help.h"

#include <gtest/gtest.h>

#include <string>

#include "iconutil/tests/icon_fixture.h"
#include "toolkit/help_viewer.h"

namespace txpc::iconutil::testing {
namespace {

TEST(IconHelp, DrawsWithTheFontAlreadyLoadedUnderItsOwnTitle) {
  IconPc pc;
  pc.Pc().Key(500 * kMs, "Esc");
  pc.Run([&](IconContext& ctx) {
    // Another font than the settings name: the viewer reads no font file.
    toolkit::LoadSystemFont(ctx, "", 3, ctx.settings.systemFontPointer);
    ShowIconHelp(ctx, kIconHelpFile, 8);
  });
  const std::string first = pc.ShellFile("TX_ICON.HLP").substr(0, 40);
  EXPECT_TRUE(pc.TextAt(first, 50, 96, 9, 0, 3));
  EXPECT_FALSE(pc.TextAt(first, 50, 96, 9, 0, 2));
  EXPECT_TRUE(pc.TextAt("Help", 340, 29, 10, 15, 3, 2));
  EXPECT_EQ(pc.Hm().PixelIndex(580, 61), 8);
  EXPECT_NE(pc.Hm().PixelIndex(581, 61), 8);
}

TEST(IconHelp, TheShellsOwnHelpHasTheShortTitleBar) {
  IconPc pc;
  pc.Pc().Key(500 * kMs, "Esc");
  pc.Run([&](IconContext& ctx) { ShowIconHelp(ctx, "TALVEX.HLP", 5); });
  EXPECT_EQ(pc.Hm().PixelIndex(417, 40), 5);
  EXPECT_NE(pc.Hm().PixelIndex(418, 40), 5);
}

}  // namespace
}  // namespace txpc::iconutil::testing
