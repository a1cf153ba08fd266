/*
 * Checks the reading of a directory into the file list, the drive check that shows its own panels,
 * and the sort menu. The listing tests compare the lines, the counts, the rewritten spec, the
 * remembered path and the current directory together, because ReadDirectoryList changes them all
 * in one call. List lines count from 1, with entry 0 unused, and non-file lines come before the
 * files. The drive and menu tests read pixels or screen text instead. The last two tests cover a
 * very deep directory and one with too many files.
 */
#include "util/directory_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "machine/screen/screen_text.h"
#include "machine/vga/rom_fonts.h"
#include "runtime/runtime.h"
#include "toolkit/directory_services.h"
#include "toolkit/files.h"
#include "toolkit/keyboard_timer.h"
#include "util/tests/listing_fixture.h"

namespace txpc::util {
namespace {

using testing::DosDate;
using testing::DosTime;
using testing::kMs;
using testing::ListingPc;

// A non-file line: the text padded to 40.
std::string Plain(std::string_view text) { return FileListEntry(text).Text(); }
// A file line: the 37 columns, a blank, the bar, no tag.
std::string FileText(std::string_view columns) { return std::string(columns) + " \xB3 "; }

// MakeFile without a date gives 03-07-94 09:45a. README and ZZ.TXT cover the edges of the 12-hour
// clock, with noon as 12:00p and 0:05 as 12:05a, and the year 2000 as 00.
const std::string kBCom = FileText("B.COM           12345 03-07-94 09:45a");
const std::string kReadme = FileText("README              0 12-31-99 12:00p");
const std::string kZzTxt = FileText("ZZ.TXT             40 01-01-00 12:05a");
const std::string kSTxt = FileText("S.TXT               1 03-07-94 09:45a");
const std::string kRootTxt = FileText("ROOT.TXT          100 03-07-94 09:45a");
const std::string kAFile = FileText("AFILE.TXT           2 03-07-94 09:45a");

// C:\ROOT.TXT, C:\DOS (B.COM, README, ZZ.TXT; subdirectories SUB, ADIR and a
// hidden HID, made in that order), C:\DOS\SUB\S.TXT, C:\X\X, C:\EMPTY and
// A:\AFILE.TXT.
class ReadDirectoryListTest : public ::testing::Test {
 protected:
  ReadDirectoryListTest() {
    pc_.MakeFile('C', "ROOT.TXT", 100);
    pc_.MakeDir('C', "DOS");
    // A directory holding one of its own name, for the cases where entering X from \X is
    // ambiguous.
    pc_.MakeDir('C', "X/X");
    pc_.MakeDir('C', "EMPTY");
    pc_.MakeDir('C', "DOS/SUB");
    pc_.MakeDir('C', "DOS/ADIR");
    pc_.MakeDir('C', "DOS/HID");
    pc_.MakeFile('C', "DOS/B.COM", 12345);
    pc_.MakeFile('C', "DOS/README", 0, DosDate(1999, 12, 31), DosTime(12, 0));
    pc_.MakeFile('C', "DOS/ZZ.TXT", 40, DosDate(2000, 1, 1), DosTime(0, 5));
    pc_.MakeFile('C', "DOS/SUB/S.TXT", 1);
    pc_.MakeFile('A', "AFILE.TXT", 2);
  }

  ListingPc pc_;
};

std::vector<std::string> Texts(const FileList& list) {
  std::vector<std::string> texts;
  // Starts at 1 to skip the unused entry 0.
  for (std::size_t i = 1; i < list.size(); ++i) texts.push_back(list[i].Text());
  return texts;
}

TEST_F(ReadDirectoryListTest, ListsTheSpecsDirectoryAndRewritesTheSpec) {
  // Drives up to the last drive E, without the current drive C.
  const std::vector<std::string> drivesFromC = {Plain("[-A-]"), Plain("[-B-]"), Plain("[-D-]"),
                                                Plain("[-E-]")};
  // Builds the expected lines in listing order: the parent, the drives, the subdirectories, then
  // the files.
  auto below = [&](std::vector<std::string> subdirs, std::vector<std::string> files) {
    std::vector<std::string> lines = {Plain("..")};
    lines.insert(lines.end(), drivesFromC.begin(), drivesFromC.end());
    for (const std::string& s : subdirs) lines.push_back(Plain(s));
    lines.insert(lines.end(), files.begin(), files.end());
    return lines;
  };
  const std::vector<std::string> dosLines = below({"ADIR", "SUB"}, {kBCom, kReadme, kZzTxt});
  std::vector<std::string> rootLines = drivesFromC;
  for (const char* s : {"DOS", "EMPTY", "X"}) rootLines.push_back(Plain(s));
  rootLines.push_back(kRootTxt);

  struct Case {
    const char* what;
    const char* cwd;
    const char* previousPath;
    const char* spec;
    const char* wantSpec;
    std::vector<std::string> want;
    int16_t wantNonFiles;
    int16_t wantFirstSubdir;
    const char* wantPrevious;
  };
  // When a directory or drive cannot be entered, the current directory is listed and the spec is
  // rewritten to it. Without subdirectories the first-subdirectory index points one past the
  // non-file lines: 6 after 5 of them. The two X cases differ in previousPath alone: with "X" the
  // listing stays in C:\X, and with "" it goes down to C:\X\X.
  const std::vector<Case> cases = {
      {"empty spec", "\\DOS", "DOS", "", "C:\\DOS\\*.*", dosLines, 7, 6, "DOS"},
      {"parent", "\\DOS\\SUB", "DOS\\SUB", "..\\*.*", "C:\\DOS\\*.*", dosLines, 7, 6, "DOS"},
      {"parent keeps the mask", "\\DOS\\SUB", "DOS\\SUB", "..\\*.TXT", "C:\\DOS\\*.TXT",
       below({"ADIR", "SUB"}, {kZzTxt}), 7, 6, "DOS"},
      {"root has no parent line", "\\DOS", "DOS", "C:\\*.*", "C:\\*.*", rootLines, 7, 5, ""},
      {"trailing blanks of the mask", "\\", "", "c:\\dos\\*.COM   ", "C:\\DOS\\*.COM",
       below({"ADIR", "SUB"}, {kBCom}), 7, 6, "DOS"},
      {"relative subdirectory", "\\DOS", "DOS", "SUB\\*.*", "C:\\DOS\\SUB\\*.*", below({}, {kSTxt}), 5, 6,
       "DOS\\SUB"},
      {"X in \\X is taken for the listing itself", "\\X", "X", "X\\*.*", "C:\\X\\*.*", below({"X"}, {}), 6, 6,
       "X"},
      {"X in \\X entered after another listing", "\\X", "", "X\\*.*", "C:\\X\\X\\*.*", below({}, {}), 5, 6,
       "X\\X"},
      {"a directory that cannot be entered", "\\DOS", "DOS", "NOWHERE\\*.*", "C:\\DOS\\*.*", dosLines, 7, 6,
       "DOS"},
      {"a drive that cannot be selected", "\\DOS", "DOS", "Q:*.*", "C:\\DOS\\*.*", dosLines, 7, 6, "DOS"},
      {"another drive's current directory",
       "\\",
       "",
       "A:*.*",
       "A:\\*.*",
       {Plain("[-B-]"), Plain("[-C-]"), Plain("[-D-]"), Plain("[-E-]"), kAFile},
       4,
       5,
       ""},
  };
  pc_.Run([&](UtilContext& ctx) {
    // 0x12 is the directory bit 0x10 with the hidden bit 0x02.
    toolkit::SetFileAttr(ctx, "C:\\DOS\\HID", 0x12);  // listed by the name search, not counted
    for (const Case& c : cases) {
      // All cases share one run, so the drive, directory, remembered path and index are set anew
      // to keep one case from affecting the next.
      toolkit::SetDrive(ctx, "C");
      toolkit::ChangeDir(ctx, c.cwd);
      ctx.previousPath = c.previousPath;
      ctx.settings.firstSubdirIndex = 0;
      std::string spec = c.spec;
      // The stale line must be gone afterwards, as the list is to be replaced and not added to.
      FileList list{FileListEntry{}, FileListEntry("stale")};
      // -1 is no valid count, so an output left unset would show.
      int16_t nonFiles = -1;
      int16_t files = -1;
      ReadDirectoryList(ctx, 'E', spec, list, nonFiles, files);
      EXPECT_EQ(spec, c.wantSpec) << c.what;
      EXPECT_EQ(Texts(list), c.want) << c.what;
      EXPECT_EQ(nonFiles, c.wantNonFiles) << c.what;
      EXPECT_EQ(files, static_cast<int16_t>(c.want.size()) - c.wantNonFiles) << c.what;
      EXPECT_EQ(ctx.settings.firstSubdirIndex, c.wantFirstSubdir) << c.what;
      EXPECT_EQ(ctx.previousPath, c.wantPrevious) << c.what;
      const std::optional<machine::TextMatch> banner =
          FindText(ctx.machine, c.wantSpec, machine::RomFont8x16(), 16);
      EXPECT_TRUE(banner && banner->x == 128 && banner->y == 83) << c.what << ": the spec banner";
      // The listing directory is the current one: the spec's directory.
      const std::string drive(1, static_cast<char>(toolkit::CurrentDrive(ctx)));
      const std::string dir = toolkit::GetCurDir(ctx, "");
      // Cuts the spec after its last backslash: C:\DOS\*.* gives C:\DOS\. The root's own backslash
      // is dropped so that it is not doubled.
      EXPECT_EQ(spec.substr(0, spec.rfind('\\') + 1), drive + ":" + (dir == "\\" ? "" : dir) + "\\")
          << c.what;
    }
  });
}

TEST_F(ReadDirectoryListTest, DriveEntriesFollowLastDrive) {
  pc_.Run([&](UtilContext& ctx) {
    struct Case {
      int16_t lastDrive;
      std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {'C', {Plain("[-A-]"), Plain("[-B-]")}},
        {'D', {Plain("[-A-]"), Plain("[-B-]"), Plain("[-D-]")}},
    };
    for (const Case& c : cases) {
      std::string spec = "C:\\EMPTY\\*.*";
      // Starts without even entry 0, yet the result must still have its lines from index 1.
      FileList list;
      int16_t nonFiles = 0;
      int16_t files = 0;
      ReadDirectoryList(ctx, c.lastDrive, spec, list, nonFiles, files);
      std::vector<std::string> want = {Plain("..")};
      want.insert(want.end(), c.want.begin(), c.want.end());
      EXPECT_EQ(Texts(list), want) << c.lastDrive;
      EXPECT_EQ(files, 0);
      // Every line here is a non-file line, so the index is one past them: 4 for C and 5 for D.
      EXPECT_EQ(ctx.settings.firstSubdirIndex, static_cast<int16_t>(want.size() + 1));
    }
  });
}

// True when the glyph of code is drawn at (x, y) in ink: every set bit in
// ink, and most clear bits in another colour.
bool GlyphAt(machine::HeadlessMachine& hm, uint8_t code, int x, int y, uint8_t ink) {
  const std::span<const uint8_t> font = machine::RomFont8x16();
  int clearInInk = 0;
  for (int row = 0; row < 16; ++row) {
    for (int bit = 0; bit < 8; ++bit) {
      // Bit 7 of a font row is the leftmost pixel.
      const bool set = (font[code * 16 + row] >> (7 - bit)) & 1;
      const bool inInk = hm.PixelIndex(x + bit, y + row) == ink;
      if (set && !inInk) return false;
      clearInInk += !set && inInk;
    }
  }
  // Guards against a plain block of ink, in which every set bit would match. Up to 15 clear pixels
  // in ink are tolerated.
  return clearInInk < 16;
}

TEST(CheckDriveTest, AnEmptyDriveShowsTheRedPanelForSixtyTicks) {
  ListingPc pc(false);
  pc.Run([&](UtilContext& ctx) {
    const uint32_t before = toolkit::TickCount(ctx);
    EXPECT_EQ(CheckDrive(ctx, "A:", -1), 0);
    // The panel holds the program for exactly 60 ticks before CheckDrive returns 0.
    EXPECT_EQ(toolkit::TickCount(ctx) - before, 60u);
    toolkit::SetDrive(ctx, "A");
    EXPECT_EQ(CheckDrive(ctx, "*.*", 0), 0) << "no colon: the current drive";
  });
  machine::HeadlessMachine& hm = pc.Hm();
  EXPECT_EQ(hm.PixelIndex(30, 75), 0);
  EXPECT_EQ(hm.PixelIndex(31, 90), 12);
  EXPECT_EQ(hm.PixelIndex(591, 90), 8);
  EXPECT_EQ(hm.PixelIndex(300, 78), 4);
  const std::string text = "Disk Drive Not Ready!!!";
  // Letters stand 20 pixels apart, so each is looked for on its own: the first at x = 88, the last
  // of the 23 at 88 + 22 * 20 = 528.
  for (std::size_t i = 0; i < text.size(); ++i) {
    EXPECT_TRUE(GlyphAt(hm, static_cast<uint8_t>(text[i]), 88 + 20 * static_cast<int>(i), 84, 14)) << i;
  }
}

TEST(CheckDriveTest, AReadyDriveAndItsWriteTest) {
  struct Case {
    const char* spec;
    int16_t checkWrite;
    int wantStrip;  // -1: the strip is left alone
  };
  // A checkWrite of 0 skips the write test and draws nothing. Otherwise the strip is drawn in 7
  // when the drive can be written and in 4 when it cannot. Either way the drive counts as ready
  // and the result is -1.
  const std::vector<Case> cases = {
      {"C:", 0, -1},
      {"c:\\DOS\\*.*", -1, 7},
      {"B:", -1, 4},
      {"*.*", -1, 7},
  };
  for (const Case& c : cases) {
    ListingPc pc;
    pc.Run([&](UtilContext& ctx) {
      // Paints a larger area in colour 1 first, so that pixels just outside the strip show its
      // exact edges: columns 408 to 611, rows 386 to 404.
      ctx.rt.Graphics().Line(400, 380, 620, 410, 1, runtime::LineShape::kFilledBox);
      EXPECT_EQ(CheckDrive(ctx, c.spec, c.checkWrite), -1) << c.spec;
    });
    machine::HeadlessMachine& hm = pc.Hm();
    const int strip = c.wantStrip < 0 ? 1 : c.wantStrip;
    EXPECT_EQ(hm.PixelIndex(408, 386), strip) << c.spec;
    EXPECT_EQ(hm.PixelIndex(611, 404), strip) << c.spec;
    EXPECT_EQ(hm.PixelIndex(407, 386), 1) << c.spec;
    EXPECT_EQ(hm.PixelIndex(612, 404), 1) << c.spec;
    EXPECT_EQ(hm.PixelIndex(408, 405), 1) << c.spec;
    const auto found = hm.FindText("Disk Write Protected !", machine::RomFont8x16(), 16);
    EXPECT_EQ(found.has_value(), c.wantStrip == 4) << c.spec;
    if (found) {
      EXPECT_EQ(found->x, 411);
      EXPECT_EQ(found->y, 388);
    }
    // The file of this name must not be left in the root of C after the write test.
    EXPECT_FALSE(std::filesystem::exists(pc.Host('C', "LIKE-WOW.MAN"))) << c.spec;
  }
}

TEST(SortByMenuTest, GivesTheChosenModeOrZeroForEsc) {
  struct Case {
    std::vector<const char*> keys;
    int16_t want;
  };
  // The menu starts on item 1, so two Downs lead to 3.
  const std::vector<Case> cases = {{{"Esc"}, 0}, {{"Enter"}, 1}, {{"Down", "Down", "Enter"}, 3}};
  for (const Case& c : cases) {
    ListingPc pc;
    uint64_t at = 300 * kMs;
    bool itemsShown = false;
    // Looks at the screen at 250 ms, with the menu open and the first key still 50 ms away.
    pc.Hm().At(at - 50 * kMs, [&](machine::Machine& m) {
      itemsShown =
          ScreenHasText(m, "Sort By:") && ScreenHasText(m, " File Size  ") && ScreenHasText(m, "Extension");
    });
    for (const char* key : c.keys) {
      pc.Key(at, key);
      at += 250 * kMs;
    }
    // 9 is none of the expected results, so a mode left unset would fail.
    int16_t sortMode = 9;
    pc.Run([&](UtilContext& ctx) { SortByMenu(ctx, sortMode); });
    EXPECT_EQ(sortMode, c.want) << c.keys.size();
    EXPECT_TRUE(itemsShown);
  }
}

}  // namespace
}  // namespace txpc::util

namespace txpc::util {
namespace {

// In a directory of 63 characters the files are listed; host files under
// device names are not, since DOS would open the device in their place.
TEST(ReadDirectoryListLimitsTest, ADeepDirectoryIsListedAndDeviceNamesAreNot) {
  ListingPc pc;
  // Six names of 8, one of 9 and six separators make the 63 characters.
  const std::string deep = "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGGG.GGG";
  pc.MakeDir('C', deep);
  pc.MakeFile('C', deep + "/LONGNAME.TXT", 3);
  // AUX.TXT shows that a device name counts even with an extension.
  for (const char* device : {"CON", "AUX.TXT", "NUL", "CLOCK$"}) pc.MakeFile('C', deep + "/" + device, 1);
  pc.Run([&](UtilContext& ctx) {
    std::string spec = "C:\\" + deep + "\\*.*";
    std::replace(spec.begin(), spec.end(), '/', '\\');
    FileList list;
    int16_t nonFiles = 0;
    int16_t files = 0;
    ReadDirectoryList(ctx, 'C', spec, list, nonFiles, files);
    EXPECT_EQ(files, 1);
    EXPECT_EQ(list.back().Text(), FileText("LONGNAME.TXT        3 03-07-94 09:45a"));
  });
}

// 33,000 files: the list's 16-bit line numbers reach 32,767, so the listing
// stops at the last file that fits and says so, never wrapping.
TEST(ReadDirectoryListLimitsTest, TooManyFilesStopAtTheLastLineThatFits) {
  ListingPc pc;
  pc.MakeDir('C', "MANY");
  // The names run from F0 to F32999, at most 6 characters, so they fit DOS names as they are.
  for (int i = 0; i < 33'000; ++i)
    toolkit::testing::WriteHostFile(pc.Host('C', "MANY/F" + std::to_string(i)), "");
  pc.Run([&](UtilContext& ctx) {
    std::string spec = "C:\\MANY\\*.*";
    FileList list;
    int16_t nonFiles = 0;
    int16_t files = 0;
    ReadDirectoryList(ctx, 'C', spec, list, nonFiles, files);
    EXPECT_EQ(nonFiles, 3);  // "..", [-A-], [-B-]
    // 32,767 lines less the 3 non-file lines leave 32,764 files. With the unused entry 0 the list
    // has 32,768 entries.
    EXPECT_EQ(files, 32'764);
    EXPECT_EQ(list.size(), 32'768u);
    EXPECT_TRUE(machine::ScreenHasText(ctx.machine, "Too many files: showing the first 32764"));
  });
}

}  // namespace
}  // namespace txpc::util
