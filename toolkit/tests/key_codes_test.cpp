#include "toolkit/key_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/keyboard_timer.h"
#include "toolkit/program.h"
#include "toolkit/tests/modal_fixture.h"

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
      {"Ctrl-A", keyCtrlA},
      {"Ctrl-Z", keyCtrlZ},
      {"Esc", keyEsc},
      {"Enter", keyEnter},
      {"Tab", keyTab},
      {"Backspace", keyBackspace},
      {"Shift-Tab", keyShiftTab},
      {"Alt-Q", keyAltQ},
      {"Alt-R", keyAltR},
      {"Alt-C", keyAltC},
      {"Alt-M", keyAltM},
      {"F1", keyF1},
      {"F3", keyF3},
      {"F10", keyF10},
      {"Shift-F1", keyShiftF1},
      {"Shift-F10", keyShiftF10},
      {"Up", keyUp},
      {"Down", keyDown},
      {"Left", keyLeft},
      {"Right", keyRight},
      {"Home", keyHome},
      {"End", keyEnd},
      {"PgUp", keyPgUp},
      {"PgDn", keyPgDn},
      {"Ins", keyIns},
      {"Del", keyDel},
      {"Ctrl-Left", keyCtrlLeft},
      {"Ctrl-Right", keyCtrlRight},
      {"Ctrl-Home", keyCtrlHome},
      {"Ctrl-End", keyCtrlEnd},
      {"Ctrl-PgUp", keyCtrlPgUp},
      {"Ctrl-PgDn", keyCtrlPgDn},
  };
  ModalPc pc;
  std::vector<std::string_view> keys;
  for (const Case& c : cases) keys.push_back(c.key);
  pc.Keys(100 * kMs, keys, 100 * kMs);
  std::vector<int16_t> read;
  pc.Run([&](Toolkit& kit, Runtime& rt) {
    ProgramContext ctx{pc.Pc(), kit, rt};
    while (read.size() < cases.size()) {
      const int16_t code = PollKeyCode(ctx);
      if (code != keyNone) read.push_back(code);
    }
  });
  ASSERT_EQ(read.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(read[i], cases[i].code) << cases[i].key;
}

TEST(KeyCodes, AKeyReadBecomesOneNumber) {
  EXPECT_EQ(ToKeyCode(""), keyNone);
  EXPECT_EQ(ToKeyCode("A"), 'A');
  EXPECT_EQ(ToKeyCode("\xE9"), 0xE9);  // a character above 127 stays positive
  EXPECT_EQ(ToKeyCode(std::string_view("\0D", 2)), keyF10);
  EXPECT_EQ(ToKeyCode(std::string_view("\0", 1)), keyNone);
}

}  // namespace
}  // namespace txpc::toolkit
