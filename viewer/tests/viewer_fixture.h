#pragma once
// TX_VIEW alone on a headless machine: a laid-out drive C: with TX_VIEW.EXE's
// marker in \TALVEX, a mouse, LPT1 printing into a host file, keys and
// clicks at machine times, and the text screen captured at chosen moments
// while the viewer runs.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "machine/bios/keys.h"
#include "machine/bios/printers.h"
#include "machine/dos/dos.h"
#include "machine/dos/programs.h"
#include "machine/mouse/mouse.h"
#include "machine/testing/dos_test_support.h"
#include "machine/testing/headless_machine.h"
#include "machine/testing/temp_dir.h"
#include "toolkit/testing/program_run.h"
#include "viewer/text_viewer.h"

namespace txpc::viewer::testing {

using toolkit::testing::kMs;

// The 80x25 text screen at one moment: characters and attributes by row (1-25).
struct TextShot {
  std::vector<std::string> chars = std::vector<std::string>(26);
  std::vector<std::string> attributes = std::vector<std::string>(26);

  // The page's rows 2-24 with trailing blanks cut.
  std::vector<std::string> Page() const {
    std::vector<std::string> page;
    for (int row = 2; row <= 24; ++row) {
      std::string line = chars[static_cast<size_t>(row)];
      while (!line.empty() && line.back() == ' ') line.pop_back();
      page.push_back(line);
    }
    return page;
  }
};

// "line 1" to "line n", each ended by eol.
inline std::string NumberedLines(int first, int last, const std::string& eol = "\r\n") {
  std::string text;
  for (int k = first; k <= last; ++k) text += "line " + std::to_string(k) + eol;
  return text;
}

// The page the viewer shows of NumberedLines from line top on, with empty rows after last.
inline std::vector<std::string> NumberedPage(int top, int last = 1 << 30) {
  std::vector<std::string> page;
  for (int k = top; k < top + 23; ++k) page.push_back(k <= last ? "line " + std::to_string(k) : "");
  return page;
}

class ViewerTest : public ::testing::Test {
 protected:
  ViewerTest()
      : run_({RegisterTextViewer}, [this](machine::MachineConfig& config) {
          config.clockStartLocalUs = 0;
          machine::PrinterConfig lpt1;
          lpt1.file = printed_.Path() / "LPT1.OUT";
          config.printers[0] = lpt1;
        }) {}

  // A file in the root of C:, where TX_VIEW starts.
  void Write(const std::string& name, const std::string& bytes) { run_.C().Write(name, bytes); }

  // Runs TX_VIEW from its place on the laid-out drive with the command tail
  // until it ends; false when the machine switched itself off first.
  bool View(const std::string& tail) {
    const auto ended = run_.Start("C:\\TALVEX\\TX_VIEW.EXE", " " + tail);
    EXPECT_TRUE(ended.Ok());
    return ended.Ok() && ended->has_value() && (*ended)->code == 0;
  }

  void Key(uint64_t atUs, std::string_view name) { run_.Key(atUs, name); }
  // Keys one after another from atUs, stepUs apart; the time after the last.
  uint64_t Keys(uint64_t atUs, std::string_view name, int count, uint64_t stepUs = 30 * kMs) {
    for (int i = 0; i < count; ++i, atUs += stepUs) Key(atUs, name);
    return atUs;
  }
  // A left click on a text cell (row and column from 1), held for heldUs.
  void Click(uint64_t atUs, int row, int column, uint64_t heldUs = 60 * kMs) {
    run_.Hm().MoveAt(atUs, (column - 1) * 8 + 4, (row - 1) * 16 + 8);
    run_.Hm().PressAt(atUs, 0);
    run_.Hm().ReleaseAt(atUs + heldUs, 0);
  }
  // The screen as it is at the first poll at or after atUs.
  const TextShot& ShotAt(uint64_t atUs) {
    shots_.push_back(std::make_unique<TextShot>());
    TextShot* shot = shots_.back().get();
    run_.Hm().At(atUs, [shot](machine::Machine& pc) { *shot = Capture(pc); });
    return *shot;
  }
  void PrinterStateAt(uint64_t atUs, machine::PrinterState state) {
    run_.Hm().At(atUs, [state](machine::Machine& pc) { pc.Printers().SetState(0, state); });
  }

  static TextShot Capture(machine::Machine& pc) {
    TextShot shot;
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const auto off = static_cast<uint16_t>(((row - 1) * 80 + column - 1) * 2);
        shot.chars[static_cast<size_t>(row)].push_back(static_cast<char>(pc.Peek8(0xB800, off)));
        shot.attributes[static_cast<size_t>(row)].push_back(static_cast<char>(pc.Peek8(0xB800, off + 1)));
      }
    }
    return shot;
  }
  TextShot Screen() { return Capture(run_.Hm().Machine()); }

  std::string Printed() const {
    const std::filesystem::path file = printed_.Path() / "LPT1.OUT";
    if (!std::filesystem::exists(file)) return "";
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  txpc::machine::testing::TempDir printed_;
  toolkit::testing::ProgramRun run_;
  std::vector<std::unique_ptr<TextShot>> shots_;
};

}  // namespace txpc::viewer::testing
