/*
 * Loads a console font file into memory and turns it into 16-row glyphs plus a map from characters
 * to glyphs. LoadConsoleFont unpacks the file, picks a parser from its first bytes and puts the
 * path in front of a parser's error. Each parser checks its header, has ReadGlyphs fill the glyph
 * list, and only then reads the Unicode table, because the table readers take the number of glyphs
 * as their limit. When several glyphs claim one character, the first keeps it.
 */
#include "shellkit/tools/console_font.h"

#include <zlib.h>

#include <cstring>
#include <memory>
#include <optional>

namespace txpc::shellkit {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint8_t kPsf1Has512 = 0x01;
constexpr uint8_t kPsf1HasTable = 0x02;
constexpr uint8_t kPsf1HasSequences = 0x04;
constexpr uint32_t kPsf2HasTable = 0x01;

// gzread also reads files that are not compressed, unchanged.
machine::Result<Bytes, std::string> ReadUnpacked(const std::filesystem::path& path) {
  // The deleter closes the file on every way out, including the error returns below.
  std::unique_ptr<gzFile_s, decltype(&gzclose)> file(gzopen(path.c_str(), "rb"), &gzclose);
  if (!file) {
    return machine::Fail("cannot open " + path.string());
  }
  Bytes bytes;
  uint8_t chunk[65536];
  for (;;) {
    // Returns the number of unpacked bytes, 0 at the end of the file and a negative number on
    // failure, so a short count is not yet the end.
    const int count = gzread(file.get(), chunk, sizeof chunk);
    if (count < 0) {
      return machine::Fail("cannot read " + path.string());
    }
    if (count == 0) {
      return bytes;
    }
    bytes.insert(bytes.end(), chunk, chunk + count);
  }
}

// The caller makes sure that four bytes are there; ParsePsf2 checks for 32 first. The top byte is
// cast because a uint8_t is promoted to int, where a value of 80h or more would be shifted into
// the sign bit.
uint32_t Le32(const Bytes& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// Glyphs of fewer rows are fitted to 16: a font of 8 rows or fewer has each
// row doubled, a taller one is centred between blank rows.
bool ReadGlyphs(const Bytes& bytes, size_t at, size_t count, size_t height, ConsoleFont& font) {
  if (bytes.size() < at + count * height) {
    return false;
  }
  // A font of 8 rows fills all 16 when doubled. One of 14 gets top = 1 and fills rows 1 to 14; one
  // of 15 gets top = 0 and leaves only the last row blank.
  const bool doubled = height * 2 <= kGlyphRows;
  const size_t top = doubled ? 0 : (kGlyphRows - height) / 2;
  // Every glyph starts as zeros, which is what makes the rows not written below blank.
  font.glyphs.assign(count, Glyph{});
  for (size_t i = 0; i < count; ++i) {
    for (size_t row = 0; row < height; ++row) {
      const uint8_t bits = bytes[at + i * height + row];
      if (doubled) {
        font.glyphs[i][2 * row] = bits;
        font.glyphs[i][2 * row + 1] = bits;
      } else {
        font.glyphs[i][top + row] = bits;
      }
    }
  }
  return true;
}

// PSF1 table: for each glyph 16-bit code points, FFFEh before sequences,
// FFFFh after the glyph's entry. Sequences say nothing about single characters.
void ReadPsf1Table(const Bytes& bytes, size_t at, ConsoleFont& font) {
  int glyph = 0;
  bool inSequence = false;
  // Stops at the last whole 16-bit value or after the last glyph, so a table that is cut short
  // simply maps fewer characters.
  for (; at + 1 < bytes.size() && glyph < static_cast<int>(font.glyphs.size()); at += 2) {
    const char32_t value = bytes[at] | bytes[at + 1] << 8;
    if (value == 0xFFFF) {
      ++glyph;
      inSequence = false;
    } else if (value == 0xFFFE) {
      inSequence = true;
    } else if (!inSequence) {
      // emplace leaves an existing entry alone, so the first glyph listed for a character wins.
      font.unicode.emplace(value, glyph);
    }
  }
}

// Decodes one UTF-8 character at `at`, moving past it; nullopt for a bad byte.
std::optional<char32_t> NextUtf8(const Bytes& bytes, size_t& at) {
  // The caller guarantees that at least one byte is left at this position.
  const uint8_t lead = bytes[at++];
  int more = lead < 0x80             ? 0
             : (lead & 0xE0) == 0xC0 ? 1
             : (lead & 0xF0) == 0xE0 ? 2
             : (lead & 0xF8) == 0xF0 ? 3
                                     : -1;
  if (more < 0) {
    return std::nullopt;
  }
  // The mask keeps the lead byte's payload: 1Fh, 0Fh or 07h for one, two or three further bytes.
  // C3h A9h gives 3, then 3 << 6 | 29h = E9h.
  char32_t value = more == 0 ? lead : lead & (0x3F >> more);
  for (; more > 0; --more) {
    if (at >= bytes.size() || (bytes[at] & 0xC0) != 0x80) {
      return std::nullopt;
    }
    value = value << 6 | (bytes[at++] & 0x3F);
  }
  return value;
}

// PSF2 table: UTF-8 characters for each glyph, FEh before sequences, FFh after.
machine::Result<machine::Done, std::string> ReadPsf2Table(const Bytes& bytes, size_t at, ConsoleFont& font) {
  int glyph = 0;
  bool inSequence = false;
  while (at < bytes.size() && glyph < static_cast<int>(font.glyphs.size())) {
    // FFh and FEh cannot occur in UTF-8, so they can be told apart from characters before any
    // decoding.
    if (bytes[at] == 0xFF) {
      ++glyph;
      inSequence = false;
      ++at;
    } else if (bytes[at] == 0xFE) {
      inSequence = true;
      ++at;
    } else {
      // Characters inside a sequence are decoded too, although they are not stored, because that
      // is how the position gets past them.
      const std::optional<char32_t> value = NextUtf8(bytes, at);
      if (!value) {
        return machine::Fail(std::string("bad UTF-8 in the Unicode table"));
      }
      if (!inSequence) {
        font.unicode.emplace(*value, glyph);
      }
    }
  }
  return machine::Done{};
}

// Reads bytes 2 and 3 unchecked, relying on LoadConsoleFont to pass at least four bytes.
machine::Result<ConsoleFont, std::string> ParsePsf1(const Bytes& bytes) {
  const uint8_t mode = bytes[2];
  const size_t height = bytes[3];
  if (height == 0 || height > kGlyphRows) {
    return machine::Fail("glyphs are " + std::to_string(height) + " rows high, more than 16");
  }
  ConsoleFont font;
  const size_t count = mode & kPsf1Has512 ? 512 : 256;
  if (!ReadGlyphs(bytes, 4, count, height, font)) {
    return machine::Fail(std::string("file too short for its glyphs"));
  }
  if (mode & (kPsf1HasTable | kPsf1HasSequences)) {
    // The table follows the glyphs directly: with 256 glyphs of 16 rows it starts at 4 + 4096 =
    // 4100.
    ReadPsf1Table(bytes, 4 + count * height, font);
  }
  return font;
}

machine::Result<ConsoleFont, std::string> ParsePsf2(const Bytes& bytes) {
  if (bytes.size() < 32) {
    return machine::Fail(std::string("file too short for its header"));
  }
  const uint32_t headerSize = Le32(bytes, 8);
  const uint32_t flags = Le32(bytes, 12);
  const uint32_t count = Le32(bytes, 16);
  const uint32_t glyphBytes = Le32(bytes, 20);
  const uint32_t height = Le32(bytes, 24);
  const uint32_t width = Le32(bytes, 28);
  // At 8 pixels wide a row is one byte, so the size of a glyph in bytes has to equal its height.
  if (width != 8 || height == 0 || height > kGlyphRows || glyphBytes != height) {
    return machine::Fail("glyphs are " + std::to_string(width) + " by " + std::to_string(height) +
                         ", not 8 by 16 or less");
  }
  ConsoleFont font;
  // The count is tested first, which keeps the glyph data at no more than 65536 * 16 bytes before
  // ReadGlyphs multiplies and allocates.
  if (count > 65536 || !ReadGlyphs(bytes, headerSize, count, height, font)) {
    return machine::Fail(std::string("file too short for its glyphs"));
  }
  if (flags & kPsf2HasTable) {
    machine::Result<machine::Done, std::string> table =
        ReadPsf2Table(bytes, headerSize + size_t{count} * height, font);
    if (!table) {
      return machine::Fail(table.Error());
    }
  }
  return font;
}

}  // namespace

machine::Result<ConsoleFont, std::string> LoadConsoleFont(const std::filesystem::path& path) {
  machine::Result<Bytes, std::string> bytes = ReadUnpacked(path);
  if (!bytes) {
    return machine::Fail(bytes.Error());
  }
  // This error stays in place when neither signature matches.
  machine::Result<ConsoleFont, std::string> font = machine::Fail(std::string("not a PSF font"));
  // The size is tested before memcmp so that the comparison stays inside the data.
  if (bytes->size() >= 4 && std::memcmp(bytes->data(), kPsf2Magic, 4) == 0) {
    font = ParsePsf2(*bytes);
  } else if (bytes->size() >= 4 && std::memcmp(bytes->data(), kPsf1Magic, 2) == 0) {
    font = ParsePsf1(*bytes);
  }
  if (!font) {
    return machine::Fail(path.string() + ": " + font.Error());
  }
  return font;
}

}  // namespace txpc::shellkit
