// Renders the built kit for a look: shellkit_preview OUT_DIR writes
// icons.png (the 54 icons on raised buttons, as the programs show them) and
// fonts.png (each system font: a sample line and its 256 characters).

#include <array>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "machine/frame.h"
#include "machine/png.h"
#include "shellkit/kit_files.h"
#include "shellkit/tools/kit_forms.h"

namespace txpc::shellkit {
namespace {

// The default palette of the sixteen colours, as 0xRRGGBB.
constexpr std::array<uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

constexpr int kScale = 2;

// A picture held as one palette index a pixel. Colours are looked up only in WritePng, so each
// index stored must be 0 to 15.
class Canvas {
 public:
  Canvas(int width, int height, uint8_t colour)
      : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), colour) {}

  // Points outside the picture are dropped, which lets the other drawing methods go without bounds
  // checks of their own.
  void Put(int x, int y, uint8_t colour) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) {
      pixels_[static_cast<size_t>(y * width_ + x)] = colour;
    }
  }
  // Both corners belong to the rectangle; a single row or column is drawn by giving the same
  // coordinate twice.
  void Fill(int x1, int y1, int x2, int y2, uint8_t colour) {
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        Put(x, y, colour);
      }
    }
  }
  // A raised panel: light top and left edges, dark bottom and right.
  void Raised(int x1, int y1, int x2, int y2) {
    // The order matters: the edges go over the face, and the dark ones come last, so they own the
    // top right and bottom left corners.
    Fill(x1, y1, x2, y2, 7);
    Fill(x1, y1, x2, y1, 15);
    Fill(x1, y1, x1, y2, 15);
    Fill(x1, y2, x2, y2, 8);
    Fill(x2, y1, x2, y2, 8);
  }
  // Takes font data without the file header, 16 bytes a code. Only set bits are drawn, so whatever
  // lies behind the character stays visible.
  void Glyph(std::span<const uint8_t> font, uint8_t code, int x, int y, uint8_t colour) {
    for (int row = 0; row < 16; ++row) {
      const uint8_t bits = font[code * 16 + row];
      for (int bit = 0; bit < 8; ++bit) {
        if (bits & (0x80 >> bit)) {
          Put(x + bit, y + row, colour);
        }
      }
    }
  }
  // Each byte of the text is used directly as a glyph code, so text beyond ASCII has to be in the
  // font's own order.
  void Text(std::span<const uint8_t> font, std::string_view text, int x, int y, uint8_t colour) {
    for (char c : text) {
      Glyph(font, static_cast<uint8_t>(c), x, y, colour);
      x += 8;
    }
  }

  machine::Result<machine::Done, std::string> WritePng(const std::filesystem::path& path) const;

  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
};

// Each canvas pixel becomes a kScale by kScale square of the frame.
machine::Result<machine::Done, std::string> Canvas::WritePng(const std::filesystem::path& path) const {
  machine::Frame frame;
  frame.width = width_ * kScale;
  frame.height = height_ * kScale;
  frame.rgba.resize(static_cast<size_t>(frame.width * frame.height));
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      // Integer division repeats each canvas pixel: frame columns 4 and 5 both read canvas column
      // 2.
      const uint32_t rgb = kPalette[pixels_[static_cast<size_t>((y / kScale) * width_ + x / kScale)]];
      // The frame wants red in the lowest byte and an opaque alpha in the highest, so red and blue
      // change places: 0xAA5500 becomes 0xFF0055AA.
      frame.rgba[static_cast<size_t>(y * frame.width + x)] =
          (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16 | 0xFF000000u;
    }
  }
  // The qualified name is needed because the member function of the same name would hide this one.
  return txpc::machine::WritePng(frame, path);
}

// An unknown name gives an empty span. The size checks in Font and DecodeIconFile then treat a
// missing file like a damaged one.
std::span<const uint8_t> FileBytes(std::string_view name) {
  for (const KitFile& file : KitFiles()) {
    if (file.name == name) {
      return file.bytes;
    }
  }
  return {};
}

std::span<const uint8_t> Font(int number) {
  const std::span<const uint8_t> file = FileBytes("TALVEX" + std::to_string(number) + ".FNT");
  // A good file is exactly 7 + 4096 = 4103 bytes; the 7 bytes of the memory image header are cut
  // off.
  return file.size() == 7 + kGlyphCount * 16 ? file.subspan(7) : std::span<const uint8_t>();
}

// Nine rows of six buttons, 42 by 42 each with its number below.
machine::Result<machine::Done, std::string> DrawIcons(const std::filesystem::path& out) {
  constexpr int kColumns = 9;
  constexpr int kCellWidth = 56;
  constexpr int kCellHeight = 66;
  const std::span<const uint8_t> font = Font(1);
  // Comes to 512 by 404 pixels before scaling, the extra 8 being the margin at the far sides.
  Canvas canvas(kColumns * kCellWidth + 8, 6 * kCellHeight + 8, 8);
  for (int number = 1; number <= 54; ++number) {
    // Icon numbers are padded to two digits, unlike the font numbers in Font.
    const std::string name = (number < 10 ? "TALVEX0" : "TALVEX") + std::to_string(number) + ".ICN";
    machine::Result<IconPixels, std::string> pixels = DecodeIconFile(FileBytes(name));
    if (!pixels || font.empty()) {
      return machine::Fail(name + " is missing or damaged");
    }
    // Numbers start at 1 and run along the row. Icon 10 has 9 % 9 = 0 and 9 / 9 = 1, so it lands
    // at x = 8, y = 74.
    const int x = 8 + (number - 1) % kColumns * kCellWidth;
    const int y = 8 + (number - 1) / kColumns * kCellHeight;
    canvas.Raised(x, y, x + 41, y + 41);
    for (int i = 0; i < kIconSize * kIconSize; ++i) {
      canvas.Put(x + 6 + i % kIconSize, y + 6 + i / kIconSize, (*pixels)[static_cast<size_t>(i)]);
    }
    // Two characters are 16 pixels wide, and (42 - 16) / 2 = 13 centres them under the button.
    canvas.Text(font, (number < 10 ? "0" : "") + std::to_string(number), x + 13, y + 44, 15);
  }
  return canvas.WritePng(out / "icons.png");
}

// Per font: its number, a sample line, and the 256 characters in four rows.
machine::Result<machine::Done, std::string> DrawFonts(const std::filesystem::path& out) {
  constexpr int kBlockWidth = 64 * 8 + 16;
  constexpr int kBlockHeight = 16 + 4 + 16 + 4 + 64 + 12;
  // The escapes are raw glyph codes, as Text looks up the font byte by byte.
  const std::string sample =
      "TALVEX  Quick brown fox 0123 \x8E\x99\x9A\x82 \xB0\xB1\xB2\xDB \xC9\xCD\xBB\xDA\xC4\xBF "
      "\x18\x19\x1A\x1B\xFB";
  Canvas canvas(2 * kBlockWidth + 8, 8 * kBlockHeight + 8, 7);
  for (int number = 1; number <= 16; ++number) {
    const std::span<const uint8_t> font = Font(number);
    if (font.empty()) {
      return machine::Fail("TALVEX" + std::to_string(number) + ".FNT is missing or damaged");
    }
    // Fonts go in two columns: odd numbers on the left, even ones on the right.
    const int x = 8 + (number - 1) % 2 * kBlockWidth;
    const int y = 8 + (number - 1) / 2 * kBlockHeight;
    canvas.Text(font, std::to_string(number), x, y, 4);
    canvas.Text(font, sample, x + 24, y, 0);
    canvas.Fill(x, y + 20, x + 64 * 8 + 3, y + 20 + 4 * 16 + 23, 1);
    for (int code = 0; code < kGlyphCount; ++code) {
      // There are 64 characters a row, and rows are 22 pixels apart, 6 more than a glyph's height.
      // Code 65 is drawn at x + 10, y + 44.
      canvas.Glyph(font, static_cast<uint8_t>(code), x + 2 + code % 64 * 8, y + 22 + code / 64 * 22, 15);
    }
  }
  return canvas.WritePng(out / "fonts.png");
}

}  // namespace
}  // namespace txpc::shellkit

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: shellkit_preview OUT_DIR\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code error;
  // This overload reports through the error code instead of throwing; a directory that is already
  // there is no error.
  std::filesystem::create_directories(out, error);
  // The first failure ends the run, so the fonts are not drawn when the icons fail. The exit code
  // is then 1, against 2 for wrong usage.
  for (auto draw : {txpc::shellkit::DrawIcons, txpc::shellkit::DrawFonts}) {
    if (const txpc::machine::Result<txpc::machine::Done, std::string> drawn = draw(out); !drawn) {
      std::cerr << "shellkit_preview: " << drawn.Error() << '\n';
      return 1;
    }
  }
  return 0;
}
