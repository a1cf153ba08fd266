/*
 * Checks how the programs read their settings, load the system font and reset the record of the
 * last file read. Each test gets a new toolkit machine, puts files straight into the host
 * directory behind a drive, runs the toolkit routine and looks at the result, at the text screen
 * or at the files left behind. The readers start from a program's defaults and replace a value
 * only when its file holds a usable one, so the defaults have to be filled in before the read.
 * Where a program has to stop, it does so by a ProgramExit exception, which lets the test go on
 * and read the message.
 */
#include "toolkit/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/dos/program_exit.h"
#include "runtime/runtime.h"
#include "toolkit/file_forms.h"
#include "toolkit/testing/toolkit_fixture.h"

namespace txpc::toolkit {
namespace {

using testing::ReadHostFile;
using testing::ToolkitPc;
using testing::WriteHostFile;

// Holds the machine, a writer for files on drive C and a reader for the text screen. A name given
// to Write is relative to the root of C.
class SettingsTest : public ::testing::Test {
 protected:
  void Write(const std::string& name, std::string_view bytes) { WriteHostFile(pc_.Host('C', name), bytes); }
  // Reads one row from text memory at B800h, where each cell is a character byte followed by its
  // attribute, so row 1 starts at offset 160.
  std::string Row(int row) {
    std::string text;
    for (int col = 0; col < 80; ++col)
      text.push_back(static_cast<char>(pc_.Machine().Peek8(0xB800, (row * 80 + col) * 2)));
    // The length 2 is needed because the set contains a zero byte, which would otherwise end it.
    // On an empty row nothing is found, and npos + 1 wraps to 0, which gives an empty string.
    return text.substr(0, text.find_last_not_of(" \0", std::string::npos, 2) + 1);
  }

  ToolkitPc pc_;
};

// ShellSettings keeps the text colour as a string, WordShellSettings as a number. With no files
// present each structure must come back from the read unchanged.
TEST_F(SettingsTest, MissingFilesKeepEachProgramsDefaults) {
  ShellSettings util = UtilDefaults();
  ReadSettingsFiles(pc_.Ctx(), "", util);
  EXPECT_EQ(util.fontNumber, 2);
  EXPECT_EQ(util.textColour, "15");
  EXPECT_EQ(util.backgroundColour, 8);
  ShellSettings phone = PhoneDefaults();
  ReadSettingsFiles(pc_.Ctx(), "", phone);
  EXPECT_EQ(phone.fontNumber, 3);
  EXPECT_EQ(phone.textColour, "3");
  const ShellSettings icon = IconDefaults();
  EXPECT_EQ(icon.fontNumber, 2);
  EXPECT_EQ(icon.textColour, "15");
  WordShellSettings word;
  ReadWordSettings(pc_.Ctx(), "", word);
  EXPECT_EQ(word.fontNumber, 1);
  EXPECT_EQ(word.textColour, 3);
  EXPECT_EQ(word.backgroundColour, 8);
}

TEST_F(SettingsTest, FilesAsTheIconUtilityWritesThem) {
  Write("TALVEX.FOT", " 12 \r\n");
  Write("TALVEX.MOD", "14\r\n");
  Write("TALVEX.COL", " 5 \r\n");
  ShellSettings settings = UtilDefaults();
  ReadSettingsFiles(pc_.Ctx(), "", settings);
  EXPECT_EQ(settings.fontNumber, 12);
  EXPECT_EQ(settings.textColour, "14");
  EXPECT_EQ(settings.backgroundColour, 5);
  EXPECT_EQ(SystemFontFileName(settings.fontNumber), "TALVEX12.FNT");
  EXPECT_EQ(SystemFontFileName(3), "TALVEX3.FNT");
  // Starts at -1, which is no colour, so that a call that leaves the variable alone is noticed.
  int16_t colour = -1;
  GetTextColour(settings, settings.backgroundColour, colour);
  EXPECT_EQ(colour, 14);
}

// Letters are no number, and the two readers differ on them: GetTextColour gives 0, while the word
// settings get 15 and not their default 3.
TEST_F(SettingsTest, TextColourOfLetters) {
  Write("TALVEX.MOD", "blue\r\n");
  ShellSettings settings = UtilDefaults();
  ReadSettingsFiles(pc_.Ctx(), "", settings);
  int16_t colour = -1;
  GetTextColour(settings, 0, colour);
  EXPECT_EQ(colour, 0);
  WordShellSettings word;
  ReadWordSettings(pc_.Ctx(), "", word);
  EXPECT_EQ(word.textColour, 15);
  // A plain 0 ends as 15 in the word settings too, the same as letters.
  Write("TALVEX.MOD", "0\r\n");
  ReadWordSettings(pc_.Ctx(), "", word);
  EXPECT_EQ(word.textColour, 15);
}

TEST_F(SettingsTest, UnreadableFilesCountAsMissing) {
  struct Case {
    std::string bytes;
    int16_t font;
  };
  // A missing line end does no harm (" 7" gives 7), and reading stops at a comma ("9, 3" gives 9).
  // Empty, blank and lettered lines leave the default 2.
  const std::vector<Case> cases = {{"", 2},        {"\r\n", 2}, {"   \r\n", 2},
                                   {"abc\r\n", 2}, {" 7", 7},   {"9, 3\r\n", 9}};
  for (const Case& c : cases) {
    Write("TALVEX.FOT", c.bytes);
    // The same bytes go into the text colour file to show that the reader gets past them; the loop
    // itself checks only the font.
    Write("TALVEX.MOD", c.bytes);
    ShellSettings settings = UtilDefaults();
    ReadSettingsFiles(pc_.Ctx(), "", settings);
    EXPECT_EQ(settings.fontNumber, c.font) << "'" << c.bytes << "'";
  }
  Write("TALVEX.MOD", "");
  ShellSettings settings = UtilDefaults();
  ReadSettingsFiles(pc_.Ctx(), "", settings);
  EXPECT_EQ(settings.textColour, "15");
}

// A value outside its range is as good as a missing file, in every program's
// reader: no value of the files can end a program with a runtime error.
TEST_F(SettingsTest, ValuesOutOfRangeCountAsMissing) {
  struct Case {
    const char* file;
    std::string bytes;
    int16_t font;
    std::string colour;
    int16_t background;
  };
  // The accepted ranges are 1 to 8 for the background, 0 to 15 for the text colour and 1 to 16 for
  // the font, tried at both ends and just beyond. 40000 does not even fit into 16 signed bits and
  // must still fall back to the default.
  const std::vector<Case> cases = {
      {"TALVEX.COL", " 0 \r\n", 2, "15", 8},     {"TALVEX.COL", " 9 \r\n", 2, "15", 8},
      {"TALVEX.COL", " 16 \r\n", 2, "15", 8},    {"TALVEX.COL", " -1 \r\n", 2, "15", 8},
      {"TALVEX.COL", " 40000 \r\n", 2, "15", 8}, {"TALVEX.COL", " 1 \r\n", 2, "15", 1},
      {"TALVEX.COL", " 8 \r\n", 2, "15", 8},     {"TALVEX.MOD", "16\r\n", 2, "15", 8},
      {"TALVEX.MOD", "99\r\n", 2, "15", 8},      {"TALVEX.MOD", "-1\r\n", 2, "15", 8},
      {"TALVEX.MOD", "0\r\n", 2, "0", 8},        {"TALVEX.MOD", "15\r\n", 2, "15", 8},
      {"TALVEX.FOT", " 0 \r\n", 2, "15", 8},     {"TALVEX.FOT", " 17 \r\n", 2, "15", 8},
      {"TALVEX.FOT", " 40000 \r\n", 2, "15", 8}, {"TALVEX.FOT", " 16 \r\n", 16, "15", 8},
      {"TALVEX.FOT", " 1 \r\n", 1, "15", 8},
  };
  for (const Case& c : cases) {
    // Clears what the previous case left, so that only the file under test can move a value away
    // from its default.
    for (const char* name : {"TALVEX.FOT", "TALVEX.MOD", "TALVEX.COL"})
      std::filesystem::remove(pc_.Host('C', name));
    Write(c.file, c.bytes);
    ShellSettings settings = UtilDefaults();
    ReadSettingsFiles(pc_.Ctx(), "", settings);
    EXPECT_EQ(settings.fontNumber, c.font) << c.file << " '" << c.bytes << "'";
    EXPECT_EQ(settings.textColour, c.colour) << c.file << " '" << c.bytes << "'";
    EXPECT_EQ(settings.backgroundColour, c.background) << c.file << " '" << c.bytes << "'";
  }
  // Out of range gives the word settings their default 3, unlike 0 or letters, which give 15.
  Write("TALVEX.MOD", "40000\r\n");
  WordShellSettings word;
  ReadWordSettings(pc_.Ctx(), "", word);
  EXPECT_EQ(word.textColour, 3);
}

// A settings file of one line longer than a string is a bad file: the
// default holds, at once, and the file is closed again.
TEST_F(SettingsTest, AnOverLongLineCountsAsMissing) {
  // The 5 at the front would be a valid font; the length of the line alone makes the file bad.
  Write("TALVEX.FOT", " 5" + std::string(100'000, ' ') + "\r\n");
  Write("TALVEX.MOD", std::string(100'000, '1'));
  // The line has no end within 2 GB, so the reader has to give up early and not look for the line
  // end first.
  std::filesystem::resize_file(pc_.Host('C', "TALVEX.MOD"), int64_t{2} << 30);  // sparse: 2 GB
  ShellSettings settings = UtilDefaults();
  ReadSettingsFiles(pc_.Ctx(), "", settings);
  EXPECT_EQ(settings.fontNumber, 2);
  EXPECT_EQ(settings.textColour, "15");
  // File number 1 being free again shows that both bad files were closed.
  EXPECT_EQ(pc_.Rt().Files().FreeFile(), 1);
  Write("TALVEX.COL", std::string(40'000, ' ') + "3\r\n");
  ReadSettingsFiles(pc_.Ctx(), "", settings);
  EXPECT_EQ(settings.backgroundColour, 8);
}

TEST_F(SettingsTest, WordReadsItsProgramDirectory) {
  std::filesystem::create_directories(pc_.Host('C', "WORD"));
  // Both directories hold a font file with a different number, so 4 proves that the given
  // directory was used and not the root.
  Write("WORD/TALVEX.FOT", " 4 \r\n");
  Write("TALVEX.FOT", " 9 \r\n");
  WordShellSettings word;
  ReadWordSettings(pc_.Ctx(), "C:\\WORD\\", word);
  EXPECT_EQ(word.fontNumber, 4);
}

// The message takes rows 1 and 3, with rows 0 and 2 left empty.
TEST_F(SettingsTest, WithoutTheVersionFileTheProgramStops) {
  ShellSettings settings = UtilDefaults();
  EXPECT_THROW(ReadShellSettings(pc_.Ctx(), settings), machine::ProgramExit);
  EXPECT_EQ(Row(0), "");
  EXPECT_EQ(Row(1), "This application may only be executed from within Talvex SHELL.");
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Row(3), "Program Abort !!");
}

TEST_F(SettingsTest, TheIconUtilitysOwnWords) {
  // The wording is picked by the argument: "can only be executed through" here, "may only be
  // executed from within" from ReadShellSettings.
  EXPECT_THROW(RequireShellVersion(pc_.Ctx(), OutsideShellMessage::kCanOnlyBeExecuted), machine::ProgramExit);
  EXPECT_EQ(Row(1), "This application can only be executed through Talvex SHELL.");
}

TEST_F(SettingsTest, WithTheVersionFileTheProgramGoesOn) {
  // Arbitrary text is enough here: the file's presence lets the program go on, and the same call
  // then reads the settings.
  Write("TALVEX.VER", "anything");
  Write("TALVEX.COL", " 3 \r\n");
  ShellSettings settings = PhoneDefaults();
  ReadShellSettings(pc_.Ctx(), settings);
  EXPECT_EQ(settings.backgroundColour, 3);
}

// Builds a file in BASIC's BSAVE format: the byte FDh, segment, offset and length as words with
// the low byte first, then the data. The length word is given separately so that it can disagree
// with the data. The data runs from 1 to 251 and starts over, so it is never zero, and the odd
// period shows up bytes shifted by a power of two.
std::string FontFile(size_t dataBytes, uint16_t lengthWord) {
  std::string bytes = {'\xFD', 0, 0, 0, 0, static_cast<char>(lengthWord), static_cast<char>(lengthWord >> 8)};
  for (size_t i = 0; i < dataBytes; ++i) bytes.push_back(static_cast<char>(1 + i % 251));
  return bytes;
}

TEST_F(SettingsTest, LoadSystemFontFillsTheBuffer) {
  std::filesystem::create_directories(pc_.Host('C', "SHELL"));
  WriteHostFile(pc_.Host('C', "SHELL/TALVEX3.FNT"), FontFile(4096, 4096));
  machine::FarPtr pointer{};
  LoadSystemFont(pc_.Ctx(), "C:\\SHELL\\", 3, pointer);
  // The header names address 0:0, but the font has to land in the toolkit's own buffer, and the
  // pointer must say so.
  EXPECT_EQ(pointer, pc_.Kit().FontBuffer());
  for (uint16_t i = 0; i < 4096; ++i)
    ASSERT_EQ(pc_.Machine().Peek8(pointer.seg, pointer.off + i), 1 + i % 251) << i;
  // Loading a system font also leaves the pointers to the BIOS fonts filled in.
  EXPECT_FALSE(pc_.Kit().RomFonts().font8x14.IsNull());
  EXPECT_FALSE(pc_.Kit().RomFonts().graphicsFont.IsNull());
}

TEST_F(SettingsTest, FontFilesOfTheWrongLength) {
  machine::FarPtr pointer{};
  // Shorter than its length word says: the rest of the table is zero.
  Write("TALVEX5.FNT", FontFile(100, 4096));
  LoadSystemFont(pc_.Ctx(), "", 5, pointer);
  // Offset 99 holds the last byte of the file, 1 + 99 = 100; from offset 100 on the table is zero.
  EXPECT_EQ(pc_.Machine().Peek8(pointer.seg, pointer.off + 99), 100);
  EXPECT_EQ(pc_.Machine().Peek8(pointer.seg, pointer.off + 100), 0);
  EXPECT_EQ(pc_.Machine().Peek8(pointer.seg, pointer.off + 4095), 0);
  // Longer than the buffer: the buffer is filled and nothing after it changes.
  const machine::FarPtr after{pointer.seg, static_cast<uint16_t>(pointer.off + Toolkit::kFontBufferBytes)};
  // A marker in the first byte past the buffer, which a load running too far would overwrite.
  pc_.Machine().Poke8(after.seg, after.off, 0x5A);
  Write("TALVEX6.FNT", FontFile(6000, 6000));
  LoadSystemFont(pc_.Ctx(), "", 6, pointer);
  // Offset 4097 still holds file data, 1 + 81 = 82, so the load goes on past 4096 bytes when the
  // buffer has room.
  EXPECT_EQ(pc_.Machine().Peek8(pointer.seg, pointer.off + 4097), 1 + 4097 % 251);
  EXPECT_EQ(pc_.Machine().Peek8(after.seg, after.off), 0x5A);
}

TEST_F(SettingsTest, MissingFontUnchecked) {
  machine::FarPtr pointer{};
  // Caught by hand because the error number matters too: 53 is BASIC's "File not found".
  try {
    LoadSystemFont(pc_.Ctx(), "", 7, pointer);
    ADD_FAILURE() << "no error";
  } catch (const runtime::RuntimeError& error) {
    EXPECT_EQ(error.Number(), 53);
  }
}

TEST_F(SettingsTest, MissingFontChecked) {
  machine::FarPtr pointer{};
  // The checked loader turns the missing file into a message on the 80x25 text screen and a
  // ProgramExit, where LoadSystemFont raises a runtime error. Once the file is there, the same
  // call succeeds.
  EXPECT_THROW(LoadFontChecked(pc_.Ctx(), 11, pointer), machine::ProgramExit);
  EXPECT_EQ(pc_.Rt().Screen().Mode(), machine::VideoMode::kText80x25);
  EXPECT_EQ(Row(0), "Missing: TALVEX11.FNT  file.");
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(2), "Program Abort !!");
  Write("TALVEX11.FNT", FontFile(4096, 4096));
  LoadFontChecked(pc_.Ctx(), 11, pointer);
  EXPECT_EQ(pointer, pc_.Kit().FontBuffer());
}

TEST_F(SettingsTest, ResetLastReadKeepsLinesThreeAndFour) {
  Write("LASTREAD.DAT", "Someone\r\nOLD.TXN\r\nC:\\A, \"B\",C\r\n  4th line \r\n 17 \r\n 3 \r\n");
  ResetLastRead(pc_.Ctx(), "C:\\");
  EXPECT_EQ(ReadHostFile(pc_.Host('C', "LASTREAD.DAT")),
            "Talvex SHELL\r\nTX000000.TXN\r\nC:\\A, \"B\",C\r\n  4th line \r\n 0 \r\n 0 \r\n");
  EXPECT_FALSE(std::filesystem::exists(pc_.Host('C', "LASTREAD.$$$")));
}

TEST_F(SettingsTest, ResetLastReadOfAShortFileAndOfNone) {
  Write("LASTREAD.DAT", "only one line");
  ResetLastRead(pc_.Ctx(), "");
  EXPECT_EQ(ReadHostFile(pc_.Host('C', "LASTREAD.DAT")),
            "Talvex SHELL\r\nTX000000.TXN\r\n\r\n\r\n 0 \r\n 0 \r\n");
  std::filesystem::remove(pc_.Host('C', "LASTREAD.DAT"));
  ResetLastRead(pc_.Ctx(), "");
  EXPECT_FALSE(std::filesystem::exists(pc_.Host('C', "LASTREAD.DAT")));
}

TEST_F(SettingsTest, ResetLastReadLeavesAnUnreadableFileAlone) {
  const std::string bad = "Someone\r\n" + std::string(40'000, 'x') + "\r\nthree\r\n";
  Write("LASTREAD.DAT", bad);
  ResetLastRead(pc_.Ctx(), "");
  EXPECT_EQ(ReadHostFile(pc_.Host('C', "LASTREAD.DAT")), bad);
  EXPECT_EQ(pc_.Rt().Files().FreeFile(), 1);
}

TEST(ResetLastReadTest, AFailedWriteLeavesTheOldFileWhole) {
  std::vector<machine::DriveConfig> drives = testing::StandardDrives();
  machine::DriveConfig full;
  full.letter = 'D';
  // No room for DOS on this drive, so writing the new contents fails. The error must reach the
  // caller, the old file must be intact and the temporary file must be gone.
  full.quotaBytes = 0;
  drives.push_back(full);
  ToolkitPc pc(drives);
  const std::string old = "Someone\r\nOLD.TXN\r\nthree\r\nfour\r\n 1 \r\n 2 \r\n";
  WriteHostFile(pc.Host('D', "LASTREAD.DAT"), old);
  EXPECT_THROW(ResetLastRead(pc.Ctx(), "D:"), runtime::RuntimeError);
  EXPECT_EQ(ReadHostFile(pc.Host('D', "LASTREAD.DAT")), old);
  EXPECT_FALSE(std::filesystem::exists(pc.Host('D', "LASTREAD.$$$")));
}

}  // namespace
}  // namespace txpc::toolkit

namespace txpc::toolkit {
namespace {

// Asks the BIOS itself for the fonts and compares: INT 10h with AX=1130h and BH=2 returns the 8x14
// font in ES:BP, and vector 43h points to the font of the graphics mode. The mode is set first
// because that is what loads the vector. The toolkit must also keep both pointers for later use.
TEST(GetFontPointersTest, TheBiosFontsAreKept) {
  testing::ToolkitPc pc;
  machine::Regs mode;
  mode.ax = 0x0012;
  pc.Machine().Int(0x10, mode);
  const Toolkit::RomFontPointers fonts = GetFontPointers(pc.Ctx());
  machine::Regs ask;
  ask.ax = 0x1130;
  ask.SetBh(2);
  pc.Machine().Int(0x10, ask);
  EXPECT_EQ(fonts.font8x14, (machine::FarPtr{ask.es, ask.bp}));
  EXPECT_EQ(fonts.graphicsFont, pc.Machine().Interrupts().Vector(0x43));
  EXPECT_EQ(pc.Kit().RomFonts().font8x14, fonts.font8x14);
  EXPECT_EQ(pc.Kit().RomFonts().graphicsFont, fonts.graphicsFont);
}

}  // namespace
}  // namespace txpc::toolkit
