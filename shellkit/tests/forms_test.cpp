// The converters behind the kit: text pictures, help records, console fonts.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "machine/testing/temp_dir.h"
#include "shellkit/tools/console_font.h"
#include "shellkit/tools/kit_forms.h"

namespace txpc::shellkit {
namespace {

// Gives 32 lines of 33 characters: the left column's colour, 31 times the fill, and a line feed.
// The tests cut off the first line with substr(33).
std::string Picture(char fill, char leftColumn) {
  std::string text;
  for (int y = 0; y < 32; ++y) {
    text += leftColumn + std::string(31, fill) + "\n";
  }
  return text;
}

// Colour 9 is binary 1001, so its bits fall in planes 0 and 3. The leftmost pixel is the highest
// bit of a byte, hence 0x80 in those planes and 0 in the others.
TEST(IconForm, LeftColumnOfColour9SetsPlanes0And3) {
  machine::Result<IconPixels, std::string> pixels = ParseIconPicture(Picture('0', '9'));
  ASSERT_TRUE(pixels) << pixels.Error();
  const Bytes file = IconFile(*pixels);
  ASSERT_EQ(file.size(), 525u);
  for (int y = 0; y < 32; ++y) {
    // Pixels start after 7 header bytes and two size words, and a row takes 4 planes of 4 bytes.
    // Row 31 starts at 507 and ends at 522; two more bytes make up the 525.
    const size_t row = 11 + static_cast<size_t>(y) * 16;
    EXPECT_EQ(file[row + 0], 0x80) << "plane 0, row " << y;
    EXPECT_EQ(file[row + 4], 0x00) << "plane 1, row " << y;
    EXPECT_EQ(file[row + 8], 0x00) << "plane 2, row " << y;
    EXPECT_EQ(file[row + 12], 0x80) << "plane 3, row " << y;
  }
  // Decoding must give back the same pixels, so the two directions are checked against each other.
  machine::Result<IconPixels, std::string> decoded = DecodeIconFile(file);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, *pixels);
}

TEST(IconForm, BadPicturesAreRefusedWithTheLine) {
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {Picture('0', '0').substr(33), "32 lines"},
      {Picture('0', 'G'), "line 1: colour 'G'"},
      {Picture('0', '0') + "00\n", "32 lines"},
      {std::string(32, '0') + "0\n" + Picture('0', '0').substr(33), "line 1: a line has 32 colours"},
  };
  for (const Case& c : cases) {
    machine::Result<IconPixels, std::string> pixels = ParseIconPicture(c.text);
    ASSERT_FALSE(pixels) << c.error;
    EXPECT_NE(pixels.Error().find(c.error), std::string::npos) << pixels.Error();
  }
  // Hexadecimal colours are accepted in either letter case.
  EXPECT_TRUE(ParseIconPicture(Picture('f', 'A')));
}

// The 10 characters of "Esc leaves" get 50 blanks, while a line of 60 needs none. The last 60
// blanks are the closing record, which HelpFile adds itself. CR LF and a bare LF both end a line.
TEST(HelpForm, LinesBecomePaddedRecordsAndOneBlankRecord) {
  machine::Result<Bytes, std::string> help = HelpFile("Esc leaves\r\n" + std::string(60, 'x') + "\n");
  ASSERT_TRUE(help) << help.Error();
  const std::string text(help->begin(), help->end());
  EXPECT_EQ(text, "Esc leaves" + std::string(50, ' ') + std::string(60, 'x') + std::string(60, ' '));
}

// A line of 61 is one over the record's width. A blank last line is refused because it would make
// a second blank record before the one that HelpFile appends.
TEST(HelpForm, OverlongLinesAndOtherFaultsFailTheBuild) {
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"short\n" + std::string(61, 'x') + "\n", "line 2: 61 characters"},
      {"tab\there\n", "line 1: a character"},
      {"text\n\n", "line 2: the last line is blank"},
  };
  for (const Case& c : cases) {
    machine::Result<Bytes, std::string> help = HelpFile(c.text);
    ASSERT_FALSE(help) << c.error;
    EXPECT_NE(help.Error().find(c.error), std::string::npos) << help.Error();
  }
}

class ConsoleFontTest : public testing::Test {
 protected:
  // Returns the path so that the call can stand inside LoadConsoleFont(...). The stream is closed
  // on return, so the loader sees the complete file.
  std::filesystem::path Write(const std::string& name, const Bytes& bytes) {
    std::ofstream out(dir_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return dir_ / name;
  }
  machine::testing::TempDir tmp_;
  std::filesystem::path dir_ = tmp_.Path();
};

void PutLe32(Bytes& bytes, uint32_t value) {
  // Low byte first: 32 becomes 20 00 00 00.
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

TEST_F(ConsoleFontTest, Psf2WithUnicodeTable) {
  Bytes bytes = {0x72, 0xB5, 0x4A, 0x86};
  // The values are version, header size, flags, glyph count, bytes per glyph, height and width.
  // With the 4 magic bytes they make up the 32 bytes that the second value states.
  for (uint32_t value : {0u, 32u, 1u, 2u, 16u, 16u, 8u}) PutLe32(bytes, value);  // 2 glyphs, table flag
  for (int glyph = 0; glyph < 2; ++glyph) {
    for (int row = 0; row < 16; ++row) bytes.push_back(static_cast<uint8_t>(glyph * 16 + row));
  }
  // Glyph 0: 'A' and the sequence A + ring; glyph 1: U+2591 in UTF-8.
  for (uint8_t b : {0x41, 0xFE, 0x41, 0xCC, 0x8A, 0xFF, 0xE2, 0x96, 0x91, 0xFF}) bytes.push_back(b);
  machine::Result<ConsoleFont, std::string> font = LoadConsoleFont(Write("two.psf", bytes));
  ASSERT_TRUE(font) << font.Error();
  ASSERT_EQ(font->glyphs.size(), 2u);
  // Rows are numbered through both glyphs, so the last row of glyph 1 is 1 * 16 + 15 = 31; an
  // offset error in the loader would change it.
  EXPECT_EQ(font->glyphs[1][15], 31);
  // In the table 0xFE opens a sequence and 0xFF ends a glyph's entry, so 'A' counts from its
  // single entry before the 0xFE.
  EXPECT_EQ(font->unicode.at(U'A'), 0);
  EXPECT_EQ(font->unicode.at(U'\u2591'), 1);
  EXPECT_EQ(font->unicode.count(U'\u030A'), 0u) << "a sequence names no single character";
}

TEST_F(ConsoleFontTest, Psf1OfEightRowsIsDoubled) {
  // A mode byte of 0 means 256 glyphs and no Unicode table; the last byte is the number of rows in
  // a glyph.
  Bytes bytes = {0x36, 0x04, 0x00, 8};
  for (int glyph = 0; glyph < 256; ++glyph) {
    for (int row = 0; row < 8; ++row) bytes.push_back(static_cast<uint8_t>(row + 1));
  }
  machine::Result<ConsoleFont, std::string> font = LoadConsoleFont(Write("eight.psf", bytes));
  ASSERT_TRUE(font) << font.Error();
  ASSERT_EQ(font->glyphs.size(), 256u);
  // Each of the 8 rows appears twice to fill 16. The glyphs are all alike, so 65 stands for any of
  // them.
  EXPECT_EQ(font->glyphs[65], (Glyph{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8}));
  EXPECT_TRUE(font->unicode.empty());
}

// The cases are a missing file, one without a font's magic, one that promises 256 glyphs of 16
// bytes but holds 3 bytes, and one with 19 rows a glyph and no glyph data.
TEST_F(ConsoleFontTest, WrongFilesAreRefused) {
  EXPECT_FALSE(LoadConsoleFont(dir_ / "missing.psf"));
  EXPECT_FALSE(LoadConsoleFont(Write("text.psf", Bytes{'h', 'e', 'l', 'l', 'o'})));
  EXPECT_FALSE(LoadConsoleFont(Write("short.psf", Bytes{0x36, 0x04, 0x00, 16, 1, 2, 3})));
  EXPECT_FALSE(LoadConsoleFont(Write("tall.psf", Bytes{0x36, 0x04, 0x00, 19})));
}

}  // namespace
}  // namespace txpc::shellkit
