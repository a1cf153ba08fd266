// The built kit files, checked by their bytes against the forms the programs
// read and against the sources in the repository.

#include "shellkit/kit_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shellkit/tools/console_font.h"
#include "shellkit/tools/kit_forms.h"

namespace txpc::shellkit {
namespace {

// An unknown name is recorded as a failure and gives an empty span. Tests that index the bytes
// directly therefore ASSERT the size first.
std::span<const uint8_t> Kit(const std::string& name) {
  for (const KitFile& file : KitFiles()) {
    if (file.name == name) {
      return file.bytes;
    }
  }
  ADD_FAILURE() << name << " is not in the kit";
  return {};
}

// Low byte first, and the shift binds before the "|": the bytes 00 10 give 4096.
int Word(std::span<const uint8_t> bytes, size_t at) { return bytes[at] | bytes[at + 1] << 8; }

// Icon numbers have two digits, so 9 gives TALVEX09.ICN and 10 gives TALVEX10.ICN; font names have
// no such zero.
std::string IconName(int number) {
  return (number < 10 ? "TALVEX0" : "TALVEX") + std::to_string(number) + ".ICN";
}

std::string Source(const std::string& relative) {
  const char* root = std::getenv("TXPC_SOURCE_DIR");
  EXPECT_NE(root, nullptr) << "TXPC_SOURCE_DIR names the source tree";
  // Without the variable the failure is already recorded, and "." keeps a path from being built
  // out of a null pointer.
  std::ifstream in(std::filesystem::path(root ? root : ".") / "shellkit" / relative, std::ios::binary);
  EXPECT_TRUE(in) << relative;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Colour of pixel (x, y) read straight from the planes: the bits of planes
// 0 to 3 are the bits 0 to 3 of the colour.
int IconPixel(std::span<const uint8_t> file, int x, int y) {
  int colour = 0;
  for (int plane = 0; plane < 4; ++plane) {
    // Skips 7 header bytes and two size words; each row then holds 4 bytes for each plane in turn.
    // For x = 9, y = 2, plane 1 this is 11 + 9 * 4 + 1 = byte 48, and the pixel is bit 6 of it.
    const uint8_t bits = file[7 + 4 + (y * 4 + plane) * 4 + x / 8];
    colour |= ((bits >> (7 - x % 8)) & 1) << plane;
  }
  return colour;
}

TEST(KitFonts, EveryFontIsAMemoryImageOf4096Bytes) {
  // Collects the distinct glyph tables; two equal fonts would leave fewer than 16.
  std::set<std::vector<uint8_t>> tables;
  for (int number = 1; number <= 16; ++number) {
    SCOPED_TRACE("TALVEX" + std::to_string(number) + ".FNT");
    const std::span<const uint8_t> file = Kit("TALVEX" + std::to_string(number) + ".FNT");
    ASSERT_EQ(file.size(), 7u + 4096u);
    EXPECT_EQ(file[0], 0xFD);
    // The word at 5 is the length of the data after the 7 header bytes: 256 glyphs of 16 rows.
    EXPECT_EQ(Word(file, 5), 4096);
    const std::span<const uint8_t> glyphs = file.subspan(7);
    // The end index code * 16 + 16 must stay inside the 4096 bytes. The highest code used is 251,
    // which ends at 4032.
    auto blank = [&](int code) {
      return std::all_of(&glyphs[code * 16], &glyphs[code * 16 + 16], [](uint8_t row) { return row == 0; });
    };
    // The programs write letters, the shade 177 of their backgrounds, the
    // double-line box of the exit screen, arrows and the tag mark 251.
    for (int code : {int{'A'}, int{'z'}, int{'0'}, int{'?'}, 177, 201, 205, 187, 24, 25, 26, 251}) {
      EXPECT_FALSE(blank(code)) << "code " << code;
    }
    EXPECT_TRUE(blank(' '));
    // Code 0 must be as empty as the blank.
    EXPECT_TRUE(blank(0));
    tables.emplace(glyphs.begin(), glyphs.end());
  }
  EXPECT_EQ(tables.size(), 16u) << "two font files hold the same glyphs";
}

// Reads a glyph from its place in the file: 'g' is 103, so its rows start at 7 + 1648 = 1655.
Glyph KitGlyph(int fontNumber, int code) {
  const std::span<const uint8_t> file = Kit("TALVEX" + std::to_string(fontNumber) + ".FNT");
  Glyph glyph{};
  std::copy_n(&file[7 + code * 16], 16, glyph.begin());
  return glyph;
}

// Looks the glyph up by Unicode character in the font it was taken from, independently of its
// place in that font.
Glyph SourceGlyph(const std::string& fontName, char32_t codePoint) {
  machine::Result<ConsoleFont, std::string> font =
      LoadConsoleFont(std::filesystem::path(TXPC_CONSOLE_FONTS_DIR) / fontName);
  EXPECT_TRUE(font) << font.Error();
  EXPECT_EQ(font->unicode.count(codePoint), 1u) << fontName;
  return font->glyphs[static_cast<size_t>(font->unicode.at(codePoint))];
}

// Code page 437 order: through a Unicode table, from a font's own places in
// the ranges it holds in that order, and from the fallback font elsewhere.
TEST(KitFonts, GlyphsStandInCodePage437Order) {
  // 0xC9 is the double-line upper left corner in code page 437, U+2554 in Unicode; 0xB1 is the
  // medium shade, U+2592.
  EXPECT_EQ(KitGlyph(2, 0xC9), SourceGlyph("LatArCyrHeb-16.psf.gz", U'\u2554'));
  EXPECT_EQ(KitGlyph(2, 0xB1), SourceGlyph("LatArCyrHeb-16.psf.gz", U'\u2592'));
  EXPECT_EQ(KitGlyph(2, 'g'), SourceGlyph("LatArCyrHeb-16.psf.gz", U'g'));
  machine::Result<ConsoleFont, std::string> altb =
      LoadConsoleFont(std::filesystem::path(TXPC_CONSOLE_FONTS_DIR) / "altb-8x16.psf.gz");
  ASSERT_TRUE(altb);
  // This font is compared by its own index, with no Unicode lookup, for codes where its order
  // agrees with code page 437.
  EXPECT_EQ(KitGlyph(6, 'g'), altb->glyphs['g']);
  EXPECT_EQ(KitGlyph(6, 0xCD), altb->glyphs[0xCD]);
  EXPECT_EQ(KitGlyph(6, 0x82), SourceGlyph("default8x16.psf.gz", U'\u00E9'))
      << "e acute is Cyrillic in that font";
  // Shows that the fallback made a difference: the font's own glyph at this place is another one.
  EXPECT_NE(KitGlyph(6, 0x82), altb->glyphs[0x82]);
}

TEST(KitFonts, NoLeadingZeroInTheNames) {
  const std::span<const KitFile> files = KitFiles();
  EXPECT_TRUE(std::none_of(files.begin(), files.end(),
                           [](const KitFile& file) { return file.name == "TALVEX03.FNT"; }));
  // 7 header bytes and 4096 of glyphs.
  EXPECT_EQ(Kit("TALVEX3.FNT").size(), 4103u);
}

TEST(KitIcons, EveryIconIs525BytesOfHeaderSizesPlanesAndTwoZeros) {
  for (int number = 1; number <= 54; ++number) {
    SCOPED_TRACE(IconName(number));
    const std::span<const uint8_t> file = Kit(IconName(number));
    ASSERT_EQ(file.size(), 525u);
    EXPECT_EQ(file[0], 0xFD);
    // The length word counts what follows the 7 header bytes: 4 bytes of sizes, 512 of planes and
    // the 2 closing zeros.
    EXPECT_EQ(Word(file, 5), 518);
    EXPECT_EQ(Word(file, 7), 32);
    EXPECT_EQ(Word(file, 9), 32);
    EXPECT_EQ(file[523], 0);
    EXPECT_EQ(file[524], 0);
  }
}

TEST(KitIcons, PicturesDecodeToTheirTextPicturesAndDiffer) {
  std::set<std::vector<int>> pictures;
  for (int number = 1; number <= 54; ++number) {
    SCOPED_TRACE(IconName(number));
    const std::span<const uint8_t> file = Kit(IconName(number));
    ASSERT_EQ(file.size(), 525u);
    const std::string name = IconName(number);
    machine::Result<IconPixels, std::string> drawn =
        ParseIconPicture(Source("icons/" + name.substr(0, 8) + ".txt"));
    ASSERT_TRUE(drawn) << drawn.Error();
    std::vector<int> decoded;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        // IconPixel reads the planes itself and does not use DecodeIconFile, so a mistake shared
        // by the kit's encoder and decoder would still show.
        decoded.push_back(IconPixel(file, x, y));
        ASSERT_EQ(decoded.back(), (*drawn)[static_cast<size_t>(y * 32 + x)]) << "pixel " << x << "," << y;
      }
    }
    // Equal pictures fall together in the set, so its size shows any duplicate.
    pictures.insert(decoded);
  }
  EXPECT_EQ(pictures.size(), 54u) << "two icons show the same picture";
}

TEST(KitHelp, RecordsOf60CharactersEndingInOneBlankRecord) {
  for (std::string program : {"TX_UTIL", "TX_WORD", "TX_ICON", "TX_PHON"}) {
    SCOPED_TRACE(program);
    const std::span<const uint8_t> file = Kit(program + ".HLP");
    ASSERT_EQ(file.size() % 60, 0u);
    // More than 21 records of 60, so at least 22.
    ASSERT_GT(file.size(), 21u * 60u) << "more than one page of help";
    const std::string text(file.begin(), file.end());
    EXPECT_EQ(text.substr(text.size() - 60), std::string(60, ' '));
    // The record before the last must hold text, so the blank one is single.
    EXPECT_NE(text.substr(text.size() - 120, 60), std::string(60, ' ')) << "only one blank record at the end";
    EXPECT_EQ(text.find_first_of("\r\n\t"), std::string::npos);
    // Each record is its source line, padded with blanks.
    std::istringstream source(Source("help/" + program + ".txt"));
    std::string line;
    // Source line n must be record n, with none dropped or joined. getline removes only the line
    // feed, so a source with CR LF endings would not match.
    for (size_t record = 0; std::getline(source, line); ++record) {
      // The padding is computed without a sign, so a source line must not exceed 60 characters;
      // HelpFile refuses longer ones.
      EXPECT_EQ(text.substr(record * 60, 60), line + std::string(60 - line.size(), ' '))
          << "record " << record + 1;
    }
  }
}

}  // namespace
}  // namespace txpc::shellkit
