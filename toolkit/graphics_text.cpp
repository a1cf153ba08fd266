/*
 * Turns each member of the text family into one call of WriteGlyphs, with the font, shape and
 * pitch fixed by the member. The ROM members go through WriteRom, which finds the font's address;
 * the caller-font members pass theirs straight on. Since x and y are references all the way down,
 * the writer's end position reaches the caller, and a following call with the same variables
 * continues the text. Nothing is kept here between calls.
 */
#include "toolkit/graphics_text.h"

#include "machine/vga/rom_fonts.h"

namespace txpc::toolkit {
namespace {

// Only kRom8 is tested, so any other font value gets the 8x14 table; a member with a caller's font
// has to call WriteGlyphs itself.
void WriteRom(ProgramContext& ctx, GlyphStyle style, std::string_view text, int16_t& x, int16_t& y,
              int16_t dx, int16_t dy, int16_t colour) {
  // The 8x8 table has a fixed address, while the 8x14 address is read from the kit at each call.
  // GetFontPointers must therefore have run before a kRom14 member, but a kRom8 one does not
  // depend on it.
  const machine::FarPtr font =
      style.font == GlyphFont::kRom8 ? machine::kRomFont8x8LowerAt : ctx.kit.RomFonts().font8x14;
  WriteGlyphs(ctx, font, style, text, x, y, dx, dy, colour);
}

}  // namespace

// With a fixed pitch the end position follows from the length alone: five characters with dx 9 and
// dy 0 move x by 45 and leave y as it was.
void GPrintRom8(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx, int16_t dy,
                int16_t colour) {
  WriteRom(ctx, {GlyphFont::kRom8, GlyphShape::kNormal, GlyphPitch::kFixed}, text, x, y, dx, dy, colour);
}

// Here dx is reduced by the pads: with dx 8 and pads of 1 and 2 for a character and the next one,
// the step is 5. The last character gives up only its own pad.
void GPrintPropRom8(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                    int16_t dy, int16_t colour) {
  WriteRom(ctx, {GlyphFont::kRom8, GlyphShape::kNormal, GlyphPitch::kProportional}, text, x, y, dx, dy,
           colour);
}

void GPrintRom14(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx, int16_t dy,
                 int16_t colour) {
  WriteRom(ctx, {GlyphFont::kRom14, GlyphShape::kNormal, GlyphPitch::kFixed}, text, x, y, dx, dy, colour);
}

void GPrintPropRom14(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                     int16_t dy, int16_t colour) {
  WriteRom(ctx, {GlyphFont::kRom14, GlyphShape::kNormal, GlyphPitch::kProportional}, text, x, y, dx, dy,
           colour);
}

// Fourteen rows on two scan lines each cover 28 lines, so text lines below each other need y
// values at least 28 apart.
void GPrintRom14Tall(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                     int16_t dy, int16_t colour) {
  WriteRom(ctx, {GlyphFont::kRom14, GlyphShape::kTall, GlyphPitch::kFixed}, text, x, y, dx, dy, colour);
}

void GPrintPropRom14Tall(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                         int16_t dy, int16_t colour) {
  WriteRom(ctx, {GlyphFont::kRom14, GlyphShape::kTall, GlyphPitch::kProportional}, text, x, y, dx, dy,
           colour);
}

// Eight doubled rows cover 16 lines, the height of an untreated 8x16 glyph.
void GPrintRom8Tall(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                    int16_t dy, int16_t colour) {
  WriteRom(ctx, {GlyphFont::kRom8, GlyphShape::kTall, GlyphPitch::kFixed}, text, x, y, dx, dy, colour);
}

void GPrintPropRom8Tall(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                        int16_t dy, int16_t colour) {
  WriteRom(ctx, {GlyphFont::kRom8, GlyphShape::kTall, GlyphPitch::kProportional}, text, x, y, dx, dy, colour);
}

// The height stays at 14 lines while a row byte grows to 16 pixels: 81h becomes C003h. With a dx
// below 16 neighbouring glyph cells overlap.
void GPrintRom14Wide(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                     int16_t dy, int16_t colour) {
  WriteRom(ctx, {GlyphFont::kRom14, GlyphShape::kWide, GlyphPitch::kFixed}, text, x, y, dx, dy, colour);
}

void GPrintPropRom14Wide(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                         int16_t dy, int16_t colour) {
  WriteRom(ctx, {GlyphFont::kRom14, GlyphShape::kWide, GlyphPitch::kProportional}, text, x, y, dx, dy,
           colour);
}

// Doubling in both directions turns the 8x8 glyph into a 16x16 one.
void GPrintRom8WideTall(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                        int16_t dy, int16_t colour) {
  WriteRom(ctx, {GlyphFont::kRom8, GlyphShape::kWideTall, GlyphPitch::kFixed}, text, x, y, dx, dy, colour);
}

void GPrintPropRom8WideTall(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                            int16_t dy, int16_t colour) {
  WriteRom(ctx, {GlyphFont::kRom8, GlyphShape::kWideTall, GlyphPitch::kProportional}, text, x, y, dx, dy,
           colour);
}

// The rows land on y, y+2 and so on up to y+26; the lines between them keep what was on the
// screen.
void GPrintRom14WideSpaced2(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                            int16_t dy, int16_t colour) {
  WriteRom(ctx, {GlyphFont::kRom14, GlyphShape::kWideSpaced2, GlyphPitch::kFixed}, text, x, y, dx, dy,
           colour);
}

void GPrintPropRom14WideSpaced2(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y,
                                int16_t dx, int16_t dy, int16_t colour) {
  WriteRom(ctx, {GlyphFont::kRom14, GlyphShape::kWideSpaced2, GlyphPitch::kProportional}, text, x, y, dx, dy,
           colour);
}

// The last row lands on y+39, so a glyph spans 40 lines, of which 14 are drawn.
void GPrintRom14WideSpaced3(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                            int16_t dy, int16_t colour) {
  WriteRom(ctx, {GlyphFont::kRom14, GlyphShape::kWideSpaced3, GlyphPitch::kFixed}, text, x, y, dx, dy,
           colour);
}

void GPrintPropRom14WideSpaced3(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y,
                                int16_t dx, int16_t dy, int16_t colour) {
  WriteRom(ctx, {GlyphFont::kRom14, GlyphShape::kWideSpaced3, GlyphPitch::kProportional}, text, x, y, dx, dy,
           colour);
}

// The font is found by its segment alone, so one loaded at another offset cannot be reached by
// passing that offset. The 256 glyphs of 48 bytes take 12288 bytes, and the pad words start there.
void GPrintFont24(ProgramContext& ctx, machine::FarPtr font, std::string_view text, int16_t& x, int16_t& y,
                  int16_t dx, int16_t dy, int16_t colour) {
  WriteGlyphs(ctx, font, {GlyphFont::kFont24, GlyphShape::kNormal, GlyphPitch::kFixed}, text, x, y, dx, dy,
              colour);
}

void GPrintPropFont24(ProgramContext& ctx, machine::FarPtr font, std::string_view text, int16_t& x,
                      int16_t& y, int16_t dx, int16_t dy, int16_t colour) {
  WriteGlyphs(ctx, font, {GlyphFont::kFont24, GlyphShape::kNormal, GlyphPitch::kProportional}, text, x, y, dx,
              dy, colour);
}

// GPrint draws its normal-height styles with this member and hands it copies of its position,
// because x and y are moved by the call.
void GPrintFont16(ProgramContext& ctx, machine::FarPtr font, std::string_view text, int16_t& x, int16_t& y,
                  int16_t dx, int16_t dy, int16_t colour) {
  WriteGlyphs(ctx, font, {GlyphFont::kFont16, GlyphShape::kNormal, GlyphPitch::kFixed}, text, x, y, dx, dy,
              colour);
}

void GPrintPropFont16(ProgramContext& ctx, machine::FarPtr font, std::string_view text, int16_t& x,
                      int16_t& y, int16_t dx, int16_t dy, int16_t colour) {
  WriteGlyphs(ctx, font, {GlyphFont::kFont16, GlyphShape::kNormal, GlyphPitch::kProportional}, text, x, y, dx,
              dy, colour);
}

// GPrint's two double-height styles end up here; 16 rows become 32 scan lines.
void GPrintFont16Tall(ProgramContext& ctx, machine::FarPtr font, std::string_view text, int16_t& x,
                      int16_t& y, int16_t dx, int16_t dy, int16_t colour) {
  WriteGlyphs(ctx, font, {GlyphFont::kFont16, GlyphShape::kTall, GlyphPitch::kFixed}, text, x, y, dx, dy,
              colour);
}

void GPrintPropFont16Tall(ProgramContext& ctx, machine::FarPtr font, std::string_view text, int16_t& x,
                          int16_t& y, int16_t dx, int16_t dy, int16_t colour) {
  WriteGlyphs(ctx, font, {GlyphFont::kFont16, GlyphShape::kTall, GlyphPitch::kProportional}, text, x, y, dx,
              dy, colour);
}

void GPrintFont16Wide(ProgramContext& ctx, machine::FarPtr font, std::string_view text, int16_t& x,
                      int16_t& y, int16_t dx, int16_t dy, int16_t colour) {
  WriteGlyphs(ctx, font, {GlyphFont::kFont16, GlyphShape::kWide, GlyphPitch::kFixed}, text, x, y, dx, dy,
              colour);
}

void GPrintPropFont16Wide(ProgramContext& ctx, machine::FarPtr font, std::string_view text, int16_t& x,
                          int16_t& y, int16_t dx, int16_t dy, int16_t colour) {
  WriteGlyphs(ctx, font, {GlyphFont::kFont16, GlyphShape::kWide, GlyphPitch::kProportional}, text, x, y, dx,
              dy, colour);
}

// The last of the 16 rows lands on y+30, so a glyph spans 31 lines.
void GPrintFont16WideSpaced2(ProgramContext& ctx, machine::FarPtr font, std::string_view text, int16_t& x,
                             int16_t& y, int16_t dx, int16_t dy, int16_t colour) {
  WriteGlyphs(ctx, font, {GlyphFont::kFont16, GlyphShape::kWideSpaced2, GlyphPitch::kFixed}, text, x, y, dx,
              dy, colour);
}

void GPrintPropFont16WideSpaced2(ProgramContext& ctx, machine::FarPtr font, std::string_view text, int16_t& x,
                                 int16_t& y, int16_t dx, int16_t dy, int16_t colour) {
  WriteGlyphs(ctx, font, {GlyphFont::kFont16, GlyphShape::kWideSpaced2, GlyphPitch::kProportional}, text, x,
              y, dx, dy, colour);
}

}  // namespace txpc::toolkit
