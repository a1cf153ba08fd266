/*
 * Talks to the simulated modem as a program would, through the registers of the second serial
 * port, and checks its replies, its line state and its log. A test configures the modem, opens the
 * port at 1200 bit/s and exchanges command lines, collecting echo and replies in one string. All
 * waiting is in machine time, which status polls move on, so delays of seconds need no real pause.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/serial/modem.h"
#include "machine/serial/serial_ports.h"
#include "machine/testing/dos_test_support.h"

namespace txpc::machine {
namespace {

constexpr uint16_t kCom2 = 0x2F8;

MachineConfig ModemOnCom2(const std::filesystem::path& log, SerialKnobs knobs = {}) {
  MachineConfig config = testing::FixedClock();
  SerialConfig com2;
  com2.backend = SerialBackend::kModem;
  com2.log = log;
  com2.knobs = std::move(knobs);
  config.serialPorts[1] = com2;
  return config;
}

// 1200 bit/s, 8N1, DTR and RTS on: slow enough for a loop that polls the
// status (a poll is 5 ms) to take every byte.
void OpenPort(Machine& pc) {
  // Bit 7 makes the first two registers address the divisor: 115200 / 96 is 1200.
  pc.Out8(kCom2 + 3, 0x83);
  pc.Out8(kCom2, 96);
  pc.Out8(kCom2 + 1, 0);
  // Clearing bit 7 must follow the divisor, or the bytes sent later would change the speed instead
  // of going out.
  pc.Out8(kCom2 + 3, 0x03);
  pc.Out8(kCom2 + 4, 0x03);
}

// Sends the text byte by byte as the holding register empties, then gathers
// what comes back for the next waitUs of machine time.
std::string Exchange(Machine& pc, std::string_view text, uint64_t waitUs = 200'000) {
  std::string got;
  const auto take = [&] {
    // Takes at most one byte for each poll, when bit 0 of the line status says one is ready.
    if ((pc.In8(kCom2 + 5) & 0x01) != 0) got += static_cast<char>(pc.In8(kCom2));
  };
  for (const char c : text) {
    while ((pc.In8(kCom2 + 5) & 0x20) == 0) take();
    // The loop above keeps reading while it waits for room, so the echo of earlier characters is
    // not overrun.
    pc.Out8(kCom2, static_cast<uint8_t>(c));
  }
  // The wait starts after the last byte is handed over. At ten bits a byte takes about 8.3 ms, so
  // the default 200 ms has room for some 24 bytes.
  const uint64_t until = pc.Clock().NowUs() + waitUs;
  while (pc.Clock().NowUs() < until) take();
  return got;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Step {
  std::string sent;
  std::string expected;
};

struct DialogueCase {
  std::string name;
  std::vector<Step> steps;
};

TEST(SimulatedModemTest, AnswersAtCommandLinesAsAHayesModem) {
  // Each expected string is the echo followed by the reply. ATE0 is still echoed, as it takes
  // effect only when the line is carried out. Numeric results are a digit and CR without line
  // feeds. A dial without a semicolon waits for a carrier and so gives no result within the
  // default wait.
  const std::vector<DialogueCase> cases = {
      {"hang up with echo", {{"ATH\r", "ATH\r\r\nOK\r\n"}}},
      {"lower case and blanks", {{"at h0 m1\r", "at h0 m1\r\r\nOK\r\n"}}},
      {"echo off", {{"ATE0\r", "ATE0\r\r\nOK\r\n"}, {"ATH\r", "\r\nOK\r\n"}}},
      {"numeric results", {{"ATV0\r", "ATV0\r0\r"}, {"ATX9\r", "ATX9\r0\r"}, {"ATV1\r", "ATV1\r\r\nOK\r\n"}}},
      {"quiet", {{"ATQ1\r", "ATQ1\r"}, {"ATQ0\r", "ATQ0\r\r\nOK\r\n"}}},
      {"dial and back to command mode", {{"ATDT555-1234;H1M1\r", "ATDT555-1234;H1M1\r\r\nOK\r\n"}}},
      {"dial and wait for a carrier", {{"ATDP5551234\r", "ATDP5551234\r"}}},
      {"reset brings echo back",
       {{"ATE0\r", "ATE0\r\r\nOK\r\n"}, {"ATZ\r", "\r\nOK\r\n"}, {"AT\r", "AT\r\r\nOK\r\n"}}},
      {"unknown command", {{"ATY\r", "ATY\r\r\nERROR\r\n"}}},
      {"a line without AT", {{"hello\r", "hello\r"}}},
      {"backspace", {{"ATX\bH\r", "ATX\bH\r\r\nOK\r\n"}}},
      {"register query and set", {{"ATS7=30S7?\r", "ATS7=30S7?\r\r\n030\r\n\r\nOK\r\n"}}},
      {"a bad dial character", {{"ATDT555;1\r", "ATDT555;1\r\r\nERROR\r\n"}}},
  };
  for (const DialogueCase& c : cases) {
    // A new machine for each case keeps settings such as echo off from reaching the next; the
    // steps inside a case share them.
    Machine pc(ModemOnCom2({}));
    OpenPort(pc);
    for (const Step& step : c.steps) {
      EXPECT_EQ(Exchange(pc, step.sent), step.expected) << c.name << ": " << step.sent;
    }
  }
}

TEST(SimulatedModemTest, DialStateHangUpOnDtrAndTheLog) {
  const testing::TempDir dir;
  const auto log = dir.Path() / "modem.log";
  {
    Machine pc(ModemOnCom2(log));
    OpenPort(pc);
    auto& modem = static_cast<SimulatedModem&>(pc.SerialPorts().Port(1)->Backend());
    Exchange(pc, "ATDT555,1234;\r");
    EXPECT_TRUE(modem.OffHook());
    EXPECT_EQ(modem.LastDialled(), "555,1234");
    // Dropping DTR must hang up at once, as no machine time is spent before the check.
    pc.Out8(kCom2 + 4, 0x00);  // DTR down
    EXPECT_FALSE(modem.OffHook());
    // Even the echo is missing while DTR is down.
    EXPECT_EQ(Exchange(pc, "ATH\r"), "") << "no commands without DTR";
    pc.Out8(kCom2 + 4, 0x03);
    // A dial that waits for a carrier gives up after five seconds.
    EXPECT_EQ(Exchange(pc, "ATD1\r", 6'000'000), "ATD1\r\r\nNO CARRIER\r\n");
    EXPECT_FALSE(modem.OffHook());
    // The mask picks carrier 0x80, DSR 0x20 and CTS 0x10; 0x30 leaves only the carrier off.
    EXPECT_EQ(pc.In8(kCom2 + 6) & 0xB0, 0x30) << "CTS and DSR, no carrier";
  }
  // The machine has been destroyed by now, so the log is complete.
  const std::string text = ReadFile(log);
  for (const std::string_view line : {" >> 41 A\n", " << 0D\n", " -- DTR on\n", " -- command ATDT555,1234;\n",
                                      " -- off hook\n", " -- dial 555,1234 (tone)\n", " -- result OK\n",
                                      " -- DTR off\n", " -- on hook\n", " -- result NO CARRIER\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
  // Finds the first entry of each kind, showing that the loss of DTR came before the first
  // hang-up.
  EXPECT_LT(text.find("-- DTR off"), text.find("-- on hook"));
}

TEST(SimulatedModemTest, FaultKnobs) {
  struct KnobCase {
    std::string name;
    SerialKnobs knobs;
    std::string expected;
  };
  SerialKnobs silent;
  silent.silent = true;
  SerialKnobs crOnly;
  crOnly.crOnlyReplies = true;
  SerialKnobs garbage;
  garbage.garbage = "#~";
  SerialKnobs late;
  late.replyDelayMs = 2000;
  const std::vector<KnobCase> cases = {
      {"silent", silent, ""},
      {"CR only", crOnly, "ATH\rOK\r"},
      {"garbage", garbage, "ATH\r#~\r\nOK\r\n"},
      {"late OK, not yet", late, "ATH\r"},
  };
  // The late reply is due after 2000 ms, so the default wait of 200 ms sees the echo alone.
  for (const KnobCase& c : cases) {
    Machine pc(ModemOnCom2({}, c.knobs));
    OpenPort(pc);
    EXPECT_EQ(Exchange(pc, "ATH\r"), c.expected) << c.name;
  }
  Machine pc(ModemOnCom2({}, late));
  OpenPort(pc);
  // The extra 100 ms leave room for the six reply bytes, which take about 50 ms.
  EXPECT_EQ(Exchange(pc, "ATH\r", 2'100'000), "ATH\r\r\nOK\r\n");
}

}  // namespace
}  // namespace txpc::machine
