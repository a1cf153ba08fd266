/*
 * Checks how configuration text and command-line options become a machine configuration, and what
 * the default machine does on the host's disk. Most tests parse a text and compare the resulting
 * fields, or run through a list of bad inputs that must be refused. LoadConfigText changes the
 * settings it is given, so what the text leaves out keeps its earlier value. One test goes further
 * and starts a Machine, calling DOS and BIOS interrupts to see when directories and files appear.
 */
#include "host/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "machine/machine.h"

namespace txpc::host {
namespace {

namespace fs = std::filesystem;

TEST(ConfigFileTest, ReadsEverySection) {
  // Starting from the defaults shows both effects of loading: named drives and ports are replaced,
  // while the ones the text leaves out stay.
  HostSettings settings = DefaultSettings("/data");
  const auto loaded = LoadConfigText(R"(
poll-quantum-us = 2500
mouse = false
dos-version = "3.30"
clock = "1994-06-01T08:30:00"
window-scale = 3

[[drive]]
letter = "c"
path = "drives/c"
label = "WORK"
quota-bytes = 1000000

[[drive]]
letter = "B"
path = "/floppy"
removable = true
readonly = true
media = false

[[printer]]
port = 2
backend = "command"
command = ["lpr", "-P", "desk"]
state = "offline"

[[serial]]
port = 1
backend = "modem"
log = "modem.log"
silent = true
reply-delay-ms = 1500
cr-only-replies = true
garbage = "#~"
stall-thre-after-bytes = 3
cts-low = true
burst-receive = true

[[serial]]
port = 3
backend = "pty"
)",
                                     "test.toml", "/etc/txpc", settings);
  ASSERT_TRUE(loaded.Ok()) << loaded.Error();
  const machine::MachineConfig& config = settings.machine;
  EXPECT_EQ(config.pollQuantumUs, 2500u);
  EXPECT_FALSE(config.mousePresent);
  EXPECT_EQ(config.dosMajor, 3);
  // The part after the dot is read as a whole number, so "3.30" gives 30 and not 3.
  EXPECT_EQ(config.dosMinor, 30);
  EXPECT_EQ(settings.windowScale, 3);
  ASSERT_TRUE(config.clockStartLocalUs.has_value());
  EXPECT_EQ(*config.clockStartLocalUs, ParseClock("1994-06-01T08:30:00").Value());
  ASSERT_EQ(config.drives.size(), 3u) << "A:, B: and C: by default, B: and C: replaced";
  // The text names "c" before "B", yet C: is found at index 2 and B: at index 1. The letter is
  // also stored in upper case.
  EXPECT_EQ(config.drives[2].letter, 'C');
  EXPECT_EQ(config.drives[2].hostRoot, fs::path("/etc/txpc/drives/c")) << "relative to the file";
  EXPECT_EQ(config.drives[2].label, "WORK");
  EXPECT_EQ(config.drives[2].quotaBytes, 1000000u);
  // An absolute path is kept as it is; the base directory is put only before relative ones.
  EXPECT_EQ(config.drives[1].hostRoot, fs::path("/floppy"));
  EXPECT_TRUE(config.drives[1].removable);
  EXPECT_TRUE(config.drives[1].writeProtected);
  EXPECT_FALSE(config.drives[1].mediaPresent);
  // Ports count from 1 in the text and from 0 in the arrays, so port 2 is printers[1] and serial
  // port 1 is serialPorts[0].
  ASSERT_TRUE(config.printers[1].has_value());
  EXPECT_EQ(config.printers[1]->backend, machine::PrinterBackend::kCommand);
  EXPECT_EQ(config.printers[1]->command, (std::vector<std::string>{"lpr", "-P", "desk"}));
  EXPECT_EQ(config.printers[1]->state, machine::PrinterState::kOffline);
  ASSERT_TRUE(config.serialPorts[0].has_value());
  EXPECT_EQ(config.serialPorts[0]->log, fs::path("/etc/txpc/modem.log"));
  const machine::SerialKnobs& knobs = config.serialPorts[0]->knobs;
  EXPECT_TRUE(knobs.silent && knobs.crOnlyReplies && knobs.ctsLow && knobs.burstReceive);
  EXPECT_EQ(knobs.replyDelayMs, 1500u);
  EXPECT_EQ(knobs.garbage, "#~");
  EXPECT_EQ(knobs.stallThreAfterBytes, 3);
  ASSERT_TRUE(config.serialPorts[2].has_value());
  EXPECT_EQ(config.serialPorts[2]->backend, machine::SerialBackend::kPty);
  ASSERT_TRUE(config.serialPorts[1].has_value()) << "the default modem on COM2 stays";
  EXPECT_EQ(config.serialPorts[1]->backend, machine::SerialBackend::kModem);
}

TEST(ConfigFileTest, BadLinesAreNamedWithTheirLine) {
  struct Case {
    const char* text;
    // Only the start of the error is compared, so a case can leave out the end of a message, as
    // the one for the unfinished "mouse = " does.
    const char* message;
  };
  // The last four cases pass the nesting limit in four ways: a table header, a dotted key, arrays
  // and inline tables.
  for (const Case& c : {
           Case{"mouse = true\nmosue = false\n", "test.toml:2: unknown setting 'mosue'"},
           Case{"mouse = 1\n", "test.toml:1: expected true or false"},
           Case{"poll-quantum-us = 0\n", "test.toml:1: expected a number from 1 to 1000000"},
           Case{"dos-version = \"five\"\n", "test.toml:1: dos-version is MAJOR.MINOR"},
           Case{"clock = \"1994-13-01T00:00:00\"\n", "test.toml:1: the clock"},
           Case{"\n[[drive]]\npath = \"x\"\n", "test.toml:2: a drive needs letter"},
           Case{"[[drive]]\nletter = \"D\"\n", "test.toml:1: a drive needs path"},
           Case{"[[printer]]\nport = 5\n", "test.toml:2: expected a number from 1 to 4"},
           Case{"[[printer]]\nport = 1\nbackend = \"fax\"\n",
                "test.toml:3: expected one of command, file, none"},
           Case{"[[printer]]\nport = 1\n", "test.toml:1: a file printer needs file"},
           Case{"[[serial]]\nport = 2\nbackend = \"device\"\n",
                "test.toml:1: a device serial port needs device"},
           Case{"mouse = \n", "test.toml:1: "},
           Case{"mouse = true\n[a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.b]\n",
                "test.toml:2: settings nested deeper than 16"},
           Case{"a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.b = 1\n", "test.toml:1: settings nested deeper than 16"},
           Case{"x = [[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]\n", "test.toml:1: settings nested deeper than 16"},
           Case{"x = {a={a={a={a={a={a={a={a={a={a={a={a={a={a={a={a={b=1}}}}}}}}}}}}}}}}}\n",
                "test.toml:1: settings nested deeper than 16"},
       }) {
    // Each case gets fresh settings, so nothing a refused text may have set reaches the next one.
    HostSettings settings = DefaultSettings("/data");
    const auto loaded = LoadConfigText(c.text, "test.toml", "/etc", settings);
    // This has to stop the test, because the next line reads the error, which exists only after a
    // failure.
    ASSERT_FALSE(loaded.Ok()) << c.text;
    EXPECT_TRUE(loaded.Error().starts_with(c.message)) << c.text << " gave " << loaded.Error();
  }
}

// Brackets and dots inside quoted texts and comments are no nesting.
TEST(ConfigFileTest, QuotedBracketsAndDotsAreNotNesting) {
  HostSettings settings = DefaultSettings("/data");
  // Forty brackets are far beyond the limit of 16, and they stand once in a comment and once in a
  // double-quoted text. The single-quoted text has 18 dotted parts, so both kinds of quotes must
  // be skipped when depth is counted.
  const std::string deep(40, '[');
  const auto loaded = LoadConfigText("dos-version = \"5.0\" # " + deep +
                                         "\n[[printer]] # a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a\nport = 1\n"
                                         "backend = \"command\"\ncommand = [\"" +
                                         deep + "\", 'a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r']\n",
                                     "test.toml", "/etc", settings);
  EXPECT_TRUE(loaded.Ok()) << loaded.Error();
}

// The machine without options: A: an empty 1.44 MB diskette whose directory
// appears only when a program uses it, B: a diskette drive with nothing in
// it, LPT1 printing into printer-lpt1.txt.
TEST(DefaultMachineTest, ADisketteAndAPrinterInTheDataDirectory) {
  // The process number keeps test runs going on at the same time out of each other's directory.
  // Anything an earlier process with the same number left there is removed first.
  const fs::path dir = fs::temp_directory_path() / ("txpc-default-test-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  HostSettings settings = DefaultSettings(dir);
  // Settings alone create nothing, so C:'s directory is made here for CheckDrives to find. The
  // check passes although A:'s directory does not exist yet.
  ASSERT_TRUE(fs::create_directories(dir / "C"));
  ASSERT_TRUE(CheckDrives(settings.machine).Ok());
  {
    // The inner block destroys the machine before the printer file is read further down, so its
    // output is complete by then.
    machine::Machine machine(settings.machine);
    EXPECT_FALSE(fs::exists(dir / "A")) << "made before a program used A:";
    EXPECT_FALSE(fs::exists(dir / "printer-lpt1.txt")) << "made before anything was printed";
    machine::Regs space;
    space.ax = 0x3600;  // INT 21h AH=36h: free space of drive DL (1 = A:)
    space.dx = 1;
    machine.Int(0x21, space);
    // The call returns sectors per cluster in AX, free clusters in BX, bytes per sector in CX and
    // all clusters in DX. With 512-byte sectors the product means 2847 data sectors, which is what
    // a 1.44 MB diskette has left of its 2880 after the boot sector, the FATs and the root
    // directory.
    EXPECT_EQ(uint64_t{space.ax} * space.cx * space.dx, 1'457'664u) << "capacity";
    EXPECT_EQ(uint64_t{space.ax} * space.cx * space.bx, 1'457'664u) << "free when empty";
    // Asking for free space already counts as using the drive, so the directory is there now.
    EXPECT_TRUE(fs::is_directory(dir / "A"));
    machine::Regs select;
    select.ax = 0x0E01;  // INT 21h AH=0Eh: make B: current
    // This call counts drives from 0, so 1 is B:, unlike the free-space call above, where 1 is A:.
    // The current drive comes back in AL counted from 0 as well.
    select.dx = 1;
    machine.Int(0x21, select);
    machine::Regs current;
    current.ax = 0x1900;  // INT 21h AH=19h: the current drive
    machine.Int(0x21, current);
    EXPECT_EQ(current.Al(), 1) << "B: can be made current";
    EXPECT_FALSE(settings.machine.drives[1].mediaPresent) << "no diskette in B:";
    machine::Regs print;
    print.ax = 0x0041;  // INT 17h AH=00h: print 'A' on LPT1
    print.dx = 0;
    machine.Int(0x17, print);
    // 29h is bits 0, 3 and 5 of the printer status: time-out, I/O error and out of paper.
    EXPECT_EQ(print.Ah() & 0x29, 0) << "no time-out, no error, paper there";
  }
  std::ifstream printed(dir / "printer-lpt1.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(printed), {}), "A");
  fs::remove_all(dir);
}

TEST(DriveOptionTest, Forms) {
  // A lower-case letter is accepted and stored in upper case, and a label may contain a space.
  const auto drive = ParseDriveOption("a=/tmp/floppy,removable,readonly,nomedia,label=DISK 1");
  ASSERT_TRUE(drive.Ok()) << drive.Error();
  EXPECT_EQ(drive->letter, 'A');
  EXPECT_EQ(drive->hostRoot, fs::path("/tmp/floppy"));
  EXPECT_TRUE(drive->removable);
  EXPECT_TRUE(drive->writeProtected);
  EXPECT_FALSE(drive->mediaPresent);
  EXPECT_EQ(drive->label, "DISK 1");
  // Refused in turn: nothing at all, no equals sign, no path, a digit for the letter, an unknown
  // word, and a label of 12 characters where DOS has room for 11.
  for (const char* bad : {"", "C", "C=", "1=/tmp", "C=/tmp,fast", "C=/tmp,label=TWELVE CHARS"}) {
    EXPECT_FALSE(ParseDriveOption(bad).Ok()) << bad;
  }
}

TEST(SerialOptionTest, FarEndsAndFaults) {
  const HostSettings defaults = DefaultSettings("/home/u/.local/share/txpc");
  ASSERT_TRUE(defaults.machine.serialPorts[0].has_value());
  EXPECT_EQ(defaults.machine.serialPorts[0]->backend, machine::SerialBackend::kNone);
  ASSERT_TRUE(defaults.machine.serialPorts[1].has_value());
  EXPECT_EQ(defaults.machine.serialPorts[1]->backend, machine::SerialBackend::kModem);
  EXPECT_EQ(defaults.machine.serialPorts[1]->log, fs::path("/home/u/.local/share/txpc/modem-com2.log"));

  // The first word after the equals sign chooses the far end, and the rest are settings for it.
  // The port name may be in either case.
  auto modem = ParseSerialOption("com2=modem,log=/tmp/m.log,silent,reply-delay-ms=900,garbage=xy");
  ASSERT_TRUE(modem.Ok()) << modem.Error();
  EXPECT_EQ(modem->port, 2);
  ASSERT_TRUE(modem->config.has_value());
  EXPECT_EQ(modem->config->backend, machine::SerialBackend::kModem);
  EXPECT_EQ(modem->config->log, fs::path("/tmp/m.log"));
  EXPECT_TRUE(modem->config->knobs.silent);
  EXPECT_EQ(modem->config->knobs.replyDelayMs, 900u);
  EXPECT_EQ(modem->config->knobs.garbage, "xy");
  // A path stands for a host device without a keyword, while a plain unknown word such as "phone"
  // is refused below. Zero is a valid count for the stall setting.
  auto device = ParseSerialOption("COM1=/dev/ttyUSB0,cts-low,stall-thre-after-bytes=0");
  ASSERT_TRUE(device.Ok()) << device.Error();
  EXPECT_EQ(device->config->backend, machine::SerialBackend::kHostDevice);
  EXPECT_EQ(device->config->device, fs::path("/dev/ttyUSB0"));
  EXPECT_TRUE(device->config->knobs.ctsLow);
  EXPECT_EQ(device->config->knobs.stallThreAfterBytes, 0);
  EXPECT_EQ(ParseSerialOption("COM4=pty")->config->backend, machine::SerialBackend::kPty);
  EXPECT_EQ(ParseSerialOption("COM3=none")->config->backend, machine::SerialBackend::kNone);
  // "off" differs from "none": it leaves no configuration at all, where "none" gives one whose
  // backend is kNone.
  EXPECT_FALSE(ParseSerialOption("COM2=off")->config.has_value());
  // Besides wrong ports and unknown words, these cover a number that is not one, a setting after
  // "off", and a value given to a plain switch such as "silent".
  for (const char* bad : {"", "COM5=modem", "LPT1=modem", "COM1", "COM1=", "COM1=phone", "COM2=modem,loud",
                          "COM2=modem,reply-delay-ms=soon", "COM2=off,silent", "COM2=modem,silent=1"}) {
    EXPECT_FALSE(ParseSerialOption(bad).Ok()) << bad;
  }
}

// A diskette drive by its size, on the command line and in the file; the
// layout comes with the size when the machine makes the drive.
TEST(DriveOptionTest, ADisketteDriveByItsSize) {
  const auto drive = ParseDriveOption("a=/tmp/floppy,removable,diskette=720k");
  ASSERT_TRUE(drive.Ok()) << drive.Error();
  EXPECT_EQ(drive->diskette, machine::DisketteSize::k720K);
  // An empty size and an unsupported one must both be answered with the list of sizes that do
  // exist.
  for (const char* bad : {"a=/tmp/floppy,removable,diskette=", "a=/tmp/floppy,removable,diskette=2.88M"}) {
    const auto refused = ParseDriveOption(bad);
    ASSERT_FALSE(refused.Ok()) << bad;
    EXPECT_NE(refused.Error().find("360K, 720K, 1.2M or 1.44M"), std::string::npos) << refused.Error();
  }
  // These settings are empty rather than the defaults, so the drive in the text is the only one
  // and sits at index 0.
  HostSettings settings;
  const auto loaded = LoadConfigText(
      "[[drive]]\nletter = \"B\"\npath = \"b\"\nremovable = true\n"
      "diskette = \"1.2M\"\n",
      "test.toml", "/etc", settings);
  ASSERT_TRUE(loaded.Ok()) << loaded.Error();
  ASSERT_EQ(settings.machine.drives.size(), 1u);
  EXPECT_EQ(settings.machine.drives[0].diskette, machine::DisketteSize::k1200K);
  const auto refused = LoadConfigText("[[drive]]\nletter = \"B\"\npath = \"b\"\ndiskette = \"big\"\n",
                                      "test.toml", "/etc", settings);
  ASSERT_FALSE(refused.Ok());
  EXPECT_NE(refused.Error().find("360K, 720K, 1.2M or 1.44M"), std::string::npos) << refused.Error();
}

TEST(DriveOptionTest, MissingDirectoriesAreNamed) {
  machine::MachineConfig config;
  config.drives.resize(2);
  // This directory exists, so the check must get past the first drive and name the second.
  config.drives[0].hostRoot = fs::temp_directory_path();
  config.drives[1].letter = 'D';
  config.drives[1].hostRoot = "/no/such/txpc/dir";
  const auto checked = CheckDrives(config);
  ASSERT_FALSE(checked.Ok());
  EXPECT_EQ(checked.Error(), "drive D: the directory /no/such/txpc/dir does not exist");
}

TEST(ClockOptionTest, LocalMicrosSince1970) {
  // The text carries no time zone and is counted as if it were UTC, so the result does not depend
  // on where the host is. The second value falls on a leap day: 2000 is divisible by 400 and has a
  // 29 February.
  EXPECT_EQ(ParseClock("1980-01-01T00:00:00").Value(), 315532800LL * 1'000'000);
  EXPECT_EQ(ParseClock("2000-02-29T23:59:59").Value(), 951868799LL * 1'000'000);
  // 2001 has no 29 February, and 1979 lies one second before the first time accepted above. The
  // others have a space for the T, an hour of 24, a zone letter, and no date at all.
  for (const char* bad : {"2001-02-29T00:00:00", "1979-12-31T23:59:59", "2000-01-01 00:00:00",
                          "2000-01-01T24:00:00", "2000-01-01T00:00:00Z", "yesterday"}) {
    EXPECT_FALSE(ParseClock(bad).Ok()) << bad;
  }
}

}  // namespace
}  // namespace txpc::host
