#pragma once
// TX_UTIL's file and drive tools as a user meets them: the scenario's C:
// with the fixture tree C:\WORK listed at start, a fixed D:, a 1.44M
// diskette in the removable A: and a removable B: without a disk. The
// messages the tools draw in the system font are found by their pixels.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "machine/diskette.h"
#include "toolkit/settings.h"
#include "toolkit/testing/toolkit_fixture.h"
#include "util/tests/system_text.h"
#include "util/tests/util_scenario.h"

namespace txpc::util::testing {

// The tool cells of the grid, where a click presses them.
struct Cell {
  int x = 0;
  int y = 0;
};
inline constexpr Cell kDirectoryCell{428, 140};
inline constexpr Cell kCopyCell{550, 140};
inline constexpr Cell kEraseCell{428, 183};
inline constexpr Cell kRenameCell{470, 183};
inline constexpr Cell kAttributesCell{550, 183};
inline constexpr Cell kLabelCell{592, 183};
inline constexpr Cell kFormatCell{510, 225};
inline constexpr Cell kCapacityCell{550, 225};

class ToolsScenario : public UtilScenario {
 protected:
  ToolsScenario() {
    machine::DriveConfig& a = config_.drives[1];
    a.mediaPresent = true;
    a.diskette = machine::DisketteSize::k1440K;
    machine::DriveConfig b = a;
    b.letter = 'B';
    b.hostRoot = b_.Path();
    b.mediaPresent = false;
    b.diskette = machine::DisketteSize::k720K;
    machine::DriveConfig d;
    d.letter = 'D';
    d.hostRoot = d_.Path();
    config_.drives.push_back(b);
    config_.drives.push_back(d);
  }

  // The fixture tree, listed when TX_UTIL starts.
  void ListWork() {
    LayOutWork();
    PutText("TALVEX/TX_NOW.IFO", "C:\\WORK\\*.*\r\n");
  }

  void Press(const Cell& cell) { Click(cell.x, cell.y, 0, 800 * kMs); }
  // A dialog's field cleared with Alt-C, name typed into it and Enter.
  void Retype(std::string_view name, uint64_t thenUs = 400 * kMs) {
    Key("Alt-C", 300 * kMs);
    Type(name);
    Wait(120 * kMs * name.size());  // the field takes a key every other tick
    Key("Enter", thenUs);
  }
  // Down n times, then Enter: the nth line after the first of a menu or the picker.
  void Choose(int downs, uint64_t thenUs = 600 * kMs) {
    for (int i = 0; i < downs; ++i) Key("Down", 250 * kMs);
    Key("Enter", thenUs);
  }

  // The files zeta.txt (list row 8) and readme (row 10) tagged with Enter.
  void TagZetaAndReadme() {
    Choose(7, 300 * kMs);
    Choose(1, 300 * kMs);
  }
  // The copy tool to a drive of the menu (0 A:, 1 B:, 2 C:, 3 D:) and a line
  // of that drive's sorted tree (0 its root).
  void CopyTo(int drive, int directory, bool move = false) {
    Press(kCopyCell);
    Choose(move ? 1 : 0);
    Choose(drive, 1'000 * kMs);
    Choose(directory, 300 * kMs);
  }
  void ExpectPickerWaitingAfter(const std::string& step) {
    Check([this, step] { EXPECT_TRUE(PointerVisible()) << "the pointer is hidden after " << step; });
  }
  void Shot(const std::string& name) {
    Check([this, name] { (void)pc_->Screenshot("/tmp/ut/" + name + ".png"); });
  }
  // A tagged line shows the mark in its column 40.
  bool Tagged(int row) { return ListRow(row).back() == '\xFB'; }

  // A message of the tools' boxes: GPrint style 2 at (x, y) in yellow.
  ::testing::AssertionResult MessageAt(std::string_view text, int x = 75, int y = 131, int pitch = 8) {
    return SystemTextAt(*pc_, SystemFont(), text, x, y - 7, pitch, true, 14);
  }
  std::string SystemFont() const { return HostFile("TALVEX/" + toolkit::SystemFontFileName(2)); }

  std::filesystem::path A(const std::string& relative = "") const { return a_.Path() / relative; }
  std::filesystem::path D(const std::string& relative = "") const { return d_.Path() / relative; }

  TempDir b_, d_;
};

}  // namespace txpc::util::testing
