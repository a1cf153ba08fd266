#pragma once
// TX_UTIL on a headless machine as a user meets it: a laid-out C: drive with
// a fixture tree, a removable A: without a disk, the stand-ins and TX_UTIL
// registered, the machine booted through AUTOEXEC.BAT (CD \TALVEX, TX_UTIL).
// Input and checks are queued at machine times, one step after another.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "machine/dos/dos.h"
#include "machine/dos/dos_time.h"
#include "machine/machine.h"
#include "machine/mouse/mouse.h"
#include "machine/testing/dos_test_support.h"
#include "machine/testing/headless_machine.h"
#include "shellkit/drive_layout.h"
#include "standins/dos_api.h"
#include "toolkit/testing/booted_scenario.h"
#include "toolkit/testing/modal_fixture.h"
#include "toolkit/testing/screen_cells.h"
#include "util/file_utility.h"

namespace txpc::util::testing {

using txpc::machine::testing::TempDir;

using toolkit::testing::kMs;
// Directory order is creation order; the host stamps births with a coarse
// clock, so entries made in a row are spaced by more than its tick.
inline constexpr int kBirthTickMs = 12;
inline constexpr int64_t kClockStart = toolkit::testing::kMonday7March1994;

// What the shell saw when TX_UTIL handed over to it.
struct ShellStart {
  int starts = 0;
  std::vector<std::string> screen;  // the 25 text rows, as TX_UTIL left them
  std::string place;                // current drive and directory
};

class UtilScenario : public toolkit::testing::BootedScenario {
 protected:
  UtilScenario() : BootedScenario(60 * kMs) {
    EXPECT_TRUE(shellkit::InitDrive(c_.Path()).Ok());
    machine::MachineConfig config;
    config.clockStartLocalUs = kClockStart;
    config.mousePresent = true;
    machine::DriveConfig c;
    c.letter = 'C';
    c.hostRoot = c_.Path();
    c.label = "FIXTURE";
    c.quotaBytes = 1 << 20;
    machine::DriveConfig a;
    a.letter = 'A';
    a.hostRoot = a_.Path();
    a.removable = true;
    a.mediaPresent = false;
    config.drives = {c, a};
    config_ = config;
  }

  std::filesystem::path C(const std::string& relative = "") const { return c_.Path() / relative; }

  // A file of the fixture with a DOS date and time (yy since 1980 in date).
  void PutFile(const std::string& relative, size_t sizeBytes, int year, int month, int day, int hour,
               int minute, uint8_t attributes = 0) {
    const auto path = C(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(sizeBytes, 'x');
    const machine::DosStamp stamp{static_cast<uint16_t>(hour << 11 | minute << 5),
                                  static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day)};
    const struct timespec times[2] = {{machine::HostFromStamp(stamp), 0}, {machine::HostFromStamp(stamp), 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    if (attributes != 0) {
      const uint8_t byte = attributes | 0x20;
      EXPECT_EQ(::setxattr(path.c_str(), "user.dos.attrib", &byte, 1, 0), 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kBirthTickMs));
  }
  void PutDir(const std::string& relative) {
    std::filesystem::create_directories(C(relative));
    std::this_thread::sleep_for(std::chrono::milliseconds(kBirthTickMs));
  }
  void PutText(const std::string& relative, const std::string& bytes) {
    std::ofstream(C(relative), std::ios::binary) << bytes;
  }
  std::string HostFile(const std::string& relative) const {
    std::ifstream file(C(relative), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }

  // The fixture tree C:\WORK: three subdirectories (one empty, one with a
  // file), files of known sizes and dates in a directory order that no sort
  // keeps, a hidden and a read-only file.
  void LayOutWork() {
    PutDir("WORK");
    PutDir("WORK/SUB");
    PutFile("WORK/SUB/INNER.TXT", 5, 1994, 1, 2, 8, 0);
    PutDir("WORK/EMPTY");
    PutDir("WORK/ARCHIVE");
    PutFile("WORK/ZETA.TXT", 120, 1993, 12, 31, 23, 59);
    PutFile("WORK/ALPHA.DAT", 0, 2000, 1, 1, 0, 5);
    PutFile("WORK/README", 45, 1994, 3, 7, 12, 30);
    PutFile("WORK/MID.C", 3000, 1999, 12, 31, 11, 59);
    PutFile("WORK/LOCKED.TXT", 120, 1994, 3, 7, 13, 0, 0x01);
    PutFile("WORK/SECRET.SYS", 7, 1990, 6, 15, 9, 5, 0x02);
  }

  void Start() { MakeMachine(config_, RegisterFileUtility); }

  // The shell records the screen TX_UTIL left, where it was started, and ends.
  void WatchShell() {
    Install("TALVEX", [this](machine::Machine& machine) {
      ++shell_.starts;
      shell_.screen.clear();
      for (int row = 0; row < 25; ++row) shell_.screen.push_back(pc_->TextRow(row));
      standins::DosApi dos(machine);
      const int drive = dos.CurrentDrive();
      const auto dir = dos.CurrentDirectory(drive);
      shell_.place = std::string{static_cast<char>('A' + drive), ':', '\\'} + (dir ? *dir : "?");
    });
  }

  void Keys(const std::vector<std::string_view>& names) {
    for (const std::string_view name : names) Key(name);
  }

  // The 40 columns of list row i (1 to 16) as drawn in plain colours; the
  // cursor row is drawn 0 on the text colour.
  std::string ListRow(int i, int fg = 7, int bg = 8) {
    return toolkit::testing::CellsAt(*pc_, 9 + i - 1, 10, 40, fg, bg);
  }
  bool PointerVisible() { return pc_->Machine().MouseDriver()->PointerVisible(); }

  TempDir c_, a_;
  machine::MachineConfig config_;
  ShellStart shell_;
};

}  // namespace txpc::util::testing
