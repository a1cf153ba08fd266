/*
 * Runs the commands that leave TX_UTIL for another program and checks what they leave behind: the
 * batch file, the saved listing spec, the marker file, the keys put into the BIOS keyboard ring,
 * the text mode and the current directory. HandOffPc sets up a machine as TX_UTIL would have it
 * and runs a command built by View, Edit, RunProgram or Tool. A hand-off ends the program with
 * code 0, while a refusal or a cancel returns to the body, which Run reports as -1.
 */
#include "util/app_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "machine/dos/dos.h"
#include "machine/testing/headless_machine.h"
#include "machine/vga/rom_fonts.h"
#include "runtime/runtime.h"
#include "toolkit/directory_services.h"
#include "toolkit/files.h"
#include "toolkit/mouse.h"
#include "toolkit/settings.h"
#include "toolkit/testing/toolkit_fixture.h"
#include "util/alt_util.h"

namespace txpc::util {
namespace {

using toolkit::testing::ReadHostFile;
using toolkit::testing::TempDir;
using toolkit::testing::WriteHostFile;

// Event times are in microseconds.
constexpr uint64_t kMs = 1000;
constexpr uint16_t kBiosData = 0x40;

// Where TX_UTIL was started and what it lists when the command runs.
struct Places {
  std::string homeDrive;
  std::string homeDir;
  std::string listDrive;
  std::string listDir;
  std::string listSpec;

  std::string HomePath() const { return homeDrive + ":" + homeDir + "\\"; }
};

// The system font's glyphs drawn double height, as GPrint's tall styles draw them.
std::vector<uint8_t> TallRomFont() {
  const auto font = machine::RomFont8x16();
  std::vector<uint8_t> tall;
  // Doubling the rows makes a 16-byte glyph 32 bytes high, the height GraphicsText passes to
  // FindText.
  for (const uint8_t row : font) tall.insert(tall.end(), {row, row});
  return tall;
}

// A machine with fixed drives C: and D:, a mouse and a fixed clock; the test's
// body runs as TX_UTIL would, started in its home directory, with the ROM's
// 8x16 font as its system font, on the graphics screen, and ALT_UTIL.DAT made
// at start.
class HandOffPc {
 public:
  HandOffPc() : hm_(Config(dir_)) {}

  machine::HeadlessMachine& Hm() { return hm_; }
  std::filesystem::path Host(char drive, const std::string& name = "") const {
    return dir_.Path() / std::string(1, drive) / name;
  }

  // The exit code the body ended with; -1 when it returned.
  int Run(const Places& at, const std::function<void(UtilContext&)>& body) {
    // Both directories must exist on the host before the machine runs, since Enter changes into
    // them.
    std::filesystem::create_directories(Host(at.homeDrive[0], HostDir(at.homeDir)));
    std::filesystem::create_directories(Host(at.listDrive[0], HostDir(at.listDir)));
    // Stays false when the body ends the program, because the line that sets it is then not
    // reached.
    bool returned = false;
    hm_.Run([&](machine::Machine& pc) {
      auto kit = toolkit::Toolkit::Create(pc);
      if (!kit) throw std::runtime_error("no memory for the toolkit");
      runtime::Runtime rt(pc);
      toolkit::UtilShellSettings settings = toolkit::UtilDefaults();
      UtilContext ctx{{pc, **kit, rt}, settings, {}, {}};
      // Home is entered first because CreateAltUtilWhenMissing is given no directory. The
      // listing's directory becomes the current one just before the body runs.
      Enter(ctx, at.homeDrive, at.homeDir);
      CreateAltUtilWhenMissing(ctx);
      rt.Screen().SetMode(machine::VideoMode::kGraphics640x480);
      LoadRomFontAsSystemFont(ctx);
      toolkit::MouseReset(ctx);
      toolkit::MouseShow(ctx);
      Enter(ctx, at.listDrive, at.listDir);
      body(ctx);
      returned = true;
    });
    // Taken even when the body returned, though the code is then ignored in favour of -1.
    const machine::ExitStatus status = hm_.Machine().Dos().ProcessTable().TakeExitStatus();
    return returned ? -1 : status.code;
  }

  // The current drive and its directory, as "C:\DIR".
  std::string CurrentPlace() {
    std::string place;
    // Asks DOS in a run of its own, as the program under test has already ended by the time this
    // is called.
    hm_.Run([&](machine::Machine& pc) {
      auto kit = toolkit::Toolkit::Create(pc);
      if (!kit) throw std::runtime_error("no memory for the toolkit");
      runtime::Runtime rt(pc);
      toolkit::ProgramContext ctx{pc, **kit, rt};
      place = std::string{static_cast<char>(toolkit::CurrentDrive(ctx)), ':'} + toolkit::GetCurDir(ctx, "");
    });
    return place;
  }

  // The BIOS keyboard ring: head, tail and the key words between them.
  struct Ring {
    uint16_t head = 0;
    uint16_t tail = 0;
    std::vector<uint16_t> keys;
  };
  Ring KeyRing() {
    machine::Machine& pc = hm_.Machine();
    Ring ring{pc.Peek16(kBiosData, 0x1A), pc.Peek16(kBiosData, 0x1C), {}};
    // The ring holds words at offsets 0x1E to 0x3C. Past the last one the position goes back to
    // 0x1E, and equal head and tail mean an empty ring.
    for (uint16_t at = ring.head; at != ring.tail; at = at + 2 == 0x3E ? 0x1E : at + 2) {
      ring.keys.push_back(pc.Peek16(kBiosData, at));
    }
    return ring;
  }

  // Text drawn in the system font's tall styles.
  bool GraphicsText(std::string_view text) { return hm_.FindText(text, TallRomFont(), 32).has_value(); }
  // Text drawn in the BIOS graphics font.
  bool BiosText(std::string_view text) { return hm_.FindText(text, machine::RomFont8x16(), 16).has_value(); }

 private:
  // Static because it runs in the constructor's initializer list, before hm_ exists. It takes
  // dir_, which is declared first and so is already built.
  static machine::MachineConfig Config(const TempDir& dir) {
    machine::MachineConfig config;
    // Nine in the morning of day 8831, multiplied in 64 bits because the microseconds do not fit
    // in 32.
    config.clockStartLocalUs = (int64_t{8831} * 86'400 + 9 * 3600) * 1'000'000;
    config.mousePresent = true;
    for (const char letter : {'C', 'D'}) {
      machine::DriveConfig drive;
      drive.letter = letter;
      drive.hostRoot = dir.Path() / std::string(1, letter);
      std::filesystem::create_directories(drive.hostRoot);
      config.drives.push_back(drive);
    }
    return config;
  }
  static std::string HostDir(std::string dir) {
    for (char& c : dir) c = c == '\\' ? '/' : c;
    // The leading slash has to go: joining an absolute path to a host path would replace the host
    // path. "\DOCS" becomes "DOCS", and the empty root stays empty.
    return dir.empty() ? dir : dir.substr(1);
  }
  static void Enter(UtilContext& ctx, const std::string& drive, const std::string& dir) {
    toolkit::SetDrive(ctx, drive);
    // An empty directory stands for the root, which must be named as a backslash to be entered.
    toolkit::ChangeDir(ctx, dir.empty() ? "\\" : dir);
  }
  static void LoadRomFontAsSystemFont(UtilContext& ctx) {
    const machine::FarPtr at = ctx.kit.FontBuffer();
    const auto font = machine::RomFont8x16();
    // The glyph bytes go into the toolkit's font buffer, and systemFontPointer is then aimed at
    // them. Text in the system font thus has known shapes that GraphicsText can look for.
    for (size_t i = 0; i < font.size(); ++i)
      ctx.machine.Poke8(at.seg, static_cast<uint16_t>(at.off + i), font[i]);
    ctx.settings.systemFontPointer = at;
  }

  TempDir dir_;
  machine::HeadlessMachine hm_;
};

// File lines for the names, the ones in tagged with the tag mark.
FileList ListOf(const std::vector<std::string>& names, const std::vector<std::string>& tagged) {
  FileList list{FileListEntry{}};
  for (const std::string& name : names) {
    FileListEntry line(toolkit::FileLine(name, 100, 0x1C63, 0x6000));
    line.SetTagged(std::find(tagged.begin(), tagged.end(), name) != tagged.end());
    list.push_back(line);
  }
  return list;
}

using Command = std::function<void(UtilContext&, const Places&)>;

Command View(std::vector<std::string> names, std::vector<std::string> tagged) {
  // Captures by value because the returned function outlives the vectors passed to View.
  return [=](UtilContext& ctx, const Places& at) {
    FileList list = ListOf(names, tagged);
    int16_t reread = 0;
    ViewWithAssignedViewer(ctx, list, 1, static_cast<int16_t>(names.size()), reread, at.HomePath(),
                           at.listSpec, at.homeDrive, at.homeDir);
  };
}

Command Edit(std::vector<std::string> names, std::vector<std::string> tagged) {
  return [=](UtilContext& ctx, const Places& at) {
    FileList list = ListOf(names, tagged);
    int16_t reread = 0;
    EditWithAssignedEditor(ctx, list, 1, static_cast<int16_t>(names.size()), reread, at.HomePath(),
                           at.listSpec, at.homeDrive, at.homeDir);
  };
}

// The run-program tool with name tagged among two files; an empty name tags none.
Command RunProgram(std::string name) {
  return [=](UtilContext& ctx, const Places& at) {
    // With an empty name the list shows go.exe but the tagged name is "", which matches no line,
    // so nothing is tagged.
    FileList list = ListOf({"other.txt", name.empty() ? "go.exe" : name}, {name});
    int16_t reread = 0;
    RunTaggedProgram(ctx, list, 1, 2, reread, at.HomePath(), at.listSpec, at.homeDrive, at.homeDir);
  };
}

Command Tool(std::string command) {
  return [=](UtilContext& ctx, const Places& at) {
    RunToolCommand(ctx, command, at.HomePath(), at.homeDrive, at.homeDir, at.listSpec);
  };
}

struct BatchCase {
  std::string what;
  Places at;
  Command command;
  std::vector<std::string> keys;  // typed into the switches dialog
  std::string batch;
};

// The listing that most cases share: home and listing are different directories of the same drive.
const Places kDocs{"C", "\\TXSHELL", "C", "\\DOCS", "C:\\DOCS\\*.*"};

// The expected batches share one shape: go to the listing's drive and directory, run the command,
// go back home and start TX_UTIL. The last line has a trailing blank and no line end. Percent
// signs are doubled because the batch interpreter reads %% as one. The file a.t gets TX_WORD
// although the default table has .TXT and no .T of its own. In the user tool, ^ separates
// commands. ABCDEFGH.BAT gets no CALL as its .BAT starts at character 14, while " CHKDSK.BAT" is
// 11 characters long and keeps its blank after CALL.
std::vector<BatchCase> BatchCases() {
  return {
      {"view in a directory, home in a directory",
       kDocs,
       View({"notes.doc", "readme.txt"}, {"readme.txt"}),
       {},
       "@ECHO OFF\r\nCLS\r\nC:\r\nCD\\DOCS\r\nTX_VIEW readme.txt\r\nCD\\\r\nC:\r\nCD\\TXSHELL\r\nTX_UTIL "},
      {"the first of several tagged files",
       kDocs,
       View({"a.txt", "b.txt", "c.txt", "d.txt"}, {"b.txt", "d.txt"}),
       {},
       "@ECHO OFF\r\nCLS\r\nC:\r\nCD\\DOCS\r\nTX_VIEW b.txt\r\nCD\\\r\nC:\r\nCD\\TXSHELL\r\nTX_UTIL "},
      {"edit at a root of another drive, home at the root",
       {"C", "", "D", "", "D:\\*.*"},
       Edit({"a.t"}, {"a.t"}),
       {},
       "@ECHO OFF\r\nCLS\r\nD:\r\nCD\\\r\nTX_WORD a.t\r\nCD\\\r\nC:\r\nCD\r\nTX_UTIL "},
      {"a percent sign in names is doubled",
       {"C", "\\A%B", "D", "\\100%", "D:\\100%\\*.TXT"},
       View({"50%.txt"}, {"50%.txt"}),
       {},
       "@ECHO OFF\r\nCLS\r\nD:\r\nCD\\100%%\r\nTX_VIEW 50%%.txt\r\nCD\\\r\nC:\r\nCD\\A%%B\r\nTX_UTIL "},
      {"a tagged program with the switches typed, without blanks around them",
       {"C", "\\TXSHELL", "C", "\\BIN", "C:\\BIN\\*.*"},
       RunProgram("setup.bat"),
       {"Space", "/", "q", "Space", "Enter"},
       "@ECHO OFF\r\nCLS\r\nC:\r\nCD\\BIN\r\nsetup.bat /q\r\nCD\\\r\nC:\r\nCD\\TXSHELL\r\nTX_UTIL "},
      {"a tagged program without switches keeps its blank",
       {"C", "\\TXSHELL", "C", "\\BIN", "C:\\BIN\\*.*"},
       RunProgram("go.exe"),
       {"Enter"},
       "@ECHO OFF\r\nCLS\r\nC:\r\nCD\\BIN\r\ngo.exe \r\nCD\\\r\nC:\r\nCD\\TXSHELL\r\nTX_UTIL "},
      {"a user tool: one line a part, batch files called when named in the first 12 characters",
       kDocs,
       Tool("backup.bat A:^DIR /W^COPY ABCDEFGH.BAT A:^ CHKDSK.BAT"),
       {},
       "@ECHO OFF\r\nCLS\r\nC:\r\nCD\\DOCS\r\nCALL backup.bat A:\r\nDIR /W\r\nCOPY ABCDEFGH.BAT A:\r\n"
       "CALL  CHKDSK.BAT\r\nCD\\\r\nC:\r\nCD\\TXSHELL\r\nTX_UTIL "},
  };
}

TEST(AppRun, HandOffWritesTheBatchItsFilesAndTheKeysThenEnds) {
  for (const BatchCase& c : BatchCases()) {
    SCOPED_TRACE(c.what);
    HandOffPc pc;
    // Typed ahead (where no dialog reads the keys): the hand-off must drop it.
    if (c.keys.empty()) pc.Hm().TypeAt(0, "xyz");
    std::vector<std::string> keys = c.keys;
    for (size_t i = 0; i < keys.size(); ++i) {
      const auto stroke = machine::ParseKeyName(keys[i]);
      ASSERT_TRUE(stroke) << keys[i];
      // Key i goes down at 500 + 250 * i ms and up 20 ms later, so the second key is down from 750
      // to 770 ms.
      pc.Hm().KeyAt(500 * kMs + i * 250 * kMs, *stroke);
      pc.Hm().KeyUpAt(520 * kMs + i * 250 * kMs, stroke->key);
    }
    const int exitCode = pc.Run(c.at, [&](UtilContext& ctx) { c.command(ctx, c.at); });
    EXPECT_EQ(exitCode, 0);
    const std::filesystem::path home =
        pc.Host(c.at.homeDrive[0], c.at.homeDir.empty() ? "" : c.at.homeDir.substr(1));
    EXPECT_EQ(ReadHostFile(home / "APP_RUN.BAT"), c.batch);
    EXPECT_EQ(ReadHostFile(home / "TX_NOW.IFO"), c.at.listSpec + "\r\n");
    EXPECT_EQ(ReadHostFile(home / "UTIL$$$.IFO"), "UTIL\r\n");
    // Offset 0x49 of the BIOS data holds the current video mode, and 3 is 80x25 colour text.
    EXPECT_EQ(pc.Hm().Machine().Peek8(kBiosData, 0x49), 0x03) << "text mode";
    const HandOffPc::Ring ring = pc.KeyRing();
    // The ring was emptied and refilled from its start: the 11 characters of APP_RUN.BAT and a
    // carriage return are 12 words, and 0x1E + 24 = 0x36. Any of the typed-ahead xyz would move
    // the tail or show up in the text.
    EXPECT_EQ(ring.head, 0x1E);
    EXPECT_EQ(ring.tail, 0x36);
    std::string typed;
    for (const uint16_t key : ring.keys) {
      // The high byte of a key word is the scan code and the low byte the character. The stuffed
      // keys carry a character alone.
      EXPECT_EQ(key >> 8, 0) << "scan code";
      typed += static_cast<char>(key & 0xFF);
    }
    EXPECT_EQ(typed, "APP_RUN.BAT\r");
    EXPECT_EQ(pc.CurrentPlace(), c.at.homeDrive + ":" + (c.at.homeDir.empty() ? "\\" : c.at.homeDir));
  }
}

// Calls the two halves of a hand-off directly with kAtHome. The batch then has no drive or
// directory lines around the command, and UTIL$$$.IFO is not written.
TEST(AppRun, TheListingIsSavedAsItIsAndTheBatchAtHomeHasNoListingLines) {
  HandOffPc pc;
  const Places at{"C", "\\TXSHELL", "D", "\\WORK", "D:\\WORK\\*.ZIP"};
  // The lines go into the batch as given: this percent sign is not doubled, so a caller of
  // WriteAppRunBat must double it where that is needed.
  const std::vector<std::string> lines{"PKZIP -a 50%.ZIP", "PAUSE"};
  const std::string homePath = at.HomePath();
  const HandOffHome home{homePath, at.homeDrive, at.homeDir, at.listSpec};
  const int exitCode = pc.Run(at, [&](UtilContext& ctx) {
    WriteAppRunBat(ctx, home, lines, BatchPlace::kAtHome);
    AppRunHandOff(ctx, home, BatchPlace::kAtHome);
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(ReadHostFile(pc.Host('C', "TXSHELL/APP_RUN.BAT")),
            "@ECHO OFF\r\nCLS\r\nPKZIP -a 50%.ZIP\r\nPAUSE\r\nTX_UTIL ");
  EXPECT_EQ(ReadHostFile(pc.Host('C', "TXSHELL/TX_NOW.IFO")), "D:\\WORK\\*.ZIP\r\n");
  EXPECT_FALSE(std::filesystem::exists(pc.Host('C', "TXSHELL/UTIL$$$.IFO")));
  EXPECT_EQ(pc.CurrentPlace(), "C:\\TXSHELL");
}

struct RefusalCase {
  std::string what;
  Command command;
  std::string message;
};

TEST(AppRun, RefusalsShowTheirMessageAndReturnWithoutAHandOff) {
  // Without a tagged file, or without a dot in its name, the extension in the message is .NUL. The
  // program check is case-sensitive: GO.EXE is refused here, while go.exe is run in the batch
  // cases.
  const std::vector<RefusalCase> cases = {
      {"edit with nothing tagged", Edit({"readme.txt"}, {}), ".NUL has not been assigned an Editor !"},
      {"view of an extension no viewer has", View({"pic.gif", "readme.txt"}, {"pic.gif"}),
       ".GIF has not been assigned a Viewer !!"},
      {"view of a name without a dot", View({"makefile"}, {"makefile"}),
       ".NUL has not been assigned a Viewer !!"},
      {"a tagged text file run as a program", RunProgram("readme.txt"),
       "Must be a .COM, .EXE, or .BAT file!"},
      {"a tagged name with a program's extension in capitals", RunProgram("GO.EXE"),
       "Must be a .COM, .EXE, or .BAT file!"},
      {"run with nothing tagged", RunProgram(""), "Must be a .COM, .EXE, or .BAT file!"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    HandOffPc pc;
    const int exitCode = pc.Run(kDocs, [&](UtilContext& ctx) { c.command(ctx, kDocs); });
    // Getting back to the body is part of the contract, since TX_UTIL carries on after the
    // message.
    EXPECT_EQ(exitCode, -1) << "returned";
    EXPECT_TRUE(pc.GraphicsText(c.message));
    EXPECT_FALSE(std::filesystem::exists(pc.Host('C', "TXSHELL/APP_RUN.BAT")));
    EXPECT_FALSE(std::filesystem::exists(pc.Host('C', "TXSHELL/TX_NOW.IFO")));
  }
}

TEST(AppRun, AssignedProgramsComeFromTheHomeDirectorysTable) {
  HandOffPc pc;
  // The table is written before Run, so the home directory has to be made here.
  // CreateAltUtilWhenMissing then finds the file and leaves it alone.
  std::filesystem::create_directories(pc.Host('C', "TXSHELL"));
  WriteHostFile(pc.Host('C', "TXSHELL/ALT_UTIL.DAT"),
                "\"\",\"\"\r\n\"ED\",\".C.H\"\r\n\"\",\"\"\r\n\"\",\"\"\r\n\"\",\"\"\r\n"
                "\"TX_VIEW\",\".TXT\"\r\n\"\",\"\"\r\n\"\",\"\"\r\n\"\",\"\"\r\n\"HEXV\",\".C.BIN\"\r\n");
  // Both ED (record 2) and HEXV (record 10) list .C. Viewing must take HEXV, so a match among the
  // editor's records does not count.
  const int exitCode = pc.Run(kDocs, [&](UtilContext& ctx) { View({"main.c"}, {"main.c"})(ctx, kDocs); });
  EXPECT_EQ(exitCode, 0);
  EXPECT_NE(ReadHostFile(pc.Host('C', "TXSHELL/APP_RUN.BAT")).find("\r\nHEXV main.c\r\n"), std::string::npos);
}

TEST(AppRun, ABlankUserToolReturnsAtOnce) {
  HandOffPc pc;
  EXPECT_EQ(pc.Run(kDocs, [&](UtilContext& ctx) { Tool("   ")(ctx, kDocs); }), -1);
  EXPECT_FALSE(std::filesystem::exists(pc.Host('C', "TXSHELL/APP_RUN.BAT")));
}

TEST(AppRun, TheSwitchesDialogTakesTheClicksOfTheFileSpecDialog) {
  struct ClickCase {
    std::string what;
    std::vector<std::pair<int, int>> clicks;
    bool handsOff;
  };
  const std::vector<ClickCase> cases = {
      {"a click outside the panel cancels", {{20, 20}}, false},
      {"a click on the Enter button runs", {{372, 233}}, true},
      {"a click in the panel goes on editing, then the button", {{100, 230}, {372, 233}}, true},
      {"the panel's edge belongs to the panel", {{70, 285}, {10, 300}}, false},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    HandOffPc pc;
    uint64_t t = 500 * kMs;
    for (const auto& [x, y] : c.clicks) {
      pc.Hm().MoveAt(t, x, y);
      // The pointer moves first, the button goes down 10 ms later and up at 80 ms. Clicks start
      // 500 ms apart, so the first press is at 510 ms and the second at 1,010 ms.
      pc.Hm().PressAt(t + 10 * kMs, 0);
      pc.Hm().ReleaseAt(t + 80 * kMs, 0);
      t += 500 * kMs;
    }
    bool sawDialog = false;
    const int exitCode = pc.Run(kDocs, [&](UtilContext& ctx) {
      RunProgram("go.com")(ctx, kDocs);
      // Reached only when the command returns, because a hand-off ends the program inside
      // RunProgram. That is why sawDialog is checked for the cancelled cases alone.
      sawDialog = pc.BiosText("go.com");
    });
    EXPECT_EQ(exitCode, c.handsOff ? 0 : -1);
    if (!c.handsOff) {
      EXPECT_TRUE(sawDialog);
    }
    EXPECT_EQ(std::filesystem::exists(pc.Host('C', "TXSHELL/APP_RUN.BAT")), c.handsOff);
  }
}

}  // namespace
}  // namespace txpc::util
