/*
 * Prints through interrupt 17h and checks both the status byte that comes back and the bytes that
 * reach the host. The fixture supplies a configuration with a file printer on port 0 and a
 * discarding one on port 1, which tests change before they build a machine from it. Output is then
 * read from the temporary directory, in several tests while the machine still runs, so bytes must
 * arrive without waiting for its destruction.
 */
#include "machine/bios/printers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "machine/machine.h"
#include "machine/testing/dos_test_support.h"

namespace txpc::machine {
namespace {

using txpc::machine::testing::TempDir;

// Binary mode keeps CR, LF and nul bytes as they are. A file that cannot be opened gives an empty
// string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

uint8_t Int17(Machine& machine, uint8_t function, uint16_t port, uint8_t byte = 0) {
  Regs regs;
  regs.SetAh(function);
  regs.SetAl(byte);
  regs.dx = port;
  machine.Int(0x17, regs);
  return regs.Ah();
}

// Returns the status of the last byte only, so an earlier failure goes unseen if a later byte
// succeeds. Empty text gives 0.
uint8_t Print(Machine& machine, uint16_t port, std::string_view text) {
  uint8_t status = 0;
  for (const char c : text) status = Int17(machine, 0x00, port, static_cast<uint8_t>(c));
  return status;
}

class PrintersTest : public ::testing::Test {
 protected:
  // Builds a new configuration at each call, so a test may alter its copy. Port 2 is left without
  // an entry.
  MachineConfig Config() const {
    MachineConfig config;
    config.clockStartLocalUs = 0;
    PrinterConfig file;
    file.file = dir_.Path() / "lpt1.prn";
    config.printers[0] = file;
    PrinterConfig none;
    none.backend = PrinterBackend::kNone;
    config.printers[1] = none;
    return config;
  }

  TempDir dir_;
};

TEST_F(PrintersTest, StatusFollowsTheStateAndPrintedBytesReachTheFile) {
  Machine machine(Config());
  struct StateCase {
    PrinterState state;
    uint8_t status;
    uint8_t afterPrint;
  };
  // 0x90 means not busy and selected, 0x08 is an I/O error and 0x20 is paper out. A failed print
  // adds the time-out bit 0x01, so 0x28 becomes 0x29, while status and initialise calls leave that
  // bit clear.
  const StateCase cases[] = {
      {PrinterState::kReady, 0x90, 0x90},
      {PrinterState::kOffline, 0x08, 0x09},
      {PrinterState::kPaperOut, 0x28, 0x29},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    machine.Printers().SetState(0, c.state);
    EXPECT_EQ(Int17(machine, 0x02, 0), c.status);
    EXPECT_EQ(Int17(machine, 0x01, 0), c.status);
    EXPECT_EQ(Print(machine, 0, "ok\r\n"), c.afterPrint);
  }
  // Only the ready printer took the bytes; a nul and a high byte pass unchanged.
  machine.Printers().SetState(0, PrinterState::kReady);
  Int17(machine, 0x00, 0, 0x00);
  Int17(machine, 0x00, 0, 0xDB);
  // The explicit length of 6 keeps the nul inside the expected string, which would otherwise end
  // there.
  EXPECT_EQ(ReadFile(dir_.Path() / "lpt1.prn"), std::string("ok\r\n\0\xDB", 6));
}

TEST_F(PrintersTest, FileBackendAppendsToWhatIsThere) {
  // The temporary stream closes at the end of this statement, so the old text is in the file
  // before the machine opens it.
  std::ofstream(dir_.Path() / "lpt1.prn", std::ios::binary) << "old\n";
  {
    Machine machine(Config());
    Print(machine, 0, "new\n");
  }
  EXPECT_EQ(ReadFile(dir_.Path() / "lpt1.prn"), "old\nnew\n");
}

TEST_F(PrintersTest, PortsWithoutConfigurationTimeOutAndNoneSwallowsBytes) {
  Machine machine(Config());
  // The port number is a full 16-bit register value, so large ones must be answered like an
  // unconfigured port: time-out alone.
  for (const uint16_t port : {2, 3, 4, 0xFFFF}) {
    EXPECT_EQ(Int17(machine, 0x02, port), 0x01) << port;
    EXPECT_EQ(Int17(machine, 0x00, port, 'x'), 0x01) << port;
  }
  EXPECT_EQ(Print(machine, 1, "gone"), 0x90);
  EXPECT_EQ(Int17(machine, 0x02, 1), 0x90);
}

TEST_F(PrintersTest, AFileThatCannotBeWrittenIsAnIoError) {
  MachineConfig config = Config();
  config.printers[0]->file = dir_.Path() / "no such directory" / "lpt1.prn";
  Machine machine(config);
  // The missing directory does not stop the machine from being built; the failure shows in the
  // first byte's status.
  EXPECT_EQ(Int17(machine, 0x00, 0, 'x'), 0x09);
  EXPECT_NE(machine.Printers().LastError(0), "");
}

// A FIFO nobody reads, then one whose reader takes nothing: the byte times
// out at once instead of holding the machine in open() or write().
TEST_F(PrintersTest, AFifoThatIsNotReadTimesOutWithoutBlocking) {
  MachineConfig config = Config();
  config.printers[0]->file = dir_.Path() / "lpt1.fifo";
  ASSERT_EQ(mkfifo(config.printers[0]->file.c_str(), 0600), 0);
  Machine machine(config);
  EXPECT_EQ(Int17(machine, 0x00, 0, 'x'), 0x09);
  // O_NONBLOCK lets this open return although no writer may be there yet.
  const int reader = open(config.printers[0]->file.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  uint8_t status = 0;
  // Nothing drains the FIFO, so its finite buffer fills up. The limit on the loop makes a missing
  // time-out a failed test instead of an endless one.
  for (int i = 0; i < 1'000'000 && status != 0x09; ++i) status = Int17(machine, 0x00, 0, 'x');
  EXPECT_EQ(status, 0x09) << "a full FIFO times out";
  close(reader);
}

TEST_F(PrintersTest, CommandBackendGetsTheBytesOnItsInputWithoutAShell) {
  MachineConfig config = Config();
  // A name a shell would split and run as a second command.
  const std::filesystem::path out = dir_.Path() / "job; touch injected";
  PrinterConfig command;
  command.backend = PrinterBackend::kCommand;
  // The path is one element of the argument list, so tee receives it whole, with its blank and
  // semicolon.
  command.command = {"tee", out.string()};
  config.printers[2] = command;
  Machine machine(config);
  EXPECT_EQ(Print(machine, 2, "first job\f"), 0x90);
  EXPECT_EQ(Int17(machine, 0x01, 2), 0x90);  // initialising ends the job
  // Read straight after the initialise call, which must therefore not return before tee has
  // written everything.
  EXPECT_EQ(ReadFile(out), "first job\f");
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "injected"));
  // An injected touch would create its file in the working directory, so that is checked as well.
  EXPECT_FALSE(std::filesystem::exists("injected"));

  // A pause of machine time ends the next job too; tee starts afresh and truncates.
  Print(machine, 2, "second");
  while (machine.Clock().NowUs() < 2 * Printers::kJobIdleUs) machine.ChargePoll();
  // Had the first tee still been running, the file would hold both jobs.
  EXPECT_EQ(ReadFile(out), "second");
}

TEST_F(PrintersTest, ACommandThatCannotStartIsAnIoError) {
  MachineConfig config = Config();
  PrinterConfig command;
  command.backend = PrinterBackend::kCommand;
  command.command = {(dir_.Path() / "no-such-spooler").string()};
  config.printers[0] = command;
  Machine machine(config);
  EXPECT_EQ(Int17(machine, 0x00, 0, 'x'), 0x09);
  // The error text has to name the command that failed to start.
  EXPECT_NE(machine.Printers().LastError(0).find("no-such-spooler"), std::string::npos);
}

}  // namespace
}  // namespace txpc::machine
