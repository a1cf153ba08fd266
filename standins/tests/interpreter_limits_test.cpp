// The interpreter where a line is long, a pipe has nowhere to go and a disk is
// not ready.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "standins/dos_api.h"
#include "standins/tests/standins_test_support.h"

namespace txpc::standins {
namespace {

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Copies standard input to standard output.
void CopyFilter(machine::Machine& machine) {
  DosApi dos(machine);
  while (true) {
    const auto bytes = dos.Read(kStdIn, 512);
    if (!bytes || bytes->empty()) return;
    (void)dos.Write(kStdOut, *bytes);
  }
}

// A 210-character line of a batch reaches its program whole, straight and
// through a nested COMMAND /C.
TEST_F(StandinsTest, ALongBatchLineReachesItsProgramWhole) {
  std::vector<std::string> lines;
  c_.Write("DOS/ARGS.EXE", machine::ProgramMarker("ARGS"));
  Install("ARGS", [&](machine::Machine& machine) { lines.push_back(DosApi(machine).CommandLine()); });
  const std::string words(204, 'w');
  c_.Write("RUN.BAT", "@ARGS " + words + "\r\n@COMMAND /C ARGS " + words + "\r\n@COMMAND /C ARGS short\r\n");
  RunCommand("RUN");
  EXPECT_EQ(lines, (std::vector<std::string>{" " + words, " " + words, " short"}));
}

// A pipe file on an empty diskette: one question, then the pipe ends.
TEST_F(StandinsTest, APipeOnAnEmptyDiskAsksOnceAndEnds) {
  Install("TX_UTIL", [](machine::Machine&) {});
  c_.Write("DOS/SINK.EXE", machine::ProgramMarker("SINK"));
  Install("SINK", CopyFilter);
  TypeSlowly(1'000'000, "SET TEMP=A:\\\r");
  TypeSlowly(2'000'000, "VER | SINK\r");
  TypeSlowly(3'000'000, "a");
  Boot(5'000'000);
  const std::string screen = Screen();
  EXPECT_EQ(Count(screen, "Not ready writing drive A"), 1u) << screen;
  EXPECT_EQ(Count(screen, "Intermediate file error during pipe"), 1u) << screen;
  EXPECT_GT(screen.rfind("C:\\TALVEX>"), screen.find("Intermediate file error")) << screen;
}

// TEMP naming no directory: the pipe goes through the boot drive's root.
TEST_F(StandinsTest, APipeWithoutItsTempDirectoryUsesTheRoot) {
  c_.Write("DOS/SINK.EXE", machine::ProgramMarker("SINK"));
  Install("SINK", CopyFilter);
  c_.Write("IN.TXT", "through the root\r\n");
  c_.Write("PIPE.BAT", "@SET TEMP=C:\\NOSUCH\r\n@TYPE C:\\IN.TXT | SINK > C:\\OUT.TXT\r\n");
  RunCommand("PIPE");
  EXPECT_EQ(HostFile(c_.Path() / "OUT.TXT"), "through the root\r\n");
  for (const auto& entry : std::filesystem::directory_iterator(c_.Path())) {
    EXPECT_NE(entry.path().extension(), ".$$$") << entry.path();
  }
}

// The question of a critical error is for the user, not for the file that
// standard output goes to.
TEST_F(StandinsTest, TheCriticalErrorQuestionStaysOnTheScreen) {
  Install("TX_UTIL", [](machine::Machine&) {});
  TypeSlowly(1'000'000, "DIR A: > C:\\OUT.TXT\r");
  TypeSlowly(2'000'000, "f");
  Boot(4'000'000);
  const std::string screen = Screen();
  EXPECT_NE(screen.find("Not ready reading drive A"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Abort, Retry, Fail?F"), std::string::npos) << screen;
  EXPECT_EQ(HostFile(c_.Path() / "OUT.TXT").find("Abort"), std::string::npos);
}

}  // namespace
}  // namespace txpc::standins
