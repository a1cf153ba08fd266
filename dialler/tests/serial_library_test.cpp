/*
 * Checks the serial library from both ends of the wire: the UART, 8259, vector and DOS memory
 * state on the program's side, and the bytes a recording link received on the other. Each body
 * runs as the program, with a fresh library whose channel 1 is selected. Arrive puts bytes on the
 * wire at the line's speed, so machine time has to pass, in CommDelay or a waiting read, before
 * they can be counted. Port changes in config_ must come before Run, which starts the machine.
 */
#include "dialler/serial_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialler/open_string.h"
#include "dialler/tests/serial_fixture.h"

namespace txpc::dialler::testing {
namespace {

// IRQ3's bit in the 8259 mask at port 21h; set means masked. Its vector is 0Bh, IRQ4's is 0Ch.
constexpr uint8_t kIrq3 = 0x08;

// The largest block DOS could still give, in paragraphs (48h with FFFFh fails and says).
uint16_t FreeParagraphs(machine::Machine& pc) {
  machine::Regs regs;
  regs.ax = 0x4800;
  regs.bx = 0xFFFF;
  pc.Int(0x21, regs);
  return regs.bx;
}

// Bit 7 of the line control register maps the divisor latch over the data and interrupt enable
// ports. It must be put back, or later accesses to those ports would reach the divisor. The result
// is 115200 / speed: 48 for 2400.
uint16_t Divisor(machine::Machine& pc, uint16_t base) {
  const uint8_t lcr = pc.In8(base + 3);
  pc.Out8(base + 3, lcr | 0x80);
  const auto divisor = static_cast<uint16_t>(pc.In8(base) | pc.In8(base + 1) << 8);
  pc.Out8(base + 3, lcr);
  return divisor;
}

// Blanks around fields go and parity is made upper case, but a missing field, an empty parity or
// an RB without digits refuses the whole string. Numbers stop at the first character that does not
// fit: -12x is -12, baud is 0.
TEST(OpenStringTest, FieldsNumbersAndHandshakeWords) {
  const auto openString = ParseOpenString(" COM2: 1200 ,e, 7,1 ,RB300,XON");
  ASSERT_TRUE(openString);
  EXPECT_EQ(openString->portDigit, '2');
  EXPECT_EQ(openString->speed, 1200);
  EXPECT_EQ(openString->parity, 'E');
  EXPECT_EQ(openString->dataBits, '7');
  EXPECT_EQ(openString->stopBits, '1');
  EXPECT_EQ(openString->bufferBytes, 300);
  EXPECT_EQ(openString->handshakeWord, "XON");
  EXPECT_EQ(ParseOpenString("COM2:2400,N,8,1,128,NON")->handshakeWord, "NON") << "the last word counts";
  for (const char* bad :
       {"", "COM2", "COM2:2400,N,8", "COM2:2400,N,8,1,RB", "COM2:2400,,8,1", "COM2:2400,N,8,1,RB "}) {
    EXPECT_FALSE(ParseOpenString(bad)) << bad;
  }
  EXPECT_EQ(ParseCommNumber("  2400"), 2400);
  EXPECT_EQ(ParseCommNumber("&H960"), 0x960);
  EXPECT_EQ(ParseCommNumber("&h1f"), 0x1F);
  EXPECT_EQ(ParseCommNumber("-12x"), -12);
  EXPECT_EQ(ParseCommNumber("baud"), 0);
  EXPECT_EQ(ParseCommNumber("4294967297"), 1) << "32-bit wrap";
  EXPECT_EQ(HandshakeOf("cts"), Handshake::kRtsCts);
  EXPECT_EQ(HandshakeOf("RTS"), Handshake::kRtsCts);
  EXPECT_EQ(HandshakeOf("xon"), Handshake::kXonXoff);
  EXPECT_EQ(HandshakeOf("128"), Handshake::kNone);
}

struct OpenCase {
  std::string openString;
  int16_t error;
  uint8_t lineControl = 0;
  uint16_t divisor = 0;
  Handshake handshake = Handshake::kNone;
  uint16_t size = 128;
};

TEST_F(SerialLibraryTest, OpenStringsSetTheLineAndCloseRestoresEverything) {
  // Line control adds data bits minus 5, 4 for two stop bits, 8 for parity and 10h for even: E,7,1
  // is 2 + 8 + 10h = 1Ah. &H2580 is 9600, divisor 12. RB64 still gives 128 bytes, while rb1000
  // gives 1000. Order matters, as the handshake carries over from one case to the next.
  const std::vector<OpenCase> cases = {
      {"COM2:2400,N,8,1,128,NON", kCommOk, 0x03, 48},
      {"COM2:1200,E,7,1,XON", kCommOk, 0x1A, 96, Handshake::kXonXoff},
      {"com2:&H2580,o,8,2,RTS", kCommOk, 0x0F, 12, Handshake::kRtsCts},
      // No handshake word: the one of the open before holds.
      {"COM2:300,N,5,1,RB64", kCommOk, 0x00, 384, Handshake::kRtsCts, 128},
      {"COM2:2400,N,6,1,rb1000,c", kCommOk, 0x01, 48, Handshake::kRtsCts, 1000},
      {"COM2:2400,N,8", kCommBadArgument},
      {"COM2:2400,N,8,1,RB", kCommBadArgument},
      {"COM5:2400,N,8,1", kCommBadArgument},
      {"COM0:2400,N,8,1", kCommBadArgument},
      {"COM1:2400,N,8,1", kCommBadArgument},  // the BIOS lists no COM1
      {"COM2:0,N,8,1", kCommBadArgument},
      {"COM2:-300,N,8,1", kCommBadArgument},
      {"COM2:230400,N,8,1", kCommBadArgument},  // divisor 0
      {"COM2:2400,S,8,1", kCommBadArgument},
      {"COM2:2400,N,9,1", kCommBadArgument},
      {"COM2:2400,N,8,3", kCommBadArgument},
      {"COM3:2400,N,8,1", kCommNoUart},  // 3E8h taken for COM3, no UART there
  };
  Run([&](SerialLibrary& comm, machine::Machine& pc) {
    // Start values that no accepted case sets, so a register the close failed to restore would
    // show.
    pc.Out8(kCom2 + 3, 0x05);
    pc.Out8(kCom2 + 4, 0x00);
    const machine::FarPtr vector = pc.Interrupts().Vector(0x0B);
    const uint16_t freeBefore = FreeParagraphs(pc);
    for (const OpenCase& c : cases) {
      CommOpen(comm, c.openString);
      EXPECT_EQ(comm.commError, c.error) << c.openString;
      if (c.error == kCommOk) {
        EXPECT_EQ(pc.In8(kCom2 + 3), c.lineControl) << c.openString;
        EXPECT_EQ(Divisor(pc, kCom2), c.divisor) << c.openString;
        EXPECT_EQ(comm.Selected().handshake, c.handshake) << c.openString;
        EXPECT_EQ(comm.Selected().size, c.size) << c.openString;
        EXPECT_EQ(pc.In8(kCom2 + 4), 0x0B) << "DTR, RTS, OUT2";
        EXPECT_EQ(pc.In8(kCom2 + 1), 0x01) << "received data only";
        EXPECT_EQ(pc.In8(0x21) & kIrq3, 0) << c.openString;
        EXPECT_NE(pc.Interrupts().Vector(0x0B), vector);
        EXPECT_LT(FreeParagraphs(pc), freeBefore);
        // Accepted cases are closed here, so the checks below hold for them and for the refused
        // ones alike.
        CommClose(comm);
      }
      // Closed or refused, all is as before.
      EXPECT_EQ(comm.Selected().open, 0) << c.openString;
      EXPECT_EQ(pc.In8(kCom2 + 3), 0x05) << c.openString;
      EXPECT_EQ(pc.In8(kCom2 + 4), 0x00) << c.openString;
      EXPECT_EQ(pc.In8(kCom2 + 1), 0x00) << c.openString;
      EXPECT_EQ(pc.In8(0x21) & kIrq3, kIrq3) << c.openString;
      EXPECT_EQ(pc.Interrupts().Vector(0x0B), vector) << c.openString;
      EXPECT_EQ(FreeParagraphs(pc), freeBefore) << c.openString;
      EXPECT_EQ(comm.irq[0], 0) << c.openString;
    }
  });
}

TEST_F(SerialLibraryTest, IrqChoiceSharingAndChannels) {
  // Gives COM1 and COM3 a UART as well, so a refusal below is about the IRQ and not a missing
  // port.
  config_.serialPorts[0] = config_.serialPorts[1];
  config_.serialPorts[2] = config_.serialPorts[1];
  Run([&](SerialLibrary& comm, machine::Machine& pc) {
    const machine::FarPtr irq3 = pc.Interrupts().Vector(0x0B);
    const machine::FarPtr irq4 = pc.Interrupts().Vector(0x0C);
    CommOpen(comm, "COM1:2400,N,8,1");
    ASSERT_EQ(comm.commError, kCommOk);
    EXPECT_NE(pc.Interrupts().Vector(0x0C), irq4) << "COM1 at 3F8h: IRQ4";
    CommOpen(comm, "COM1:2400,N,8,1");
    EXPECT_EQ(comm.commError, kCommNotOpen) << "already open";
    CommSelect(comm, 3);
    EXPECT_EQ(comm.commError, kCommBadArgument);
    EXPECT_EQ(comm.selectedChannel, 1);
    CommSelect(comm, 2);
    CommOpen(comm, "COM3:2400,N,8,1");
    EXPECT_EQ(comm.commError, kCommNotOpen) << "COM3 shares IRQ4 with the open COM1";
    CommOpen(comm, "COM2:2400,N,8,1");
    EXPECT_EQ(comm.commError, kCommOk);
    CommCloseAll(comm);
    EXPECT_EQ(comm.selectedChannel, 2);
    EXPECT_EQ(pc.Interrupts().Vector(0x0B), irq3);
    EXPECT_EQ(pc.Interrupts().Vector(0x0C), irq4);
    // A machine whose BIOS lists COM1 at 2F8h: IRQ3.
    pc.Poke16(0x40, 0, 0x2F8);
    // The IRQ follows the base address and not the COM number: the same open string that took IRQ4
    // at 3F8h now takes IRQ3.
    CommSelect(comm, 1);
    CommOpen(comm, "COM1:2400,N,8,1");
    ASSERT_EQ(comm.commError, kCommOk);
    EXPECT_NE(pc.Interrupts().Vector(0x0B), irq3);
    EXPECT_EQ(pc.Interrupts().Vector(0x0C), irq4);
  });
}

TEST_F(SerialLibraryTest, OperationsOnAClosedChannel) {
  Run([&](SerialLibrary& comm, machine::Machine&) {
    CommClose(comm);
    EXPECT_EQ(comm.commError, kCommOk);
    EXPECT_EQ(CommCount(comm), 0);
    EXPECT_EQ(comm.commError, kCommNotOpen);
    std::string line = "kept";
    for (const auto& operation :
         std::vector<std::function<void()>>{[&] { CommRead(comm, 5); }, [&] { CommReadLine(comm, line, 1); },
                                            [&] { CommWrite(comm, "AT\r"); }, [&] { CommFlush(comm); }}) {
      // Cleared before each call, so the error found afterwards comes from this operation and not
      // from the one before.
      comm.commError = kCommOk;
      operation();
      EXPECT_EQ(comm.commError, kCommNotOpen);
    }
    EXPECT_EQ(Link(2).sent, "");
    CommOpen(comm, "COM2:2400,N,8,1");
    EXPECT_EQ(CommRead(comm, 5), "");
    EXPECT_EQ(comm.commError, kCommNothingToRead);
  });
}

// The marks are 64 and 32 for a 128-byte buffer. At 9600 bits/s 64 bytes take about 67 ms, a
// little over one tick, so a delay of 3 ticks lets them all in.
TEST_F(SerialLibraryTest, XonXoffStopsTheSenderAboveTheHighMarkAndLetsGoAtTheLowMark) {
  Run([&](SerialLibrary& comm, machine::Machine&) {
    CommOpen(comm, "COM2:9600,N,8,1,XON");
    Arrive(2, std::string(64, 'a'));
    CommDelay(comm, 3);
    EXPECT_EQ(CommCount(comm), 64);
    EXPECT_EQ(Link(2).sent, "") << "64 waiting is the high mark itself";
    Arrive(2, "b");
    CommDelay(comm, 1);
    EXPECT_EQ(Link(2).sent, "\x13") << "the 65th byte";
    Arrive(2, "cd");
    CommDelay(comm, 1);
    EXPECT_EQ(Link(2).sent, "\x13\x13\x13") << "again for every byte above the mark";
    EXPECT_EQ(CommRead(comm, 30).size(), 30u);  // 37 left
    EXPECT_EQ(Link(2).sent, "\x13\x13\x13");
    EXPECT_EQ(CommRead(comm, 5).size(), 5u);  // 32 left
    EXPECT_EQ(Link(2).sent, "\x13\x13\x13\x11");
    CommRead(comm, 1);
    EXPECT_EQ(Link(2).sent, "\x13\x13\x13\x11") << "one XON";
    // The other side's XOFF holds our writes; its XON lets them go.
    Arrive(2, "\x13");
    CommDelay(comm, 1);
    EXPECT_EQ(comm.Selected().remoteStopped, -1);
    EXPECT_EQ(CommCount(comm), 31) << "XOFF is not data";
    // Shortened from 90 ticks to keep the wait brief. The text after the four flow control bytes
    // is a single AT, so the write that timed out had sent nothing.
    comm.writeTimeoutTicks = 5;
    CommWrite(comm, "AT");
    EXPECT_EQ(comm.commError, kCommTimeOut);
    Arrive(2, "\x11");
    CommDelay(comm, 1);
    CommWrite(comm, "AT");
    EXPECT_EQ(comm.commError, kCommOk);
    EXPECT_EQ(Link(2).sent.substr(4), "AT");
  });
}

TEST_F(SerialLibraryTest, RtsCtsDropsRtsAboveTheHighMarkAndWaitsForCts) {
  Run([&](SerialLibrary& comm, machine::Machine& pc) {
    CommOpen(comm, "COM2:9600,N,8,1,RTS");
    // One byte above the high mark of 64; reading 33 of the 65 leaves 32, the low mark.
    Arrive(2, std::string(65, 'a'));
    CommDelay(comm, 3);
    EXPECT_EQ(pc.In8(kCom2 + 4) & 0x02, 0) << "RTS down";
    CommRead(comm, 33);
    EXPECT_EQ(pc.In8(kCom2 + 4) & 0x02, 0x02) << "RTS up at 32 waiting";
    Link(2).status.cts = false;
    comm.writeTimeoutTicks = 5;
    CommWrite(comm, "AT");
    EXPECT_EQ(comm.commError, kCommTimeOut);
    EXPECT_EQ(Link(2).sent, "");
  });
}

// The 129th byte overwrites the oldest one in the ring while the read index stays put. Reading
// therefore starts with value 128, goes on with 1 to 127, and value 0 is lost.
TEST_F(SerialLibraryTest, AFullBufferGivesTheNewestByteFirst) {
  Run([&](SerialLibrary& comm, machine::Machine&) {
    CommOpen(comm, "COM2:9600,N,8,1");
    std::string bytes;
    for (int i = 0; i < 129; ++i) bytes += static_cast<char>(i);
    Arrive(2, bytes);
    CommDelay(comm, 4);
    EXPECT_EQ(CommCount(comm), 128);
    EXPECT_EQ(comm.Selected().overflow, -1);
    const std::string got = CommRead(comm, 128);
    ASSERT_EQ(got.size(), 128u);
    EXPECT_EQ(static_cast<uint8_t>(got[0]), 128) << "the 129th byte";
    EXPECT_EQ(got.substr(1), bytes.substr(1, 127)) << "then the second oldest on";
    CommFlush(comm);
    EXPECT_EQ(comm.Selected().overflow, 0);
  });
}

TEST_F(SerialLibraryTest, ReadLineTakesCrLfWaitsNineTicksForTheLfAndTimesOut) {
  Run([&](SerialLibrary& comm, machine::Machine& pc) {
    CommOpen(comm, "COM2:2400,N,8,1");
    std::string line;
    Arrive(2, "OK\r\n");
    CommReadLine(comm, line, 5);
    EXPECT_EQ(line, "OK");
    EXPECT_EQ(CommCount(comm), 0);

    // No LF follows: the line is still complete and no error is set, only the wait is spent.
    Arrive(2, "OK\r");
    uint32_t start = ReadTicks(pc);
    CommReadLine(comm, line, 5);
    EXPECT_EQ(line, "OK");
    EXPECT_GE(TicksSince(pc, start), 9u) << "waited for an LF";
    EXPECT_EQ(comm.commError, kCommOk);

    // The A shows that no LF is coming; it is not swallowed but stays in the buffer for the next
    // read.
    Arrive(2, "OK\rATH");
    start = ReadTicks(pc);
    CommReadLine(comm, line, 5);
    EXPECT_EQ(line, "OK");
    EXPECT_LT(TicksSince(pc, start), 3u) << "another byte follows at once";
    CommDelay(comm, 2);
    EXPECT_EQ(CommRead(comm, 10), "ATH");

    // The time-out counts in units of 16 ticks, so 5 gives 80. The stale text must be gone even
    // though no byte came.
    start = ReadTicks(pc);
    line = "stale";
    CommReadLine(comm, line, 5);
    EXPECT_EQ(line, "");
    EXPECT_EQ(comm.commError, kCommTimeOut);
    EXPECT_GT(TicksSince(pc, start), 80u);
    EXPECT_LT(TicksSince(pc, start), 83u);

    // At 2400 bits/s 256 bytes take over a second, so a time-out of 0 does not mean giving up at
    // once. The line is also twice the ring's size, so bytes must be taken out as they arrive.
    Arrive(2, std::string(300, 'x'));
    CommReadLine(comm, line, 0);
    EXPECT_EQ(line.size(), 256u) << "the longest line";
  });
}

TEST_F(SerialLibraryTest, AWriteThatTimesOutResumesAtTheUnsentByte) {
  // The transmitter stops reporting itself empty after two bytes, so A and T go out and the H
  // waits in vain. Positions count from 1, which makes the H number 3.
  config_.serialPorts[1]->knobs.stallThreAfterBytes = 2;
  Run([&](SerialLibrary& comm, machine::Machine& pc) {
    CommOpen(comm, "COM2:2400,N,8,1");
    const uint32_t start = ReadTicks(pc);
    CommWrite(comm, "ATH\r");
    EXPECT_EQ(comm.commError, kCommTimeOut);
    EXPECT_GE(TicksSince(pc, start), 90u);
    EXPECT_LT(TicksSince(pc, start), 93u);
    EXPECT_EQ(comm.resumePosition, 3);
    EXPECT_EQ(Link(2).sent, "AT");
    Uart(2).Knobs().stallThreAfterBytes.reset();
    // The same text again sends only H and CR; the far end sees one whole command.
    CommWrite(comm, "ATH\r");
    EXPECT_EQ(comm.commError, kCommOk);
    EXPECT_EQ(Link(2).sent, "ATH\r");
    EXPECT_EQ(comm.resumePosition, 1);
    // Another text after a time-out starts from its first byte.
    Uart(2).Knobs().stallThreAfterBytes = 6;
    // The knob counts from the first byte ever sent: 4 are out already, so a limit of 6 lets just
    // AT through. The different text that follows does not take up position 3.
    CommWrite(comm, "ATDT5");
    EXPECT_EQ(comm.resumePosition, 3);
    Uart(2).Knobs().stallThreAfterBytes.reset();
    CommWrite(comm, "ATZ\r");
    EXPECT_EQ(Link(2).sent, "ATH\rATATZ\r");
  });
}

TEST_F(SerialLibraryTest, WaitsEndAcrossMidnight) {
  // The BIOS tick count returns to 0 at midnight, one second into the wait. A plain subtraction of
  // the mark would go wrong there.
  config_.clockStartLocalUs = (86'400 - 1) * int64_t{1'000'000};  // 23:59:59
  Run([&](SerialLibrary& comm, machine::Machine& pc) {
    CommOpen(comm, "COM2:2400,N,8,1");
    const uint64_t startUs = pc.Clock().NowUs();
    std::string line;
    CommReadLine(comm, line, 2);  // 32 ticks, about 1.8 s
    EXPECT_EQ(comm.commError, kCommTimeOut);
    const uint64_t tookUs = pc.Clock().NowUs() - startUs;
    EXPECT_GT(tookUs, 1'700'000u);
    EXPECT_LT(tookUs, 2'000'000u);
  });
}

// The body leaves the channel open on purpose. The checks come after Run because the library's end
// routine does its work when the program ends; the vector must then no longer lead to a receive
// handler.
TEST_F(SerialLibraryTest, TheProgramsEndClosesWhatIsOpen) {
  Run([&](SerialLibrary& comm, machine::Machine&) {
    CommOpen(comm, "COM2:2400,N,8,1");
    ASSERT_EQ(comm.commError, kCommOk);
  });
  EXPECT_EQ(Pc().In8(kCom2 + 4), 0x00) << "modem control as found";
  EXPECT_EQ(Pc().In8(kCom2 + 1), 0x00);
  EXPECT_EQ(Pc().In8(0x21) & kIrq3, kIrq3);
  EXPECT_FALSE(Pc().Interrupts().IsService(Pc().Interrupts().Vector(0x0B)));
}

}  // namespace
}  // namespace txpc::dialler::testing
