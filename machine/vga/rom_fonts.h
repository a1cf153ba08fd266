#pragma once
// The video BIOS character tables (code page 437 order, one byte a glyph row,
// bit 7 the leftmost pixel) and where they lie in the ROM area.

#include <cstdint>
#include <span>

#include "machine/address.h"

namespace txpc::machine {

class Memory;

std::span<const uint8_t> RomFont8x8();   // 256 glyphs of 8 rows
std::span<const uint8_t> RomFont8x14();  // 256 glyphs of 14 rows
std::span<const uint8_t> RomFont8x16();  // 256 glyphs of 16 rows

// Codes 0-127 of the 8x8 table, at the address every PC BIOS has them.
inline constexpr FarPtr kRomFont8x8LowerAt{0xF000, 0xFA6E};
// The video BIOS's own copies in its ROM at C000h; INT 1Fh names the upper
// half of the 8x8 table.
inline constexpr FarPtr kRomFont8x14At{0xC000, 0x1000};
inline constexpr FarPtr kRomFont8x16At{0xC000, 0x2000};
inline constexpr FarPtr kRomFont8x8At{0xC000, 0x3000};
inline constexpr FarPtr kRomFont8x8UpperAt{0xC000, 0x3400};

// Lays the tables into the ROM area at power-on.
void LoadRomFonts(Memory& memory);

}  // namespace txpc::machine
