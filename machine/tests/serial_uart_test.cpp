/*
 * Drives an emulated COM2 UART and the interrupt controller through their I/O ports, as a DOS
 * program would. The tests build a Machine with no backend on COM2, set a divisor, then hand bytes
 * to the UART's Receive together with the current clock time. Those bytes reach the registers only
 * as emulated time passes, through AdvanceTime or through polling. In the interrupt tests a
 * handler drains them into a HandlerLog, which needs IER bit 0, OUT2, an open mask bit, interrupts
 * enabled and then a delivery point such as ChargePoll or Sti.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/serial/pic.h"
#include "machine/serial/serial_ports.h"
#include "machine/serial/uart.h"
#include "machine/testing/dos_test_support.h"
#include "machine/testing/headless_machine.h"

namespace txpc::machine {
namespace {

constexpr uint16_t kCom2 = 0x2F8;
constexpr uint16_t kLineControl = kCom2 + 3;
constexpr uint16_t kModemControl = kCom2 + 4;
constexpr uint16_t kLineStatus = kCom2 + 5;
constexpr uint8_t kIrq3Bit = 0x08;
constexpr uint8_t kIrq3Vector = 0x0B;

// COM2 with nothing on the line: the tests put bytes on its wire themselves.
MachineConfig Com2Unconnected() {
  MachineConfig config = testing::FixedClock();
  SerialConfig com2;
  com2.backend = SerialBackend::kNone;
  config.serialPorts[1] = com2;
  return config;
}

// Bit 7 of the line control register turns the ports at +0 and +1 into the divisor latch, so it is
// set first and cleared last; left set, later data and IER accesses would hit the divisor. The
// rate is 115200 / divisor: 384 gives 300 bit/s, 12 gives 9600.
void SetSpeed(Machine& pc, uint16_t divisor, uint8_t lineControl = 0x03) {
  pc.Out8(kLineControl, 0x80 | lineControl);
  pc.Out8(kCom2, static_cast<uint8_t>(divisor));
  pc.Out8(kCom2 + 1, static_cast<uint8_t>(divisor >> 8));
  pc.Out8(kLineControl, lineControl);
}

// The receive interrupt armed: IER bit 0, OUT2, IRQ3 unmasked.
void ArmReceiveInterrupt(Machine& pc) {
  pc.Out8(kCom2 + 1, 0x01);
  pc.Out8(kModemControl, 0x0B);
  // Read-modify-write, so the mask bits of the other IRQ lines stay as they were.
  pc.Out8(0x21, pc.In8(0x21) & ~kIrq3Bit);
}

TEST(UartTest, RegistersReadBackAndPortsWithoutAUartReadFF) {
  Machine pc(Com2Unconnected());
  // Only serialPorts[1] is configured, so COM1's eight ports have no UART behind them.
  for (uint16_t port = 0x3F8; port <= 0x3FF; ++port) EXPECT_EQ(pc.In8(port), 0xFF) << std::hex << port;
  SetSpeed(pc, 0x0180, 0x1A);  // 300 bit/s, 7 bits, even parity
  pc.Out8(kLineControl, 0x9A);
  EXPECT_EQ(pc.In8(kCom2), 0x80) << "divisor low";
  EXPECT_EQ(pc.In8(kCom2 + 1), 0x01) << "divisor high";
  pc.Out8(kLineControl, 0x1A);
  pc.Out8(kCom2 + 1, 0x01);
  pc.Out8(kModemControl, 0x0B);
  pc.Out8(kCom2 + 7, 0x5A);
  EXPECT_EQ(pc.In8(kLineControl), 0x1A);
  EXPECT_EQ(pc.In8(kCom2 + 1), 0x01);
  EXPECT_EQ(pc.In8(kModemControl), 0x0B);
  EXPECT_EQ(pc.In8(kCom2 + 7), 0x5A);
  EXPECT_EQ(pc.In8(kCom2 + 2), 0x01) << "nothing pending";
  // 1 start + 7 data + parity + 1 stop bits at 300 bit/s.
  EXPECT_EQ(pc.SerialPorts().Port(1)->CharacterTimeUs(), 10u * 1'000'000 / 300);
}

TEST(UartTest, HoldingRegisterEmptiesOneCharacterTimeAfterAWrite) {
  Machine pc(Com2Unconnected());
  SetSpeed(pc, 0x0180);  // 300 bit/s: 33,333 us a character, about 7 polls
  EXPECT_EQ(pc.In8(kLineStatus) & 0x60, 0x60);
  const uint64_t writtenUs = pc.Clock().NowUs();
  pc.Out8(kCom2, 'A');
  // The loop ends only because reading the line status moves the emulated clock. The upper bound
  // below leaves 5,000 us for the last poll to land past the 33,333 us mark.
  int reads = 0;
  while ((pc.In8(kLineStatus) & 0x20) == 0) ++reads;
  const uint64_t emptyUs = pc.Clock().NowUs();
  EXPECT_GE(reads, 5);
  EXPECT_GE(emptyUs - writtenUs, 33'333u);
  EXPECT_LT(emptyUs - writtenUs, 33'333u + 5'000u);
}

TEST(UartTest, ReceivedBytesArriveAtTheLineSpeedAndOverrunWhenUnread) {
  Machine pc(Com2Unconnected());
  SetSpeed(pc, 0x0180);
  Uart& uart = *pc.SerialPorts().Port(1);
  uart.Receive("OK", pc.Clock().NowUs());
  EXPECT_EQ(pc.In8(kLineStatus) & 0x01, 0) << "nothing is in before one character time";
  std::vector<uint64_t> arrivals;
  std::string got;
  while (got.size() < 2) {
    if ((pc.In8(kLineStatus) & 0x01) == 0) continue;
    arrivals.push_back(pc.Clock().NowUs());
    got += static_cast<char>(pc.In8(kCom2));
  }
  EXPECT_EQ(got, "OK");
  EXPECT_GE(arrivals[1] - arrivals[0], 33'333u - 5'000u);
  // Two bytes left unread: the second overruns the first; reading the status clears it.
  uart.Receive("XY", pc.Clock().NowUs());
  // Two characters take about 66,667 us at 300 bit/s, so both are in by now and nobody has read
  // the first.
  pc.AdvanceTime(100'000);
  EXPECT_EQ(pc.In8(kLineStatus) & 0x03, 0x03);
  EXPECT_EQ(pc.In8(kLineStatus) & 0x02, 0);
  EXPECT_EQ(pc.In8(kCom2), 'Y');
  // The forced overrun: a whole reply at once.
  uart.Knobs().burstReceive = true;
  uart.Receive("12", pc.Clock().NowUs());
  // At line speed only one character fits in 40,000 us, so an overrun here proves that both bytes
  // came in together.
  pc.AdvanceTime(40'000);
  EXPECT_EQ(pc.In8(kLineStatus) & 0x03, 0x03);
}

TEST(UartTest, StalledHoldingRegisterAndCtsKnobs) {
  MachineConfig config = Com2Unconnected();
  config.serialPorts[1]->knobs.stallThreAfterBytes = 2;
  config.serialPorts[1]->knobs.ctsLow = true;
  Machine pc(config);
  SetSpeed(pc, 12);
  // The wait before 'T' still ends, since one byte is below the stall count of 2. After 'T' the
  // holding register stays full.
  for (const char c : std::string("AT")) {
    while ((pc.In8(kLineStatus) & 0x20) == 0) {
    }
    pc.Out8(kCom2, static_cast<uint8_t>(c));
  }
  for (int i = 0; i < 50; ++i) EXPECT_EQ(pc.In8(kLineStatus) & 0x20, 0);
  EXPECT_EQ(pc.In8(kCom2 + 6) & 0x10, 0) << "CTS held low";
  pc.SerialPorts().Port(1)->Knobs().stallThreAfterBytes.reset();
  EXPECT_EQ(pc.In8(kLineStatus) & 0x20, 0x20);
}

// interruptsOffInside starts true and can only turn false, so it means something only when calls
// is above 0.
struct HandlerLog {
  int calls = 0;
  bool interruptsOffInside = true;
  std::string bytes;
};

// A receive handler as a program installs it: take every ready byte, then EOI.
ServiceHandle InstallHandler(Machine& pc, HandlerLog& log, bool acknowledge = true) {
  // The handler captures the machine and the log by reference, so both must outlive the installed
  // service. With acknowledge false, the EOI is left to the test.
  ServiceHandle handle = pc.Interrupts().Install([&pc, &log, acknowledge](Regs&) {
    ++log.calls;
    log.interruptsOffInside = log.interruptsOffInside && !pc.InterruptsEnabled();
    while ((pc.In8(kLineStatus) & 0x01) != 0) log.bytes += static_cast<char>(pc.In8(kCom2));
    if (acknowledge) pc.Out8(0x20, 0x20);
  });
  // IRQ0-7 arrive at vectors 08h-0Fh, so IRQ3 is 0Bh.
  pc.Interrupts().SetVector(kIrq3Vector, handle.Address());
  return handle;
}

TEST(PicTest, ReceiveInterruptOnlyAtDeliveryPointsWithInterruptsOnAndTheLineUnmasked) {
  Machine pc(Com2Unconnected());
  EXPECT_EQ(pc.In8(0x21), 0xB8) << "IRQ3 and IRQ4 masked at power-on";
  SetSpeed(pc, 12);  // 9600 bit/s
  HandlerLog log;
  const ServiceHandle handle = InstallHandler(pc, log);
  pc.Out8(kCom2 + 1, 0x01);
  pc.Out8(kModemControl, 0x0B);
  Uart& uart = *pc.SerialPorts().Port(1);
  uart.Receive("a", pc.Clock().NowUs());
  // A character takes about 1,042 us at this speed, so the byte is ready long before this ends;
  // only the mask holds the interrupt back.
  pc.AdvanceTime(10'000);
  pc.ChargePoll();
  EXPECT_EQ(log.calls, 0) << "masked";
  pc.Cli();
  pc.Out8(0x21, pc.In8(0x21) & ~kIrq3Bit);
  pc.ChargePoll();
  EXPECT_EQ(log.calls, 0) << "interrupts off";
  pc.AdvanceTime(10'000);
  EXPECT_EQ(log.calls, 0) << "time passing is no delivery point";
  // Sti is itself a delivery point: the waiting request runs the handler before the call returns,
  // with no poll needed.
  pc.Sti();
  EXPECT_EQ(log.calls, 1);
  EXPECT_EQ(log.bytes, "a");
  EXPECT_TRUE(log.interruptsOffInside);
  EXPECT_TRUE(pc.InterruptsEnabled()) << "IRET";
  EXPECT_EQ(pc.Pic().InService(), 0);
  // Without OUT2 the UART's request does not reach the controller.
  pc.Out8(kModemControl, 0x03);
  uart.Receive("b", pc.Clock().NowUs());
  pc.AdvanceTime(10'000);
  pc.ChargePoll();
  EXPECT_EQ(log.calls, 1);
  // 'b' was still unread in the UART, so restoring OUT2 raises the request again and the next poll
  // delivers it.
  pc.Out8(kModemControl, 0x0B);
  pc.ChargePoll();
  EXPECT_EQ(log.bytes, "ab");
}

TEST(PicTest, AnIrqInServiceWaitsForItsEndOfInterrupt) {
  Machine pc(Com2Unconnected());
  SetSpeed(pc, 12);
  HandlerLog log;
  const ServiceHandle handle = InstallHandler(pc, log, false);
  ArmReceiveInterrupt(pc);
  Uart& uart = *pc.SerialPorts().Port(1);
  uart.Receive("x", pc.Clock().NowUs());
  pc.AdvanceTime(2'000);
  pc.ChargePoll();
  ASSERT_EQ(log.calls, 1);
  EXPECT_EQ(pc.Pic().InService(), kIrq3Bit);
  pc.Out8(0x20, 0x0B);  // OCW3: read the in-service register
  EXPECT_EQ(pc.In8(0x20), kIrq3Bit);
  uart.Receive("y", pc.Clock().NowUs());
  // 'y' is now ready, but its request must wait because IRQ3's in-service bit is still set.
  pc.AdvanceTime(2'000);
  pc.ChargePoll();
  EXPECT_EQ(log.calls, 1) << "still in service";
  pc.Out8(0x20, 0x20);  // non-specific EOI
  pc.ChargePoll();
  EXPECT_EQ(log.calls, 2);
  EXPECT_EQ(log.bytes, "xy");
}

TEST(PicTest, AStrayIrqWithoutAHandlerIsMasked) {
  Machine pc(Com2Unconnected());
  SetSpeed(pc, 12);
  ArmReceiveInterrupt(pc);
  pc.SerialPorts().Port(1)->Receive("z", pc.Clock().NowUs());
  pc.AdvanceTime(2'000);
  pc.ChargePoll();
  // With no handler to read the byte, the request would stay up. The default service masks the
  // line and also ends the interrupt, as the empty in-service register shows.
  EXPECT_EQ(pc.In8(0x21) & kIrq3Bit, kIrq3Bit);
  EXPECT_EQ(pc.Pic().InService(), 0);
}

TEST(PicTest, AProgramsEndMasksTheIrqsItUnmaskedAndRestoresTheVectorsItTook) {
  HeadlessMachine harness(Com2Unconnected());
  Machine& pc = harness.Machine();
  const FarPtr before = pc.Interrupts().Vector(kIrq3Vector);
  // The value is E8h: IRQ3 masked, IRQ4 open. The program then opens IRQ3 itself, so the checks
  // after the run tell inherited mask bits from changed ones.
  pc.Out8(0x21, 0xF8 & ~0x10);  // IRQ4 opened before the program: it stays open
  harness.Run([](Machine& machine) {
    ServiceHandle handle = machine.Interrupts().Install([](Regs&) {});
    Regs regs;
    regs.ax = 0x2500 | kIrq3Vector;  // set vector
    regs.ds = handle.Address().seg;
    regs.dx = handle.Address().off;
    machine.Int(0x21, regs);
    machine.Out8(0x21, machine.In8(0x21) & ~kIrq3Bit);
    EXPECT_EQ(machine.In8(0x21) & kIrq3Bit, 0);
    // Exit through DOS function 4Ch, after which the mask and vector are put back.
    regs.ax = 0x4C00;
    machine.Int(0x21, regs);
  });
  EXPECT_EQ(pc.In8(0x21) & kIrq3Bit, kIrq3Bit);
  EXPECT_EQ(pc.In8(0x21) & 0x10, 0);
  EXPECT_EQ(pc.Interrupts().Vector(kIrq3Vector), before);
}

}  // namespace
}  // namespace txpc::machine
