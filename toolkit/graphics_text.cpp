#include "toolkit/graphics_text.h"

#include "machine/vga/rom_fonts.h"

namespace txpc::toolkit {
namespace {

void WriteRom(Toolkit& kit, GlyphStyle style, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
              int16_t dy, int16_t colour) {
  const machine::FarPtr font =
      style.font == GlyphFont::kRom8 ? machine::kRomFont8x8LowerAt : kit.RomFonts().font8x14;
  WriteGlyphs(kit.Machine(), font, style, text, x, y, dx, dy, colour);
}

}  // namespace

void GPrintRom8(Toolkit& kit, std::string_view text, int16_t& x, int16_t& y, int16_t dx, int16_t dy,
                int16_t colour) {
  WriteRom(kit, {GlyphFont::kRom8, GlyphShape::kNormal, GlyphPitch::kFixed}, text, x, y, dx, dy, colour);
}

void GPrintPropRom8(Toolkit& kit, std::string_view text, int16_t& x, int16_t& y, int16_t dx, int16_t dy,
                    int16_t colour) {
  WriteRom(kit, {GlyphFont::kRom8, GlyphShape::kNormal, GlyphPitch::kProportional}, text, x, y, dx, dy,
           colour);
}

void GPrintRom14(Toolkit& kit, std::string_view text, int16_t& x, int16_t& y, int16_t dx, int16_t dy,
                 int16_t colour) {
  WriteRom(kit, {GlyphFont::kRom14, GlyphShape::kNormal, GlyphPitch::kFixed}, text, x, y, dx, dy, colour);
}

void GPrintPropRom14(Toolkit& kit, std::string_view text, int16_t& x, int16_t& y, int16_t dx, int16_t dy,
                     int16_t colour) {
  WriteRom(kit, {GlyphFont::kRom14, GlyphShape::kNormal, GlyphPitch::kProportional}, text, x, y, dx, dy,
           colour);
}

void GPrintRom14Tall(Toolkit& kit, std::string_view text, int16_t& x, int16_t& y, int16_t dx, int16_t dy,
                     int16_t colour) {
  WriteRom(kit, {GlyphFont::kRom14, GlyphShape::kTall, GlyphPitch::kFixed}, text, x, y, dx, dy, colour);
}

void GPrintPropRom14Tall(Toolkit& kit, std::string_view text, int16_t& x, int16_t& y, int16_t dx, int16_t dy,
                         int16_t colour) {
  WriteRom(kit, {GlyphFont::kRom14, GlyphShape::kTall, GlyphPitch::kProportional}, text, x, y, dx, dy,
           colour);
}

void GPrintRom8Tall(Toolkit& kit, std::string_view text, int16_t& x, int16_t& y, int16_t dx, int16_t dy,
                    int16_t colour) {
  WriteRom(kit, {GlyphFont::kRom8, GlyphShape::kTall, GlyphPitch::kFixed}, text, x, y, dx, dy, colour);
}

void GPrintPropRom8Tall(Toolkit& kit, std::string_view text, int16_t& x, int16_t& y, int16_t dx, int16_t dy,
                        int16_t colour) {
  WriteRom(kit, {GlyphFont::kRom8, GlyphShape::kTall, GlyphPitch::kProportional}, text, x, y, dx, dy, colour);
}

void GPrintRom14Wide(Toolkit& kit, std::string_view text, int16_t& x, int16_t& y, int16_t dx, int16_t dy,
                     int16_t colour) {
  WriteRom(kit, {GlyphFont::kRom14, GlyphShape::kWide, GlyphPitch::kFixed}, text, x, y, dx, dy, colour);
}

void GPrintPropRom14Wide(Toolkit& kit, std::string_view text, int16_t& x, int16_t& y, int16_t dx, int16_t dy,
                         int16_t colour) {
  WriteRom(kit, {GlyphFont::kRom14, GlyphShape::kWide, GlyphPitch::kProportional}, text, x, y, dx, dy,
           colour);
}

void GPrintRom8WideTall(Toolkit& kit, std::string_view text, int16_t& x, int16_t& y, int16_t dx, int16_t dy,
                        int16_t colour) {
  WriteRom(kit, {GlyphFont::kRom8, GlyphShape::kWideTall, GlyphPitch::kFixed}, text, x, y, dx, dy, colour);
}

void GPrintPropRom8WideTall(Toolkit& kit, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                            int16_t dy, int16_t colour) {
  WriteRom(kit, {GlyphFont::kRom8, GlyphShape::kWideTall, GlyphPitch::kProportional}, text, x, y, dx, dy,
           colour);
}

void GPrintRom14WideSpaced2(Toolkit& kit, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                            int16_t dy, int16_t colour) {
  WriteRom(kit, {GlyphFont::kRom14, GlyphShape::kWideSpaced2, GlyphPitch::kFixed}, text, x, y, dx, dy,
           colour);
}

void GPrintPropRom14WideSpaced2(Toolkit& kit, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                                int16_t dy, int16_t colour) {
  WriteRom(kit, {GlyphFont::kRom14, GlyphShape::kWideSpaced2, GlyphPitch::kProportional}, text, x, y, dx, dy,
           colour);
}

void GPrintRom14WideSpaced3(Toolkit& kit, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                            int16_t dy, int16_t colour) {
  WriteRom(kit, {GlyphFont::kRom14, GlyphShape::kWideSpaced3, GlyphPitch::kFixed}, text, x, y, dx, dy,
           colour);
}

void GPrintPropRom14WideSpaced3(Toolkit& kit, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                                int16_t dy, int16_t colour) {
  WriteRom(kit, {GlyphFont::kRom14, GlyphShape::kWideSpaced3, GlyphPitch::kProportional}, text, x, y, dx, dy,
           colour);
}

void GPrintFont24(Toolkit& kit, machine::FarPtr font, std::string_view text, int16_t& x, int16_t& y,
                  int16_t dx, int16_t dy, int16_t colour) {
  WriteGlyphs(kit.Machine(), font, {GlyphFont::kFont24, GlyphShape::kNormal, GlyphPitch::kFixed}, text, x, y,
              dx, dy, colour);
}

void GPrintPropFont24(Toolkit& kit, machine::FarPtr font, std::string_view text, int16_t& x, int16_t& y,
                      int16_t dx, int16_t dy, int16_t colour) {
  WriteGlyphs(kit.Machine(), font, {GlyphFont::kFont24, GlyphShape::kNormal, GlyphPitch::kProportional}, text,
              x, y, dx, dy, colour);
}

void GPrintFont16(Toolkit& kit, machine::FarPtr font, std::string_view text, int16_t& x, int16_t& y,
                  int16_t dx, int16_t dy, int16_t colour) {
  WriteGlyphs(kit.Machine(), font, {GlyphFont::kFont16, GlyphShape::kNormal, GlyphPitch::kFixed}, text, x, y,
              dx, dy, colour);
}

void GPrintPropFont16(Toolkit& kit, machine::FarPtr font, std::string_view text, int16_t& x, int16_t& y,
                      int16_t dx, int16_t dy, int16_t colour) {
  WriteGlyphs(kit.Machine(), font, {GlyphFont::kFont16, GlyphShape::kNormal, GlyphPitch::kProportional}, text,
              x, y, dx, dy, colour);
}

void GPrintFont16Tall(Toolkit& kit, machine::FarPtr font, std::string_view text, int16_t& x, int16_t& y,
                      int16_t dx, int16_t dy, int16_t colour) {
  WriteGlyphs(kit.Machine(), font, {GlyphFont::kFont16, GlyphShape::kTall, GlyphPitch::kFixed}, text, x, y,
              dx, dy, colour);
}

void GPrintPropFont16Tall(Toolkit& kit, machine::FarPtr font, std::string_view text, int16_t& x, int16_t& y,
                          int16_t dx, int16_t dy, int16_t colour) {
  WriteGlyphs(kit.Machine(), font, {GlyphFont::kFont16, GlyphShape::kTall, GlyphPitch::kProportional}, text,
              x, y, dx, dy, colour);
}

void GPrintFont16Wide(Toolkit& kit, machine::FarPtr font, std::string_view text, int16_t& x, int16_t& y,
                      int16_t dx, int16_t dy, int16_t colour) {
  WriteGlyphs(kit.Machine(), font, {GlyphFont::kFont16, GlyphShape::kWide, GlyphPitch::kFixed}, text, x, y,
              dx, dy, colour);
}

void GPrintPropFont16Wide(Toolkit& kit, machine::FarPtr font, std::string_view text, int16_t& x, int16_t& y,
                          int16_t dx, int16_t dy, int16_t colour) {
  WriteGlyphs(kit.Machine(), font, {GlyphFont::kFont16, GlyphShape::kWide, GlyphPitch::kProportional}, text,
              x, y, dx, dy, colour);
}

void GPrintFont16WideSpaced2(Toolkit& kit, machine::FarPtr font, std::string_view text, int16_t& x,
                             int16_t& y, int16_t dx, int16_t dy, int16_t colour) {
  WriteGlyphs(kit.Machine(), font, {GlyphFont::kFont16, GlyphShape::kWideSpaced2, GlyphPitch::kFixed}, text,
              x, y, dx, dy, colour);
}

void GPrintPropFont16WideSpaced2(Toolkit& kit, machine::FarPtr font, std::string_view text, int16_t& x,
                                 int16_t& y, int16_t dx, int16_t dy, int16_t colour) {
  WriteGlyphs(kit.Machine(), font, {GlyphFont::kFont16, GlyphShape::kWideSpaced2, GlyphPitch::kProportional},
              text, x, y, dx, dy, colour);
}

}  // namespace txpc::toolkit
