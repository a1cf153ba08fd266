/*
 * Runs TX_DIAL end to end on a headless machine and judges it by the simulated modem's log, its
 * exit code and the pixels it draws; one test calls the ROM text routine directly. A test writes
 * the number and settings to a temporary drive C:, adjusts config_, calls Start, queues keys,
 * clicks and shots at machine times, then calls Dial, which returns once the program has ended.
 * The screen saved by Start is the reference for what must be put back.
 */
#include "dialler/dialler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "machine/bios/keys.h"
#include "machine/dos/dos.h"
#include "machine/dos/programs.h"
#include "machine/serial/serial_ports.h"
#include "machine/testing/dos_test_support.h"
#include "machine/testing/headless_machine.h"
#include "runtime/runtime.h"
#include "toolkit/toolkit.h"

namespace txpc::dialler::testing {
namespace {

constexpr uint64_t kMs = 1000;
// Microseconds in one BIOS tick: a day has 1,573,040 of them, so about 54,925 us each.
constexpr double kTickUs = 1e6 * 86'400 / 1'573'040;

// One event line of the modem's log: its machine time and its text.
struct LogEvent {
  double seconds = 0;
  std::string text;
};

// TX_DIAL alone on a headless machine: C: with its marker, the simulated
// modem on COM2 logging into a file, a mouse, a graphics screen already drawn
// as TX_PHON leaves it.
class DiallerTest : public ::testing::Test {
 protected:
  DiallerTest() : config_(machine::testing::ConfigWithDriveC(c_.Path())) {
    machine::SerialConfig modem;
    modem.log = c_.Path() / "modem.log";
    config_.serialPorts[1] = modem;
    c_.Write("TX_DIAL.EXE", machine::ProgramMarker("TX_DIAL"));
  }

  // Builds the machine from config_ as it stands, so ports and knobs must be set first; the
  // helpers that queue events need hm_ and come after.
  void Start() {
    hm_ = std::make_unique<machine::HeadlessMachine>(config_);
    RegisterDialler(hm_->Machine().Dos().Programs());
    // Stripes of every colour: whatever TX_DIAL leaves behind would show.
    hm_->Run([](machine::Machine& pc) {
      runtime::Runtime rt(pc);
      rt.Screen().SetMode(machine::VideoMode::kGraphics640x480);
      for (int y = 0; y < 480; y += 3)
        rt.Graphics().Line(0, y, 639, y + 2, (y / 3) % 16, runtime::LineShape::kFilledBox);
    });
    before_ = hm_->GraphicsScreen();
  }

  // Runs TX_DIAL to its end; its exit code.
  int Dial(const std::string& tail = "") {
    // Blocks until the program ends, so input and shots must be queued beforehand. A run that
    // fails or ends without a result gives -1.
    if (!hm_) Start();
    const auto ended = hm_->RunProgram("C:\\TX_DIAL.EXE", tail);
    EXPECT_TRUE(ended.Ok());
    if (!ended.Ok() || !ended->has_value()) return -1;
    return (*ended)->code;
  }

  void SpaceAt(uint64_t atUs) {
    hm_->KeyAt(atUs, *machine::ParseKeyName("Space"));
    hm_->KeyUpAt(atUs + 30 * kMs, machine::Key::kSpace);
  }
  // A click asked for at 2000 ms is pressed at 2010 ms and released at 2080 ms.
  void ClickAt(uint64_t atUs, int x, int y) {
    hm_->MoveAt(atUs, x, y);
    hm_->PressAt(atUs + 10 * kMs, 0);
    hm_->ReleaseAt(atUs + 80 * kMs, 0);
  }
  // The screen as it is at the first poll at or after atUs.
  const machine::IndexImage& ShotAt(uint64_t atUs) {
    // Each image has its own heap block, so the reference handed out stays valid while shots_
    // grows. The queued callback fills it during Dial; read it only afterwards.
    shots_.push_back(std::make_unique<machine::IndexImage>());
    machine::IndexImage* shot = shots_.back().get();
    hm_->At(atUs, [this, shot](machine::Machine&) { *shot = hm_->GraphicsScreen(); });
    return *shot;
  }

  // Reads the log afresh at each call and keeps the lines with "--" after the time; an empty
  // prefix takes every such event.
  std::vector<LogEvent> Events(std::string_view prefix = "") const {
    std::ifstream in(c_.Path() / "modem.log");
    std::vector<LogEvent> events;
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      LogEvent event;
      std::string marker;
      fields >> event.seconds >> marker;
      if (marker != "--") continue;
      std::getline(fields >> std::ws, event.text);
      if (event.text.starts_with(prefix)) events.push_back(event);
    }
    return events;
  }
  std::vector<std::string> Commands() const {
    std::vector<std::string> texts;
    for (const LogEvent& event : Events("command ")) texts.push_back(event.text.substr(8));
    return texts;
  }

  // Declared before config_, whose initialiser takes this path; being destroyed last, the
  // directory also outlives the machine.
  machine::testing::TempDir c_;
  machine::MachineConfig config_;
  std::unique_ptr<machine::HeadlessMachine> hm_;
  machine::IndexImage before_;
  std::vector<std::unique_ptr<machine::IndexImage>> shots_;
};

// Whether the shot shows text as PrintRomText16 draws it: for every pixel a
// glyph row sets (bit 7 leftmost, rows 2 lines apart and 3 thick), colour.
::testing::AssertionResult ShowsRomText(machine::Machine& pc, const machine::IndexImage& shot,
                                        std::string_view text, int x, int y, int step, int colour,
                                        bool bold) {
  // Only pixels the glyph sets are looked at, so stray ones elsewhere do not fail the check.
  for (size_t i = 0; i < text.size(); ++i) {
    const int left = x + static_cast<int>(i) * step;
    for (int r = 0; r < 8; ++r) {
      // The BIOS font of the first 128 characters, 8 bytes each: 'F' (46h) starts at FA6Eh + 230h
      // = FC9Eh. The mask keeps the index inside the table.
      const uint8_t row = pc.Peek8(0xF000, static_cast<uint16_t>(0xFA6E + (text[i] & 0x7F) * 8 + r));
      for (int c = 0; c < 8; ++c) {
        if ((row & (0x80 >> c)) == 0) continue;
        // Neighbouring rows share a line, so eight rows take 17 lines, not 24.
        for (int line = y + 2 * r; line <= y + 2 * r + 2; ++line) {
          for (int dx = 0; dx <= (bold ? 1 : 0); ++dx) {
            if (shot.At(left + c + dx, line) != colour) {
              return ::testing::AssertionFailure() << "'" << text[i] << "' of \"" << text << "\" at ("
                                                   << left + c + dx << "," << line << ")";
            }
          }
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// One normal call. The shot at 1.5 s falls between the dial and the key at 2 s, so it shows the
// panel while the call is up.
TEST_F(DiallerTest, DialsTheNumberOfLastDialHangsUpOnSpaceAndPutsTheScreenBack) {
  c_.Write("LASTDIAL.DAT", "555-1234\r\n");
  Start();
  const machine::IndexImage& dialling = ShotAt(1500 * kMs);
  SpaceAt(2000 * kMs);
  EXPECT_EQ(Dial(), 0);
  machine::Machine& pc = hm_->Machine();
  EXPECT_TRUE(ShowsRomText(pc, dialling, "Dialing: 555-1234", 80, 230, 9, 15, false));
  EXPECT_TRUE(ShowsRomText(pc, dialling, "Press <SPACE-BAR> to Cancel or Quit.", 125, 264, 10, 0, false));
  EXPECT_EQ(dialling.At(300, 284), 3) << "the button's face";
  EXPECT_EQ(dialling.At(72, 250), 15) << "the panel's light bevel";
  EXPECT_EQ(dialling.At(100, 222), 7) << "the panel's face";
  EXPECT_EQ(Commands(), (std::vector<std::string>{"ATH", "ATDT555-1234;H1M1", "ATH"}));
  const std::vector<LogEvent> events = Events();
  std::vector<std::string> order;
  for (const LogEvent& event : events) {
    if (!event.text.starts_with("result")) order.push_back(event.text);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"DTR on", "command ATH", "command ATDT555-1234;H1M1", "off hook",
                                             "dial 555-1234 (tone)", "speaker M1", "command ATH", "on hook",
                                             "DTR off"}));
  // The OK ended the reset at once; the hang-up came with the space bar.
  EXPECT_LT(Events("command ATDT")[0].seconds - Events("command ATH")[0].seconds, 0.5);
  EXPECT_NEAR(Events("command ATH")[1].seconds, 2.0, 0.1);
  EXPECT_EQ(hm_->GraphicsScreen().pixels, before_.pixels) << "the rectangle put back, nothing else touched";
}

// With no reply both waits run out, about 72 ticks or 4 s each. The dial goes out near 8 s, before
// the space bar at 10 s; the fourth command is the hang-up.
TEST_F(DiallerTest, ASilentModemGetsTwoResetsThenTheDial) {
  config_.serialPorts[1]->knobs.silent = true;
  c_.Write("LASTDIAL.DAT", "  0123 456  \r\n");
  Start();
  SpaceAt(10'000 * kMs);
  EXPECT_EQ(Dial(), 0);
  const std::vector<LogEvent> commands = Events("command ");
  ASSERT_EQ(commands.size(), 4u);
  EXPECT_EQ(commands[0].text, "command ATH");
  EXPECT_EQ(commands[1].text, "command ATH");
  EXPECT_EQ(commands[2].text, "command ATDT0123 456;H1M1") << "blanks trimmed";
  EXPECT_NEAR((commands[1].seconds - commands[0].seconds) * 1e6 / kTickUs, 72, 2);
  // The dial command's line ends 18 characters (about a tick and a half) after the wait.
  EXPECT_NEAR((commands[2].seconds - commands[1].seconds) * 1e6 / kTickUs, 74, 2);
  EXPECT_EQ(hm_->GraphicsScreen().pixels, before_.pixels);
}

// Counts the ATH commands before the dial. With waits of about 4 s each, an OK after 5 s misses
// the first and one after 9 s misses both, yet the dial follows the second reset either way. The
// key at 12 s comes after the dial in each case.
TEST_F(DiallerTest, ModemFaultsDecideHowManyResetsGoOut) {
  struct Case {
    std::string name;
    machine::SerialKnobs knobs;
    int resets;
  };
  std::vector<Case> cases(5);
  cases[0] = {"an OK later than the first wait", {}, 2};
  cases[0].knobs.replyDelayMs = 5000;
  cases[1] = {"an OK later than both waits", {}, 2};
  cases[1].knobs.replyDelayMs = 9000;
  cases[2] = {"CR-only replies", {}, 1};
  cases[2].knobs.crOnlyReplies = true;
  cases[3] = {"garbage before the OK", {}, 1};
  cases[3].knobs.garbage = "\x7F#~";
  cases[4] = {"the reply overruns the UART", {}, 2};
  cases[4].knobs.burstReceive = true;
  c_.Write("LASTDIAL.DAT", "42\r\n");
  for (const Case& c : cases) {
    std::filesystem::remove(c_.Path() / "modem.log");
    config_.serialPorts[1]->knobs = c.knobs;
    // Without this, Start would build the new machine while the old one still exists.
    hm_.reset();
    Start();
    SpaceAt(12'000 * kMs);
    EXPECT_EQ(Dial(), 0) << c.name;
    std::vector<std::string> expected(static_cast<size_t>(c.resets), "ATH");
    expected.push_back("ATDT42;H1M1");
    expected.push_back("ATH");
    EXPECT_EQ(Commands(), expected) << c.name;
  }
}

TEST_F(DiallerTest, APortThatCannotBeOpenedShowsItsMessageForFortyTicks) {
  struct Case {
    std::string name;
    std::string telros;  // empty: none
    bool com2 = true;
  };
  const std::vector<Case> cases = {
      {"no UART on COM2", "", false},
      {"port 5", "5\r\n2400\r\nATDT\r\n;H1M1\r\nATH\r\n"},
      {"port 12", "12\r\n2400\r\nATDT\r\n;H1M1\r\nATH\r\n"},
      {"speed 0", "2\r\n0\r\nATDT\r\n;H1M1\r\nATH\r\n"},
      {"speed with letters", "2\r\n2400x\r\nATDT\r\n;H1M1\r\nATH\r\n"},
      {"speed above 115200", "2\r\n230400\r\nATDT\r\n;H1M1\r\nATH\r\n"},
  };
  for (const Case& c : cases) {
    c_.Write("TELROS.CFG", c.telros);
    if (c.telros.empty()) std::filesystem::remove(c_.Path() / "TELROS.CFG");
    if (!c.com2) config_.serialPorts[1].reset();
    hm_.reset();
    // Cleared only after the old machine is gone, as its queued callbacks hold pointers to these
    // images.
    shots_.clear();
    Start();
    const machine::IndexImage& failed = ShotAt(1000 * kMs);
    const uint64_t startUs = hm_->Machine().Clock().NowUs();
    EXPECT_EQ(Dial(), 0) << c.name;
    // No key or click is queued, so the program must end by itself; 40 ticks are about 2.2 s,
    // which leaves the message up for the shot at 1 s.
    const double ticks = static_cast<double>(hm_->Machine().Clock().NowUs() - startUs) / kTickUs;
    EXPECT_GT(ticks, 39) << c.name;
    EXPECT_LT(ticks, 42) << c.name;
    EXPECT_TRUE(ShowsRomText(hm_->Machine(), failed, "Unable to open Comm port.", 145, 264, 13, 14, false))
        << c.name;
    EXPECT_EQ(failed.At(300, 284), 4) << c.name << ": the button in red";
    EXPECT_EQ(hm_->GraphicsScreen().pixels, before_.pixels) << c.name;
    EXPECT_TRUE(Commands().empty()) << c.name;
  }
}

TEST_F(DiallerTest, TheNumberCannotEndTheDialCommand) {
  // Split in two because \x010 would be read as one hex escape. The semicolon, A, Z and the
  // control byte are dropped while T stays, which leaves 555T0.
  c_.Write("LASTDIAL.DAT",
           "555;ATZ\x01"
           "0\r\n");
  Start();
  SpaceAt(1000 * kMs);
  EXPECT_EQ(Dial(), 0);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"ATH", "ATDT555T0;H1M1", "ATH"}));
  EXPECT_TRUE(Events("reset").empty());
}

TEST_F(DiallerTest, SettingsFromTelrosAndTheCommandLine) {
  // The first five lines are port, speed, dial prefix, dial suffix and reset string; the reset
  // string also serves as the hang-up.
  c_.Write("TELROS.CFG", "2\r\n1200\r\nATDP,\r\n;\r\nATZ\r\n1\r\n66\r\n6\r\n");
  Start();
  SpaceAt(1000 * kMs);
  EXPECT_EQ(Dial(" 555,1234"), 0);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"ATZ", "ATDP,555,1234;", "ATZ"}))
      << "no LASTDIAL.DAT: the tail";
  // The second run uses the same machine, whose clock is past 1 s, so the key's time counts from
  // now. The log goes on too: commands 0 to 2 are the first run's, 3 to 5 the second's.
  SpaceAt(hm_->Machine().Clock().NowUs() + 1000 * kMs);
  EXPECT_EQ(Dial(), 0);
  EXPECT_EQ(Commands().back(), "ATZ");
  EXPECT_EQ(Commands()[4], "ATDP,;") << "no number at all: prefix and suffix";
}

// A line too long for a string makes the whole file count as a bad one.
TEST_F(DiallerTest, ATooLongLineGivesTheDefaults) {
  struct Case {
    std::string name;
    std::string telros;  // empty: none
    std::string lastDial;
    std::vector<std::string> commands;
  };
  // In the first case the good lines of the file are ignored as well: it gives ATZ, yet ATH goes
  // out. In the second the tail's 777 replaces the number.
  const std::string tooLong(40'000, '5');
  const std::vector<Case> cases = {
      {"TELROS.CFG", "2\r\n2400\r\n" + tooLong + "\r\n;\r\nATZ\r\n", "42\r\n", {"ATH", "ATDT42;H1M1", "ATH"}},
      {"LASTDIAL.DAT: the tail", "", tooLong + "\r\n", {"ATH", "ATDT777;H1M1", "ATH"}},
  };
  for (const Case& c : cases) {
    c_.Write("TELROS.CFG", c.telros);
    if (c.telros.empty()) std::filesystem::remove(c_.Path() / "TELROS.CFG");
    c_.Write("LASTDIAL.DAT", c.lastDial);
    std::filesystem::remove(c_.Path() / "modem.log");
    hm_.reset();
    Start();
    SpaceAt(1000 * kMs);
    EXPECT_EQ(Dial(" 777"), 0) << c.name;
    EXPECT_EQ(Commands(), c.commands) << c.name;
  }
}

// Had the x key or either of the first two clicks hung up, the second ATH would be logged well
// before 2.1 s.
TEST_F(DiallerTest, OnlySpaceOrTheLeftButtonOnTheButtonHangsUp) {
  c_.Write("LASTDIAL.DAT", "1\r\n");
  Start();
  hm_->TypeAt(800 * kMs, "x");
  ClickAt(1000 * kMs, 75, 270);   // the button's own edge
  ClickAt(1500 * kMs, 300, 200);  // above the panel
  ClickAt(2000 * kMs, 300, 270);
  EXPECT_EQ(Dial(), 0);
  const std::vector<LogEvent> commands = Events("command ATH");
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_NEAR(commands[1].seconds, 2.1, 0.15);
}

TEST_F(DiallerTest, ALongNumberIsCutOnThePanelAndDialledWhole) {
  const std::string number(60, '7');
  c_.Write("LASTDIAL.DAT", number + "\r\n");
  Start();
  const machine::IndexImage& dialling = ShotAt(1500 * kMs);
  SpaceAt(2000 * kMs);
  EXPECT_EQ(Dial(), 0);
  // 9 characters and 41 digits make 50 cells of 9 pixels, x = 80 to 529; a 51st would start at 530
  // and could reach the columns checked below.
  EXPECT_TRUE(
      ShowsRomText(hm_->Machine(), dialling, "Dialing: " + number.substr(0, 41), 80, 230, 9, 15, false));
  // Right of the face the bevel and the outline are as above the text.
  for (int x = 535; x <= 540; ++x) {
    for (int y = 230; y <= 248; ++y) EXPECT_EQ(dialling.At(x, y), dialling.At(x, 222)) << x << "," << y;
  }
  EXPECT_EQ(Commands()[1], "ATDT" + number + ";H1M1");
}

TEST_F(DiallerTest, RomTextIsReadableUnmirroredAndBold) {
  Start();
  hm_->Run([](machine::Machine& pc) {
    auto kit = toolkit::Toolkit::Create(pc);
    runtime::Runtime rt(pc);
    const std::shared_ptr<SerialLibrary> comm = SerialLibrary::Create(rt);
    DiallerContext ctx{{pc, **kit, rt}, *comm};
    rt.Graphics().Line(0, 0, 200, 60, 1, runtime::LineShape::kFilledBox);
    // Both are passed by reference and come back past the last glyph: two steps of 12 and 3 lead
    // from (10, 10) to (34, 16), with the 7 at (22, 13). The last argument is 1 for plain, 2 for
    // bold.
    int16_t x = 10, y = 10;
    PrintRomText16(ctx, "F7", x, y, 12, 3, 14, 1);
    EXPECT_EQ(x, 34);
    EXPECT_EQ(y, 16);
    x = 100;
    y = 10;
    PrintRomText16(ctx, "F", x, y, 12, 0, 14, 2);
  });
  const machine::IndexImage screen = hm_->GraphicsScreen();
  machine::Machine& pc = hm_->Machine();
  EXPECT_TRUE(ShowsRomText(pc, screen, "F", 10, 10, 12, 14, false));
  EXPECT_TRUE(ShowsRomText(pc, screen, "7", 22, 13, 12, 14, false));
  EXPECT_TRUE(ShowsRomText(pc, screen, "F", 100, 10, 12, 14, true));
  // The F's stem is on the left: its right side is the background.
  EXPECT_EQ(screen.At(10 + 7, 10 + 6), 1);
}

}  // namespace
}  // namespace txpc::dialler::testing
