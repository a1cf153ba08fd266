/*
 * Checks how icon pixels are packed into colour planes and wrapped in a memory-image file, and
 * that decoding undoes the packing.
 */
#include "toolkit/file_forms.h"

#include <gtest/gtest.h>

namespace txpc::toolkit {
namespace {

TEST(IconImageTest, IconFileBytesWithALeftColumnOfColourNine) {
  IconPixels pixels{};
  // Colour 9 is 1001 in binary, so planes 0 and 3 are set and 1 and 2 are not.
  for (int row = 0; row < kIconSide; ++row) pixels[row * kIconSide] = 9;
  const IconImage image = EncodeIconImage(pixels);
  const std::vector<uint8_t> file = MemoryImageFileBytes(0xA000, 0x0000, image);
  // 7 header bytes + 4 for width and height + 32 rows * 16 + 2 zero bytes = 525; the stored length
  // 518 leaves out the header.
  ASSERT_EQ(file.size(), 525u);
  EXPECT_EQ(file[0], 0xFD);
  EXPECT_EQ(file[5] | (file[6] << 8), 518);
  EXPECT_EQ(file[7] | (file[8] << 8), 32);   // width
  EXPECT_EQ(file[9] | (file[10] << 8), 32);  // height
  EXPECT_EQ(file[523], 0);
  EXPECT_EQ(file[524], 0);
  for (int row = 0; row < kIconSide; ++row) {
    // A row is four planes of 4 bytes, and 0x80 is the leftmost pixel.
    const size_t at = 11 + row * 16;
    EXPECT_EQ(file[at + 0] & 0x80, 0x80) << row;   // plane 0
    EXPECT_EQ(file[at + 4] & 0x80, 0x00) << row;   // plane 1
    EXPECT_EQ(file[at + 8] & 0x80, 0x00) << row;   // plane 2
    EXPECT_EQ(file[at + 12] & 0x80, 0x80) << row;  // plane 3
    for (size_t i = 0; i < 16; ++i) {
      const int want = (i == 0 || i == 12) ? 0x80 : 0;  // only the left column is set
      EXPECT_EQ(file[at + i], want) << row << " byte " << i;
    }
  }
}

TEST(IconImageTest, DecodeGivesBackEveryColour) {
  IconPixels pixels{};
  // 32 * 7 is a multiple of 16, so i * 7 alone would repeat the same row; i / 32 shifts each row
  // by one colour.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i * 7 + i / 32) % 16);
  const IconImage image = EncodeIconImage(pixels);
  EXPECT_EQ(DecodeIconImage(image), pixels);
}

TEST(MemoryImageFileTest, HeaderIsLittleEndian) {
  const std::vector<uint8_t> data = {1, 2, 3};
  EXPECT_EQ(MemoryImageFileBytes(0x1234, 0x5678, data),
            (std::vector<uint8_t>{0xFD, 0x34, 0x12, 0x78, 0x56, 3, 0, 1, 2, 3}));
}

}  // namespace
}  // namespace txpc::toolkit
