#pragma once
// The file forms of the shell kit, built from the sources in the repository:
// memory-image files (system fonts and icons) and help files.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/result.h"
#include "shellkit/tools/console_font.h"

namespace txpc::shellkit {

using Bytes = std::vector<uint8_t>;

inline constexpr int kGlyphCount = 256;
inline constexpr int kIconSize = 32;
inline constexpr int kIconDataBytes = 518;
inline constexpr int kHelpRecordBytes = 60;

// One colour index 0-15 a pixel, row by row from the top left.
using IconPixels = std::array<uint8_t, kIconSize * kIconSize>;

// Byte FDh, segment, offset (both 0: readers ignore them), length, the data.
Bytes MemoryImage(std::span<const uint8_t> data);

// A system font file from 256 glyphs of 16 rows.
Bytes FontFile(std::span<const Glyph> glyphs);

// A text picture: 32 lines of 32 hexadecimal digits, each a colour.
machine::Result<IconPixels, std::string> ParseIconPicture(std::string_view text);

// The icon file: width and height words, 32 rows of four planes of four
// bytes, two zero bytes, in a memory image.
Bytes IconFile(const IconPixels& pixels);
machine::Result<IconPixels, std::string> DecodeIconFile(std::span<const uint8_t> file);

// Help text, one record a line, each padded with blanks to 60 characters, and
// the blank record the viewers never show. A line longer than 60 characters,
// a character outside printable ASCII or a blank last line is an error.
machine::Result<Bytes, std::string> HelpFile(std::string_view text);

}  // namespace txpc::shellkit
