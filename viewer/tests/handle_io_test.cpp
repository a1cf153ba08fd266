/*
 * Exercises the viewer's calls on DOS file handles against real files on a simulated PC's drive C.
 * Open writes the bytes and opens the file; the tests then read, seek or query through that handle
 * and check the DOS error number, which the calls leave in the shared context. The error belongs
 * to the latest call, so it has to be looked at before the next one.
 */
#include "viewer/handle_io.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/dos_block.h"
#include "toolkit/dos_call.h"
#include "toolkit/files.h"
#include "toolkit/testing/toolkit_fixture.h"

namespace txpc::viewer {
namespace {

using toolkit::DosErrorNumber;
using toolkit::testing::ToolkitPc;
using toolkit::testing::WriteHostFile;

class HandleIoTest : public ::testing::Test {
 protected:
  // Opens name on C: after writing bytes to it.
  int16_t Open(const std::string& name, std::string_view bytes) {
    WriteHostFile(pc_.Host('C', name), bytes);
    int16_t handle = kNoHandle;
    OpenFile(pc_.Ctx(), name, handle);
    EXPECT_EQ(DosErrorNumber(pc_.Ctx()), 0);
    return handle;
  }
  // sizeBytes only limits how much of the 256-byte DOS block a call may use; keep it at 256 or
  // less.
  toolkit::MachineBuffer Buffer(uint16_t sizeBytes) { return {*block_.At(), sizeBytes}; }

  ToolkitPc pc_;
  // Built from pc_, so it has to stay declared after it.
  toolkit::DosBlock block_{pc_.Machine(), 256};
};

// The text one read returns and the error it leaves: 0 for a finished line, 83 when the line goes
// on past the buffer, 62 at the end of the file.
struct Piece {
  std::string text;
  int16_t error;
};

struct ReadLineCase {
  const char* name;
  std::string bytes;
  std::vector<Piece> pieces;
};

TEST_F(HandleIoTest, ReadLineGivesLinesPiecesAndTheEnd) {
  const std::string hundred(100, 'x');
  // 81 characters and a CR fill the 82-byte buffer exactly, so a following LF lies outside it and
  // must not turn up as an empty line.
  const std::string eightyOne(81, 'y');
  const std::vector<ReadLineCase> cases = {
      {"CR LF lines", "abc\r\nde\r\n", {{"abc", 0}, {"de", 0}, {"", 62}}},
      {"a long line in pieces",
       hundred + "\r\nz",
       {{hundred.substr(0, 82), 83}, {hundred.substr(82), 0}, {"z", 0}}},
      {"Ctrl-Z at the end", "abc\x1a", {{"abc", 0}, {"", 62}}},
      {"LF alone", "abc\nde\n", {{"abc", 0}, {"de", 0}, {"", 62}}},
      {"CR alone", "abc\rde\r", {{"abc", 0}, {"de", 0}, {"", 62}}},
      {"empty lines", "\r\n\n\rq", {{"", 0}, {"", 0}, {"", 0}, {"q", 0}}},
      {"CR LF across the buffer's end", eightyOne + "\r\nz", {{eightyOne, 0}, {"z", 0}}},
      {"CR alone at the buffer's end", eightyOne + "\rz", {{eightyOne, 0}, {"z", 0}}},
      {"CR last in the file", eightyOne + "\r", {{eightyOne, 0}, {"", 62}}},
  };
  for (const ReadLineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int16_t handle = Open("LINES.TXT", c.bytes);
    for (const Piece& piece : c.pieces) {
      EXPECT_EQ(ReadLine(pc_.Ctx(), handle, Buffer(82)), piece.text);
      EXPECT_EQ(DosErrorNumber(pc_.Ctx()), piece.error);
    }
    // The next case writes the same file name again, so the handle is given up first.
    CloseHandle(pc_.Ctx(), handle);
  }
}

TEST_F(HandleIoTest, ReadLineWithNoRoomReadsNothing) {
  const int16_t handle = Open("LINES.TXT", "abc\r\n");
  EXPECT_EQ(ReadLine(pc_.Ctx(), handle, Buffer(0)), "");
  EXPECT_EQ(DosErrorNumber(pc_.Ctx()), 83);
  // The refused read has not moved the position: the line still comes whole.
  EXPECT_EQ(ReadLine(pc_.Ctx(), handle, Buffer(82)), "abc");
}

TEST_F(HandleIoTest, AtEofLeavesThePositionUnlessAtTheEnd) {
  const int16_t handle = Open("TWO.TXT", "pq");
  SeekHandle(pc_.Ctx(), handle, 1);
  EXPECT_EQ(AtEof(pc_.Ctx(), handle, Buffer(82)), 0);
  EXPECT_EQ(ReadLine(pc_.Ctx(), handle, Buffer(82)), "q");
  EXPECT_EQ(AtEof(pc_.Ctx(), handle, Buffer(82)), -1);
  EXPECT_EQ(DosErrorNumber(pc_.Ctx()), 0);
  // A position far past the end, as an entry not yet indexed gives, reads nothing.
  SeekHandle(pc_.Ctx(), handle, 0xFFFFFFFF);
  EXPECT_EQ(DosErrorNumber(pc_.Ctx()), 0);
  EXPECT_EQ(AtEof(pc_.Ctx(), handle, Buffer(82)), -1);
}

TEST_F(HandleIoTest, SizeAndPositionLeaveThePosition) {
  const int16_t handle = Open("SIZE.TXT", "0123456789");
  SeekHandle(pc_.Ctx(), handle, 4);
  EXPECT_EQ(HandleSize(pc_.Ctx(), handle), 10);
  EXPECT_EQ(HandlePosition(pc_.Ctx(), handle), 4);
  // Reading goes on at position 4, so neither query has moved it.
  EXPECT_EQ(ReadLine(pc_.Ctx(), handle, Buffer(2)), "45");
}

TEST_F(HandleIoTest, StandardHandlesAreRefused) {
  // DOS keeps handles 0 to 4 for its standard devices; 99 was never opened here.
  CloseHandle(pc_.Ctx(), 3);
  EXPECT_EQ(DosErrorNumber(pc_.Ctx()), 52);
  SeekHandle(pc_.Ctx(), 0, 0);
  EXPECT_EQ(DosErrorNumber(pc_.Ctx()), 52);
  CloseHandle(pc_.Ctx(), 99);
  EXPECT_EQ(DosErrorNumber(pc_.Ctx()), 52);
}

TEST_F(HandleIoTest, OpenReadsReadOnlyFilesAndReportsMissingOnes) {
  WriteHostFile(pc_.Host('C', "LOCKED.TXT"), "kept\r\n");
  toolkit::SetFileAttr(pc_.Ctx(), "LOCKED.TXT", 1);
  int16_t handle = kNoHandle;
  OpenFile(pc_.Ctx(), "LOCKED.TXT", handle);
  EXPECT_EQ(DosErrorNumber(pc_.Ctx()), 0);
  EXPECT_GT(handle, 4);
  EXPECT_EQ(ReadLine(pc_.Ctx(), handle, Buffer(82)), "kept");

  // handle still holds the first file's number, so kNoHandle afterwards shows that a failed open
  // resets it.
  OpenFile(pc_.Ctx(), "MISSING.TXT", handle);
  EXPECT_EQ(DosErrorNumber(pc_.Ctx()), 53);
  EXPECT_EQ(handle, kNoHandle);
  OpenFile(pc_.Ctx(), "", handle);
  EXPECT_EQ(DosErrorNumber(pc_.Ctx()), 64);
}

}  // namespace
}  // namespace txpc::viewer
