#pragma once
// The character tables that machine/tools/make_rom_fonts.py generates at build
// time; reach them through rom_fonts.h.

#include <array>
#include <cstdint>

namespace txpc::machine {

extern const std::array<uint8_t, 256 * 8> kRomFont8x8Data;
extern const std::array<uint8_t, 256 * 14> kRomFont8x14Data;
extern const std::array<uint8_t, 256 * 16> kRomFont8x16Data;

}  // namespace txpc::machine
