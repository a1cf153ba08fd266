/*
 * Puts a file in place of standard input and checks that the DOS character and line input calls
 * take their bytes from it, in order and up to its end, while a key waiting in the BIOS buffer
 * stays there.
 */
#include <gtest/gtest.h>

#include <string>

#include "machine/dos/dos.h"
#include "machine/testing/dos_test_support.h"

namespace txpc::machine {
namespace {

using testing::GetBytes;
using testing::kScratchSegment;

// Standard input on a file: the character functions read it, not the keyboard.
class DosRedirectedInputTest : public testing::DosDriveTest {
 protected:
  void RedirectInput(const std::string& bytes) {
    MakeFile("IN.TXT", bytes);
    const Regs opened = Call(0x3D00, "IN.TXT");
    ASSERT_FALSE(opened.Carry());
    Regs force;
    // 46h makes handle CX, here 0 for standard input, refer to the same open file as BX. Closing
    // the first handle afterwards leaves handle 0 open.
    force.ax = 0x4600;
    force.bx = opened.ax;
    force.cx = 0;
    ASSERT_FALSE(testing::Int21(*pc_, force).Carry());
    Handle(0x3E00, opened.ax);
    // A key in the BIOS ring that none of the reads may take.
    pc_->Poke16(0x40, 0x1E, 0x254B);  // K
    // Head 1Eh and tail 20h mean one two-byte key is waiting.
    pc_->Poke16(0x40, 0x1A, 0x1E);
    pc_->Poke16(0x40, 0x1C, 0x20);
  }
  uint8_t Function(uint8_t ah) { return testing::Int21(*pc_, static_cast<uint16_t>(ah << 8)).Al(); }
  std::string ReadLine(uint8_t room) {
    // The first byte is the room including the CR, the second receives the count, and the text
    // starts at the third.
    pc_->Poke8(kScratchSegment, testing::kBuffer, room);
    Regs regs;
    regs.ax = 0x0A00;
    regs.ds = kScratchSegment;
    regs.dx = testing::kBuffer;
    testing::Int21(*pc_, regs);
    return GetBytes(*pc_, kScratchSegment, testing::kBuffer + 2,
                    pc_->Peek8(kScratchSegment, testing::kBuffer + 1));
  }
};

TEST_F(DosRedirectedInputTest, CharacterFunctionsReadTheFile) {
  RedirectInput(
      "abc"
      "line one\r\n"
      "a line too long\r\n"
      "\x03");
  EXPECT_EQ(Function(0x08), 'a');
  EXPECT_EQ(Function(0x07), 'b');
  EXPECT_EQ(Function(0x01), 'c');
  EXPECT_EQ(ReadLine(20), "line one");
  // Room for 7 leaves six characters besides the CR.
  EXPECT_EQ(ReadLine(7), "a line");  // the rest of the line is dropped
  EXPECT_EQ(Function(0x0B), 0xFF);
  EXPECT_EQ(Function(0x08), '\n') << "only a line read passes over the LF after a CR";
  EXPECT_EQ(Function(0x08), 0x03) << "a Ctrl-C in a file is a character";
  EXPECT_EQ(Function(0x0B), 0x00);
  EXPECT_EQ(Function(0x08), 0x1A) << "past the end: the end-of-file mark";
  EXPECT_EQ(ReadLine(20), "");
  EXPECT_EQ(pc_->Peek16(0x40, 0x1A), 0x1E) << "the keyboard was not read";
}

}  // namespace
}  // namespace txpc::machine
