/*
 * Builds the kit's binary files from text and glyphs, and reads icons back. Fonts and icons are
 * first laid out as plain data and then wrapped by MemoryImage, whose 7-byte header DecodeIconFile
 * steps over again. An icon goes from text through ParseIconPicture to pixels and through IconFile
 * to planes. The text readers share Lines, and report the first bad line by its number, counted
 * from 1.
 */
#include "shellkit/tools/kit_forms.h"

namespace txpc::shellkit {
namespace {

constexpr uint8_t kMemoryImageMark = 0xFD;
constexpr int kPlanes = 4;
constexpr int kPlaneRowBytes = kIconSize / 8;

// Words are stored low byte first, which WordAt relies on when reading them back.
void PutWord(Bytes& bytes, uint16_t value) {
  bytes.push_back(static_cast<uint8_t>(value));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}

uint16_t WordAt(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Splits text into lines; a last line end is optional, CR before LF is dropped.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

std::optional<uint8_t> HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
  return std::nullopt;
}

std::string LineError(size_t index, const std::string& what) {
  return "line " + std::to_string(index + 1) + ": " + what;
}

}  // namespace

Bytes MemoryImage(std::span<const uint8_t> data) {
  Bytes bytes{kMemoryImageMark};
  PutWord(bytes, 0);
  PutWord(bytes, 0);
  // The length field has 16 bits, so the data must be shorter than 65536 bytes; a font has 4096
  // and an icon 518.
  PutWord(bytes, static_cast<uint16_t>(data.size()));
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

Bytes FontFile(std::span<const Glyph> glyphs) {
  Bytes table;
  // The span must hold at least 256 glyphs; later ones are left out.
  for (const Glyph& glyph : glyphs.first(kGlyphCount)) {
    table.insert(table.end(), glyph.begin(), glyph.end());
  }
  return MemoryImage(table);
}

machine::Result<IconPixels, std::string> ParseIconPicture(std::string_view text) {
  const std::vector<std::string_view> lines = Lines(text);
  if (lines.size() != kIconSize) {
    return machine::Fail("a picture has 32 lines, this one " + std::to_string(lines.size()));
  }
  IconPixels pixels{};
  for (size_t y = 0; y < lines.size(); ++y) {
    if (lines[y].size() != kIconSize) {
      return machine::Fail(
          LineError(y, "a line has 32 colours, this one " + std::to_string(lines[y].size())));
    }
    for (size_t x = 0; x < kIconSize; ++x) {
      const std::optional<uint8_t> colour = HexDigit(lines[y][x]);
      if (!colour) {
        return machine::Fail(LineError(y, std::string("colour '") + lines[y][x] + "' is not a digit 0-F"));
      }
      pixels[y * kIconSize + x] = *colour;
    }
  }
  return pixels;
}

Bytes IconFile(const IconPixels& pixels) {
  Bytes data;
  PutWord(data, kIconSize);
  PutWord(data, kIconSize);
  for (int y = 0; y < kIconSize; ++y) {
    for (int plane = 0; plane < kPlanes; ++plane) {
      for (int byte = 0; byte < kPlaneRowBytes; ++byte) {
        uint8_t bits = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const uint8_t colour = pixels[y * kIconSize + byte * 8 + bit];
          // The leftmost pixel goes to the highest bit. Colour 5 at x = 0 sets 80h in planes 0 and
          // 2 and nothing in planes 1 and 3.
          bits |= ((colour >> plane) & 1) << (7 - bit);
        }
        data.push_back(bits);
      }
    }
  }
  // Brings the data to its full size: 4 bytes of dimensions, 32 * 4 * 4 = 512 of pixels and these
  // 2 make 518.
  PutWord(data, 0);
  return MemoryImage(data);
}

machine::Result<IconPixels, std::string> DecodeIconFile(std::span<const uint8_t> file) {
  // The exact size comes first, so the words and pixels read afterwards are known to be inside the
  // file.
  if (file.size() != 7 + kIconDataBytes || WordAt(file, 5) != kIconDataBytes ||
      WordAt(file, 7) != kIconSize || WordAt(file, 9) != kIconSize) {
    return machine::Fail(std::string("not a 32 by 32 icon file"));
  }
  IconPixels pixels{};
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      uint8_t colour = 0;
      for (int plane = 0; plane < kPlanes; ++plane) {
        // Pixels start at 11, after the 7-byte header and the two dimension words. For y = 1,
        // plane 2, x = 9 this is 11 + 6 * 4 + 1 = 36.
        const uint8_t bits = file[11 + (y * kPlanes + plane) * kPlaneRowBytes + x / 8];
        colour |= ((bits >> (7 - x % 8)) & 1) << plane;
      }
      pixels[y * kIconSize + x] = colour;
    }
  }
  return pixels;
}

machine::Result<Bytes, std::string> HelpFile(std::string_view text) {
  const std::vector<std::string_view> lines = Lines(text);
  // An empty line counts as blank too, since the search finds nothing in it. Text without any
  // lines passes.
  if (!lines.empty() && lines.back().find_first_not_of(' ') == std::string_view::npos) {
    return machine::Fail(
        LineError(lines.size() - 1, "the last line is blank; the build adds the closing blank record"));
  }
  Bytes bytes;
  for (size_t i = 0; i < lines.size(); ++i) {
    // This check also keeps the padding count below from wrapping around.
    if (lines[i].size() > kHelpRecordBytes) {
      return machine::Fail(LineError(i, std::to_string(lines[i].size()) + " characters, more than 60"));
    }
    for (char c : lines[i]) {
      // Tabs are refused as well. Bytes of 80h and up fail one of the two tests whether char is
      // signed or not.
      if (c < ' ' || c > '~') {
        return machine::Fail(LineError(i, "a character that is not printable ASCII"));
      }
    }
    bytes.insert(bytes.end(), lines[i].begin(), lines[i].end());
    bytes.insert(bytes.end(), kHelpRecordBytes - lines[i].size(), ' ');
  }
  // Added even for empty text, which therefore becomes a single blank record.
  bytes.insert(bytes.end(), kHelpRecordBytes, ' ');
  return bytes;
}

}  // namespace txpc::shellkit
