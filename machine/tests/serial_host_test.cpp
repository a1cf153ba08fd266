#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "machine/machine.h"
#include "machine/serial/host_serial.h"
#include "machine/serial/serial_ports.h"
#include "machine/testing/dos_test_support.h"

namespace txpc::machine {
namespace {

constexpr uint16_t kCom1 = 0x3F8;

MachineConfig Com1(SerialBackend backend, const std::filesystem::path& device = {}) {
  MachineConfig config = testing::FixedClock();
  SerialConfig com1;
  com1.backend = backend;
  com1.device = device;
  config.serialPorts[0] = com1;
  return config;
}

// 1200 bit/s: slow enough for a loop that polls the status (a poll is 5 ms)
// to take every byte.
void SetUp1200Even7(Machine& pc) {
  pc.Out8(kCom1 + 3, 0x80);
  pc.Out8(kCom1, 96);
  pc.Out8(kCom1 + 1, 0);
  pc.Out8(kCom1 + 3, 0x1A);  // 7 bits, even parity, 1 stop bit
  pc.Out8(kCom1 + 4, 0x0B);
}

void Send(Machine& pc, std::string_view text) {
  for (const char c : text) {
    while ((pc.In8(kCom1 + 5) & 0x20) == 0) {
    }
    pc.Out8(kCom1, static_cast<uint8_t>(c));
  }
}

// What the peer's end of the terminal reads within a second of host time.
std::string PeerReads(int fd, size_t want) {
  std::string got;
  while (got.size() < want) {
    pollfd wait{fd, POLLIN, 0};
    if (poll(&wait, 1, 1000) <= 0) break;
    char buffer[64];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<size_t>(n));
  }
  return got;
}

// Bytes the peer wrote reach the receiver buffer once the reader thread has
// pushed them and the machine has taken them in; machine time moves meanwhile.
std::string MachineReads(Machine& pc, size_t want) {
  std::string got;
  for (int polls = 0; got.size() < want && polls < 200; ++polls) {
    if ((pc.In8(kCom1 + 5) & 0x01) != 0) {
      got += static_cast<char>(pc.In8(kCom1));
    } else {
      usleep(5000);
    }
  }
  return got;
}

int OpenPeer(const std::string& name) {
  const int fd = open(name.c_str(), O_RDWR | O_NOCTTY);
  termios raw{};
  tcgetattr(fd, &raw);
  cfmakeraw(&raw);
  tcsetattr(fd, TCSANOW, &raw);
  return fd;
}

TEST(PtyBackendTest, APeerOnThePseudoTerminalTalksWithTheProgram) {
  Machine pc(Com1(SerialBackend::kPty));
  Uart& uart = *pc.SerialPorts().Port(0);
  auto* pty = dynamic_cast<PtyBackend*>(&uart.Backend());
  ASSERT_NE(pty, nullptr) << uart.Backend().Describe();
  EXPECT_EQ(pty->Describe(), "the pseudo-terminal " + pty->Name());
  const int peer = OpenPeer(pty->Name());
  ASSERT_GE(peer, 0);
  SetUp1200Even7(pc);
  Send(pc, "ATDT123\r");
  EXPECT_EQ(PeerReads(peer, 8), "ATDT123\r");
  ASSERT_EQ(write(peer, "OK\r\n", 4), 4);
  EXPECT_EQ(MachineReads(pc, 4), "OK\r\n");
  EXPECT_EQ(pc.In8(kCom1 + 6) & 0xB0, 0xB0) << "CTS, DSR and DCD on";
  close(peer);
}

TEST(HostDeviceBackendTest, TermiosSettingsFollowTheUartAndBytesFlowBothWays) {
  // No serial device on a test machine: a pseudo-terminal's far end stands in.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string name = ptsname(master);
  Machine pc(Com1(SerialBackend::kHostDevice, name));
  ASSERT_NE(dynamic_cast<HostDeviceBackend*>(&pc.SerialPorts().Port(0)->Backend()), nullptr)
      << pc.SerialPorts().Port(0)->Backend().Describe();
  SetUp1200Even7(pc);
  // The settings are the device's own: read them on another descriptor of it.
  const int device = open(name.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(device, 0);
  termios mode{};
  ASSERT_EQ(tcgetattr(device, &mode), 0);
  EXPECT_EQ(cfgetospeed(&mode), B1200);
  // A pseudo-terminal keeps 8 bits without parity whatever it is told, so the
  // stop bits are what shows the line control arriving.
  EXPECT_EQ(mode.c_cflag & CSTOPB, 0u);
  pc.Out8(kCom1 + 3, 0x07);  // 8 bits, 2 stop bits, no parity
  ASSERT_EQ(tcgetattr(device, &mode), 0);
  EXPECT_NE(mode.c_cflag & CSTOPB, 0u);
  Send(pc, "ATH\r");
  EXPECT_EQ(PeerReads(master, 4), "ATH\r");
  ASSERT_EQ(write(master, "\r\nOK\r\n", 6), 6);
  EXPECT_EQ(MachineReads(pc, 6), "\r\nOK\r\n");
  // A pseudo-terminal has no modem lines: the far end counts as there.
  EXPECT_EQ(pc.In8(kCom1 + 6) & 0xB0, 0xB0);
  close(device);
  close(master);
}

TEST(HostDeviceBackendTest, LineSettingsBecomeTermiosFlags) {
  struct Case {
    LineSettings settings;
    speed_t speed;
    tcflag_t size;
    tcflag_t parity;
    tcflag_t stop;
  };
  const Case cases[] = {
      {{2400, 8, 'N', 1}, B2400, CS8, 0, 0},
      {{1200, 7, 'E', 1}, B1200, CS7, PARENB, 0},
      {{9600, 7, 'O', 2}, B9600, CS7, PARENB | PARODD, CSTOPB},
      {{16457, 5, 'M', 1}, B9600, CS5, 0, 0},  // divisor 7: the next speed down
      {{115200, 6, 'N', 2}, B115200, CS6, 0, CSTOPB},
  };
  for (const Case& c : cases) {
    termios mode{};
    mode.c_cflag = CRTSCTS | PARODD;
    ApplyLineSettings(mode, c.settings);
    EXPECT_EQ(cfgetospeed(&mode), c.speed) << c.settings.bitsPerSecond;
    EXPECT_EQ(mode.c_cflag & CSIZE, c.size) << c.settings.dataBits;
    EXPECT_EQ(mode.c_cflag & (PARENB | PARODD), c.parity) << c.settings.parity;
    EXPECT_EQ(mode.c_cflag & CSTOPB, c.stop) << c.settings.stopBits;
    EXPECT_EQ(mode.c_cflag & CRTSCTS, 0u);
    EXPECT_NE(mode.c_cflag & (CLOCAL | CREAD), 0u);
  }
}

TEST(HostDeviceBackendTest, ADeviceThatCannotBeOpenedLeavesThePortUnconnected) {
  const testing::TempDir dir;
  Machine pc(Com1(SerialBackend::kHostDevice, dir.Path() / "ttyNONE"));
  const std::string described = pc.SerialPorts().Port(0)->Backend().Describe();
  EXPECT_NE(described.find("cannot open"), std::string::npos) << described;
  EXPECT_EQ(pc.In8(kCom1 + 6) & 0xB0, 0) << "no line is up";
  Send(pc, "AT\r");  // goes nowhere, and nothing stops
}

}  // namespace
}  // namespace txpc::machine
