/*
 * Decodes a PNG through libpng's simplified API into 32-bit pixels; a failure at either step
 * returns the still empty frame.
 */
#include "machine/testing/png_reader.h"

#include <png.h>

#include <cstdint>
#include <vector>

namespace txpc::machine::testing {

Frame ReadPng(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Frame frame;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return frame;
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) return frame;
  frame.width = static_cast<int>(image.width);
  frame.height = static_cast<int>(image.height);
  for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
    // Red lands in the low byte: 11 22 33 FF becomes FF332211h. Alpha is cast first to keep it out
    // of int's sign bit.
    frame.rgba.push_back(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 |
                         static_cast<uint32_t>(bytes[i + 3]) << 24);
  }
  return frame;
}

}  // namespace txpc::machine::testing
