/*
 * Checks the frame and the target directory, unpacks the pixels to RGBA bytes and has libpng write
 * them under a temporary name that is then renamed to the target. Problems come back as a failure
 * text.
 */
#include "machine/png.h"

#include <png.h>

#include <cstdint>
#include <system_error>
#include <vector>

namespace txpc::machine {

Result<Done, std::string> WritePng(const Frame& frame, const std::filesystem::path& path) {
  const size_t pixels = static_cast<size_t>(frame.width) * frame.height;
  if (frame.width <= 0 || frame.height <= 0 || frame.rgba.size() != pixels) {
    return Fail(std::string("frame has no picture or a wrong size"));
  }
  std::error_code probe;
  if (std::filesystem::is_directory(path, probe)) return Fail(path.string() + ": is a directory");
  // A bare file name has an empty parent path, which stands for the current directory.
  const std::filesystem::path parent = path.parent_path().empty() ? "." : path.parent_path();
  if (!std::filesystem::is_directory(parent, probe)) {
    return Fail(path.string() + ": the directory " + parent.string() + " does not exist");
  }
  std::vector<uint8_t> bytes(pixels * 4);
  for (size_t i = 0; i < pixels; ++i) {
    const uint32_t pixel = frame.rgba[i];
    // The lowest byte goes first, so red sits in bits 0 to 7: FF0000FFh becomes FF 00 00 FF,
    // opaque red, on any host byte order.
    for (int channel = 0; channel < 4; ++channel)
      bytes[4 * i + channel] = static_cast<uint8_t>(pixel >> (8 * channel));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = PNG_FORMAT_RGBA;
  std::filesystem::path temporary = path;
  // This appends to the whole name, a.png becoming a.png.tmp, and so keeps both names in one
  // directory for the rename.
  temporary += ".tmp";
  if (png_image_write_to_file(&image, temporary.c_str(), 0, bytes.data(), 0, nullptr) == 0) {
    std::string message = image.message;
    png_image_free(&image);
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return Fail(path.string() + ": " + message);
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return Fail(path.string() + ": " + error.message());
  }
  return Done{};
}

}  // namespace txpc::machine
