/*
 * Checks that a script's until-text step can recognise text drawn in a font that is not the ROM's.
 * The fixture writes a mirrored font to a file, and a small program paints "Ready" with the same
 * glyphs in graphics mode. Each test then runs a script against that program and judges the exit
 * code and error text, with the font named, left out or unreadable.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "host/session.h"
#include "host/tests/program_script.h"
#include "machine/machine.h"
#include "machine/testing/temp_dir.h"
#include "machine/vga/rom_fonts.h"

namespace txpc::host {
namespace {

namespace fs = std::filesystem;

// A font of its own: the ROM's 8x16 glyphs mirrored left to right, so only a
// search in this font finds what is drawn in it.
std::vector<uint8_t> MirroredFont() {
  std::vector<uint8_t> font(machine::RomFont8x16().begin(), machine::RomFont8x16().end());
  for (uint8_t& row : font) {
    uint8_t mirrored = 0;
    // Bit n moves to bit 7-n, so a row of FCh becomes 3Fh.
    for (int bit = 0; bit < 8; ++bit)
      mirrored = static_cast<uint8_t>(mirrored | ((row >> bit) & 1) << (7 - bit));
    row = mirrored;
  }
  return font;
}

// Mode 12h, then "Ready" in yellow in the mirrored font at byte column 10, row 100,
// written through the map mask.
class DrawsInItsFont : public machine::Program {
 public:
  void Run(machine::Machine& machine) override {
    machine::Regs mode;
    mode.ax = 0x0012;
    machine.Int(0x10, mode);
    machine.Out16(0x3C4, 0x0E02);  // map mask: planes 1-3, colour 14
    const std::vector<uint8_t> font = MirroredFont();
    const std::string text = "Ready";
    for (size_t i = 0; i < text.size(); ++i) {
      for (int row = 0; row < 16; ++row) {
        // A screen row is 80 bytes and a glyph is one byte wide, so "R" starts at offset 100 * 80
        // + 10 = 8010 and "e" at 8011. Its rows come from font offset 52h * 16 = 1312 onwards.
        machine.Poke8(0xA000, static_cast<uint16_t>((100 + row) * 80 + 10 + i),
                      font[static_cast<uint8_t>(text[i]) * 16 + row]);
      }
    }
    // The program never returns: the text stays on screen while the script looks for it, and the
    // session has to end the run.
    for (;;) {
      machine::Regs poll;
      poll.ax = 0x0100;
      machine.Int(0x16, poll);
    }
  }
};

class GraphicsTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A memory image: FDh, segment, offset, length 4096, then the glyphs.
    std::ofstream out(dir_ / "MIRROR.FNT", std::ios::binary);
    const std::vector<uint8_t> font = MirroredFont();
    // Words are stored low byte first: 00 A0 is segment A000h, and 00 10 is 1000h, which is 256
    // glyphs of 16 bytes.
    const uint8_t header[7] = {0xFD, 0x00, 0xA0, 0x00, 0x00, 0x00, 0x10};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    out.write(reinterpret_cast<const char*>(font.data()), static_cast<std::streamsize>(font.size()));
  }

  std::pair<int, std::string> Run(const std::string& script) {
    const ScriptOutcome outcome = RunProgramScript(
        dir_, "FONTTEST", [] { return std::make_unique<DrawsInItsFont>(); }, script);
    return {outcome.exitCode, outcome.error};
  }

  // Must stay declared before dir_, whose initialiser calls Path() on it.
  machine::testing::TempDir tmp_;
  fs::path dir_ = tmp_.Path();
};

// The poweroff exit code proves the match, since a failed until-text would end the script before
// its last line.
TEST_F(GraphicsTextTest, UntilTextFindsGlyphsOfTheFontTheScriptNames) {
  const auto [code, error] =
      Run("until-text \"Ready\" 2s " + (dir_ / "MIRROR.FNT").string() + "\npoweroff\n");
  EXPECT_EQ(code, kExitPoweredOff) << error;
}

// The script needs no poweroff, because the step is expected to time out after 2 s and end the run
// itself.
TEST_F(GraphicsTextTest, WithoutTheFontTheTextIsNotSeen) {
  const auto [code, error] = Run("until-text \"Ready\" 2s\n");
  EXPECT_EQ(code, kExitScriptFailed);
  EXPECT_NE(error.find("\"Ready\" did not appear"), std::string::npos) << error;
  EXPECT_NE(
      error.find("(looked in the ROM's 8x8, 8x14 and 8x16 fonts, glyphs 8, 9, 10 or 16 pixels apart, in "
                 "single and double height)"),
      std::string::npos)
      << error;
}

// Tries a file that does not exist, then the directory itself, which has an error of its own. Each
// run starts a new session over the same drive directory.
TEST_F(GraphicsTextTest, AMissingOrShortFontFailsTheScript) {
  const auto [code, error] = Run("until-text \"Ready\" 2s " + (dir_ / "NONE.FNT").string() + "\n");
  EXPECT_EQ(code, kExitScriptFailed);
  EXPECT_NE(error.find("cannot read the font"), std::string::npos) << error;
  const auto [dirCode, dirError] = Run("until-text \"Ready\" 2s " + dir_.string() + "\n");
  EXPECT_EQ(dirCode, kExitScriptFailed);
  EXPECT_EQ(dirError, "script line 1: cannot read the font " + dir_.string() + ": it is a directory");
}

}  // namespace
}  // namespace txpc::host
