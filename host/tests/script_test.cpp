/*
 * Pins down the script language and the code page conversion its quoted texts depend on. One valid
 * script covers the step kinds and their optional arguments and is compared step by step with the
 * expected structures. A table of faulty scripts then checks that errors begin with the source
 * name, the line number and the reason. The last test converts between code page 437 and UTF-8
 * directly.
 */
#include "host/script.h"

#include <gtest/gtest.h>

#include "host/cp437.h"

namespace txpc::host {
namespace {

using Kind = ScriptStep::Kind;

TEST(ScriptParseTest, EveryStep) {
  const auto script = ParseScript(R"(# a comment, then a blank line

wait 500ms
wait 2s
wait 18t
key Alt-C
type "say \"hi\""
move 10 20
press
release right
click 320 240
click 1 2 middle
until-text "Directory/File Utility"
until-text "Ready" 3s shell/TALVEX2.FNT
until-text "Ä" 1s
shot out/screen.png
poweroff
)",
                                  "s.txt");
  ASSERT_TRUE(script.Ok()) << script.Error();
  // Omitted arguments show their defaults here: button 0 (left) for press and click, and 10 s for
  // until-text. Quoted text is kept in code page 437, so "Ä" is expected as the single byte 8Eh.
  const std::vector<ScriptStep> expected = {
      {.kind = Kind::kWait, .line = 3, .durationUs = 500'000},
      {.kind = Kind::kWait, .line = 4, .durationUs = 2'000'000},
      {.kind = Kind::kWait, .line = 5, .durationUs = 988'658},  // 18 ticks of 54.9 ms
      {.kind = Kind::kKey, .line = 6, .key = *machine::ParseKeyName("Alt-C")},
      {.kind = Kind::kType, .line = 7, .text = "say \"hi\""},
      {.kind = Kind::kMove, .line = 8, .x = 10, .y = 20},
      {.kind = Kind::kPress, .line = 9, .button = 0},
      {.kind = Kind::kRelease, .line = 10, .button = 1},
      {.kind = Kind::kClick, .line = 11, .x = 320, .y = 240, .button = 0},
      {.kind = Kind::kClick, .line = 12, .x = 1, .y = 2, .button = 2},
      {.kind = Kind::kUntilText, .line = 13, .durationUs = 10'000'000, .text = "Directory/File Utility"},
      {.kind = Kind::kUntilText,
       .line = 14,
       .durationUs = 3'000'000,
       .text = "Ready",
       .file = "shell/TALVEX2.FNT"},
      {.kind = Kind::kUntilText, .line = 15, .durationUs = 1'000'000, .text = "\x8E"},
      {.kind = Kind::kShot, .line = 16, .file = "out/screen.png"},
      {.kind = Kind::kPowerOff, .line = 17},
  };
  // Has to stop the test on a mismatch, because the loop below indexes both lists by the expected
  // size.
  ASSERT_EQ(script->size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ((*script)[i], expected[i]) << "step " << i;
}

TEST(ScriptParseTest, MistakesNameTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  for (const Case& c : {
           Case{"wait 5\n", "s.txt:1: expected: wait DURATION"},
           Case{"wait 5m\n", "s.txt:1: expected: wait DURATION"},
           Case{"\nkey Hyper-X\n", "s.txt:2: unknown key 'Hyper-X'"},
           Case{"key\n", "s.txt:1: expected: key NAME"},
           Case{"type hello\n", "s.txt:1: expected: type \"TEXT\""},
           Case{"type \"open\n", "s.txt:1: a quoted text has no closing \""},
           Case{"move 10\n", "s.txt:1: expected: move X Y"},
           Case{"move ten 20\n", "s.txt:1: expected: move X Y"},
           Case{"press thumb\n", "s.txt:1: expected: press [left|right|middle]"},
           Case{"click 1 2 3\n", "s.txt:1: expected: click X Y"},
           Case{"until-text Ready\n", "s.txt:1: expected: until-text \"TEXT\""},
           Case{"until-text \"€\"\n", "s.txt:1: the text has a character"},
           Case{"shot\n", "s.txt:1: expected: shot FILE.png"},
           Case{"poweroff now\n", "s.txt:1: expected: poweroff"},
           Case{"klik 1 2\n", "s.txt:1: unknown step 'klik'"},
       }) {
    const auto script = ParseScript(c.text, "s.txt");
    ASSERT_FALSE(script.Ok()) << c.text;
    EXPECT_TRUE(script.Error().starts_with(c.message)) << c.text << " gave " << script.Error();
  }
}

TEST(Cp437Test, BothWays) {
  // The explicit length 7 keeps the NUL byte from ending the string. NUL becomes a space, 01h a
  // smiley and FFh a no-break space.
  EXPECT_EQ(Cp437ToUtf8(std::string("A\x00\x01\xC9\xCD\xBB\xFF", 7)), "A ☺╔═╗\u00A0");
  // The expected literal is split because the "e" would otherwise be read as another hex digit of
  // \xE1.
  EXPECT_EQ(Utf8ToCp437("Größe ½"), std::string("Gr\x94\xE1"
                                                "e \xAB"));
  EXPECT_EQ(Utf8ToCp437("plain ASCII ~"), "plain ASCII ~");
  // C3h opens a two-byte UTF-8 sequence, and nothing follows it here.
  EXPECT_FALSE(Utf8ToCp437("\xC3").has_value()) << "a cut sequence";
  // Code page 437 has no euro sign, so the conversion gives no value instead of a substitute
  // character.
  EXPECT_FALSE(Utf8ToCp437("€").has_value());
}

}  // namespace
}  // namespace txpc::host
