#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "runtime/runtime.h"
#include "standins/command/command_line.h"
#include "standins/dos_api.h"
#include "standins/tests/standins_test_support.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/program.h"
#include "toolkit/toolkit.h"

namespace txpc::standins {
namespace {

using standins::DosApi;

std::string CurrentPlace(machine::Machine& machine) {
  DosApi dos(machine);
  const int drive = dos.CurrentDrive();
  const auto directory = dos.CurrentDirectory(drive);
  // A directory that cannot be read shows as ?, so it is not mistaken for the root, whose name is
  // empty.
  return std::string{static_cast<char>('A' + drive), ':', '\\'} + (directory ? *directory : "?");
}

// What a program of the suite does before it ends: keys for the interpreter
// in the type-ahead buffer, through the toolkit.
void StuffKeysAsAProgram(machine::Machine& machine, std::string_view keys) {
  auto kit = toolkit::Toolkit::Create(machine);
  ASSERT_TRUE(kit.Ok());
  runtime::Runtime rt(machine);
  toolkit::ProgramContext ctx{machine, **kit, rt};
  toolkit::StuffKeys(ctx, keys);
}

// A path without a directory lands in the current one, where the prompt later looks for the batch.
// A failed assertion leaves this helper, not its caller.
void WriteDosFile(machine::Machine& machine, const std::string& path, const std::string& bytes) {
  DosApi dos(machine);
  const auto handle = dos.Create(path);
  ASSERT_TRUE(handle.Ok()) << path;
  EXPECT_TRUE(dos.Write(*handle, bytes).Ok());
  dos.Close(*handle);
}

// No key is typed, so the one recorded run of TX_UTIL comes from AUTOEXEC.BAT, and its place shows
// that the batch had changed to C:\TALVEX.
TEST_F(StandinsTest, BootRunsAutoexecThenShowsThePrompt) {
  std::vector<std::string> places;
  Install("TX_UTIL", [&](machine::Machine& machine) { places.push_back(CurrentPlace(machine)); });
  Boot(2'000'000);
  EXPECT_EQ(places, std::vector<std::string>{"C:\\TALVEX"});
  EXPECT_NE(Screen().find("C:\\TALVEX>"), std::string::npos) << Screen();
}

// The hand-off of the utility: it writes APP_RUN.BAT, stuffs its name and
// Enter and ends; the batch changes drive and directory, runs the viewer, comes
// back and restarts the utility, which rewrites the batch: that is not run.
TEST_F(StandinsTest, StuffedKeysRunTheHandOffBatchWhichIsNotReadAgain) {
  std::filesystem::create_directories(d_.Path() / "DOCS");
  int utilRuns = 0;
  std::vector<std::string> utilPlaces, viewerCalls;
  Install("TX_UTIL", [&](machine::Machine& machine) {
    ++utilRuns;
    utilPlaces.push_back(CurrentPlace(machine));
    // The first run comes from AUTOEXEC.BAT and hands off through the batch; the second is the
    // batch's own last line. The rewritten batch would call TX_VIEW once more and start a third
    // run, so the two counts below catch a batch that is read again.
    if (utilRuns == 1) {
      WriteDosFile(
          machine, "APP_RUN.BAT",
          "@ECHO OFF\r\nCLS\r\nD:\r\nCD\\DOCS\r\nTX_VIEW readme.txt\r\nCD\\\r\nC:\r\nCD\\TALVEX\r\nTX_UTIL ");
      StuffKeysAsAProgram(machine, "APP_RUN.BAT\r");
    } else if (utilRuns == 2) {
      WriteDosFile(machine, "APP_RUN.BAT", "@ECHO OFF\r\nTX_VIEW again.txt\r\nTX_UTIL ");
    }
  });
  Install("TX_VIEW", [&](machine::Machine& machine) {
    viewerCalls.push_back(CurrentPlace(machine) + DosApi(machine).CommandTail());
  });
  Boot(5'000'000);
  EXPECT_EQ(utilRuns, 2);
  EXPECT_EQ(utilPlaces, (std::vector<std::string>{"C:\\TALVEX", "C:\\TALVEX"}));
  // Place and tail are joined as they are; the blank between them is the one that begins the tail.
  EXPECT_EQ(viewerCalls, std::vector<std::string>{"D:\\DOCS readme.txt"});
  EXPECT_NE(Screen().find("C:\\TALVEX>"), std::string::npos) << Screen();
}

// "/P /C line": the line runs in place of AUTOEXEC.BAT, then the prompt reads
// the keys the program stuffed before it ended.
TEST_F(StandinsTest, APermanentInterpreterRunsItsFirstLineThenStaysAtThePrompt) {
  std::vector<std::string> runs;
  Install("TX_UTIL",
          [&](machine::Machine& machine) { runs.push_back("TX_UTIL" + DosApi(machine).CommandTail()); });
  Install("TX_VIEW", [&](machine::Machine& machine) {
    runs.push_back("TX_VIEW" + DosApi(machine).CommandTail());
    StuffKeysAsAProgram(machine, "TX_UTIL again\r");
  });
  // A permanent interpreter does not end by itself, so the power is cut to let Run return.
  pc_->PowerOffAt(3'000'000);
  pc_->Run([](machine::Machine& machine) {
    (void)machine.Dos().ProcessTable().Exec(machine::ExecRequest{
        .path = "C:\\COMMAND.COM", .tail = std::string(standins::kPermanentTail) + " /C TX_VIEW one"});
  });
  EXPECT_EQ(runs, (std::vector<std::string>{"TX_VIEW one", "TX_UTIL again"}));
  // The prompt stands at the root: AUTOEXEC.BAT, which would have changed to C:\TALVEX, was not
  // run.
  EXPECT_NE(Screen().find("C:\\>TX_UTIL again"), std::string::npos) << Screen();
}

TEST_F(StandinsTest, TypedLinesLongerThan127CharactersAreTakenWhole) {
  Install("TX_UTIL", [](machine::Machine&) {});
  const std::string text(150, 'x');
  TypeSlowly(1'000'000, "ECHO " + text + " > C:\\LONG.TXT\r");
  Boot(8'000'000);
  // The blank before > belongs to the echoed text, so the file holds the 150 characters, a blank
  // and the line end.
  EXPECT_EQ(HostFile(c_.Path() / "LONG.TXT"), text + " \r\n");
}

TEST_F(StandinsTest, CriticalErrorAsksAbortRetryFail) {
  Install("TX_UTIL", [](machine::Machine&) {});
  TypeSlowly(1'000'000, "DIR A:\r");
  TypeSlowly(2'000'000, "f");
  Boot(4'000'000);
  const std::string screen = Screen();
  EXPECT_NE(screen.find("Not ready reading drive A"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Abort, Retry, Fail?"), std::string::npos) << screen;
  // The interpreter goes on after the failed command.
  const size_t last = screen.rfind("C:\\TALVEX>");
  // The prompt where DIR was typed is on the screen too, so the last one is taken and must come
  // after the question.
  ASSERT_NE(last, std::string::npos) << screen;
  EXPECT_GT(last, screen.find("Abort, Retry, Fail?")) << screen;
}

TEST_F(StandinsTest, EchoIsOnAgainOnceABatchHasEnded) {
  Install("TX_UTIL", [](machine::Machine&) {});
  c_.Write("TALVEX/QUIET.BAT", "@ECHO OFF\r\nTX_UTIL");  // ends before its program runs
  c_.Write("TALVEX/LOUD.BAT", "ECHO\r\n");
  TypeSlowly(1'000'000, "QUIET\r");
  TypeSlowly(2'000'000, "LOUD\r");
  Boot(3'000'000);
  // LOUD.BAT's own line appears behind a prompt, which needs echo to be on before its first line
  // is shown; the answer then confirms it.
  EXPECT_NE(Screen().find("C:\\TALVEX>ECHO\nECHO is on"), std::string::npos) << Screen();
}

// Runs one command line through COMMAND.COM /C with standard output, which
// the interpreter and its batches inherit, on a file; gives what was written.
class CommandTest : public StandinsTest {
 protected:
  // Standard output is switched for the whole run and put back after it. Each call starts with an
  // empty file, so the text is that of this line alone. A failed assertion ends the lambda, and
  // the file is still read.
  std::string Output(const std::string& line) {
    pc_->Run([&](machine::Machine& machine) {
      DosApi dos(machine);
      const auto file = dos.Create("C:\\OUT.TXT");
      ASSERT_TRUE(file.Ok());
      // Keeps a second handle on the screen, without which standard output could not be restored
      // below.
      const auto screen = dos.Duplicate(standins::kStdOut);
      ASSERT_TRUE(screen.Ok());
      ASSERT_TRUE(dos.ForceDuplicate(*file, standins::kStdOut).Ok());
      // Standard output now holds the file, so the spare handle is not needed while the command
      // runs.
      dos.Close(*file);
      const auto status = machine.Dos().ProcessTable().Exec(
          machine::ExecRequest{.path = "C:\\COMMAND.COM", .tail = " /C " + line});
      EXPECT_TRUE(status.Ok()) << line;
      ASSERT_TRUE(dos.ForceDuplicate(*screen, standins::kStdOut).Ok());
      dos.Close(*screen);
    });
    return HostFile(c_.Path() / "OUT.TXT");
  }
};

// TEST is started from the root and found through PATH. After SHIFT the second argument is %1, and
// GOTO skip meets :SKIP whatever the case. The last line has no line end and must still run.
TEST_F(CommandTest, BatchStatements) {
  c_.Write("TALVEX/TEST.BAT",
           "@ECHO OFF\r\n"
           "REM the arguments and SHIFT\r\n"
           "ECHO %0 [%1] [%2]\r\n"
           "SHIFT\r\n"
           "ECHO [%1] 100%%\r\n"
           "SET GREETING=hello there\r\n"
           "ECHO %GREETING%!\r\n"
           "IF \"%1\"==\"two\" ECHO equal\r\n"
           "IF NOT \"%1\"==\"two\" ECHO wrong\r\n"
           "IF EXIST C:\\AUTOEXEC.BAT ECHO exists\r\n"
           "IF NOT EXIST C:\\NOSUCH.TXT ECHO missing\r\n"
           "EXIT3\r\n"
           "IF ERRORLEVEL 3 ECHO level 3\r\n"
           "IF ERRORLEVEL 4 ECHO level 4\r\n"
           "GOTO skip\r\n"
           "ECHO skipped\r\n"
           ":SKIP\r\n"
           "CALL INNER.BAT x\r\n"
           "ECHO back\r\n"
           "ECHO.\r\n"
           "ECHO last line");
  c_.Write("TALVEX/INNER.BAT", "ECHO inner %1\r\n");
  c_.Write("TALVEX/EXIT3.EXE", machine::ProgramMarker("EXIT3"));
  // Ends through INT 21h AH=4Ch with exit code 3 in AL. IF ERRORLEVEL is true from its number
  // upwards, so level 3 is echoed and level 4 is not.
  Install("EXIT3", [](machine::Machine& machine) {
    machine::Regs regs;
    regs.ax = 0x4C03;
    machine.Int(0x21, regs);
  });
  EXPECT_EQ(Output("TEST one two"),
            "TEST [one] [two]\r\n[two] 100%\r\nhello there!\r\nequal\r\nexists\r\nmissing\r\nlevel 3\r\n"
            "inner x\r\nback\r\n\r\nlast line\r\n");
}

// The line is shown before it runs, so the prompt still names the root although the line changes
// the directory. A line with @ is not shown and gets no prompt.
TEST_F(CommandTest, EchoOnShowsEachLineAfterThePrompt) {
  c_.Write("SHOW.BAT", "CD \\TALVEX\r\n@ECHO hidden\r\n");
  EXPECT_EQ(Output("SHOW"), "\r\nC:\\>CD \\TALVEX\r\nhidden\r\n");
}

// Naming a batch without CALL gives up the current one, so the third line of FIRST.BAT leaves no
// trace in the output.
TEST_F(CommandTest, ABatchStartedWithoutCallDoesNotReturn) {
  c_.Write("FIRST.BAT", "ECHO first\r\nSECOND\r\nECHO not reached\r\n");
  c_.Write("SECOND.BAT", "@ECHO second\r\n");
  EXPECT_EQ(Output("FIRST"), "\r\nC:\\>ECHO first\r\nfirst\r\n\r\nC:\\>SECOND\r\nsecond\r\n");
}

TEST_F(CommandTest, GotoAMissingLabelEndsTheBatch) {
  c_.Write("JUMP.BAT", "@GOTO nowhere\r\n@ECHO after\r\n");
  EXPECT_EQ(Output("JUMP"), "Label not found\r\n");
}

TEST_F(CommandTest, InternalCommandsAndTheirMessages) {
  // The literal is split after the Ctrl-Z because the a of after is a hex digit and would be read
  // as part of the escape. TYPE has to stop at that character.
  c_.Write("DOCS/README.TXT",
           "read me\r\n\x1A"
           "after the end");
  const std::pair<std::string, std::string> cases[] = {
      {"NOSUCH", "Bad command or file name\r\n"},
      {"TYPE C:\\DOCS\\README.TXT", "read me\r\n"},
      {"TYPE C:\\NOSUCH.TXT", "File not found - C:\\NOSUCH.TXT\r\n"},
      {"CD \\NOSUCH", "Invalid directory\r\n"},
      {"CD", "C:\\\r\n"},
      {"Q:", "Invalid drive\r\n"},
      {"CD Q:", "Invalid drive\r\n"},
      {"DEL C:\\NOSUCH.TXT", "File not found\r\n"},
      {"REN C:\\NOSUCH.TXT B.TXT", "Duplicate file name or file not found\r\n"},
      {"MD", "Required parameter missing\r\n"},
      {"RD C:\\TALVEX", "Invalid path, not directory,\r\nor directory not empty\r\n"},
      {"VER", "\r\nTXPC DOS Version 5.00\r\n\r\n"},
      {"VOL D:", "\r\n Volume in drive D has no label\r\n"},
      {"PATH", "PATH=C:\\TALVEX;C:\\DOS\r\n"},
      {"SET X", "Syntax error\r\n"},
      {"ECHO", "ECHO is on\r\n"},
      {"IF ==x ECHO y", "Syntax error\r\n"},
      {"COPY C:\\DOCS\\README.TXT C:\\DOCS",
       "File cannot be copied onto itself\r\n        0 file(s) copied\r\n"},
  };
  for (const auto& [line, expected] : cases) EXPECT_EQ(Output(line), expected) << line;
}

TEST_F(CommandTest, FileCommandsChangeTheDrive) {
  c_.Write("DOCS/A.TXT", "alpha");
  c_.Write("DOCS/B.TXT", "beta");
  // With a wildcard COPY names each file; the single copy further down prints the count alone.
  EXPECT_EQ(Output("COPY C:\\DOCS\\*.TXT D:\\"),
            "C:\\DOCS\\A.TXT\r\nC:\\DOCS\\B.TXT\r\n        2 file(s) copied\r\n");
  EXPECT_EQ(HostFile(d_.Path() / "A.TXT"), "alpha");
  EXPECT_EQ(HostFile(d_.Path() / "B.TXT"), "beta");
  EXPECT_EQ(Output("REN D:\\*.TXT *.BAK"), "");
  EXPECT_TRUE(std::filesystem::exists(d_.Path() / "A.BAK"));
  EXPECT_FALSE(std::filesystem::exists(d_.Path() / "A.TXT"));
  EXPECT_EQ(Output("MD D:\\NEW"), "");
  EXPECT_TRUE(std::filesystem::is_directory(d_.Path() / "NEW"));
  EXPECT_EQ(Output("COPY D:\\A.BAK D:\\NEW\\C.TXT"), "        1 file(s) copied\r\n");
  EXPECT_EQ(HostFile(d_.Path() / "NEW" / "C.TXT"), "alpha");
  const std::string listing = Output("DIR D:\\NEW");
  EXPECT_NE(listing.find(" Directory of  D:\\NEW"), std::string::npos) << listing;
  EXPECT_NE(listing.find("C        TXT         5 "), std::string::npos) << listing;
  // The count includes the . and .. entries of a subdirectory beside C.TXT; the 5 bytes are those
  // of alpha.
  EXPECT_NE(listing.find("        3 file(s)          5 bytes"), std::string::npos) << listing;
  EXPECT_EQ(Output("DEL D:\\NEW\\C.TXT"), "");
  // RD refuses a directory that is not empty, so the file is deleted first.
  EXPECT_EQ(Output("RD D:\\NEW"), "");
  EXPECT_FALSE(std::filesystem::exists(d_.Path() / "NEW"));
  EXPECT_NE(Output("DIR D:\\*.XYZ").find("File not found"), std::string::npos);
}

// The directory is decided before the extension: PICK.BAT in the current directory wins over both
// files in C:\DOS. Within one directory .COM comes before .EXE, and a typed extension is taken as
// it is.
TEST_F(CommandTest, ProgramsAreFoundByPathAndExtensionOrder) {
  std::vector<std::string> ran;
  c_.Write("DOS/PICK.COM", machine::ProgramMarker("PICKCOM"));
  c_.Write("DOS/PICK.EXE", machine::ProgramMarker("PICKEXE"));
  c_.Write("PICK.BAT", "@ECHO batch\r\n");
  Install("PICKCOM", [&](machine::Machine&) { ran.push_back("com"); });
  Install("PICKEXE", [&](machine::Machine&) { ran.push_back("exe"); });
  EXPECT_EQ(Output("PICK"), "batch\r\n");  // the current directory first
  EXPECT_EQ(Output("C:\\DOS\\PICK"), "");
  EXPECT_EQ(Output("PICK.EXE"), "");
  EXPECT_EQ(ran, (std::vector<std::string>{"com", "exe"}));
  // The length is given because the text ends in a zero byte, which would otherwise be cut off.
  // The file is found but carries no program marker, so the message names its full path.
  c_.Write("DOS/REAL.EXE", std::string("MZ\x90\x00", 4));
  EXPECT_EQ(Output("REAL"), "Cannot run C:\\DOS\\REAL.EXE: it is not a program of this machine\r\n");
  EXPECT_EQ(Output("TX_DIAL"), "Cannot run C:\\TALVEX\\TX_DIAL.EXE: it is not a program of this machine\r\n");
  EXPECT_EQ(Output("README.TXT"), "Bad command or file name\r\n");
}

// A filter reading standard input and writing it upper-cased.
void UpperFilter(machine::Machine& machine) {
  DosApi dos(machine);
  while (true) {
    const auto bytes = dos.Read(standins::kStdIn, 512);
    if (!bytes || bytes->empty()) return;
    (void)dos.Write(standins::kStdOut, standins::UpperCase(*bytes));
  }
}

TEST_F(CommandTest, PipesGoThroughTempAndRedirectionsToFiles) {
  c_.Write("DOS/UPPER.EXE", machine::ProgramMarker("UPPER"));
  Install("UPPER", UpperFilter);
  c_.Write("IN.TXT", "piped text\r\n");
  // RunCommand is used here because Output puts its own standard output on the same OUT.TXT that
  // the line writes.
  RunCommand("TYPE IN.TXT | UPPER | UPPER > OUT.TXT");
  EXPECT_EQ(HostFile(c_.Path() / "OUT.TXT"), "PIPED TEXT\r\n");
  RunCommand("UPPER < IN.TXT >> OUT.TXT");
  EXPECT_EQ(HostFile(c_.Path() / "OUT.TXT"), "PIPED TEXT\r\nPIPED TEXT\r\n");
  // Pipe files are gone from TEMP once the line has ended.
  EXPECT_TRUE(std::filesystem::is_empty(c_.Path() / "TEMP"));
  EXPECT_EQ(Output("UPPER < NOSUCH.TXT"), "File not found\r\n");
}

TEST_F(CommandTest, LongBatchLinesAreTakenWhole) {
  const std::string text(210, 'y');
  c_.Write("LONG.BAT", "@ECHO " + text + "\r\n");
  EXPECT_EQ(Output("LONG"), text + "\r\n");
  // Longer than one read of the batch file, and a line after it.
  const std::string longer(1500, 'z');
  c_.Write("LONGER.BAT", "@ECHO " + longer + "\r\n@ECHO after");
  EXPECT_EQ(Output("LONGER"), longer + "\r\nafter\r\n");
}

// The tail field of the PSP has 128 bytes: a count, the text and a CR, which leaves 126 for text.
// Longer lines are passed whole in the CMDLINE variable, together with the command name as typed.
TEST_F(CommandTest, ATailLongerThanThePspHoldsIsWholeInCmdline) {
  std::string tail, cmdline;
  c_.Write("DOS/ARGS.EXE", machine::ProgramMarker("ARGS"));
  Install("ARGS", [&](machine::Machine& machine) {
    DosApi dos(machine);
    tail = dos.CommandTail();
    for (const std::string& entry : dos.Environment()) {
      if (entry.starts_with("CMDLINE=")) cmdline = entry.substr(8);
    }
  });
  const std::string files(200, 'f');
  c_.Write("RUN.BAT", "@args " + files + "\r\n");
  EXPECT_EQ(Output("RUN"), "");
  // The leading blank takes one of the 126 places, so 125 of the 200 letters remain.
  EXPECT_EQ(tail, " " + files.substr(0, 125));
  EXPECT_EQ(cmdline, "args " + files);
  // A short line after the long one: if CMDLINE were missing or left over, the variable here would
  // still hold the 205 characters of the first run.
  Output("ARGS short");
  EXPECT_EQ(tail, " short");
  EXPECT_EQ(cmdline, "ARGS short") << "every child gets its own line, never a stale one";
}

}  // namespace
}  // namespace txpc::standins
