#pragma once
// The one glyph writer behind every GPrint member: it draws a string from a
// bitmap font straight into the planar screen of the 640x480 mode in one
// colour, through Set/Reset and the Bit Mask, so that each glyph row costs two
// (wide shapes four) latched read-and-write accesses and the pixels the glyph
// does not set keep their colour. The members differ only in the font, the
// shape and the pitch they pass here.

#include <cstdint>
#include <string_view>

#include "machine/address.h"
#include "toolkit/program.h"

namespace txpc::toolkit {

enum class GlyphFont : uint8_t {
  kRom8,    // 8 rows a glyph, codes 0-127 only
  kRom14,   // 14 rows
  kFont16,  // 16 rows
  kFont24,  // 24 rows of two bytes (right half first), pad words behind the glyphs
};

enum class GlyphShape : uint8_t {
  kNormal,       // one scan line a row
  kTall,         // each row on two scan lines
  kWide,         // each row widened to 16 pixels
  kWideTall,     // widened, each row on two scan lines
  kWideSpaced2,  // widened, one row every second scan line
  kWideSpaced3,  // widened, one row every third scan line
};

enum class GlyphPitch : uint8_t { kFixed, kProportional };

struct GlyphStyle {
  GlyphFont font = GlyphFont::kFont16;
  GlyphShape shape = GlyphShape::kNormal;
  GlyphPitch pitch = GlyphPitch::kFixed;
};

// A glyph row byte widened to 16 pixels: bit 7 gives bits 15 and 14, down to
// bit 0 giving bits 1 and 0.
constexpr uint16_t WidenGlyphRow(uint8_t row) {
  uint16_t wide = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if ((row >> bit) & 1) wide = static_cast<uint16_t>(wide | (3u << (2 * bit)));
  }
  return wide;
}

// The pad of a character code in the spacing table of 8-pixel-wide glyphs and
// in that of 16-pixel-wide glyphs.
uint8_t NormalPad(uint8_t code);
uint8_t WidePad(uint8_t code);

// Draws text with the first glyph's top-left pixel at (x, y), advancing by
// (dx, dy) after each character (a proportional pitch takes the pads of the
// character and the next one off dx; behind the last character the pad is 0).
// x and y come back behind the last character. font is the glyph table's
// address (a Font24 font starts at offset 0 of its segment and its x is the
// glyph's left edge). Nothing is clipped: offsets wrap inside the plane.
// Leaves the map mask 0Fh, Enable Set/Reset 0, the Bit Mask FFh and the colour
// in Set/Reset.
void WriteGlyphs(ProgramContext& ctx, machine::FarPtr font, GlyphStyle style, std::string_view text,
                 int16_t& x, int16_t& y, int16_t dx, int16_t dy, int16_t colour);

}  // namespace txpc::toolkit
