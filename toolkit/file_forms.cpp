/*
 * Converts icon pictures between one colour byte a pixel and four bit planes, and puts the memory
 * image header in front of raw data. Encoding and decoding share PlaneByte, so a change of layout
 * there reaches both directions.
 */
#include "toolkit/file_forms.h"

#include <algorithm>
#include <utility>

namespace txpc::toolkit {
namespace {

constexpr size_t kRowBytes = 16;
constexpr size_t kPlaneBytes = 4;

// Skips the two size words, then whole rows, then planes: row 1, plane 2, x 9 gives 4 + 16 + 8 + 1
// = 29, where the pixel is bit 0x40.
size_t PlaneByte(int row, int plane, int x) { return 4 + row * kRowBytes + plane * kPlaneBytes + x / 8; }

}  // namespace

IconImage EncodeIconImage(const IconPixels& pixels) {
  // Starts at zero, so only 1 bits need setting, and the size words' high bytes and the two
  // closing bytes are already right.
  IconImage image{};
  image[0] = kIconSide;
  image[2] = kIconSide;
  for (int row = 0; row < kIconSide; ++row) {
    for (int x = 0; x < kIconSide; ++x) {
      const uint8_t colour = pixels[row * kIconSide + x];
      for (int plane = 0; plane < 4; ++plane) {
        if ((colour >> plane) & 1) image[PlaneByte(row, plane, x)] |= static_cast<uint8_t>(0x80 >> (x % 8));
      }
    }
  }
  return image;
}

// Reads the planes alone; the size words are not looked at.
IconPixels DecodeIconImage(std::span<const uint8_t, kIconImageBytes> image) {
  IconPixels pixels{};
  for (int row = 0; row < kIconSide; ++row) {
    for (int x = 0; x < kIconSide; ++x) {
      uint8_t colour = 0;
      for (int plane = 0; plane < 4; ++plane) {
        if (image[PlaneByte(row, plane, x)] & (0x80 >> (x % 8))) colour |= static_cast<uint8_t>(1 << plane);
      }
      pixels[row * kIconSide + x] = colour;
    }
  }
  return pixels;
}

std::vector<uint8_t> MemoryImageFileBytes(uint16_t seg, uint16_t off, std::span<const uint8_t> data) {
  const auto length = static_cast<uint16_t>(data.size());
  std::vector<uint8_t> bytes(kMemoryImageHeaderBytes + data.size());
  bytes[0] = kMemoryImageMark;
  // Each word goes low byte first: segment 0xA000 is stored as 00h, A0h at bytes 1 and 2.
  for (const auto& [at, word] : {std::pair<size_t, uint16_t>{1, seg}, {3, off}, {5, length}}) {
    bytes[at] = static_cast<uint8_t>(word);
    bytes[at + 1] = static_cast<uint8_t>(word >> 8);
  }
  std::copy(data.begin(), data.end(), bytes.begin() + kMemoryImageHeaderBytes);
  return bytes;
}

}  // namespace txpc::toolkit
