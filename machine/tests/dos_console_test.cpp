/*
 * Plays the BIOS for DOS's console calls, so that a test decides which keys exist and sees what is
 * echoed. A key passes from later_ to ring_ to the caller, and leaves later_ only when INT 16h
 * function 00h finds the ring empty; that separates type-ahead from keys typed during a wait.
 * Teletype output gathers in screen_, so one string shows echo, erasing and bells in order. Calls
 * run to completion on the test's own thread, so a test must queue the keys before it makes the
 * call that reads them.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "machine/dos/dos.h"
#include "machine/dos/processes.h"
#include "machine/testing/dos_test_support.h"

namespace txpc::machine {
namespace {

using testing::GetBytes;
using testing::Int21;
using testing::kScratchSegment;

// An extended key: scan code 4Bh in AH and no ASCII code in AL.
constexpr uint16_t kLeftArrow = 0x4B00;
constexpr uint16_t kCtrlC = 0x2E03;

// Stands in for the BIOS: INT 16h over a ring of keystrokes (AH scan, AL
// ASCII) with more typed once the program waits, INT 10h teletype into a string.
class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() {
    keyboard_ = machine_.Interrupts().Install([this](Regs& regs) { Keyboard(regs); });
    machine_.Interrupts().SetVector(0x16, keyboard_.Address());
    video_ = machine_.Interrupts().Install([this](Regs& regs) {
      // Only teletype output is recorded; other video functions return with the registers as they
      // came.
      if (regs.Ah() == 0x0E) screen_.push_back(static_cast<char>(regs.Al()));
    });
    machine_.Interrupts().SetVector(0x10, video_.Address());
  }

  void InRing(const std::string& text) {
    // The cast to an unsigned byte keeps a character of 80h or more from sign-extending into AH,
    // where it would look like a scan code.
    for (char c : text) ring_.push_back(static_cast<uint8_t>(c));
  }
  void TypedLater(const std::string& text) {
    for (char c : text) later_.push_back(static_cast<uint8_t>(c));
  }

  // 0Ah into a buffer of `room` bytes at the scratch segment; the line read.
  std::string ReadLine(uint8_t room) {
    // Byte 0 gives DOS the room, the closing CR included. DOS puts the count in byte 1 and the
    // text from offset 2.
    machine_.Poke8(kScratchSegment, 0, room);
    Regs regs;
    regs.ax = 0x0A00;
    regs.ds = kScratchSegment;
    regs.dx = 0;
    Int21(machine_, regs);
    const uint8_t count = machine_.Peek8(kScratchSegment, 1);
    // The CR is stored but not counted: "axy" gives a count of 3 and a CR at offset 5.
    EXPECT_EQ(machine_.Peek8(kScratchSegment, static_cast<uint16_t>(2 + count)), '\r');
    return GetBytes(machine_, kScratchSegment, 2, count);
  }

  Machine machine_{testing::FixedClock()};
  std::deque<uint16_t> ring_;
  std::deque<uint16_t> later_;
  std::string screen_;
  int waits_ = 0;

 private:
  void Keyboard(Regs& regs) {
    if (regs.Ah() == 0x00) {
      // Counts calls of function 00h, including those that find a key already in the ring.
      ++waits_;
      if (ring_.empty()) {
        // Nothing else could supply a key during the call, so an exception ends a test that would
        // otherwise wait forever.
        if (later_.empty()) throw std::runtime_error("the program waits for a key that never comes");
        ring_.push_back(later_.front());
        later_.pop_front();
      }
      regs.ax = ring_.front();
      ring_.pop_front();
    } else if (regs.Ah() == 0x01) {
      // Function 01h only peeks: the zero flag means no key, and a key found stays in the ring. It
      // does not look at later_, so keys typed later stay unseen until a wait.
      regs.SetZero(ring_.empty());
      if (!ring_.empty()) regs.ax = ring_.front();
    }
  }

  ServiceHandle keyboard_;
  ServiceHandle video_;
};

TEST_F(ConsoleTest, LineInputEditsWithBackspaceAndEndsAtEnter) {
  TypedLater("abc\b\bxy\r");
  EXPECT_EQ(ReadLine(20), "axy");
  // Each backspace is echoed as back, blank, back; Enter is echoed as a CR without a line feed.
  EXPECT_EQ(screen_, "abc\b \b\b \bxy\r");
}

TEST_F(ConsoleTest, LineInputTakesAsMuchAsTheBufferHolds) {
  const std::string longLine(200, 'L');
  TypedLater(longLine + "\r");
  EXPECT_EQ(ReadLine(255), longLine);

  screen_.clear();
  TypedLater("abcdefg\r");
  EXPECT_EQ(ReadLine(5), "abcd");  // four characters and the CR fill five bytes
  // The keys e, f and g find the buffer full and ring the bell once each, while Enter is still
  // accepted.
  EXPECT_EQ(screen_, "abcd\a\a\a\r");

  TypedLater("\r");
  EXPECT_EQ(ReadLine(1), "");
  const int waitsBefore = waits_;
  machine_.Poke8(kScratchSegment, 1, 0x77);
  Regs regs;
  regs.ax = 0x0A00;
  regs.ds = kScratchSegment;
  // Called without ReadLine, which expects a CR behind the text. Both queues are empty here, so an
  // attempt to read would throw.
  machine_.Poke8(kScratchSegment, 0, 0);
  Int21(machine_, regs);
  EXPECT_EQ(waits_, waitsBefore);  // no room at all: nothing is read
}

TEST_F(ConsoleTest, LineInputEscapeStartsAgainAndExtendedKeysAreIgnored) {
  // Split in two because a hexadecimal escape takes as many digits as follow, and "c" is one.
  TypedLater(
      "ab\x1b"
      "c");
  later_.push_back(kLeftArrow);
  TypedLater("d\r");
  EXPECT_EQ(ReadLine(20), "cd");
  // Escape shows a backslash and moves to a new line; the arrow key leaves no trace.
  EXPECT_EQ(screen_, "ab\\\r\ncd\r");
}

TEST_F(ConsoleTest, LineInputEchoesControlCharactersAndErasesThemWhole) {
  TypedLater("a\x01\b\tb\r");
  EXPECT_EQ(ReadLine(20), "a\tb");
  // ^A fills two columns, so one backspace erases twice. The tab then starts at column 1 and takes
  // seven blanks.
  EXPECT_EQ(screen_, "a^A\b \b\b \b       b\r");  // the tab runs to column 8
}

TEST_F(ConsoleTest, CtrlCEndsTheProgramThroughDosOwnHandler) {
  TypedLater("ab");
  later_.push_back(kCtrlC);
  bool returned = false;
  struct Reader : Program {
    std::function<void()> body;
    explicit Reader(std::function<void()> b) : body(std::move(b)) {}
    void Run(Machine&) override { body(); }
  };
  const auto ended = machine_.Dos().ProcessTable().Run(
      [&] {
        return std::make_unique<Reader>([&] {
          ReadLine(20);
          returned = true;
        });
      },
      ExecRequest{.path = "C:\\READER.EXE", .tail = {}});
  ASSERT_TRUE(ended.Ok());
  EXPECT_FALSE(returned);
  EXPECT_EQ(ended->kind, ExitKind::kCtrlC);
  // 4Dh gives the way the child ended in AH, 01h for Ctrl-C, and its exit code 0 in AL.
  EXPECT_EQ(Int21(machine_, 0x4D00).ax, 0x0100);
  EXPECT_EQ(screen_, "ab^C\r\n");
}

TEST_F(ConsoleTest, AProgramsOwnCtrlCHandlerThatReturnsLetsTheLineStartAgain) {
  int breaks = 0;
  ServiceHandle handler = machine_.Interrupts().Install([&](Regs&) { ++breaks; });
  machine_.Interrupts().SetVector(0x23, handler.Address());
  TypedLater("ab");
  later_.push_back(kCtrlC);
  TypedLater("cd\r");
  EXPECT_EQ(ReadLine(20), "cd");
  EXPECT_EQ(breaks, 1);
  // The handler returns, so DOS drops "ab", moves to a new line and reads on within the same call.
  EXPECT_EQ(screen_, "ab^C\r\ncd\r");
}

TEST_F(ConsoleTest, FlushEmptiesTheTypeAheadBeforeReading) {
  InRing("old keys");
  TypedLater("n");
  // AL names the input function to run after the flush, here 01h, which echoes. The "n" is still
  // in later_ and so survives the flush.
  const Regs read = Int21(machine_, 0x0C01);
  EXPECT_EQ(read.Al(), 'n');
  EXPECT_EQ(screen_, "n");
  InRing("more");
  Int21(machine_, 0x0C00);  // flush only
  EXPECT_TRUE(ring_.empty());
  EXPECT_EQ(Int21(machine_, 0x0B00).Al(), 0x00);
}

TEST_F(ConsoleTest, CharacterInputFunctions) {
  InRing("x");
  // 0Bh reports a waiting key without taking it; the next call still reads the "x".
  EXPECT_EQ(Int21(machine_, 0x0B00).Al(), 0xFF);
  EXPECT_EQ(Int21(machine_, 0x0800).Al(), 'x');
  EXPECT_EQ(screen_, "");  // 08h does not echo

  Regs direct;
  direct.ax = 0x0600;
  // DL = FFh turns 06h into input that does not wait; the zero flag tells an empty keyboard from a
  // 00h byte.
  direct.dx = 0x00FF;
  const Regs none = Int21(machine_, direct);
  EXPECT_TRUE(none.Zero());
  EXPECT_EQ(none.Al(), 0);
  ring_.push_back(kLeftArrow);
  const Regs prefix = Int21(machine_, direct);
  EXPECT_FALSE(prefix.Zero());
  EXPECT_EQ(prefix.Al(), 0);
  // The ring is empty by now: the scan code is the half DOS kept back from the previous call.
  const Regs scan = Int21(machine_, direct);
  EXPECT_FALSE(scan.Zero());
  EXPECT_EQ(scan.Al(), 0x4B);

  ring_.push_back(kCtrlC);
  EXPECT_EQ(Int21(machine_, 0x0700).Al(), 0x03);  // 07h takes Ctrl-C as a character
}

TEST_F(ConsoleTest, OutputGoesThroughTheTeletypeWithTabsExpanded) {
  Regs regs;
  regs.ax = 0x0200;
  for (char c : std::string("ab\tc")) {
    regs.SetDl(static_cast<uint8_t>(c));
    Int21(machine_, regs);
  }
  testing::PutBytes(machine_, kScratchSegment, 0, "\r\nHello, world$ignored");
  Regs string;
  string.ax = 0x0900;
  string.ds = kScratchSegment;
  string.dx = 0;
  Int21(machine_, string);
  // The tab starts at column 2 and takes six blanks to reach column 8; the text stops before the
  // "$".
  EXPECT_EQ(screen_, "ab      c\r\nHello, world");
}

// In raw mode (44h 01h bit 5) a CON handle read gives the keys as they come,
// one at a time and unechoed, an extended key as 00h and its scan code; in
// cooked mode it waits for a whole line.
TEST_F(ConsoleTest, RawConsoleReadsSingleKeys) {
  Regs info;
  info.ax = 0x4400;
  info.bx = 2;
  const uint16_t cooked = Int21(machine_, info).dx;
  EXPECT_EQ(cooked & 0x20, 0);
  Regs set;
  set.ax = 0x4401;
  set.bx = 2;
  // Only the low byte goes back, since 44h 01h refuses a DH other than 0.
  set.dx = static_cast<uint16_t>((cooked & 0xFF) | 0x20);
  EXPECT_FALSE(Int21(machine_, set).Carry());
  EXPECT_EQ(Int21(machine_, info).dx, cooked | 0x20);
  const auto read = [&](uint16_t count) {
    Regs regs;
    regs.ax = 0x3F00;
    regs.bx = 2;
    regs.cx = count;
    regs.ds = kScratchSegment;
    regs.dx = 0x100;
    const Regs done = Int21(machine_, regs);
    return GetBytes(machine_, kScratchSegment, 0x100, done.ax);
  };
  TypedLater("q");
  EXPECT_EQ(read(1), "q");
  later_.push_back(kLeftArrow);
  // The length is given because the first byte is a NUL, which would end a plain C string.
  EXPECT_EQ(read(2), std::string("\0\x4B", 2));
  EXPECT_EQ(screen_, "");
  set.dx = cooked & 0xFF;
  Int21(machine_, set);
  TypedLater("ok\r");
  // A cooked line ends in CR and LF, so two typed letters give four of the ten bytes asked for.
  EXPECT_EQ(read(10), "ok\r\n");
  set.dx = 0x0120;  // DH must be 0
  EXPECT_TRUE(Int21(machine_, set).Carry());
}

}  // namespace
}  // namespace txpc::machine
