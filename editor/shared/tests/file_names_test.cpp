/*
 * Runs the line counter, the file name lister and the program path lookup on an emulated PC whose
 * drive is backed by host files. A test puts bytes on the drive through pc_.Host, calls a routine
 * with the PC's context, and then checks what came back together with the DOS error number the
 * call left. The path lookup depends on which program DOS is running, so its tests start a small
 * program of their own and ask from inside it.
 */
#include "editor/shared/file_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/shared/tests/editor_fixture.h"
#include "machine/dos/dos.h"
#include "machine/dos/processes.h"
#include "machine/dos/programs.h"
#include "toolkit/dos_call.h"
#include "toolkit/files.h"

namespace txpc::editor {
namespace {

using testing::EditorPc;
using testing::WriteHostFile;

class FileNamesTest : public ::testing::Test {
 protected:
  // The number is kept with the PC and not returned by the routines, so a test reads it straight
  // after the call it judges.
  int16_t Number() { return toolkit::DosErrorNumber(pc_.Ctx()); }

  EditorPc pc_;
};

// The count is the number of line ends plus one for an unfinished last line. MIXED.TXT has a CR
// LF, a lone CR and a lone LF, then "d" without an end, which makes 3 + 1 = 4.
TEST_F(FileNamesTest, CountFileLinesCountsCarriageReturns) {
  struct Case {
    const char* name;
    std::string bytes;
    int32_t lines;
  };
  const std::vector<Case> cases = {
      {"TWO.TXT", "first\r\nsecond", 2},
      {"ONE.TXT", "first\r\n", 1},
      {"EMPTY.TXT", "", 0},
      {"BARE.TXT", "x", 1},
      {"LFS.TXT", "a\r\n\n\n", 3},     // after the CR LF, each lone LF ends an empty line
      {"CRS.TXT", "a\rb\r", 2},        // a lone CR ends a line
      {"LFONLY.TXT", "a\nb\nc\n", 3},  // and so does a lone LF
      {"MIXED.TXT", "a\r\nb\rc\nd", 4},
      {"TEN.TXT", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", 10},
      {"BLANKS.TXT", "\r\n\r\n\r\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteHostFile(pc_.Host(c.name), c.bytes);
    // Larger than any file in the table, so one block holds the whole text; the next test covers
    // several blocks.
    std::string buf(4096, ' ');
    EXPECT_EQ(CountFileLines(pc_.Ctx(), c.name, buf), c.lines);
    EXPECT_EQ(Number(), 0);
  }
}

TEST_F(FileNamesTest, CountFileLinesReadsInBlocksOfTheBuffersSize) {
  // 700 lines of 9 bytes: reads of 256 bytes split lines and CR LF pairs.
  std::string text;
  // Adding 1000 and dropping the first digit gives "000" to "699", so the lines have equal length.
  for (int i = 0; i < 700; ++i) text += "line " + std::to_string(1000 + i).substr(1) + "\r\n";
  WriteHostFile(pc_.Host("LONG.TXT"), text);
  std::string buf(256, ' ');
  EXPECT_EQ(CountFileLines(pc_.Ctx(), "LONG.TXT", buf), 700);
  // The last block read stands in buf's bytes.
  const size_t lastBlock = text.size() % 256;
  // The text is 7000 bytes, which is 27 full blocks of 256 and 88 more. Only those 88 bytes at the
  // front of buf are compared; what follows them is not part of the last block.
  EXPECT_EQ(buf.substr(0, lastBlock), text.substr(text.size() - lastBlock));
  EXPECT_EQ(buf.size(), 256u);
}

// A failure gives -1, which keeps it apart from the 0 of an empty file, and the cause is in the
// error number.
TEST_F(FileNamesTest, CountFileLinesFailures) {
  WriteHostFile(pc_.Host("ONE.TXT"), "first\r\n");
  struct Case {
    const char* name;
    size_t bufBytes;
    int16_t number;
  };
  // 255 is one byte below the 256 that the block test passes with. 53 is file not found, 76 path
  // not found and 64 a bad file name.
  const Case cases[] = {
      {"ONE.TXT", 255, 83},  // the buffer is too short: nothing is read
      {"MISSING.TXT", 4096, 53},
      {"NODIR\\ONE.TXT", 4096, 76},
      {"", 4096, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string buf(c.bufBytes, '.');
    EXPECT_EQ(CountFileLines(pc_.Ctx(), c.name, buf), -1);
    EXPECT_EQ(Number(), c.number);
    // The dots put in beforehand would show a write of even one byte.
    EXPECT_EQ(buf, std::string(c.bufBytes, '.'));
  }
}

TEST_F(FileNamesTest, CountFileLinesClosesTheFile) {
  WriteHostFile(pc_.Host("ONE.TXT"), "first\r\n");
  std::string buf(256, ' ');
  // Far more counts than DOS has handles: each one gives its handle back.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(CountFileLines(pc_.Ctx(), "ONE.TXT", buf), 1) << i;
}

// Element 0 carries the search spec in, and the names found are written from element 1 on. Twelve
// bytes hold the longest DOS name: 8 + 1 + 3. The count must be at least 1, as element 0 is set
// without a check.
std::vector<std::string> Elements(size_t count, const std::string& spec) {
  std::vector<std::string> elements(count, std::string(12, '.'));
  elements[0] = spec;
  return elements;
}

TEST_F(FileNamesTest, ListFileNamesListsFilesOfEveryKindButNoDirectory) {
  for (const char* name : {"PLAIN.TXT", "HIDDEN.TXT", "SYSTEM.SYS", "READONLY.DOC", "A"}) {
    WriteHostFile(pc_.Host(name), "x");
  }
  // If the directory were listed as well, there would be six names and the last would land in
  // elements[6].
  std::filesystem::create_directories(pc_.Host("SUBDIR"));
  toolkit::SetFileAttr(pc_.Ctx(), "HIDDEN.TXT", 0x02);
  toolkit::SetFileAttr(pc_.Ctx(), "SYSTEM.SYS", 0x04);
  toolkit::SetFileAttr(pc_.Ctx(), "READONLY.DOC", 0x01);

  // One element for the spec, five for the files and one to spare. Spare elements are no error and
  // keep their text.
  std::vector<std::string> elements = Elements(7, "C:\\*.*");
  elements[6] = "untouched extra";
  ListFileNames(pc_.Ctx(), elements);
  EXPECT_EQ(Number(), 0);
  std::vector<std::string> listed(elements.begin() + 1, elements.begin() + 6);
  // Sorted because the order in which the search finds the files is not part of what is tested.
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"A           ", "HIDDEN.TXT  ", "PLAIN.TXT   ", "READONLY.DOC",
                                              "SYSTEM.SYS  "}));
  EXPECT_EQ(elements[6], "untouched extra");
}

TEST_F(FileNamesTest, ListFileNamesWritesOnlyTheFirstTwelveBytes) {
  WriteHostFile(pc_.Host("ONE.TXT"), "x");
  // The twelve dashes are the name's field: "ONE.TXT" takes seven bytes and five blanks overwrite
  // the rest, while the tail from byte 13 on stays.
  std::vector<std::string> elements = {"*.TXT", "------------|tail"};
  ListFileNames(pc_.Ctx(), elements);
  EXPECT_EQ(elements[1], "ONE.TXT     |tail");
  EXPECT_EQ(Number(), 0);
}

TEST_F(FileNamesTest, ListFileNamesStopsAtAShortElement) {
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) WriteHostFile(pc_.Host(name), "x");
  std::vector<std::string> elements = Elements(4, "*.TXT");
  // Five bytes cannot take a name of twelve, so the second match fails here although element 3
  // would have room.
  elements[2] = "short";
  ListFileNames(pc_.Ctx(), elements);
  EXPECT_EQ(Number(), 83);
  EXPECT_EQ(elements[2], "short");
  EXPECT_EQ(elements[3], std::string(12, '.'));  // the listing ended there
  // Only a change is checked, since any of the three files may be the first one found.
  EXPECT_NE(elements[1], std::string(12, '.'));

  // No element left for a match is the same fault.
  std::vector<std::string> tooFew = Elements(2, "*.TXT");
  ListFileNames(pc_.Ctx(), tooFew);
  EXPECT_EQ(Number(), 83);
}

TEST_F(FileNamesTest, ListFileNamesWithNothingMatching) {
  WriteHostFile(pc_.Host("ONE.TXT"), "x");
  struct Case {
    const char* spec;
    int16_t number;
  };
  const Case cases[] = {{"*.XYZ", 53}, {"NODIR\\*.*", 76}, {"", 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    // Two free elements are there, so the number comes from the search and not from a lack of
    // room.
    std::vector<std::string> elements = Elements(3, c.spec);
    ListFileNames(pc_.Ctx(), elements);
    EXPECT_EQ(Number(), c.number);
    EXPECT_EQ(elements[1], std::string(12, '.'));
  }
}

// A program of the test's own, started under a path as DOS starts programs.
class FunctionProgram : public machine::Program {
 public:
  explicit FunctionProgram(std::function<void()> body) : body_(std::move(body)) {}
  void Run(machine::Machine&) override { body_(); }

 private:
  std::function<void()> body_;
};

std::string PathSeenBy(EditorPc& pc, const std::string& path) {
  // Tells a program that never ran from one that saw an empty path, which is the expected answer
  // before DOS 3.
  std::string seen = "not run";
  machine::ExecRequest request;
  request.path = path;
  const auto ended = pc.Machine().Dos().ProcessTable().Run(
      [&] { return std::make_unique<FunctionProgram>([&] { seen = ProgramPath(pc.Ctx()); }); }, request);
  EXPECT_TRUE(ended.Ok());
  return seen;
}

TEST(ProgramPathTest, ThePathDosGaveTheRunningProgram) {
  EditorPc pc;
  // The longer path goes first, so leftovers of it would show behind the shorter one.
  EXPECT_EQ(PathSeenBy(pc, "C:\\TALVEX\\TX_WORD.EXE"), "C:\\TALVEX\\TX_WORD.EXE");
  EXPECT_EQ(PathSeenBy(pc, "C:\\TX_VIEW.EXE"),
            "C:\\TX_VIEW.EXE");  // the result of the last call does not stay
}

TEST(ProgramPathTest, EmptyBeforeDos3) {
  // DOS puts the program's path behind the environment strings only from version 3 on, so under
  // version 2 there is none to find.
  EditorPc pc(2);
  EXPECT_EQ(PathSeenBy(pc, "C:\\TALVEX\\TX_WORD.EXE"), "");
}

}  // namespace
}  // namespace txpc::editor
