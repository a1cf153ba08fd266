#pragma once
// TX_ICON on a headless machine as a user meets it: a laid-out C: drive, the
// stand-ins and TX_ICON registered, the machine booted into the shell's menu
// (AUTOEXEC.BAT: CD \TALVEX, TALVEX), where "3" starts TX_ICON. The second
// start of the shell records where and how it was started and ends. Input
// and checks are queued at machine times, one step after another.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "iconutil/editor_board.h"
#include "iconutil/icon_utility.h"
#include "iconutil/tests/icon_fixture.h"
#include "machine/dos/dos.h"
#include "machine/dos/programs.h"
#include "machine/machine.h"
#include "machine/mouse/mouse.h"
#include "machine/testing/headless_machine.h"
#include "machine/testing/temp_dir.h"
#include "shellkit/drive_layout.h"
#include "standins/dos_api.h"
#include "standins/shell_program.h"
#include "standins/standins.h"
#include "toolkit/file_forms.h"
#include "toolkit/testing/booted_scenario.h"
#include "toolkit/testing/laid_out_drive.h"
#include "toolkit/testing/toolkit_fixture.h"

namespace txpc::iconutil::testing {

using toolkit::testing::ReadHostFile;
using toolkit::testing::WriteHostFile;

// What the shell saw when TX_ICON handed over to it.
struct ShellStart {
  int starts = 0;
  std::string place;  // current drive and directory
  bool textMode = false;
};

class IconScenario : public toolkit::testing::BootedScenario {
 protected:
  IconScenario() : BootedScenario(100 * kMs) { c_.Write("AUTOEXEC.BAT", "CD \\TALVEX\r\nTALVEX\r\n"); }

  std::filesystem::path Shell(const std::string& name) const { return c_.Host("TALVEX/" + name); }
  std::string ShellFile(const std::string& name) const { return ReadHostFile(Shell(name)); }
  void PutShellFile(const std::string& name, const std::string& bytes) { WriteHostFile(Shell(name), bytes); }

  // Boots into the shell's menu and starts TX_ICON from it.
  void StartFromShellMenu() {
    machine::MachineConfig config;
    config.clockStartLocalUs = toolkit::testing::ModalPc::kMonday7March1994;
    config.mousePresent = true;
    machine::DriveConfig c = c_.Config();
    c.quotaBytes = quotaBytes_;
    config.drives = {c};
    if (d_) {
      machine::DriveConfig d = c_.Config('D');
      d.hostRoot = d_->Path();
      d.writeProtected = dWriteProtected_;
      d.quotaBytes = dQuotaBytes_;
      config.drives.push_back(d);
    }
    MakeMachine(config, RegisterIconUtility).Register("TALVEX", [this] {
      return std::make_unique<WatchedShell>(*this);
    });
    Type("3");
    Wait(1'500 * kMs);
  }

  // Move there, press, release heldUs later; the next step thenUs after the release.
  void Click(int x, int y, int button = 0, uint64_t thenUs = 500 * kMs, uint64_t heldUs = 80 * kMs) {
    BootedScenario::Click(x, y, button, heldUs + thenUs, heldUs);
  }
  // Esc leaves TX_ICON for the shell, which is started a second time.
  void LeaveToShell() {
    Key("Esc", 1'000 * kMs);
    Boot();
    EXPECT_EQ(shell_.starts, 2);
  }
  ::testing::AssertionResult TextAt(std::string_view text, int x, int y, int pitch, int ink, int scale = 1) {
    return SystemTextAt(*pc_, ShellFile("TALVEX2.FNT"), text, x, y, pitch, ink, scale);
  }
  // Status line text, drawn in the default text colour.
  ::testing::AssertionResult StatusIs(std::string_view text) { return TextAt(text, 25, 452, 9, 15); }
  // Board cell (c, r) by its middle pixel; with the grid on, its frame in 8.
  int CellColour(int c, int r) { return pc_->PixelIndex(CellX(c) + 4, CellY(r) + 4); }
  int WorkPixel(int c, int r) { return pc_->PixelIndex(kWorkLeft + c, kPreviewTop + r); }

  // The board and the Work preview show picture.
  ::testing::AssertionResult ShowsPicture(const toolkit::IconPixels& picture) {
    for (int r = 1; r <= 32; ++r) {
      for (int c = 1; c <= 32; ++c) {
        const int want = picture[static_cast<size_t>((r - 1) * 32 + c - 1)];
        if (CellColour(c, r) != want || WorkPixel(c, r) != want) {
          return ::testing::AssertionFailure()
                 << "pixel (" << c << "," << r << "): board " << CellColour(c, r) << ", preview "
                 << WorkPixel(c, r) << ", not " << want;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  // The board read back cell by cell.
  toolkit::IconPixels BoardPicture() {
    toolkit::IconPixels picture{};
    for (int r = 1; r <= 32; ++r) {
      for (int c = 1; c <= 32; ++c)
        picture[static_cast<size_t>((r - 1) * 32 + c - 1)] = static_cast<uint8_t>(CellColour(c, r));
    }
    return picture;
  }
  // An icon file of the shell directory holding picture.
  void PutIcon(const std::string& name, const toolkit::IconPixels& picture) {
    const toolkit::IconImage image = toolkit::EncodeIconImage(picture);
    const std::vector<uint8_t> bytes = toolkit::MemoryImageFileBytes(0x1000, 0, image);
    PutShellFile(name, std::string(bytes.begin(), bytes.end()));
  }
  static constexpr int PaletteY(int colour) { return 168 + 17 * colour; }
  static constexpr int CellMiddleX(int c) { return CellX(c) + 4; }
  static constexpr int CellMiddleY(int r) { return CellY(r) + 4; }
  void PickColour(int colour) { Click(455, PaletteY(colour)); }
  // A press on cell (c1, r1), moves through the cells to (c2, r2), the release.
  void Drag(int c1, int r1, int c2, int r2) {
    Move(CellMiddleX(c1), CellMiddleY(r1), 50 * kMs);
    Button(true, 0, 100 * kMs);
    const int steps = 4;
    for (int i = 1; i <= steps; ++i) {
      Move(CellMiddleX(c1 + (c2 - c1) * i / steps), CellMiddleY(r1 + (r2 - r1) * i / steps), 80 * kMs);
    }
    Button(false, 0, 400 * kMs);
  }

  // D:, a second drive for the icons, when a test makes it.
  void MakeDriveD() { d_ = std::make_unique<machine::testing::TempDir>(); }
  std::filesystem::path OnD(const std::string& relative) const { return d_->Path() / relative; }

  toolkit::testing::LaidOutDrive c_;
  std::unique_ptr<machine::testing::TempDir> d_;
  bool dWriteProtected_ = false;
  std::optional<uint64_t> dQuotaBytes_;
  uint32_t quotaBytes_ = 4u << 20;
  ShellStart shell_;

 private:
  // The shell's menu at its first start, then a recorder.
  class WatchedShell : public machine::Program {
   public:
    explicit WatchedShell(IconScenario& scenario) : scenario_(scenario) {}
    void Run(machine::Machine& machine) override {
      ShellStart& shell = scenario_.shell_;
      if (++shell.starts == 1) {
        standins::ShellProgram().Run(machine);
        return;
      }
      shell.textMode = !machine.Vga().GraphicsMode();
      standins::DosApi dos(machine);
      const int drive = dos.CurrentDrive();
      const auto dir = dos.CurrentDirectory(drive);
      shell.place = std::string{static_cast<char>('A' + drive), ':', '\\'} + (dir ? *dir : "?");
    }

   private:
    IconScenario& scenario_;
  };
};

}  // namespace txpc::iconutil::testing
