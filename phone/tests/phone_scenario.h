#pragma once
// TX_PHON on a headless machine as a user meets it: a laid-out C: drive, the
// stand-ins and TX_PHON registered, the machine booted into the shell's menu
// (AUTOEXEC.BAT: CD \TALVEX, TALVEX), from which "4" starts TX_PHON. Input
// and checks are queued at machine times, one step after another.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "machine/bios/keys.h"
#include "machine/dos/dos.h"
#include "machine/dos/processes.h"
#include "machine/dos/programs.h"
#include "machine/machine.h"
#include "machine/mouse/mouse.h"
#include "machine/testing/headless_machine.h"
#include "machine/testing/lambda_program.h"
#include "machine/testing/temp_dir.h"
#include "phone/phone_book.h"
#include "phone/phone_record.h"
#include "phone/tests/phone_fixture.h"
#include "standins/standins.h"
#include "toolkit/file_forms.h"
#include "toolkit/testing/laid_out_drive.h"
#include "toolkit/testing/screen_cells.h"
#include "toolkit/testing/toolkit_fixture.h"

namespace txpc::phone::testing {

class PhoneScenario : public ::testing::Test {
 protected:
  // 1994-06-01 08:30:00, machine local time.
  static constexpr int64_t kClockStart = (int64_t{8917} * 86'400 + 8 * 3600 + 30 * 60) * 1'000'000;

  PhoneScenario() { c_.Write("AUTOEXEC.BAT", "CD \\TALVEX\r\nTALVEX\r\n"); }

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
    pc_ = std::make_unique<machine::HeadlessMachine>(config);
    machine::ProgramRegistry& programs = pc_->Machine().Dos().Programs();
    standins::RegisterStandins(programs);
    RegisterPhoneBook(programs);
    for (auto& [name, body] : installed_) {
      programs.Register(name,
                        [body = body] { return std::make_unique<machine::testing::LambdaProgram>(body); });
    }
  }
  // A test program in the place of a registered one (before Start).
  void Install(const std::string& name, std::function<void(machine::Machine&)> body) {
    installed_.emplace_back(name, body);
  }

  void Wait(uint64_t us) { at_ += us; }
  void Key(std::string_view name, uint64_t thenUs = 400 * kMs) {
    const std::optional<machine::KeyStroke> stroke = machine::ParseKeyName(name);
    ASSERT_TRUE(stroke) << name;
    pc_->KeyAt(at_, *stroke);
    pc_->KeyUpAt(at_ + 20 * kMs, stroke->key);
    at_ += thenUs;
  }
  void Type(std::string_view text) {
    for (const char c : text) {
      pc_->TypeAt(at_, std::string(1, c));
      at_ += 150 * kMs;
    }
  }
  void Move(int x, int y, uint64_t thenUs = 100 * kMs) {
    pc_->At(at_, [x, y](machine::Machine& machine) { machine.MouseDriver()->HostMove(x, y); });
    at_ += thenUs;
  }
  void Press(int button = 0) {
    pc_->At(at_, [button](machine::Machine& m) { m.MouseDriver()->HostButton(button, true); });
  }
  void Release(int button = 0) {
    pc_->At(at_, [button](machine::Machine& m) { m.MouseDriver()->HostButton(button, false); });
  }
  // Move there, press, release 80 ms later.
  void Click(int x, int y, int button = 0, uint64_t thenUs = 600 * kMs) {
    Move(x, y, 50 * kMs);
    Press(button);
    Wait(80 * kMs);
    Release(button);
    at_ += thenUs - 80 * kMs;
  }
  void Check(std::function<void()> check) {
    pc_->At(at_, [check = std::move(check)](machine::Machine&) { check(); });
    at_ += 10 * kMs;
  }
  // Boots to the shell's menu, starts TX_PHON and waits for its screen.
  void StartPhoneBook() { Key("4", 2500 * kMs); }
  // Plays the queue; the power goes off a while after its end.
  void Boot() {
    pc_->PowerOffAt(at_ + 2'000 * kMs);
    pc_->Run([](machine::Machine& machine) {
      (void)machine.Dos().ProcessTable().Exec(
          machine::ExecRequest{.path = "C:\\COMMAND.COM", .tail = std::string(standins::kPermanentTail)});
    });
  }

  machine::HeadlessMachine& Hm() { return *pc_; }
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
  std::unique_ptr<machine::HeadlessMachine> pc_;
  std::vector<std::pair<std::string, std::function<void(machine::Machine&)>>> installed_;
  uint64_t at_ = 1'500 * kMs;
};

}  // namespace txpc::phone::testing
