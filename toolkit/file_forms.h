#pragma once
// The binary file forms several programs share: the memory image file (the
// form of the font and icon files), the system font's glyph table and the
// 32x32 16-colour icon picture.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace txpc::toolkit {

// Memory image file: byte FDh, segment word, offset word, length word, data.
inline constexpr size_t kMemoryImageHeaderBytes = 7;
inline constexpr uint8_t kMemoryImageMark = 0xFD;

// System font: 256 characters of 8x16 pixels, one byte a row from the top, bit
// 7 leftmost.
inline constexpr size_t kSystemFontBytes = 256 * 16;

// Icon picture: width word 32, height word 32, 32 rows of four bit planes of 4
// bytes each (plane p holds bit p of the colour), two zero bytes.
inline constexpr int kIconSide = 32;
inline constexpr size_t kIconImageBytes = 4 + kIconSide * 4 * 4 + 2;
inline constexpr size_t kIconFileBytes = kMemoryImageHeaderBytes + kIconImageBytes;

// Colour index 0-15 of each pixel, row by row from the top-left.
using IconPixels = std::array<uint8_t, kIconSide * kIconSide>;
using IconImage = std::array<uint8_t, kIconImageBytes>;

IconImage EncodeIconImage(const IconPixels& pixels);
IconPixels DecodeIconImage(std::span<const uint8_t, kIconImageBytes> image);

// The bytes of a memory image file holding data saved from seg:off.
std::vector<uint8_t> MemoryImageFileBytes(uint16_t seg, uint16_t off, std::span<const uint8_t> data);

}  // namespace txpc::toolkit
