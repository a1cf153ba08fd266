// TX_WORD as a program on a headless machine: started with a bare name, a
// path or nothing, edited by keys, left with Esc and the save question; the
// file's bytes afterwards.

#include "editor/word_processor.h"

#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <filesystem>
#include <span>
#include <string>

#include "machine/bios/keys.h"
#include "machine/dos/dos.h"
#include "machine/dos/programs.h"
#include "machine/testing/dos_test_support.h"
#include "machine/testing/headless_machine.h"
#include "machine/vga/rom_fonts.h"
#include "standins/standins.h"
#include "toolkit/file_forms.h"
#include "toolkit/testing/program_run.h"
#include "toolkit/testing/toolkit_fixture.h"

namespace txpc::editor::testing {
namespace {

using toolkit::testing::ReadHostFile;
using toolkit::testing::WriteHostFile;

constexpr uint64_t kMs = 1000;

// TX_WORD on a laid-out C:, started from C:\TALVEX as the shell's tools
// start it, in the root directory.
class WordProcessorTest : public ::testing::Test {
 protected:
  std::filesystem::path Host(const std::string& name) const { return run_.C().Host(name); }

  uint64_t Keys(uint64_t atUs, const std::vector<std::string_view>& names) {
    return run_.Keys(atUs, names, 150 * kMs);
  }
  uint64_t Type(uint64_t atUs, std::string_view text) {
    for (const char c : text)
      atUs = Keys(atUs, {c == ' ' ? std::string_view("Space") : std::string_view(&c, 1)});
    return atUs;
  }

  // Runs TX_WORD with the tail; true when it ended by itself.
  bool Word(const std::string& tail) {
    const auto ended = run_.Start("C:\\TALVEX\\TX_WORD.EXE", tail.empty() ? "" : " " + tail);
    return ended.Ok() && ended->has_value();
  }
  bool OnScreen(std::string_view text) { return run_.Hm().ScreenHasText(text); }
  // Drawn in TX_WORD's system font (font 1: the laid-out drive has no TALVEX.FOT).
  bool InSystemFont(std::string_view text) {
    const std::string file = toolkit::testing::ReadHostFile(Host("TALVEX/TALVEX1.FNT"));
    const std::string glyphs = file.substr(std::min<size_t>(file.size(), 7));
    const auto* bytes = reinterpret_cast<const uint8_t*>(glyphs.data());
    return run_.Hm().FindText(text, std::span<const uint8_t>(bytes, glyphs.size()), 16).has_value();
  }
  machine::HeadlessMachine& Hm() { return run_.Hm(); }

  // The stand-ins bring the command interpreter that runs a batch.
  toolkit::testing::ProgramRun run_{{RegisterWordProcessor, standins::RegisterStandins}};
};

TEST_F(WordProcessorTest, EditsABareNameAndSavesOnEsc) {
  WriteHostFile(Host("REPORT.TXT"), "first\r\nsecond\r\n");
  bool shown = false;
  uint64_t t = Keys(500 * kMs, {"End"});
  t = Type(t, "!");
  Hm().At(t, [&](machine::Machine&) { shown = OnScreen("REPORT.TXT") && OnScreen("C:\\"); });
  t = Keys(t + 100 * kMs, {"Escape", "Enter", "Enter"});
  ASSERT_TRUE(Word("REPORT.TXT"));
  EXPECT_TRUE(shown);
  EXPECT_EQ(ReadHostFile(Host("REPORT.TXT")), "first !\r\nsecond\r\n");  // End leaves a blank after a word
  EXPECT_EQ(Hm().Machine().Peek8(0x40, 0x49), 3);                        // the BIOS video mode: 80x25 text
}

TEST_F(WordProcessorTest, EscWithoutAChangeEndsAtOnce) {
  WriteHostFile(Host("REPORT.TXT"), "kept\r\n");
  Keys(500 * kMs, {"Down", "Escape"});
  ASSERT_TRUE(Word("REPORT.TXT"));
  EXPECT_LT(Hm().Machine().Clock().NowUs(), 1500 * kMs);
  EXPECT_EQ(ReadHostFile(Host("REPORT.TXT")), "kept\r\n");
}

TEST_F(WordProcessorTest, EscInTheQuestionEndsWithoutSaving) {
  WriteHostFile(Host("REPORT.TXT"), "kept\r\n");
  uint64_t t = Type(500 * kMs, "x");
  Keys(t, {"Escape", "Escape"});
  ASSERT_TRUE(Word("REPORT.TXT"));
  EXPECT_EQ(ReadHostFile(Host("REPORT.TXT")), "kept\r\n");
}

TEST_F(WordProcessorTest, AFullPathChangesToItsDirectoryAndStartsANewFile) {
  std::filesystem::create_directories(Host("DOCS"));
  uint64_t t = Type(500 * kMs, "new text");
  Keys(t, {"Escape", "Enter", "Enter"});
  ASSERT_TRUE(Word("C:\\DOCS\\NEW.TXT"));
  EXPECT_EQ(ReadHostFile(Host("DOCS/NEW.TXT")), "new text\r\n");
}

TEST_F(WordProcessorTest, RelativeAndDrivelessPathsWork) {
  for (const char* tail : {"\\DOCS\\A.TXT", "DOCS\\A.TXT"}) {
    SCOPED_TRACE(tail);
    std::filesystem::create_directories(Host("DOCS"));
    WriteHostFile(Host("DOCS/A.TXT"), "a\r\n");
    uint64_t t = Keys(500 * kMs + Hm().Machine().Clock().NowUs(), {"End"});
    t = Type(t, "b");
    Keys(t, {"Escape", "Enter", "Enter"});
    ASSERT_TRUE(Word(tail));
    EXPECT_EQ(ReadHostFile(Host("DOCS/A.TXT")), "a b\r\n");
    // Back to the root for the next start.
    machine::Regs regs;
    const std::string root = "\\";
    machine::testing::PutBytes(Hm().Machine(), machine::testing::kScratchSegment, 0, root + '\0');
    regs.SetAh(0x3B);
    regs.ds = machine::testing::kScratchSegment;
    regs.dx = 0;
    Hm().Machine().Int(0x21, regs);
  }
}

TEST_F(WordProcessorTest, ANameWithARedirectionCreatesNothing) {
  Keys(500 * kMs, {"Escape"});
  ASSERT_TRUE(Word("A>B.TXT"));
  EXPECT_FALSE(std::filesystem::exists(Host("B.TXT")));
  EXPECT_FALSE(std::filesystem::exists(Host("A")));
}

// Batch files are edited with a tab width of 4 whatever TAB.DAT holds.
TEST_F(WordProcessorTest, TabWidthFollowsTheFileType) {
  WriteHostFile(Host("TALVEX/TAB.DAT"), "8\r\n");
  for (const char* name : {"NOTE.TXT", "RUN.BAT"}) {
    SCOPED_TRACE(name);
    uint64_t t = Keys(500 * kMs + Hm().Machine().Clock().NowUs(), {"Tab"});
    t = Type(t, "x");
    Keys(t, {"Escape", "Enter", "Enter"});
    ASSERT_TRUE(Word(name));
  }
  EXPECT_EQ(ReadHostFile(Host("NOTE.TXT")), "        x\r\n");
  EXPECT_EQ(ReadHostFile(Host("RUN.BAT")), "    x\r\n");
}

// F1 opens the command menu over the text; Esc leaves it and editing goes on.
TEST_F(WordProcessorTest, F1OpensTheMenuAndEscGoesBackToEditing) {
  WriteHostFile(Host("REPORT.TXT"), "a\r\n");
  bool menu = false;
  uint64_t t = Keys(500 * kMs, {"F1"});
  Hm().At(t, [&](machine::Machine&) { menu = InSystemFont("F10=Run Batch"); });
  t = Keys(t + 200 * kMs, {"Escape", "End"});
  t = Type(t, "b");
  Keys(t, {"Escape", "Enter", "Enter"});
  ASSERT_TRUE(Word("REPORT.TXT"));
  EXPECT_EQ(ReadHostFile(Host("REPORT.TXT")), "a b\r\n");
  EXPECT_TRUE(menu);
}

TEST_F(WordProcessorTest, SaveExitFromTheMenuSavesAndEnds) {
  uint64_t t = Type(500 * kMs, "done");
  Keys(t, {"F1", "b", "Enter"});
  ASSERT_TRUE(Word("NOTE.TXT"));
  EXPECT_EQ(ReadHostFile(Host("NOTE.TXT")), "done\r\n");
}

// Another file opened through the menu is the one shown, edited and saved.
TEST_F(WordProcessorTest, OpenExistingEditsTheOtherFile) {
  WriteHostFile(Host("REPORT.TXT"), "report\r\n");
  WriteHostFile(Host("SECOND.TXT"), "other\r\n");
  bool shown = false;
  uint64_t t = Keys(500 * kMs, {"F1", "C"});
  t = Type(t + 200 * kMs, "*.TXT");  // the mask, then the list: REPORT.TXT, SECOND.TXT
  t = Keys(t, {"Enter", "Down", "Enter"});
  Hm().At(t + 200 * kMs, [&](machine::Machine&) { shown = OnScreen("SECOND.TXT"); });
  t = Keys(t + 300 * kMs, {"End"});
  t = Type(t, "!");
  Keys(t, {"Escape", "Enter", "Enter"});
  ASSERT_TRUE(Word("REPORT.TXT"));
  EXPECT_TRUE(shown);
  EXPECT_EQ(ReadHostFile(Host("SECOND.TXT")), "other !\r\n");
  EXPECT_EQ(ReadHostFile(Host("REPORT.TXT")), "report\r\n");
}

// Delete Line and Insert Line reach the editing core as Ctrl-Y and Ctrl-N,
// on the line the cursor was on when F1 was pressed.
TEST_F(WordProcessorTest, DeleteLineAndInsertLineFromTheMenu) {
  WriteHostFile(Host("REPORT.TXT"), "one\r\ntwo\r\nthree\r\n");
  uint64_t t = Keys(500 * kMs, {"Down", "F1", "j"});
  t = Keys(t + 300 * kMs, {"F1", "K"});
  t = Type(t + 300 * kMs, "new");
  Keys(t, {"Escape", "Enter", "Enter"});
  ASSERT_TRUE(Word("REPORT.TXT"));
  EXPECT_EQ(ReadHostFile(Host("REPORT.TXT")), "one\r\nnew\r\nthree\r\n");
}

// The tab width set in the menu is TAB.DAT's and the editor's at once.
TEST_F(WordProcessorTest, TheMenusTabWidthTakesEffect) {
  uint64_t t = Keys(500 * kMs, {"F1", "F", "6", "Enter"});
  t = Keys(t + 300 * kMs, {"Tab"});
  t = Type(t, "x");
  Keys(t, {"Escape", "Enter", "Enter"});
  ASSERT_TRUE(Word("NOTE.TXT"));
  EXPECT_EQ(ReadHostFile(Host("TALVEX/TAB.DAT")), "6\r\n");
  EXPECT_EQ(ReadHostFile(Host("NOTE.TXT")), "      x\r\n");
}

// The text runs as BATCHDOS.BAT on the text screen; the editor comes back in
// the graphics mode in the directory the batch went to.
TEST_F(WordProcessorTest, RunBatchRunsTheTextAndComesBack) {
  int modeAfter = -1;
  bool newPath = false;
  uint64_t t = Type(500 * kMs, "MD NEWDIR");
  t = Keys(t, {"Enter"});
  t = Type(t, "CD NEWDIR");
  t = Keys(t, {"F1", "F10"});
  Hm().At(t + 3000 * kMs, [&](machine::Machine& m) {
    modeAfter = m.Peek8(0x40, 0x49);
    newPath = OnScreen("C:\\NEWDIR");
  });
  Keys(t + 3500 * kMs, {"Escape", "Escape"});
  ASSERT_TRUE(Word("RUN.TXT"));
  EXPECT_TRUE(std::filesystem::is_directory(Host("NEWDIR")));
  EXPECT_FALSE(std::filesystem::exists(Host("TALVEX/BATCHDOS.BAT")));
  EXPECT_EQ(modeAfter, 0x12);
  EXPECT_TRUE(newPath);
}

// The Run Batch button, clicked, runs the text as F10 does.
TEST_F(WordProcessorTest, AClickOnRunBatchRunsTheText) {
  uint64_t t = Type(500 * kMs, "MD CLICKED");
  t = Keys(t, {"F1"});
  run_.Click(t + 300 * kMs, 391, 98);  // the button's corner inside 390 < x < 513, 70 < y < 99
  Keys(t + 3500 * kMs, {"Escape", "Escape"});
  ASSERT_TRUE(Word("RUN.TXT"));
  EXPECT_TRUE(std::filesystem::is_directory(Host("CLICKED")));
}

// A save that fails keeps the old file and the text; Esc asks again.
TEST_F(WordProcessorTest, AFailedSaveGoesBackToEditing) {
  WriteHostFile(Host("REPORT.TXT"), "kept\r\n");
  const char readOnlyArchive = 0x21;
  ASSERT_EQ(setxattr(Host("REPORT.TXT").c_str(), "user.dos.attrib", &readOnlyArchive, 1, 0), 0);
  uint64_t t = Type(500 * kMs, "x");
  t = Keys(t, {"Escape", "Enter", "Enter"});
  t = Keys(t + 4000 * kMs, {"End"});
  t = Type(t, "y");
  t = Keys(t, {"Escape"});
  // The question again: only its Esc, 200 ms later, ends the editor.
  Keys(t + 200 * kMs, {"Escape"});
  ASSERT_TRUE(Word("REPORT.TXT"));
  EXPECT_EQ(ReadHostFile(Host("REPORT.TXT")), "kept\r\n");
  EXPECT_FALSE(std::filesystem::exists(Host("REPORT.$$$")));
  EXPECT_GT(Hm().Machine().Clock().NowUs(), t + 200 * kMs);
}

// A margin set in MARGIN.DAT: a paragraph typed on past it wraps, a word
// deleted pulls the next line's first word up, a block marked with Shift
// and the arrows (the box shows) is copied and pasted behind the last line.
TEST_F(WordProcessorTest, AParagraphWrapsAndABlockIsCopiedAndPasted) {
  WriteHostFile(Host("TALVEX/MARGIN.DAT"), "20\r\n");
  uint64_t t = Type(500 * kMs, "The quick brown fox jumps over the lazy dog");
  bool wrapped = false;
  Hm().At(t, [&](machine::Machine&) { wrapped = OnScreen("jumps over the lazy"); });
  t = Keys(t, {"Ctrl-PgUp", "Right", "Right", "Right", "Right"});
  t = Keys(t, {"Del", "Del", "Del", "Del", "Del", "Del"});
  // Shift held round the arrows, as a hand types them.
  Hm().KeyAt(t, *machine::ParseKeyName("Shift"));
  t = Keys(t + 50 * kMs, {"Right", "Right", "Right", "Right", "Right"});
  int boxPixels = 0;
  Hm().At(t, [&](machine::Machine&) {
    for (int y = 48; y < 464; ++y)
      for (int x = 8; x < 632; ++x) boxPixels += Hm().PixelIndex(x, y) == 11 ? 1 : 0;
  });
  Hm().KeyUpAt(t, machine::Key::kLeftShift);
  t = Keys(t + 50 * kMs, {"F3", "Down", "End", "Space"});
  Hm().KeyAt(t, *machine::ParseKeyName("Shift"));
  t = Keys(t + 50 * kMs, {"Ins"});
  Hm().KeyUpAt(t, machine::Key::kLeftShift);
  Keys(t + 50 * kMs, {"Escape", "Enter", "Enter"});
  ASSERT_TRUE(Word("NOTE.TXT"));
  EXPECT_TRUE(wrapped);
  EXPECT_GT(boxPixels, 0);
  EXPECT_EQ(ReadHostFile(Host("NOTE.TXT")), "The brown fox jumps\r\nover the lazy dog\r\nbrown\r\n");
}

TEST_F(WordProcessorTest, AMissingFontEndsWithItsLines) {
  toolkit::testing::WriteHostFile(Host("TALVEX/TALVEX.FOT"), " 9 \r\n");
  std::filesystem::remove(Host("TALVEX/TALVEX9.FNT"));
  ASSERT_TRUE(Word("REPORT.TXT"));
  EXPECT_EQ(Hm().TextRow(1).substr(0, 36), "Cannot find: TALVEX9.FNT  font file.");
  EXPECT_EQ(Hm().TextRow(3).substr(0, 16), "Program Abort !!");
}

}  // namespace
}  // namespace txpc::editor::testing
