// TX_WORD's text files by their bytes: loading by the one line rule with the
// 666-line limit, and saving that replaces the old file only when the new one
// is complete.

#include "editor/text_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "machine/testing/headless_machine.h"
#include "runtime/runtime.h"
#include "toolkit/files.h"
#include "toolkit/mouse.h"
#include "toolkit/testing/toolkit_fixture.h"

namespace txpc::editor::testing {
namespace {

using toolkit::testing::ReadHostFile;
using toolkit::testing::TempDir;
using toolkit::testing::WriteHostFile;

// C: a plain drive, D: write-protected, E: with 64 bytes free.
class TextFilesTest : public ::testing::Test {
 protected:
  // dir_ is declared before hm_, so the temporary directory already exists when Config builds its
  // drives in it. Config is static because it runs while the fixture is still being constructed.
  TextFilesTest() : hm_(Config(dir_)) {}

  static machine::MachineConfig Config(const TempDir& dir) {
    machine::MachineConfig config;
    config.clockStartLocalUs = 0;
    config.mousePresent = true;
    for (const char letter : {'C', 'D', 'E'}) {
      machine::DriveConfig drive;
      drive.letter = letter;
      drive.hostRoot = dir.Path() / std::string(1, letter);
      std::filesystem::create_directories(drive.hostRoot);
      drive.writeProtected = letter == 'D';
      // The 200-character line of AFailedSaveKeepsTheOldFile cannot fit in this quota, which makes
      // E: the full disk.
      if (letter == 'E') drive.quotaBytes = 64;
      config.drives.push_back(drive);
    }
    return config;
  }

  std::filesystem::path Host(char drive, const std::string& name) const {
    return dir_.Path() / std::string(1, drive) / name;
  }

  // Runs body inside the emulated machine, with the toolkit and the runtime set up and the screen
  // in graphics mode. A failed ASSERT_TRUE leaves only the inner lambda, so body is then skipped
  // while the test goes on; callers therefore start their result variables at a value that their
  // check rejects.
  void Run(const std::function<void(EditorContext&)>& body) {
    hm_.Run([&](machine::Machine& pc) {
      auto kit = toolkit::Toolkit::Create(pc);
      ASSERT_TRUE(kit);
      runtime::Runtime rt(pc);
      rt.Execute([&](runtime::Runtime& runtime) {
        runtime.Screen().SetMode(machine::VideoMode::kGraphics640x480);
        EditorContext ctx{{pc, **kit, runtime}, {}, ""};
        toolkit::MouseReset(ctx);
        body(ctx);
      });
    });
  }

  // Loads C:\name into a fresh array; the name as it comes back.
  std::string Load(const std::string& name) {
    // LoadTextFile may change the name it is given, so it gets a copy whose final value is the
    // result: empty after a refusal.
    std::string fileName = name;
    Run([&](EditorContext& ctx) { LoadTextFile(ctx, fileName, lines_); });
    return fileName;
  }

  TempDir dir_;
  machine::HeadlessMachine hm_;
  // Text lines count from 1; element 0 exists but holds no text.
  TextLines lines_ = TextLines(kLastTextLine + 1);
};

std::string Lines(int n, const std::string& eol, bool lastEnded = true) {
  std::string text;
  for (int k = 1; k <= n; ++k) text += "line " + std::to_string(k) + (k < n || lastEnded ? eol : "");
  return text;
}

TEST_F(TextFilesTest, LinesEndAtCrLfLoneCrOrLoneLf) {
  struct Case {
    const char* bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"a\n\nb", {"a", "", "b"}},
      {"\xFF"
       "a\xFF\r\n\tb",
       {"\xFF"
        "a\xFF",
        "\tb"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    WriteHostFile(Host('C', "A.TXT"), c.bytes);
    // Stale text in every element shows that a load also clears what lies behind the new lines,
    // and element 0.
    lines_.assign(kLastTextLine + 1, "old");
    EXPECT_EQ(Load("A.TXT"), "A.TXT");
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(lines_[i + 1], c.lines[i]);
    EXPECT_EQ(lines_[c.lines.size() + 1], "");
    EXPECT_EQ(lines_[0], "");
  }
}

TEST_F(TextFilesTest, TenLfEndedLinesLoadAsTen) {
  WriteHostFile(Host('C', "TEN.TXT"), Lines(10, "\n"));
  Load("TEN.TXT");
  EXPECT_EQ(lines_[10], "line 10");
  EXPECT_EQ(lines_[11], "");
}

TEST_F(TextFilesTest, SixHundredSixtySixLinesLoad) {
  for (const bool lastEnded : {true, false}) {
    WriteHostFile(Host('C', "FULL.TXT"), Lines(666, "\r\n", lastEnded));
    lines_.assign(kLastTextLine + 1, "");
    // Blanks around the name do not keep the file from being found, and the name comes back with
    // them.
    EXPECT_EQ(Load(" FULL.TXT "), " FULL.TXT ");
    EXPECT_EQ(lines_[1], "line 1");
    EXPECT_EQ(lines_[666], "line 666");
  }
}

TEST_F(TextFilesTest, MoreThan666LinesAreRefusedWhole) {
  for (const char* eol : {"\r\n", "\n"}) {
    WriteHostFile(Host('C', "BIG.TXT"), Lines(667, eol));
    lines_.assign(kLastTextLine + 1, "kept");
    EXPECT_EQ(Load("BIG.TXT"), "");
    // The first and last elements show that the refusal came before anything was stored, not after
    // 666 lines had been read in.
    EXPECT_EQ(lines_[1], "kept");
    EXPECT_EQ(lines_[666], "kept");
  }
}

TEST_F(TextFilesTest, AMissingFileKeepsTheNameAndTheText) {
  lines_[1] = "kept";
  // The name tells the two failures apart: kept for a missing file, emptied for one that is too
  // long.
  EXPECT_EQ(Load("NONE.TXT"), "NONE.TXT");
  EXPECT_EQ(lines_[1], "kept");
}

TEST_F(TextFilesTest, SavedLinesEndWithCrLfAndKeepTheirBytes) {
  lines_[1] = "first";
  lines_[2] = "\xFF";
  lines_[3] = "third\xFF";
  bool saved = false;
  Run([&](EditorContext& ctx) { saved = SaveTextFile(ctx, "C:\\OUT.TXT", lines_, 3); });
  EXPECT_TRUE(saved);
  EXPECT_EQ(ReadHostFile(Host('C', "OUT.TXT")), "first\r\n\xFF\r\nthird\xFF\r\n");
  // The new text is written under the extension $$$ first; none of it may remain after a
  // successful save.
  EXPECT_FALSE(std::filesystem::exists(Host('C', "OUT.$$$")));
}

TEST_F(TextFilesTest, AnEmptyTextMakesAnEmptyFile) {
  // With old text in place, a save of zero lines has to replace the file, not skip the writing.
  WriteHostFile(Host('C', "OUT.TXT"), "old text\r\n");
  bool saved = false;
  Run([&](EditorContext& ctx) { saved = SaveTextFile(ctx, "OUT.TXT", lines_, 0); });
  EXPECT_TRUE(saved);
  EXPECT_EQ(ReadHostFile(Host('C', "OUT.TXT")), "");
}

TEST_F(TextFilesTest, AnInvalidNameWritesNothing) {
  bool saved = true;
  Run([&](EditorContext& ctx) { saved = SaveTextFile(ctx, "BAD NAME.TXT", lines_, 1); });
  EXPECT_FALSE(saved);
  // An empty name makes Host return the drive's root, so this rules out the target and a temporary
  // file alike.
  EXPECT_TRUE(std::filesystem::is_empty(Host('C', "")));
}

// A failed save keeps the old file whole and leaves no half-written one.
TEST_F(TextFilesTest, AFailedSaveKeepsTheOldFile) {
  struct Case {
    const char* name;
    char drive;
    bool readOnly;
  };
  lines_[1] = std::string(200, 'n');
  for (const Case c :
       {Case{"D:\\OLD.TXT", 'D', false}, Case{"E:\\OLD.TXT", 'E', false}, Case{"C:\\OLD.TXT", 'C', true}}) {
    SCOPED_TRACE(c.name);
    WriteHostFile(Host(c.drive, "OLD.TXT"), "old\r\n");
    // Stays empty if the body never runs, and an empty optional does not equal false, so a skipped
    // save cannot pass.
    std::optional<bool> saved;
    Run([&](EditorContext& ctx) {
      // Attribute 1 is the DOS read-only bit. It needs the file to exist, hence after
      // WriteHostFile.
      if (c.readOnly) toolkit::SetFileAttr(ctx, c.name, 1);
      saved = SaveTextFile(ctx, c.name, lines_, 1);
    });
    EXPECT_EQ(saved, false);
    EXPECT_EQ(ReadHostFile(Host(c.drive, "OLD.TXT")), "old\r\n");
    EXPECT_FALSE(std::filesystem::exists(Host(c.drive, "OLD.$$$")));
  }
}

}  // namespace
}  // namespace txpc::editor::testing
