/*
 * Queues keys and clicks at set machine times, runs the modem and printer setup dialog over them,
 * then checks the screen and the TELROS.CFG it leaves. Input goes in before RunSetup, which
 * returns only once the dialog has ended.
 */
#include "phone/setup_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "phone/tests/phone_fixture.h"
#include "toolkit/testing/screen_cells.h"

namespace txpc::phone {
namespace {

using testing::kMs;
using testing::PhonePc;
using toolkit::testing::CellsAt;

// One line for each value in dialog order: value 3 is ATDT, value 7 is 66.
constexpr std::string_view kDefaults = "2\r\n2400\r\nATDT\r\n;H1M1\r\nATH\r\n1\r\n66\r\n6\r\n";

void RunSetup(PhonePc& pc) {
  pc.Run([&](PhoneContext& ctx) { SetupModemPrinter(ctx); });
}

TEST(SetupModemPrinter, WithoutTelrosCfgTheDefaultsAreShownEscWritesNothingAndF1WritesThem) {
  for (const bool save : {false, true}) {
    PhonePc pc;
    std::string prefix;
    std::string paper;
    // Reads the screen before the key at 500 ms ends the dialog.
    pc.Input().Hm().At(400 * kMs, [&](machine::Machine&) {
      prefix = CellsAt(pc.Hm(), 16, 33, 4, 0, 7);
      paper = CellsAt(pc.Hm(), 24, 40, 2, 0, 7);
    });
    pc.Input().Key(500 * kMs, save ? "F1" : "Esc");
    RunSetup(pc);
    EXPECT_EQ(prefix, "ATDT");
    EXPECT_EQ(paper, "66");
    if (save) {
      EXPECT_EQ(pc.ReadHome("TELROS.CFG"), kDefaults);
    } else {
      EXPECT_FALSE(std::filesystem::exists(pc.HomeFile("TELROS.CFG")));
    }
  }
}

// Walks from value 1 to value (1-8) with Enter, clears it and types text;
// the time after.
uint64_t TypeValue(PhonePc& pc, uint64_t atUs, int steps, std::string_view text) {
  // Steps count from the current value, so calls chain: 2, 4 and 1 steps reach values 3, 7 and 8.
  for (int i = 0; i < steps; ++i, atUs += 200 * kMs) pc.Input().Key(atUs, "Enter");
  pc.Input().Key(atUs, "Alt-C");
  pc.Input().Hm().TypeAt(atUs + 200 * kMs, text);
  // Two extra slots cover Alt-C and a pause: "15" puts the next input 800 ms after Alt-C.
  return atUs + 200 * kMs * (text.size() + 2);
}

TEST(SetupModemPrinter, ValuesAreCleanedUpAfterTheirEditAndSavedTrimmed) {
  struct Case {
    std::string paper;
    std::string label;
    std::string paperSaved;
    std::string labelSaved;
  };
  // A paper of 15 and a label of -3 are saved as 0; 20 and 9 are kept.
  for (const Case& c : {Case{"15", "-3", "0", "0"}, Case{"20", "9", "20", "9"}}) {
    PhonePc pc;
    pc.WriteHome("TELROS.CFG", "3\r\n9600\r\n");          // a short file: the rest defaults
    uint64_t at = TypeValue(pc, 500 * kMs, 2, "atdt9,");  // value 3
    at = TypeValue(pc, at, 4, c.paper);                   // value 7
    at = TypeValue(pc, at, 1, c.label);                   // value 8
    pc.Input().Click(at, 200, 154);                       // F1=Save
    RunSetup(pc);
    EXPECT_EQ(pc.ReadHome("TELROS.CFG"),
              "3\r\n9600\r\nATDT9,\r\n;H1M1\r\nATH\r\n1\r\n" + c.paperSaved + "\r\n" + c.labelSaved + "\r\n")
        << c.paper;
  }
}

TEST(SetupModemPrinter, TheEscButtonDiscardsEveryChange) {
  PhonePc pc;
  pc.WriteHome("TELROS.CFG", std::string(kDefaults));
  // Five steps reach value 6, whose 1 becomes 4 until the click discards it.
  const uint64_t at = TypeValue(pc, 500 * kMs, 5, "4");
  pc.Input().Click(at, 160, 154);
  RunSetup(pc);
  EXPECT_EQ(pc.ReadHome("TELROS.CFG"), kDefaults);
}

}  // namespace
}  // namespace txpc::phone
