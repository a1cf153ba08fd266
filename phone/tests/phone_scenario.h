#pragma once
// TX_PHON on a headless machine as a user meets it: a laid-out C: drive, the
// stand-ins and TX_PHON registered, the machine booted into the shell's menu
// (AUTOEXEC.BAT: CD \TALVEX, TALVEX), from which "4" starts TX_PHON. Input
// and checks are queued at machine times, one step after another.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/testing/headless_machine.h"
#include "machine/testing/temp_dir.h"
#include "phone/phone_book.h"
#include "phone/phone_record.h"
#include "phone/tests/phone_fixture.h"
#include "toolkit/file_forms.h"
#include "toolkit/testing/booted_scenario.h"
#include "toolkit/testing/laid_out_drive.h"
#include "toolkit/testing/screen_cells.h"
#include "toolkit/testing/toolkit_fixture.h"

namespace txpc::phone::testing {

class PhoneScenario : public toolkit::testing::BootedScenario {
 protected:
  // 1994-06-01 08:30:00, machine local time.
  static constexpr int64_t kClockStart = (int64_t{8917} * 86'400 + 8 * 3600 + 30 * 60) * 1'000'000;

  PhoneScenario() : BootedScenario(150 * kMs) { c_.Write("AUTOEXEC.BAT", "CD \\TALVEX\r\nTALVEX\r\n"); }

  std::filesystem::path C(const std::string& relative = "") const { return c_.Host(relative); }
  std::filesystem::path Home(const std::string& name) const { return C("TALVEX/" + name); }
  std::string ReadHome(const std::string& name) const { return toolkit::testing::ReadHostFile(Home(name)); }
  void WriteRecords(const std::string& name, const std::vector<PhoneRecord>& records) const {
    toolkit::testing::WriteHostFile(Home(name), RecordBytes(records));
  }
  std::vector<PhoneRecord> ReadRecords(const std::string& name) const {
    const std::string bytes = ReadHome(name);
    std::vector<PhoneRecord> records;
    for (size_t at = 0; at + PhoneRecord::kBytes <= bytes.size(); at += PhoneRecord::kBytes)
      records.push_back(PhoneRecord::FromBytes(std::string_view(bytes).substr(at, PhoneRecord::kBytes)));
    return records;
  }

  void Start() {
    machine::MachineConfig config;
    config.clockStartLocalUs = kClockStart;
    config.mousePresent = true;
    config.drives = {c_.Config('C')};
    machine::PrinterConfig printer;
    printer.file = printerDir_.Path() / "lpt1.out";
    config.printers[0] = printer;
    MakeMachine(config, RegisterPhoneBook);
  }

  void Press(int button = 0) { Button(true, button, 0); }
  void Release(int button = 0) { Button(false, button, 0); }
  // Boots to the shell's menu, starts TX_PHON and waits for its screen.
  void StartPhoneBook() { Key("4", 2500 * kMs); }

  std::string Cells(int row, int col, int count, int fg, int bg) {
    return toolkit::testing::CellsAt(*pc_, row, col, count, fg, bg);
  }
  std::string CellsAtPixel(int x, int y, int count, int fg, int bg) {
    return toolkit::testing::CellsAtPixel(*pc_, x, y, count, 8, fg, bg);
  }

  // The list row the highlight is on, 0 for none.
  int HighlightedRow() {
    int found = 0;
    for (int row = 1; row <= 16; ++row) {
      if (pc_->PixelIndex(8 * 36 + 4, 16 * (row + 7) + 1) == 4) found = found == 0 ? row : -1;
    }
    return found;
  }
  // The first name shown in a list row, highlighted or not.
  std::string FirstName(int row, bool highlighted = false) {
    return Cells(row + 8, 37, 19, highlighted ? 15 : 0, highlighted ? 4 : 7);
  }

  // Text in the system font (font 3) with its first cell's top left at (x, y).
  ::testing::AssertionResult SystemTextAt(std::string_view text, int x, int y, int pitch, int ink,
                                          bool tall = false) {
    return SystemTextOnScreen(*pc_, ReadHome("TALVEX3.FNT"), text, x, y, pitch, ink, tall);
  }

  // What LPT1 has printed.
  std::string Printed() const {
    const std::filesystem::path file = printerDir_.Path() / "lpt1.out";
    return std::filesystem::exists(file) ? toolkit::testing::ReadHostFile(file) : std::string();
  }

  toolkit::testing::LaidOutDrive c_;
  machine::testing::TempDir printerDir_;
};

}  // namespace txpc::phone::testing
