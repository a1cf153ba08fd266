#include "editor/shared/printer.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/shared/tests/editor_fixture.h"
#include "machine/bios/printers.h"

namespace txpc::editor {
namespace {

using testing::EditorPc;
using toolkit::testing::InterruptSpy;

constexpr uint8_t kPrinterService = 0x17;

TEST(PrinterTest, ReadySendsABlankAndABackspace) {
  EditorPc pc;
  EXPECT_EQ(PrinterReady(pc.Ctx(), 1), -1);
  EXPECT_EQ(pc.Printed(), " \b");
}

TEST(PrinterTest, AnOfflineOrEmptyPrinterIsNotReadyAfterOneTry) {
  for (const machine::PrinterState state :
       {machine::PrinterState::kOffline, machine::PrinterState::kPaperOut}) {
    SCOPED_TRACE(static_cast<int>(state));
    // A new PC for each state, so that neither output nor requests carry over.
    EditorPc pc;
    pc.Machine().Printers().SetState(0, state);
    InterruptSpy spy(pc.Machine(), kPrinterService);
    EXPECT_EQ(PrinterReady(pc.Ctx(), 1), 0);
    ASSERT_EQ(spy.Requests().size(), 1u);  // no backspace after the failed blank
    EXPECT_EQ(spy.Requests()[0].in.Al(), ' ');
    // The routine counts ports from 1, the BIOS from 0.
    EXPECT_EQ(spy.Requests()[0].in.dx, 0);
    EXPECT_EQ(pc.Printed(), "");
  }
}

TEST(PrinterTest, APortWithoutAPrinterIsNotReady) {
  EditorPc pc;
  EXPECT_EQ(PrinterReady(pc.Ctx(), 2), 0);
  // Port 0 lies below the first port and is answered like one without a printer.
  EXPECT_EQ(PrinterReady(pc.Ctx(), 0), 0);
}

// The printer's answers, stood in for by a service of the test's own.
class AnsweringPrinter {
 public:
  AnsweringPrinter(machine::Machine& pc, uint8_t status)
      : pc_(pc), previous_(pc.Interrupts().Vector(kPrinterService)) {
    handle_ = pc.Interrupts().Install([status](machine::Regs& regs) { regs.SetAh(status); });
    pc.Interrupts().SetVector(kPrinterService, handle_.Address());
  }
  // This runs before handle_ is destroyed, so the vector does not point at a service whose handle
  // is gone.
  ~AnsweringPrinter() { pc_.Interrupts().SetVector(kPrinterService, previous_); }

 private:
  machine::Machine& pc_;
  machine::FarPtr previous_;
  machine::ServiceHandle handle_;
};

TEST(PrinterTest, BusyCountsAsNotBusyAndAcknowledgeIsIgnored) {
  struct Case {
    uint8_t status;
    int16_t ready;
  };
  // The table fits one rule: with the bits for not busy (0x80) and acknowledge (0x40) taken off,
  // exactly 0x10, selected, must remain. 0xD0 leaves 0x10 and is ready; 0x92 leaves 0x12 and is
  // not.
  const Case cases[] = {
      {0x90, -1}, {0x10, -1}, {0xD0, -1}, {0x50, -1},  // selected, busy or not, acknowledged or not
      {0x80, 0},  {0x00, 0},                           // not selected
      {0xB0, 0},  {0x98, 0},  {0x91, 0},               // paper out, I/O error, time-out
      {0x92, 0},  {0x94, 0},                           // selected with an unused bit: not exactly selected
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    EditorPc pc;
    AnsweringPrinter printer(pc.Machine(), c.status);
    EXPECT_EQ(PrinterReady(pc.Ctx(), 1), c.ready);
  }
}

TEST(PrinterTest, PrintStringSendsEveryCharacter) {
  EditorPc pc;
  int16_t result = 0;
  // The length is given because the text holds a zero byte, at which a plain literal would end: 8
  // letters, CR, LF, zero and 0xDB make 12.
  PrintString(pc.Ctx(), 1, std::string("Line one\r\n\0\xDB", 12), result);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(pc.Printed(), std::string("Line one\r\n\0\xDB", 12));

  // Set back to 0 so that the -1 below must come from the empty string's own call.
  result = 0;
  PrintString(pc.Ctx(), 1, "", result);
  EXPECT_EQ(result, -1);
}

TEST(PrinterTest, PrintStringToASwitchedOffPrinterGivesUpAfterTwoTries) {
  EditorPc pc;
  pc.Machine().Printers().SetState(0, machine::PrinterState::kOffline);
  InterruptSpy spy(pc.Machine(), kPrinterService);
  // On failure the result is the number of characters sent, here 0; -1 stands for the whole
  // string, so it starts with that.
  int16_t result = -1;
  PrintString(pc.Ctx(), 1, "Hello", result);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(spy.Requests().size(), 2u);
  EXPECT_EQ(spy.Requests()[0].in.Al(), 'H');
  EXPECT_EQ(spy.Requests()[1].in.Al(), 'H');
  EXPECT_EQ(pc.Printed(), "");
}

// Lets the first `goodBytes` bytes through, then answers time-out once per
// `failuresEach` tries of every further byte before it takes it.
class FlakyPrinter {
 public:
  FlakyPrinter(machine::Machine& pc, int goodBytes, int failuresEach)
      : pc_(pc),
        previous_(pc.Interrupts().Vector(kPrinterService)),
        good_(goodBytes),
        failures_(failuresEach) {
    // The service keeps a pointer to this object, which must stay in place until the destructor
    // has restored the vector.
    handle_ = pc.Interrupts().Install([this](machine::Regs& regs) { Answer(regs); });
    pc.Interrupts().SetVector(kPrinterService, handle_.Address());
  }
  ~FlakyPrinter() { pc_.Interrupts().SetVector(kPrinterService, previous_); }
  const std::string& Taken() const { return taken_; }
  int Tries() const { return tries_; }

 private:
  // The size of taken_ tells whether the good bytes are used up, and failed_ counts the refusals
  // of the current byte. Taking a byte clears failed_, so the next one is refused afresh.
  void Answer(machine::Regs& regs) {
    ++tries_;
    if (static_cast<int>(taken_.size()) >= good_ && failed_ < failures_) {
      ++failed_;
      return regs.SetAh(0x09);
    }
    failed_ = 0;
    taken_.push_back(static_cast<char>(regs.Al()));
    regs.SetAh(0x90);
  }

  machine::Machine& pc_;
  machine::FarPtr previous_;
  machine::ServiceHandle handle_;
  int good_;
  int failures_;
  int failed_ = 0;
  int tries_ = 0;
  std::string taken_;
};

TEST(PrinterTest, ASecondTryRescuesACharacter) {
  EditorPc pc;
  FlakyPrinter printer(pc.Machine(), 2, 1);
  int16_t result = 0;
  PrintString(pc.Ctx(), 1, "abcd", result);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(printer.Taken(), "abcd");
  // "a" and "b" pass at once, "c" and "d" need two tries each: 2 + 4 = 6.
  EXPECT_EQ(printer.Tries(), 6);
}

TEST(PrinterTest, TheCountSentBeforeAFailureIsKeptInEightBits) {
  struct Case {
    int goodBytes;
    int16_t result;
  };
  // Of 300 characters sent 300 - 256 = 44 is reported, and 256 gives 0, the same as when nothing
  // was sent. 255 stays positive and is not mistaken for the -1 of success.
  for (const Case c : {Case{3, 3}, Case{255, 255}, Case{256, 0}, Case{300, 44}}) {
    SCOPED_TRACE(c.goodBytes);
    EditorPc pc;
    // Two refusals use up both tries of the byte after the good ones, and 400 characters are more
    // than any case lets through.
    FlakyPrinter printer(pc.Machine(), c.goodBytes, 2);
    int16_t result = -1;
    PrintString(pc.Ctx(), 1, std::string(400, 'z'), result);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(printer.Taken().size(), static_cast<size_t>(c.goodBytes));  // the rest is not sent
  }
}

}  // namespace
}  // namespace txpc::editor
