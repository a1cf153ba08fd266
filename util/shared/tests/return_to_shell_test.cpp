/*
 * Runs ReturnToShell as a program inside a headless machine and compares the whole text memory,
 * byte by byte, with a screen built here without the production drawing code. The fixture
 * registers a fake TALVEX program that copies the text screen as it starts and ends with code 4. A
 * filled shellScreen_ therefore shows that the shell was started, and its contents show what stood
 * on the screen at that moment. PutShellIn decides where TALVEX.EXE lies, and Leave starts from a
 * painted graphics screen.
 */
#include "util/shared/return_to_shell.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "machine/dos/programs.h"
#include "machine/testing/headless_machine.h"
#include "machine/testing/lambda_program.h"
#include "toolkit/testing/toolkit_fixture.h"

namespace txpc::util {
namespace {

using toolkit::testing::TempDir;
using toolkit::testing::WriteHostFile;

constexpr int kCells = 80 * 25;

// The text screen's bytes: character and attribute of each cell, row by row.
std::string TextMemory(machine::Machine& pc) {
  // Two bytes a cell from B800:0000, the character at the even offset and its attribute at the odd
  // one, so 4,000 bytes for 2,000 cells.
  std::string bytes;
  for (uint16_t offset = 0; offset < 2 * kCells; ++offset)
    bytes.push_back(static_cast<char>(pc.Peek8(0xB800, offset)));
  return bytes;
}

// The exit screen as it must stand in text memory.
std::string ExitScreen(uint8_t textColour, uint8_t backgroundColour) {
  // Later puts overwrite earlier ones, so the order is shades, then box, then message. The two
  // dashed rows and rows 2 to 24 of shades together cover all 2,000 cells.
  std::vector<std::pair<char, uint8_t>> cells(kCells);
  const auto put = [&](int row, int column, const std::string& text, uint8_t colour) {
    // Rows and columns count from 1: row 10, column 22 is cell 9 * 80 + 21 = 741.
    for (std::size_t i = 0; i < text.size(); ++i) cells[(row - 1) * 80 + column - 1 + i] = {text[i], colour};
  };
  put(1, 1, std::string(80, '-'), textColour);
  const std::string shades = "\xB0\xB1\xB2\xB1";
  for (int row = 2; row <= 24; ++row) {
    for (int column = 1; column <= 80; ++column)
      put(row, column, shades.substr((column - 1) % 4, 1), backgroundColour);
  }
  // A blank, an edge, 33 fill characters, an edge and a blank take columns 22 to 58.
  put(10, 22, " \xC9" + std::string(33, '\xCD') + "\xBB ", backgroundColour);
  for (int row = 11; row <= 13; ++row)
    put(row, 22, " \xBA" + std::string(33, ' ') + "\xBA ", backgroundColour);
  put(14, 22, " \xC8" + std::string(33, '\xCD') + "\xBC ", backgroundColour);
  put(25, 1, std::string(80, '-'), textColour);
  // The 27 characters take columns 27 to 53, leaving three blanks to either edge of the box. It
  // must come after row 12 of the box, which would wipe it.
  put(12, 27, "Working.     Please WAIT !!", textColour);
  std::string bytes;
  for (const auto& [c, colour] : cells) {
    bytes.push_back(c);
    // The colour alone is the attribute byte, since the background is black (0).
    bytes.push_back(static_cast<char>(colour));
  }
  return bytes;
}

// A cleared text screen in one colour with firstRow at its top left.
std::string ClearedScreenWith(const std::string& firstRow, uint8_t colour) {
  std::string bytes;
  for (int cell = 0; cell < kCells; ++cell) {
    const bool written = cell < static_cast<int>(firstRow.size());
    bytes.push_back(written ? firstRow[static_cast<std::size_t>(cell)] : ' ');
    bytes.push_back(static_cast<char>(colour));
  }
  return bytes;
}

class ReturnToShellTest : public ::testing::Test {
 protected:
  ReturnToShellTest() : hm_(Config()) {
    std::filesystem::create_directories(dir_.Path() / "C" / "TALVEX");
    // The name must match the marker that PutShellIn writes into TALVEX.EXE.
    hm_.Machine().Dos().Programs().Register("TALVEX", [this] {
      return std::make_unique<machine::testing::LambdaProgram>([this](machine::Machine& pc) {
        shellScreen_ = TextMemory(pc);
        runtime::Runtime rt(pc);
        // ReturnToShell itself ends with 0, so a 4 can be told apart as the shell's code.
        rt.End(4);
      });
    });
  }

  machine::MachineConfig Config() {
    machine::MachineConfig config;
    // The first factor is 64 bits wide because the product, 9,000 days in microseconds, does not
    // fit in 32.
    config.clockStartLocalUs = int64_t{1'000'000} * 86'400 * 9000;
    machine::DriveConfig c;
    c.letter = 'C';
    c.hostRoot = dir_.Path() / "C";
    std::filesystem::create_directories(c.hostRoot);
    config.drives = {c};
    return config;
  }

  void PutShellIn(const std::string& hostDir) {
    WriteHostFile(dir_.Path() / "C" / hostDir / "TALVEX.EXE", machine::ProgramMarker("TALVEX"));
  }

  // Runs a program that draws in the graphics mode and returns to the shell
  // from the directory dosDir; how it ended.
  machine::ExitStatus Leave(const toolkit::ShellSettings& settings, MissingShell missing,
                            const std::string& dosDir) {
    machine::ExitStatus status;
    hm_.Run([&](machine::Machine& pc) {
      status = machine::testing::RunAsProgram(pc, [&](machine::Machine& program) {
        auto kit = toolkit::Toolkit::Create(program);
        if (!kit) throw std::runtime_error("no memory for the toolkit");
        runtime::Runtime rt(program);
        rt.Screen().SetMode(machine::VideoMode::kGraphics640x480);
        // Leaves a full graphics screen behind, so the mode change has something to undo.
        rt.Graphics().Line(0, 0, 639, 479, 14, runtime::LineShape::kFilledBox);
        rt.Files().ChDir(dosDir);
        toolkit::ProgramContext ctx{program, **kit, rt};
        ReturnToShell(ctx, settings, missing);
      });
    });
    return status;
  }

  static toolkit::ShellSettings Settings(std::string textColour, int16_t backgroundColour) {
    toolkit::ShellSettings settings;
    settings.textColour = std::move(textColour);
    settings.backgroundColour = backgroundColour;
    return settings;
  }

  // Must be declared before hm_: Config() uses the directory while hm_ is being constructed.
  TempDir dir_;
  machine::HeadlessMachine hm_;
  std::optional<std::string> shellScreen_;
};

TEST_F(ReturnToShellTest, DrawsTheExitScreenAndStartsTheShellInThePlaceOfTheProgram) {
  struct Case {
    std::string textColour;
    int16_t backgroundColour;
    uint8_t shownTextColour;
    MissingShell missing;
  };
  // Text colour 0 would be black on black and is shown as 8. The last case shows that kEndSilently
  // draws the same screen when the shell is there.
  const std::vector<Case> cases = {
      {"14", 1, 14, MissingShell::kSayCantFind},
      {"0", 9, 8, MissingShell::kSayCantFind},
      {"3", 8, 3, MissingShell::kEndSilently},
  };
  PutShellIn("TALVEX");
  for (const Case& c : cases) {
    SCOPED_TRACE("text colour " + c.textColour);
    // Drops the previous case's screen, which would otherwise pass for a new start of the shell.
    shellScreen_.reset();
    const machine::ExitStatus status =
        Leave(Settings(c.textColour, c.backgroundColour), c.missing, "C:\\TALVEX");
    ASSERT_TRUE(shellScreen_.has_value()) << "the shell was not started";
    EXPECT_EQ(*shellScreen_, ExitScreen(c.shownTextColour, static_cast<uint8_t>(c.backgroundColour)));
    EXPECT_EQ(status.code, 4) << "the program ends as the shell does";
    EXPECT_FALSE(hm_.Machine().Vga().GraphicsMode());
  }
}

TEST_F(ReturnToShellTest, WithoutTheShellInTheCurrentDirectoryTheProgramSaysSoOrEndsSilently) {
  PutShellIn("");  // C:\TALVEX.EXE: not where the program looks
  struct Case {
    MissingShell missing;
    std::string firstRow;
    uint8_t colour;  // the exit screen's text colour, or the mode set's grey
  };
  // With the message, the screen is cleared after the exit screen set colour 14, so even the
  // blanks carry 14. The silent end comes before any colour is set and keeps 7.
  for (const Case& c : {Case{MissingShell::kSayCantFind, "Can't find TALVEX.EXE file !!", 14},
                        Case{MissingShell::kEndSilently, "", 7}}) {
    SCOPED_TRACE(c.firstRow);
    const machine::ExitStatus status = Leave(Settings("14", 1), c.missing, "C:\\TALVEX");
    EXPECT_FALSE(shellScreen_.has_value());
    EXPECT_EQ(status.code, 0);
    EXPECT_EQ(TextMemory(hm_.Machine()), ClearedScreenWith(c.firstRow, c.colour));
  }
}

}  // namespace
}  // namespace txpc::util
