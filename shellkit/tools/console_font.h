#pragma once
// Linux console fonts (PSF1 and PSF2, plain or gzip-compressed) as the font
// converter reads them: 8 by 16 glyphs and the font's Unicode table.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "machine/result.h"

namespace txpc::shellkit {

inline constexpr size_t kGlyphRows = 16;
using Glyph = std::array<uint8_t, kGlyphRows>;

struct ConsoleFont {
  std::vector<Glyph> glyphs;
  // Code point to glyph index; empty for a font without a Unicode table.
  std::map<char32_t, int> unicode;
};

// Reads the whole file, unpacking gzip. The font must be 8 pixels wide and at
// most 16 high; lower glyphs come back fitted to 16 rows.
machine::Result<ConsoleFont, std::string> LoadConsoleFont(const std::filesystem::path& path);

}  // namespace txpc::shellkit
