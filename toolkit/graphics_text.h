#pragma once
// Graphics text in one colour, transparent around the strokes: the GPrint
// family of ROM-font and caller-font members, and GPrint, the system font's
// text call in its four styles. None of them hides the mouse pointer, clips or
// clears a background: callers hide the pointer and paint the area first.
//
// Every member draws text with the first glyph's top-left pixel at (x, y),
// advancing by (dx, dy) after each character (a proportional member by dx less
// the pads of the character and the next one), in colour 0-15, and leaves x
// and y behind the last character. The members differ in font, shape (Tall:
// each row on two scan lines; Wide: 16 pixels wide; Spaced2 and Spaced3: one
// row every second or third scan line) and pitch; the glyph writer does the work.

#include <cstdint>
#include <string_view>

#include "machine/address.h"
#include "toolkit/glyph_writer.h"
#include "toolkit/program.h"
#include "toolkit/toolkit.h"

namespace txpc::toolkit {

// WidenGlyphRow of the low byte of b.
constexpr uint16_t DoubleBits(int16_t b) { return WidenGlyphRow(static_cast<uint8_t>(b)); }

// The ROM members: the BIOS 8x8 table at F000:FA6E (codes 0-127; a higher code
// draws nothing) and the video BIOS 8x14 table that GetFontPointers named
// (which must have run before).
void GPrintRom8(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx, int16_t dy,
                int16_t colour);
void GPrintPropRom8(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                    int16_t dy, int16_t colour);
void GPrintRom14(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx, int16_t dy,
                 int16_t colour);
void GPrintPropRom14(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                     int16_t dy, int16_t colour);
void GPrintRom14Tall(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                     int16_t dy, int16_t colour);
void GPrintPropRom14Tall(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                         int16_t dy, int16_t colour);
void GPrintRom8Tall(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                    int16_t dy, int16_t colour);
void GPrintPropRom8Tall(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                        int16_t dy, int16_t colour);
void GPrintRom14Wide(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                     int16_t dy, int16_t colour);
void GPrintPropRom14Wide(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                         int16_t dy, int16_t colour);
void GPrintRom8WideTall(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                        int16_t dy, int16_t colour);
void GPrintPropRom8WideTall(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                            int16_t dy, int16_t colour);
void GPrintRom14WideSpaced2(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                            int16_t dy, int16_t colour);
void GPrintPropRom14WideSpaced2(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y,
                                int16_t dx, int16_t dy, int16_t colour);
void GPrintRom14WideSpaced3(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                            int16_t dy, int16_t colour);
void GPrintPropRom14WideSpaced3(ProgramContext& ctx, std::string_view text, int16_t& x, int16_t& y,
                                int16_t dx, int16_t dy, int16_t colour);

// The caller-font members take the font's address: 8x16 glyphs at font, or
// 16x24 glyphs from offset 0 of font's segment (its offset is not read), each
// row right half first, with 256 pad words behind the 256 glyphs.
void GPrintFont24(ProgramContext& ctx, machine::FarPtr font, std::string_view text, int16_t& x, int16_t& y,
                  int16_t dx, int16_t dy, int16_t colour);
void GPrintPropFont24(ProgramContext& ctx, machine::FarPtr font, std::string_view text, int16_t& x,
                      int16_t& y, int16_t dx, int16_t dy, int16_t colour);
void GPrintFont16(ProgramContext& ctx, machine::FarPtr font, std::string_view text, int16_t& x, int16_t& y,
                  int16_t dx, int16_t dy, int16_t colour);
void GPrintPropFont16(ProgramContext& ctx, machine::FarPtr font, std::string_view text, int16_t& x,
                      int16_t& y, int16_t dx, int16_t dy, int16_t colour);
void GPrintFont16Tall(ProgramContext& ctx, machine::FarPtr font, std::string_view text, int16_t& x,
                      int16_t& y, int16_t dx, int16_t dy, int16_t colour);
void GPrintPropFont16Tall(ProgramContext& ctx, machine::FarPtr font, std::string_view text, int16_t& x,
                          int16_t& y, int16_t dx, int16_t dy, int16_t colour);
void GPrintFont16Wide(ProgramContext& ctx, machine::FarPtr font, std::string_view text, int16_t& x,
                      int16_t& y, int16_t dx, int16_t dy, int16_t colour);
void GPrintPropFont16Wide(ProgramContext& ctx, machine::FarPtr font, std::string_view text, int16_t& x,
                          int16_t& y, int16_t dx, int16_t dy, int16_t colour);
void GPrintFont16WideSpaced2(ProgramContext& ctx, machine::FarPtr font, std::string_view text, int16_t& x,
                             int16_t& y, int16_t dx, int16_t dy, int16_t colour);
void GPrintPropFont16WideSpaced2(ProgramContext& ctx, machine::FarPtr font, std::string_view text, int16_t& x,
                                 int16_t& y, int16_t dx, int16_t dy, int16_t colour);

}  // namespace txpc::toolkit
