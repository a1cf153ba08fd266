// TX_WORD's question and one-field prompts, answered by keys and by clicks.

#include "editor/prompts.h"

#include <gtest/gtest.h>

#include <string>

#include "toolkit/testing/modal_fixture.h"

namespace txpc::editor::testing {
namespace {

using toolkit::testing::kMs;
using toolkit::testing::ModalPc;

// The input has to be queued on `pc` before this call, because the prompt runs to its end inside
// `Run`. The answer starts as "?", so a prompt that returns without writing one fails the
// comparison instead of passing as a key.
std::string Ask(ModalPc& pc) {
  std::string answer = "?";
  pc.Run([&](toolkit::ProgramContext& program) {
    EditorContext ctx{program, {}, ""};
    AskSaveChanges(ctx, answer);
  });
  return answer;
}

TEST(AskSaveChanges, OnlyEnterAndEscAnswer) {
  ModalPc enter;
  enter.Keys(100 * kMs, {"y", "N", "Space", "Enter"});
  EXPECT_EQ(Ask(enter), "Y");
  ModalPc esc;
  // The leading "Y" shows that the letter is no answer: if it were taken, the result would be "Y"
  // and not character 27.
  esc.Keys(100 * kMs, {"Y", "Escape"});
  EXPECT_EQ(Ask(esc), "\x1B");
}

TEST(AskSaveChanges, TheButtonsAnswer) {
  ModalPc enter;
  enter.Click(100 * kMs, 340, 135);
  EXPECT_EQ(Ask(enter), "Y");
  ModalPc esc;
  esc.Click(100 * kMs, 390, 115);  // the Esc zone reaches above its button
  EXPECT_EQ(Ask(esc), "\x1B");
  ModalPc elsewhere;
  // At the height of the Enter click above but further left, this hits neither button. Taken as
  // Esc it would give "\x1B"; the prompt stays open until the key 200 ms later.
  elsewhere.Click(100 * kMs, 200, 135);
  elsewhere.Key(300 * kMs, "Enter");
  EXPECT_EQ(Ask(elsewhere), "Y");
}

enum class Which { kSaveAs, kFilename, kFileSpec, kTab, kMargin };

struct PromptCase {
  const char* name;
  Which prompt;
  std::string given;
  std::vector<std::string_view> keys;
  std::string want;
  // GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages
  // instead of the struct's bytes.
  friend void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }
};

class Prompts : public ::testing::TestWithParam<PromptCase> {};

TEST_P(Prompts, GiveTheEditedText) {
  const PromptCase& c = GetParam();
  ModalPc pc;
  pc.Keys(100 * kMs, c.keys, 50 * kMs);
  // The prompts edit the string in place, so the constant parameter's text is copied first.
  std::string text = c.given;
  pc.Run([&](toolkit::ProgramContext& program) {
    EditorContext ctx{program, {}, ""};
    // Each case returns from the lambda, so none falls through into the next prompt.
    switch (c.prompt) {
      case Which::kSaveAs:
        return PromptSaveAs(ctx, text);
      case Which::kFilename:
        return PromptFilename(ctx, text);
      case Which::kFileSpec:
        return PromptFileSpec(ctx, text);
      case Which::kTab:
        return PromptTab(ctx, text);
      case Which::kMargin:
        return PromptMargin(ctx, text);
    }
  });
  EXPECT_EQ(text, c.want);
}

// The first character typed replaces the one under the cursor: "4" with "a" and "8" becomes "8",
// since "a" is dropped, and "\*.*" with "A" becomes "\A.*", the cursor starting behind the
// backslash. GoogleTest builds the test names from the lambda's result, so each name must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, Prompts,
    ::testing::Values(
        PromptCase{"SaveAsDropsAClosingDot", Which::kSaveAs, "REPORT.", {"Enter"}, "REPORT"},
        PromptCase{"SaveAsOfALoneDotIsEmpty", Which::kSaveAs, ".", {"Enter"}, ""},
        PromptCase{"SaveAsWithoutADotStays", Which::kSaveAs, "REPORT", {"Enter"}, "REPORT"},
        PromptCase{"SaveAsTyped", Which::kSaveAs, "", {"A", ".", "T", "Enter"}, "A.T"},
        PromptCase{"EscUndoesTheEditsAndGoesOn",
                   Which::kFilename,
                   "OLD.TXT",
                   {"X", "Escape", "Tab", "F1", "Enter"},
                   "OLD.TXT"},
        PromptCase{"FileSpecKeepsItsBackslash", Which::kFileSpec, "\\*.*", {"A", "Enter"}, "\\A.*"},
        PromptCase{"FileSpecWithoutBackslash", Which::kFileSpec, "*.*", {"Enter"}, "*.*"},
        PromptCase{"TabTakesDigitsOnly", Which::kTab, "4", {"a", "8", "Enter"}, "8"},
        PromptCase{"MarginTakesDigitsAndMinus", Which::kMargin, "", {"x", "-", "5", "Enter"}, "-5"}),
    [](const ::testing::TestParamInfo<PromptCase>& info) { return info.param.name; });

TEST(PromptClick, TheEnterButtonEndsThePrompt) {
  ModalPc pc;
  pc.Key(100 * kMs, "B");
  // No Enter key is queued, so only this click can end the prompt, and it must keep the "B" typed
  // before it.
  pc.Click(300 * kMs, 380, 200);
  std::string text = "A";
  pc.Run([&](toolkit::ProgramContext& program) {
    EditorContext ctx{program, {}, ""};
    PromptFilename(ctx, text);
  });
  EXPECT_EQ(text, "B");
}

TEST(PromptClick, AClickElsewhereEditsAgain) {
  ModalPc pc;
  pc.Click(100 * kMs, 200, 300);
  pc.Key(400 * kMs, "Enter");
  std::string text = "A";
  bool ended = false;
  pc.Run([&](toolkit::ProgramContext& program) {
    EditorContext ctx{program, {}, ""};
    PromptFilename(ctx, text);
    // The text is "A" whether the click or Enter ends the prompt, so the clock tells them apart:
    // ending on the click would leave it near 100 ms, short of Enter's 400 ms.
    ended = program.machine.Clock().NowUs() >= 400 * kMs;
  });
  EXPECT_TRUE(ended);
  EXPECT_EQ(text, "A");
}

}  // namespace
}  // namespace txpc::editor::testing
