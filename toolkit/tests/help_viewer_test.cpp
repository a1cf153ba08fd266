#include "toolkit/help_viewer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "machine/vga/rom_fonts.h"
#include "toolkit/testing/modal_fixture.h"
#include "toolkit/testing/screen_cells.h"

namespace txpc::toolkit {
namespace {

using testing::CellsAtPixel;
using testing::kMs;
using testing::ModalPc;
using testing::WriteHostFile;

constexpr int16_t kDesktop = 1;

// "Help line 001" padded to a record, n records.
std::string HelpFile(int records) {
  std::string bytes;
  for (int n = 1; n <= records; ++n) {
    std::string line = "Help line " + std::string(n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n);
    line.resize(kHelpRecordBytes, ' ');
    bytes += line;
  }
  return bytes;
}

// The ROM's 8x16 font as the system font file TALVEX1.FNT (a memory image).
void WriteFontFile(ModalPc& pc) {
  const auto font = machine::RomFont8x16();
  std::string bytes = {'\xFD', 0, 0, 0, 0, 0, 0x10};
  bytes.append(reinterpret_cast<const char*>(font.data()), font.size());
  WriteHostFile(pc.Host("TALVEX1.FNT"), bytes);
}

// Makes a press of the left button a tap: released right after the first
// state read (INT 33h AX=3) that saw it, so that it gives one command.
class Taps {
 public:
  explicit Taps(machine::Machine& pc) : pc_(pc), previous_(pc.Interrupts().Vector(0x33)) {
    handle_ = pc.Interrupts().Install([this](machine::Regs& regs) {
      const bool state = regs.ax == 3;
      pc_.Interrupts().CallAt(previous_, regs);
      if (state && (regs.bx & 1) != 0) pc_.MouseDriver()->HostButton(0, false);
    });
    pc.Interrupts().SetVector(0x33, handle_.Address());
  }
  ~Taps() { pc_.Interrupts().SetVector(0x33, previous_); }

 private:
  machine::Machine& pc_;
  machine::FarPtr previous_;
  machine::ServiceHandle handle_;
};

struct Viewed {
  std::string firstLine;  // the page's first and last line, read back in black on grey
  std::string lastLine;
  uint64_t returnedAtUs = 0;
  bool pointerShown = true;
};

Viewed View(ModalPc& pc, const std::string& helpFile = "C:\\TX_UTIL.HLP", bool taps = true) {
  WriteFontFile(pc);
  Viewed viewed;
  pc.Run([&](ProgramContext& ctx) {
    std::optional<Taps> tapping;
    if (taps) tapping.emplace(pc.Machine());
    ShellSettings settings;
    settings.textColour = "14";
    settings.fontNumber = 1;
    ShowHelp(ctx, settings, "C:\\", helpFile, kDesktop);
    viewed.returnedAtUs = pc.Machine().Clock().NowUs();
    viewed.pointerShown = pc.Machine().MouseDriver()->PointerVisible();
  });
  viewed.firstLine = CellsAtPixel(pc.Hm(), 50, 96, 13, 9, 0, 7);
  viewed.lastLine = CellsAtPixel(pc.Hm(), 50, 96 + 16 * 19, 13, 9, 0, 7);
  return viewed;
}

std::string Line(int n) { return HelpFile(n).substr(static_cast<size_t>(kHelpRecordBytes * (n - 1)), 13); }
const std::string kBlankLine(13, ' ');

TEST(HelpViewerTest, PagingOverAHundredRecords) {
  struct Case {
    std::vector<std::string_view> keys;
    int top;
  };
  const std::vector<Case> cases = {
      {{}, 1},
      {{"End"}, 80},
      {{"PgDn"}, 21},
      {{"PgDn", "PgDn", "PgDn", "PgDn", "PgDn"}, 80},
      {{"Down"}, 2},
      {{"Up"}, 1},
      {{"Down", "Down", "Down", "Down", "PgUp"}, 1},
      {{"End", "Down"}, 80},
      {{"End", "Up"}, 79},
      {{"PgDn", "Home"}, 1},
      {{"PgDn", "a"}, 21},
      {{"PgDn", "PgDn", "PgUp"}, 21},
  };
  for (const Case& c : cases) {
    ModalPc pc;
    WriteHostFile(pc.Host("TX_UTIL.HLP"), HelpFile(100));
    const uint64_t end = pc.Keys(100 * kMs, c.keys);
    pc.Key(end, "Esc");
    const Viewed viewed = View(pc);
    std::string sequence;
    for (const std::string_view key : c.keys) sequence += std::string(key) + " ";
    EXPECT_EQ(viewed.firstLine, Line(c.top)) << sequence;
    EXPECT_EQ(viewed.lastLine, Line(c.top + 19)) << sequence;
    EXPECT_FALSE(viewed.pointerShown);
  }
}

TEST(HelpViewerTest, ShortFilesAndMissingFiles) {
  {
    ModalPc pc;
    WriteHostFile(pc.Host("TX_UTIL.HLP"), HelpFile(20));
    pc.Keys(100 * kMs, {"Down", "End", "PgDn", "Esc"});
    const Viewed viewed = View(pc);
    EXPECT_EQ(viewed.firstLine, Line(1));
    EXPECT_EQ(viewed.lastLine, Line(20));
  }
  {
    // A partial record at the end counts when it is half a record or more,
    // and reads padded with blanks; the lines past the end stay blank.
    ModalPc pc;
    WriteHostFile(pc.Host("TX_UTIL.HLP"), HelpFile(3) + "Partial" + std::string(23, ' '));
    pc.Keys(100 * kMs, {"Esc"});
    const Viewed viewed = View(pc);
    EXPECT_EQ(CellsAtPixel(pc.Hm(), 50, 96 + 16 * 3, 13, 9, 0, 7), "Partial      ");
    EXPECT_EQ(viewed.lastLine, kBlankLine);
  }
  {
    // Less than half a record is no line.
    ModalPc pc;
    WriteHostFile(pc.Host("TX_UTIL.HLP"), HelpFile(3) + "Partial");
    pc.Keys(100 * kMs, {"Esc"});
    View(pc);
    EXPECT_EQ(CellsAtPixel(pc.Hm(), 50, 96 + 16 * 3, 13, 9, 0, 7), kBlankLine);
  }
  {
    ModalPc pc;
    pc.Keys(100 * kMs, {"PgDn", "Esc"});
    const Viewed viewed = View(pc, "C:\\MISSING.HLP");
    EXPECT_EQ(viewed.firstLine, kBlankLine);
    EXPECT_FALSE(std::filesystem::exists(pc.Host("MISSING.HLP")));
  }
}

TEST(HelpViewerTest, ClickZones) {
  // PgDn puts record 21 on top; then a tap; then Esc.
  struct Case {
    const char* what;
    int x, y;
    int top;
  };
  const std::vector<Case> cases = {
      {"Up", 70, 40, 20},
      {"Dn", 110, 40, 22},
      {"PgUp", 150, 40, 1},
      {"PgDn", 190, 40, 41},
      {"Home", 240, 40, 1},
      {"End", 280, 40, 80},
      {"Up left bound", 56, 40, 21},
      {"Dn left bound", 97, 40, 21},
      {"End right bound", 302, 40, 21},
      {"top bound", 110, 23, 21},
      {"bottom bound", 110, 64, 21},
      {"title bar", 400, 40, 21},
      {"text", 300, 200, 21},
      {"close", 30, 40, 21},
      {"close left bound", 15, 40, 21},
  };
  for (const Case& c : cases) {
    ModalPc pc;
    WriteHostFile(pc.Host("TX_UTIL.HLP"), HelpFile(100));
    pc.Key(100 * kMs, "PgDn");
    pc.Move(400 * kMs, c.x, c.y);
    pc.Button(400 * kMs, true);
    pc.Key(1000 * kMs, "Esc");
    const Viewed viewed = View(pc);
    EXPECT_EQ(viewed.firstLine, Line(c.top)) << c.what;
    if (std::string(c.what) == "close") {
      EXPECT_LT(viewed.returnedAtUs, 1000 * kMs) << "the close button leaves at once";
    } else {
      EXPECT_GE(viewed.returnedAtUs, 1000 * kMs) << c.what;
    }
  }
}

TEST(HelpViewerTest, AHeldButtonRepeatsAtEveryPoll) {
  ModalPc pc;
  WriteHostFile(pc.Host("TX_UTIL.HLP"), HelpFile(100));
  pc.Click(100 * kMs, 110, 40, 100 * kMs);
  pc.Key(1000 * kMs, "Esc");
  const Viewed viewed = View(pc, "C:\\TX_UTIL.HLP", /*taps=*/false);
  // One key read and one mouse read a round, 5 ms each: about ten steps.
  EXPECT_EQ(viewed.firstLine, Line(11));
}

TEST(HelpViewerTest, ScreenLayout) {
  for (const std::string name : {"C:\\TX_UTIL.HLP", "TALVEX.HLP"}) {
    ModalPc pc;
    WriteHostFile(pc.Host("TX_UTIL.HLP"), HelpFile(30));
    WriteHostFile(pc.Host("TALVEX.HLP"), HelpFile(30));
    pc.Keys(100 * kMs, {"Esc"});
    View(pc, name);
    // The title bar in the desktop colour, shorter for the shell's own help.
    EXPECT_EQ(pc.Hm().PixelIndex(305, 27), kDesktop) << name;
    EXPECT_EQ(pc.Hm().PixelIndex(458, 60), kDesktop) << name;
    EXPECT_EQ(pc.Hm().PixelIndex(459, 60), name == "TALVEX.HLP" ? 0 : kDesktop) << name;
    EXPECT_EQ(pc.Hm().PixelIndex(580, 60), name == "TALVEX.HLP" ? 0 : kDesktop) << name;
    EXPECT_EQ(pc.Hm().PixelIndex(581, 60), 0) << name;
    // The frame of the text box, the grey text area, the shaded background.
    // The grey area covers the black line's top and left, inside the white one.
    EXPECT_EQ(pc.Hm().PixelIndex(41, 200), 15);
    EXPECT_EQ(pc.Hm().PixelIndex(300, 92), 15);
    EXPECT_EQ(pc.Hm().PixelIndex(42, 200), 7);
    EXPECT_EQ(pc.Hm().PixelIndex(598, 200), 0);
    EXPECT_EQ(pc.Hm().PixelIndex(300, 419), 0);
    EXPECT_EQ(pc.Hm().PixelIndex(597, 418), 7);
    EXPECT_EQ(pc.Hm().PixelIndex(303, 40), 7);  // the button area right of the last button
    EXPECT_EQ(CellsAtPixel(pc.Hm(), 16, 433, 76, 8, kDesktop, 7), std::string(76, static_cast<char>(177)));
  }
}

}  // namespace
}  // namespace txpc::toolkit
