// FORMAT.COM: its switches read by table, and the program run through the
// command interpreter on a machine with a 1.44M diskette in A:, a 720K drive
// B: without a diskette, and a fixed D:.

#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <filesystem>
#include <memory>
#include <string>

#include "machine/dos/dos.h"
#include "machine/dos/processes.h"
#include "machine/testing/dos_test_support.h"
#include "machine/testing/headless_machine.h"
#include "machine/testing/temp_dir.h"
#include "shellkit/drive_layout.h"
#include "standins/dos_api.h"
#include "standins/format/format_switches.h"
#include "standins/standins.h"

namespace txpc::standins {
namespace {

using machine::DisketteSize;

// One command tail and the request it must give. An empty size means that no switch chose one; an
// empty label means that /V was not given.
struct TailCase {
  std::string_view tail;
  char drive;
  std::optional<DisketteSize> size;
  bool system;
  std::optional<std::string> label;
};

// Switches may follow the drive or each other without a blank, in either case, while the label
// keeps its case. /N and /T together choose a size: 9 sectors by 80 tracks, on 2 sides of 512-byte
// sectors, are 737280 bytes, which is 720K.
TEST(FormatSwitches, GluedOrApart) {
  const TailCase cases[] = {
      {"A:", 'A', std::nullopt, false, std::nullopt},
      {"A:/S", 'A', std::nullopt, true, std::nullopt},
      {"A:/4/S", 'A', DisketteSize::k360K, true, std::nullopt},
      {"A:/N:9/T:80/S", 'A', DisketteSize::k720K, true, std::nullopt},
      {"b:/u", 'B', std::nullopt, false, std::nullopt},
      {"A:/F:360/U", 'A', DisketteSize::k360K, false, std::nullopt},
      {"A:/F:720/U/S", 'A', DisketteSize::k720K, true, std::nullopt},
      {" a: /v:Work /q", 'A', std::nullopt, false, "Work"},
      {"A:/F:1.44", 'A', DisketteSize::k1440K, false, std::nullopt},
  };
  for (const TailCase& c : cases) {
    const auto request = ParseFormatTail(c.tail);
    ASSERT_TRUE(request.Ok()) << c.tail << ": " << request.Error();
    EXPECT_EQ(request->drive, c.drive) << c.tail;
    EXPECT_EQ(request->size, c.size) << c.tail;
    EXPECT_EQ(request->system, c.system) << c.tail;
    EXPECT_EQ(request->label, c.label) << c.tail;
  }
}

// The message names the offending switch or word. /N needs /T beside it, and 10 sectors by 80
// tracks match no size. TWELVECHARSX has 12 characters, one more than a label holds.
TEST(FormatSwitches, RefusalsSayWhy) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "Required parameter missing"},
      {"/S", "Required parameter missing"},
      {"A:/Z", "Invalid switch - /Z"},
      {"A:/F:999", "Invalid switch - /F:999"},
      {"A: B:", "Invalid parameter - B:"},
      {"A:/N:9", "Parameters not supported"},
      {"A:/N:10/T:80", "Parameters not supported"},
      {"A:/V:TWELVECHARSX", "Invalid volume label"},
  };
  for (const auto& [tail, message] : cases) {
    const auto request = ParseFormatTail(tail);
    ASSERT_FALSE(request.Ok()) << tail;
    EXPECT_EQ(request.Error(), message) << tail;
  }
}

// Gives each test a fresh machine on four temporary host directories, so that the effect of FORMAT
// can be checked both on the DOS screen and in the host files.
class FormatRun : public ::testing::Test {
 protected:
  // The files on A: and D: are there to be missed or kept: a format has to remove the first ones,
  // a refusal has to leave them all. Failures use EXPECT, as an ASSERT cannot return from a
  // constructor.
  FormatRun() {
    EXPECT_TRUE(shellkit::InitDrive(c_.Path()).Ok());
    a_.Write("OLD.TXT", "old");
    a_.Write("SUB/INNER.TXT", "inner");
    d_.Write("DATA.TXT", "data");
    machine::MachineConfig config = machine::testing::ConfigWithDriveC(c_.Path());
    machine::DriveConfig a;
    a.letter = 'A';
    a.hostRoot = a_.Path();
    a.removable = true;
    a.diskette = DisketteSize::k1440K;
    // B: starts as a copy of A: and so is removable too; each field that differs has to be set
    // again below.
    machine::DriveConfig b = a;
    b.letter = 'B';
    b.hostRoot = b_.Path();
    b.diskette = DisketteSize::k720K;
    b.mediaPresent = false;
    machine::DriveConfig d;
    d.letter = 'D';
    d.hostRoot = d_.Path();
    // C: stays the first entry, and the other three are added behind it.
    config.drives = {config.drives[0], a, b, d};
    pc_ = std::make_unique<machine::HeadlessMachine>(config);
    RegisterStandins(pc_->Machine().Dos().Programs());
  }

  // The command line through COMMAND.COM /C with keys typed as FORMAT asks;
  // the screen afterwards.
  std::string Run(const std::string& line, const std::string& typed = "") {
    // Keys are typed ahead at fixed times, 50000 apart from 100000 on, so their order has to match
    // the order of the questions. The 8 keys of \rWORK\rN\r end at 450000.
    for (size_t i = 0; i < typed.size(); ++i) pc_->TypeAt(100'000 + i * 50'000, std::string(1, typed[i]));
    pc_->Run([&](machine::Machine& machine) {
      (void)machine.Dos().ProcessTable().Exec(
          machine::ExecRequest{.path = "C:\\COMMAND.COM", .tail = " /C " + line});
    });
    // Rows are joined with line feeds, so a searched text has to lie within one row. What has
    // scrolled off the screen is lost.
    std::string text;
    for (int row = 0; row < 25; ++row) text += pc_->TextRow(row) + "\n";
    return text;
  }

  // 36h of a drive, asked from a program.
  DiskSpace Space(int drive) {
    DiskSpace space;
    // Drive 0 is A:. The drive must hold a diskette, as the answer is opened without a check.
    pc_->Run([&](machine::Machine& machine) { space = *DosApi(machine).FreeSpace(drive); });
    return space;
  }

  // The volume label is kept as an extended attribute of the host directory, so the host file
  // system has to support those. The value has no closing zero, so its length comes from the call;
  // a missing label gives an empty string.
  static std::string Label(const std::filesystem::path& root) {
    char value[32] = {};
    const ssize_t n = ::getxattr(root.c_str(), "user.dos.label", value, sizeof value);
    return n > 0 ? std::string(value, static_cast<size_t>(n)) : "";
  }

  // The directories are declared before the machine and so are removed after it is gone.
  machine::testing::TempDir c_, a_, b_, d_;
  std::unique_ptr<machine::HeadlessMachine> pc_;
};

// The keys answer in turn: Enter for the diskette, WORK for the label, N for another. The size
// from the switches wins over the 1.44M of the drive, so the total is 730112 and not the 1457664
// that the next test sees.
TEST_F(FormatRun, FormatsTheDisketteAsAskedAndLabelsIt) {
  const std::string screen = Run("FORMAT A:/N:9/T:80", "\rWORK\rN\r");
  EXPECT_NE(screen.find("Insert new diskette for drive A: and press ENTER when ready..."), std::string::npos)
      << screen;
  EXPECT_NE(screen.find("Volume label (11 characters, ENTER for none)? WORK"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Format another (Y/N)?"), std::string::npos) << screen;
  EXPECT_NE(screen.find("730112 bytes total disk space"), std::string::npos) << screen;
  EXPECT_TRUE(std::filesystem::is_empty(a_.Path()));
  EXPECT_EQ(Label(a_.Path()), "WORK");
  const DiskSpace space = Space(0);
  EXPECT_EQ(space.totalBytes, 730'112u);
  EXPECT_EQ(space.freeBytes, 730'112u);
}

TEST_F(FormatRun, TheSystemSwitchWritesHiddenSystemFiles) {
  const std::string screen = Run("FORMAT A:/S", "\r\rN\r");
  EXPECT_NE(screen.find("System transferred"), std::string::npos) << screen;
  for (const char* name : {"IO.SYS", "MSDOS.SYS"}) {
    uint8_t attributes = 0;
    ASSERT_EQ(::getxattr((a_.Path() / name).c_str(), "user.dos.attrib", &attributes, 1), 1) << name;
    // The low three attribute bits are read-only, hidden and system; the mask ignores others, such
    // as archive.
    EXPECT_EQ(attributes & 0x07, 0x07) << name;
  }
  EXPECT_TRUE(std::filesystem::exists(a_.Path() / "COMMAND.COM"));
  EXPECT_EQ(Space(0).totalBytes, 1'457'664u);
  // The system files take room, so free space must fall below 1457664 - 70000 = 1387664.
  EXPECT_LT(Space(0).freeBytes, 1'457'664u - 70'000);
}

// /V gives the label, so no label question uses up a key: Enter starts the first format, Y and
// Enter ask for another, Enter starts it, N and Enter end.
TEST_F(FormatRun, FormatsAnotherWhenAsked) {
  const std::string screen = Run("FORMAT A:/V:ONE", "\rY\r\rN\r");
  size_t prompts = 0;
  for (size_t at = screen.find("Insert new diskette"); at != std::string::npos;
       at = screen.find("Insert new diskette", at + 1))
    ++prompts;
  EXPECT_EQ(prompts, 2u) << screen;
  EXPECT_EQ(Label(a_.Path()), "ONE");
}

// A fixed or unknown drive and an unsuitable size are refused without a key being typed, while the
// empty B: needs the Enter and then reports that it is not ready.
TEST_F(FormatRun, OtherDrivesAreRefusedAndLeftAlone) {
  EXPECT_NE(Run("FORMAT D:").find("Drive D: is not a formattable diskette"), std::string::npos);
  EXPECT_NE(Run("FORMAT C:").find("Drive C: is not a formattable diskette"), std::string::npos);
  EXPECT_NE(Run("FORMAT Q:").find("Invalid drive specification"), std::string::npos);
  EXPECT_NE(Run("FORMAT B:", "\r").find("Not ready"), std::string::npos);
  EXPECT_NE(Run("FORMAT A:/F:1.2").find("Parameters not supported by drive"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(d_.Path() / "DATA.TXT"));
  EXPECT_TRUE(std::filesystem::exists(a_.Path() / "SUB/INNER.TXT"));
  EXPECT_TRUE(std::filesystem::exists(c_.Path() / "AUTOEXEC.BAT"));
}

}  // namespace
}  // namespace txpc::standins
