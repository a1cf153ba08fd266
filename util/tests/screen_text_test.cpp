#include "machine/screen/screen_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "machine/vga/rom_fonts.h"
#include "util/tests/util_scenario.h"

namespace txpc::util::testing {
namespace {

// What the harness finds on TX_UTIL's screens: the texts that are there, and
// none of the ghosts that icons, the background pattern, the stripes and the
// filled panels hold for a looser rule.
class ScreenTextTest : public UtilScenario {
 protected:
  // The system font TX_UTIL loads (TALVEX2.FNT): the glyphs behind the 7-byte header.
  std::vector<uint8_t> SystemFont() const {
    std::ifstream in(C("TALVEX/TALVEX2.FNT"), std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return bytes.size() >= 7 + 4096 ? std::vector<uint8_t>(bytes.begin() + 7, bytes.begin() + 7 + 4096)
                                    : std::vector<uint8_t>{};
  }

  struct Expectation {
    std::string text;
    bool onScreen;
  };

  void ExpectTexts(const std::vector<Expectation>& table, const std::string& screen) {
    const std::vector<uint8_t> glyphs = SystemFont();
    ASSERT_EQ(glyphs.size(), 4096u);
    const std::vector<machine::NamedFont> fonts = {machine::NamedFont{"TALVEX2.FNT", glyphs, 16}};
    for (const Expectation& e : table) {
      EXPECT_EQ(machine::ScreenHasText(pc_->Machine(), e.text, fonts), e.onScreen)
          << screen << ": \"" << e.text << "\"";
    }
  }
};

TEST_F(ScreenTextTest, FirstScreenHoldsItsTextsAndNoGhosts) {
  Start();
  Check([this] {
    ExpectTexts(
        {
            {"C:\\TALVEX\\*.*", true},
            {"Directory/File Utility", true},
            {"talvex.exe", true},
            {"tx_setup.exe", true},
            {"talvex2.fnt      4103", true},
            {"talvex2.fnt       4103", false},
            {"ZZZ", false},
            {"zzz", false},
            {"WWW", false},
            {"###", false},
            {"OK", false},
            {"A:", false},
            {"ll", false},
            {"--", false},
            {"||", false},
            {"==", false},
            {"\xB0\xB0", false},
        },
        "TX_UTIL's first screen");
  });
  Boot();
}

TEST_F(ScreenTextTest, TheHelpTitleIsFoundAtItsPitch) {
  Start();
  Key("F10", 1'500 * kMs);
  Check([this] { ExpectTexts({{"THE LIST", true}, {"ZZZ", false}, {"OK", false}}, "TX_UTIL's help"); });
  Boot();
}

}  // namespace
}  // namespace txpc::util::testing
