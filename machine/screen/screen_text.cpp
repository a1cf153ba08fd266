/*
 * Reads the emulated screen back as characters. In text mode rows come straight from text memory;
 * in graphics mode the planes are decoded into an image of colour indices, which is either matched
 * cell by cell against the ROM font or indexed by a GlyphSearch and tried against several fonts
 * and layouts. The free functions do this work anew at each call. ScreenTextWatch uses the same
 * helpers but keeps the index and the answers, and its Follow must run before either is used,
 * since it drops what belongs to an older screen.
 */
#include "machine/screen/screen_text.h"

#include <array>
#include <map>

#include "machine/machine.h"
#include "machine/vga/bios_video_data.h"
#include "machine/vga/rom_fonts.h"
#include "machine/vga/vga.h"

namespace txpc::machine {
namespace {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;

// Both the pixel rows of a cell and the bytes of a glyph, one byte a row: code 0x41 starts at byte
// 0x41 * 16 = 1040 of the font.
constexpr int kCellHeight = 16;

// The ROM's 8x16 glyphs by their rows; printable codes first, so a glyph that
// two codes share reads as the printable one. Empty and solid cells are blanks.
std::map<std::string, char> GlyphCodes() {
  const std::span<const uint8_t> font = RomFont8x16();
  std::map<std::string, char> codes;
  const auto add = [&](int code) {
    std::string rows(reinterpret_cast<const char*>(&font[code * kCellHeight]), kCellHeight);
    // A colour absent from a cell has an all-zero mask, so a blank glyph in the map would match
    // nearly any cell. A cell filled with one colour gives that colour an all-FF mask, which must
    // read as a space too.
    if (rows != std::string(kCellHeight, '\0') && rows != std::string(kCellHeight, '\xFF')) {
      codes.emplace(std::move(rows), static_cast<char>(code));
    }
  };
  // emplace keeps the first code stored for a shape, so the second pass adds only shapes the
  // printable codes lack.
  for (int code = 0x20; code < 0x7F; ++code) add(code);
  for (int code = 0; code < 256; ++code) add(code);
  return codes;
}

// The character of the cell at (x, y): the first colour whose pixels are a glyph.
char CellCharacter(const IndexImage& image, int x, int y, const std::map<std::string, char>& codes) {
  std::array<std::string, 16> masks;
  masks.fill(std::string(kCellHeight, '\0'));
  for (int row = 0; row < kCellHeight; ++row) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string& mask = masks[image.At(x + bit, y + row) & 0x0F];
      // The leftmost pixel is the top bit, as in the font: pixels 0 and 1 in one colour give that
      // colour's row 0x80 | 0x40 = 0xC0.
      mask[row] = static_cast<char>(mask[row] | (0x80 >> bit));
    }
  }
  // Lower colour indices win. For a glyph in colour 7 on colour 0, mask 0 holds the inverted shape
  // and is tried first; it matches only if that shape is itself a glyph.
  for (const std::string& mask : masks) {
    if (const auto found = codes.find(mask); found != codes.end()) return found->second;
  }
  return ' ';
}

// Rows are searched one by one, so text that runs over from one row to the next is not found.
bool TextScreenHasText(Machine& machine, std::string_view text) {
  for (int row = 0; row < kTextRows; ++row) {
    if (TextRow(machine, row).find(text) != std::string::npos) return true;
  }
  return false;
}

bool GraphicsHaveText(const GlyphSearch& screen, std::string_view text, std::span<const NamedFont> fonts) {
  const auto foundIn = [&](std::span<const uint8_t> glyphs, int glyphHeight) {
    for (const GlyphLayout& layout : DrawnGlyphLayouts()) {
      if (screen.Find(text, glyphs, glyphHeight, layout)) return true;
    }
    return false;
  };
  // Stops at the first hit; a miss costs 3 fonts times 8 layouts, 24 searches, and 8 more for each
  // font of the caller's.
  if (foundIn(RomFont8x8(), 8) || foundIn(RomFont8x14(), 14) || foundIn(RomFont8x16(), 16)) return true;
  for (const NamedFont& font : fonts) {
    if (foundIn(font.glyphs, font.glyphHeight)) return true;
  }
  return false;
}

// A font by where its glyphs lie and their height.
std::string FontKey(std::span<const uint8_t> glyphs, int glyphHeight) {
  // Size and height keep apart fonts that start at the same address: 4096 bytes at address 1000,
  // 16 rows high, give "1000:4096:16".
  return std::to_string(reinterpret_cast<uintptr_t>(glyphs.data())) + ":" + std::to_string(glyphs.size()) +
         ":" + std::to_string(glyphHeight);
}

}  // namespace

std::vector<std::string> GraphicsTextGrid(Machine& machine) {
  const IndexImage image = GraphicsScreen(machine);
  const std::map<std::string, char> codes = GlyphCodes();
  std::vector<std::string> rows;
  for (int y = 0; y + kCellHeight <= image.height; y += kCellHeight) {
    std::string row;
    for (int x = 0; x + 8 <= image.width; x += 8) row += CellCharacter(image, x, y, codes);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string TextRow(Machine& machine, int row) {
  Memory& memory = machine.Memory();
  const uint16_t pageOffset = memory.Read16(bios_video::kPageOffset);
  std::string text(kTextColumns, ' ');
  for (int column = 0; column < kTextColumns; ++column) {
    // Each cell is a character byte and an attribute byte, hence the 2: row 1, column 0 lies 160
    // bytes after the page's start. The remainder wraps a page that runs past the end of text
    // memory to its beginning.
    const uint32_t at = (pageOffset + 2u * (row * kTextColumns + column)) % bios_video::kTextMemoryBytes;
    text[column] = static_cast<char>(memory.Read8(bios_video::kTextMemory + at));
  }
  return text;
}

// Decoded a byte of the four planes at a time, eight pixels from one word.
IndexImage GraphicsScreen(Machine& machine) {
  IndexImage image{Vga::kGraphicsWidth, Vga::kGraphicsHeight, {}};
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  const Planes& planes = machine.Vga().DisplayPlanes();
  for (uint32_t offset = 0; offset < image.pixels.size() / 8; ++offset) {
    const uint32_t word = planes.Word(offset);
    uint8_t* out = &image.pixels[offset * 8];
    // Plane 0 is the word's low byte and plane 3 its high byte; each plane gives one bit of the
    // colour, the leftmost pixel from bit 7. The word 0x80000080 makes the first pixel 1 | 8 = 9
    // and the other seven 0.
    for (int bit = 7; bit >= 0; --bit) {
      *out++ = static_cast<uint8_t>(((word >> bit) & 1) | ((word >> (bit + 7)) & 2) |
                                    ((word >> (bit + 14)) & 4) | ((word >> (bit + 21)) & 8));
    }
  }
  return image;
}

std::span<const GlyphLayout> DrawnGlyphLayouts() {
  // Static, so the span returned stays valid after the call.
  static constexpr GlyphLayout kLayouts[] = {{8, 1}, {9, 1}, {10, 1}, {16, 1},
                                             {8, 2}, {9, 2}, {10, 2}, {16, 2}};
  return kLayouts;
}

bool ScreenHasText(Machine& machine, std::string_view text, std::span<const NamedFont> fonts) {
  if (text.empty()) return true;
  if (!machine.Vga().GraphicsMode()) return TextScreenHasText(machine, text);
  return GraphicsHaveText(GlyphSearch(GraphicsScreen(machine)), text, fonts);
}

std::string TextSearchPlaces(Machine& machine, std::span<const NamedFont> fonts) {
  if (!machine.Vga().GraphicsMode()) return "the text screen's rows";
  // This wording repeats by hand the fonts of GraphicsHaveText and the layouts of
  // DrawnGlyphLayouts; change them together.
  std::string names = "the ROM's 8x8, 8x14 and 8x16 fonts";
  for (const NamedFont& font : fonts) names += " and " + font.name;
  return names + ", glyphs 8, 9, 10 or 16 pixels apart, in single and double height";
}

std::optional<TextMatch> FindText(Machine& machine, std::string_view text, std::span<const uint8_t> font,
                                  int glyphHeight, GlyphLayout layout) {
  if (!machine.Vga().GraphicsMode()) return std::nullopt;
  return GlyphSearch(GraphicsScreen(machine)).Find(text, font, glyphHeight, layout);
}

ScreenVersion CurrentScreenVersion(Machine& machine) {
  Vga& vga = machine.Vga();
  // The values go by position, and the last two have the same type: swapping them would still
  // compile.
  return ScreenVersion{vga.GraphicsMode(), machine.Memory().Read16(bios_video::kPageOffset),
                       vga.DisplayPlanes().Changes(), machine.Memory().TextChanges()};
}

void ScreenTextWatch::Follow(Machine& machine) {
  const ScreenVersion now = CurrentScreenVersion(machine);
  // Before the first call version_ is empty and equals no version, so the first call always goes
  // on to store one.
  if (version_ == now) return;
  version_ = now;
  prepared_.reset();
  hasText_.clear();
  found_.clear();
}

// Call after Follow, or the index may be of an earlier screen. The reference holds until Follow
// next sees a change.
const GlyphSearch& ScreenTextWatch::Prepared(Machine& machine) {
  if (!prepared_) prepared_.emplace(GraphicsScreen(machine));
  return *prepared_;
}

bool ScreenTextWatch::HasText(Machine& machine, std::string_view text, std::span<const NamedFont> fonts) {
  if (text.empty()) return true;
  Follow(machine);
  // Font names stay out of the key, as they do not affect the answer; the order of the fonts does
  // enter it.
  std::string key(text);
  for (const NamedFont& font : fonts) {
    key += '|';
    key += FontKey(font.glyphs, font.glyphHeight);
  }
  if (const auto known = hasText_.find(key); known != hasText_.end()) return known->second;
  ++searches_;
  const bool found = version_->graphics ? GraphicsHaveText(Prepared(machine), text, fonts)
                                        : TextScreenHasText(machine, text);
  hasText_.emplace(std::move(key), found);
  return found;
}

std::optional<TextMatch> ScreenTextWatch::Find(Machine& machine, std::string_view text,
                                               std::span<const uint8_t> font, int glyphHeight,
                                               GlyphLayout layout) {
  Follow(machine);
  if (!version_->graphics) return std::nullopt;
  std::string key = std::string(text) + "|" + FontKey(font, glyphHeight) + "|" +
                    std::to_string(layout.pitch) + "x" + std::to_string(layout.rowRepeat);
  if (const auto known = found_.find(key); known != found_.end()) return known->second;
  ++searches_;
  const std::optional<TextMatch> match = Prepared(machine).Find(text, font, glyphHeight, layout);
  // A failed search is stored too: an empty match in the map means searched and not found, a
  // missing key means not yet searched.
  found_.emplace(std::move(key), match);
  return match;
}

}  // namespace txpc::machine
