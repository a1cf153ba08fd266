// The command menu's block commands in TX_WORD: a block marked with Shift and
// the arrows before F1, then Copy Block, Delete Block, Paste Buffer and Print
// Buffer from the menu; the file's bytes and the printer's afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/word_processor.h"
#include "machine/bios/keys.h"
#include "machine/testing/headless_machine.h"
#include "machine/testing/temp_dir.h"
#include "toolkit/testing/program_run.h"
#include "toolkit/testing/toolkit_fixture.h"

namespace txpc::editor::testing {
namespace {

using toolkit::testing::kMs;
using toolkit::testing::ReadHostFile;
using toolkit::testing::WriteHostFile;

// TX_WORD on a laid-out C: with LPT1 printing into a host file.
class MenuBlocksTest : public ::testing::Test {
 protected:
  std::filesystem::path Host(const std::string& name) const { return run_.C().Host(name); }

  // Keys 150 ms apart; a "Shift-" key with the Shift key held round it.
  uint64_t Keys(uint64_t atUs, const std::vector<std::string_view>& names) {
    for (const std::string_view name : names) {
      if (name.starts_with("Shift-")) {
        run_.Hm().KeyAt(atUs - 10 * kMs, *machine::ParseKeyName("Shift"));
        run_.Hm().KeyUpAt(atUs + 30 * kMs, machine::Key::kLeftShift);
      }
      run_.Key(atUs, name);
      atUs += 150 * kMs;
    }
    return atUs;
  }
  // Edits REPORT.TXT with the keys, then leaves with a save.
  std::string Edit(const std::string& text, const std::vector<std::string_view>& keys) {
    WriteHostFile(Host("REPORT.TXT"), text);
    const uint64_t t = Keys(500 * kMs, keys);
    Keys(t + 300 * kMs, {"Escape", "Enter", "Enter"});
    const auto ended = run_.Start("C:\\TALVEX\\TX_WORD.EXE", " REPORT.TXT");
    EXPECT_TRUE(ended.Ok() && ended->has_value());
    return ReadHostFile(Host("REPORT.TXT"));
  }
  std::string Printed() const {
    return std::filesystem::exists(printer_.Path() / "lpt1.prn") ? ReadHostFile(printer_.Path() / "lpt1.prn")
                                                                 : std::string();
  }

  machine::testing::TempDir printer_;
  toolkit::testing::ProgramRun run_{{RegisterWordProcessor}, [this](machine::MachineConfig& config) {
                                      machine::PrinterConfig lpt1;
                                      lpt1.file = printer_.Path() / "lpt1.prn";
                                      config.printers[0] = lpt1;
                                    }};
};

const std::vector<std::string_view> kMarkThree = {"Shift-Right", "Shift-Right", "Shift-Right"};

std::vector<std::string_view> Then(std::vector<std::string_view> keys,
                                   const std::vector<std::string_view>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

TEST_F(MenuBlocksTest, CopyBlockThenPasteBuffer) {
  // Copied from the menu, pasted from it behind the line's end.
  EXPECT_EQ(Edit("abcdef\r\n", Then(kMarkThree, {"F1", "L", "End", "F1", "N"})), "abcdef abc\r\n");
}

TEST_F(MenuBlocksTest, DeleteBlockCutsTheMarkedColumns) {
  EXPECT_EQ(Edit("abcdef\r\nghijkl\r\n", Then(kMarkThree, {"Shift-Down", "F1", "M"})), "def\r\njkl\r\n");
}

TEST_F(MenuBlocksTest, PrintBufferPrintsTheCopiedBlock) {
  Edit("abcdef\r\n", Then(kMarkThree, {"F1", "L", "F1", "O"}));
  // The readiness test's blank and backspace, then the row and CR LF.
  EXPECT_EQ(Printed(), " \babc\r\n");
}

}  // namespace
}  // namespace txpc::editor::testing
