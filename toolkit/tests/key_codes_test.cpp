/*
 * Checks that keys typed on a simulated PC, and key strings handed straight to ToKeyCode, come out
 * as the expected int16_t codes. The first test queues a table of keys, polls them inside the
 * running program and compares the codes in order. The second needs no machine and covers the
 * edges of the conversion.
 */
#include "toolkit/key_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/keyboard_timer.h"
#include "toolkit/program.h"
#include "toolkit/testing/modal_fixture.h"

namespace txpc::toolkit {
namespace {

using testing::kMs;
using testing::ModalPc;

// Each key as the keyboard gives it, read by a poll: the code every program compares with.
TEST(KeyCodes, EveryNamedKeyReadsAsItsCode) {
  struct Case {
    std::string_view key;
    int16_t code;
  };
  const std::vector<Case> cases = {
      {"a", 'a'},
      {"Shift-p", 'P'},
      {"+", '+'},
      {"Ctrl-A", kKeyCtrlA},
      {"Ctrl-Z", kKeyCtrlZ},
      {"Esc", kKeyEsc},
      {"Enter", kKeyEnter},
      {"Tab", kKeyTab},
      {"Backspace", kKeyBackspace},
      {"Shift-Tab", kKeyShiftTab},
      {"Alt-Q", kKeyAltQ},
      {"Alt-R", kKeyAltR},
      {"Alt-C", kKeyAltC},
      {"Alt-M", kKeyAltM},
      {"F1", kKeyF1},
      {"F3", kKeyF3},
      {"F10", kKeyF10},
      {"Shift-F1", kKeyShiftF1},
      {"Shift-F10", kKeyShiftF10},
      {"Up", kKeyUp},
      {"Down", kKeyDown},
      {"Left", kKeyLeft},
      {"Right", kKeyRight},
      {"Home", kKeyHome},
      {"End", kKeyEnd},
      {"PgUp", kKeyPgUp},
      {"PgDn", kKeyPgDn},
      {"Ins", kKeyIns},
      {"Del", kKeyDel},
      {"Ctrl-Left", kKeyCtrlLeft},
      {"Ctrl-Right", kKeyCtrlRight},
      {"Ctrl-Home", kKeyCtrlHome},
      {"Ctrl-End", kKeyCtrlEnd},
      {"Ctrl-PgUp", kKeyCtrlPgUp},
      {"Ctrl-PgDn", kKeyCtrlPgDn},
  };
  ModalPc pc;
  std::vector<std::string_view> keys;
  for (const Case& c : cases) keys.push_back(c.key);
  pc.Keys(100 * kMs, keys, 100 * kMs);
  std::vector<int16_t> read;
  pc.Run([&](ProgramContext& ctx) {
    // A poll that finds no key gives kKeyNone and is not counted, so the loop ends once as many
    // codes have come as there are cases.
    while (read.size() < cases.size()) {
      const int16_t code = PollKeyCode(ctx);
      if (code != kKeyNone) read.push_back(code);
    }
  });
  ASSERT_EQ(read.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(read[i], cases[i].code) << cases[i].key;
}

TEST(KeyCodes, AKeyReadBecomesOneNumber) {
  EXPECT_EQ(ToKeyCode(""), kKeyNone);
  EXPECT_EQ(ToKeyCode("A"), 'A');
  // Held in a signed char, 0xE9 would be -23; the code must be 233.
  EXPECT_EQ(ToKeyCode("\xE9"), 0xE9);  // a character above 127 stays positive
  // The explicit length keeps the leading NUL, at which a plain literal would end. The byte after
  // it is the scan code: 'D' is 0x44, F10.
  EXPECT_EQ(ToKeyCode(std::string_view("\0D", 2)), kKeyF10);
  EXPECT_EQ(ToKeyCode(std::string_view("\0", 1)), kKeyNone);
}

}  // namespace
}  // namespace txpc::toolkit
