// TX_WORD's help viewer on TX_WORD.HLP from the program directory: its page,
// paging by keys and buttons, and Esc.

#include "editor/editor_help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "machine/vga/rom_fonts.h"
#include "toolkit/file_forms.h"
#include "toolkit/testing/modal_fixture.h"

namespace txpc::editor::testing {
namespace {

using toolkit::testing::kMs;
using toolkit::testing::ModalPc;

// The help text is drawn 9 pixels a character in light grey on dark grey; the
// system font of these tests has the ROM's 8x16 glyphs.
char HelpCharAt(machine::HeadlessMachine& hm, int x, int y) {
  const auto font = machine::RomFont8x16();
  for (int code = 32; code < 127; ++code) {
    bool same = true;
    for (int row = 0; row < 16 && same; ++row) {
      const uint8_t bits = font[static_cast<size_t>(code * 16 + row)];
      for (int bit = 0; bit < 8 && same; ++bit) {
        same = (hm.PixelIndex(x + bit, y + row) == 7) == (((bits >> (7 - bit)) & 1) != 0);
      }
    }
    if (same) return static_cast<char>(code);
  }
  return '?';
}

// The text of page line k (0 to 19), trailing blanks cut.
std::string HelpLine(machine::HeadlessMachine& hm, int k) {
  std::string text;
  for (int i = 0; i < 12; ++i) text.push_back(HelpCharAt(hm, 50 + 9 * i, 96 + 16 * k));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class EditorHelpTest : public ::testing::Test {
 protected:
  EditorHelpTest() {
    std::filesystem::create_directories(pc_.Host("WORD"));
    const std::vector<uint8_t> font = toolkit::MemoryImageFileBytes(0xA000, 0, machine::RomFont8x16());
    toolkit::testing::WriteHostFile(pc_.Host("WORD") / "TALVEX1.FNT", std::string(font.begin(), font.end()));
  }
  void WriteHelp(int records) {
    std::string bytes;
    for (int n = 1; n <= records; ++n) {
      std::string record = "record " + std::to_string(n);
      record.resize(60, ' ');
      bytes += record;
    }
    toolkit::testing::WriteHostFile(pc_.Host("WORD") / "TX_WORD.HLP", bytes);
  }
  // The first line of the page at each moment given.
  std::vector<std::string> Pages(const std::vector<uint64_t>& moments, uint64_t escUs) {
    std::vector<std::string> pages(moments.size());
    for (size_t i = 0; i < moments.size(); ++i) {
      pc_.Hm().At(moments[i], [this, &pages, i](machine::Machine&) { pages[i] = HelpLine(pc_.Hm(), 0); });
    }
    pc_.Key(escUs, "Escape");
    pc_.Run([&](toolkit::ProgramContext& program) {
      EditorContext ctx{program, {}, "C:\\WORD\\"};
      ShowEditorHelp(ctx);
      returned_ = true;
    });
    return pages;
  }
  ModalPc pc_;
  bool returned_ = false;
};

TEST_F(EditorHelpTest, PagesByKeys) {
  WriteHelp(100);
  pc_.Keys(200 * kMs, {"PgDn", "PgDn", "Up", "End", "PgUp", "Down", "Home"}, 100 * kMs);
  const std::vector<std::string> pages = Pages(
      {150 * kMs, 250 * kMs, 350 * kMs, 450 * kMs, 550 * kMs, 650 * kMs, 750 * kMs, 850 * kMs}, 900 * kMs);
  EXPECT_EQ(pages, (std::vector<std::string>{"record 1", "record 21", "record 41", "record 40", "record 80",
                                             "record 60", "record 61", "record 1"}));
  EXPECT_TRUE(returned_);
}

TEST_F(EditorHelpTest, PagesByButtons) {
  WriteHelp(100);
  pc_.Click(200 * kMs, 140, 70, 3 * kMs);  // Dn
  pc_.Click(300 * kMs, 220, 70, 3 * kMs);  // PgDn
  pc_.Click(400 * kMs, 300, 70, 3 * kMs);  // End
  const std::vector<std::string> pages = Pages({250 * kMs, 350 * kMs, 450 * kMs}, 600 * kMs);
  EXPECT_EQ(pages, (std::vector<std::string>{"record 2", "record 22", "record 80"}));
}

TEST_F(EditorHelpTest, TheEscButtonEnds) {
  WriteHelp(30);
  pc_.Click(200 * kMs, 60, 70);
  pc_.Run([&](toolkit::ProgramContext& program) {
    EditorContext ctx{program, {}, "C:\\WORD\\"};
    ShowEditorHelp(ctx);
    returned_ = true;
  });
  EXPECT_TRUE(returned_);
  EXPECT_LT(pc_.Machine().Clock().NowUs(), 400 * kMs);
  // The Esc button stays pressed: its bevel's top line in dark grey.
  EXPECT_EQ(pc_.Hm().PixelIndex(60, 57), 8);
}

TEST_F(EditorHelpTest, TheWindowAndItsButtons) {
  WriteHelp(5);
  std::vector<std::string> pages = Pages({150 * kMs}, 200 * kMs);
  machine::HeadlessMachine& hm = pc_.Hm();
  EXPECT_EQ(pages[0], "record 1");
  EXPECT_EQ(hm.PixelIndex(35, 200), 0);   // the box's outline
  EXPECT_EQ(hm.PixelIndex(300, 92), 0);   // the line under the buttons
  EXPECT_EQ(hm.PixelIndex(45, 74), 4);    // the Esc button's face
  EXPECT_EQ(hm.PixelIndex(100, 74), 7);   // the Up button's face
  EXPECT_EQ(hm.PixelIndex(300, 300), 8);  // the page
  EXPECT_EQ(HelpLine(hm, 5), "");         // behind the last record
}

TEST_F(EditorHelpTest, AMissingHelpFileShowsAnEmptyPage) {
  const std::vector<std::string> pages = Pages({150 * kMs}, 200 * kMs);
  EXPECT_EQ(pages[0], "");
  EXPECT_TRUE(returned_);
  EXPECT_FALSE(std::filesystem::exists(pc_.Host("WORD") / "TX_WORD.HLP"));
}

}  // namespace
}  // namespace txpc::editor::testing
