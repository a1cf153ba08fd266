#pragma once
// GPrint: the toolkit's text call, in the loaded system font (8x16, drawn with
// GPrintFont16 or GPrintFont16Tall) in one of four styles, optionally with the
// first letter underlined (a button's or menu word's hot key) and with the
// shadow turned into an embossed look.

#include <cstdint>
#include <string_view>

#include "machine/address.h"
#include "toolkit/program.h"
#include "toolkit/toolkit.h"

namespace txpc::toolkit {

enum GPrintStyle : int16_t {
  kStylePlain = 0,
  kStyleShadowed = 1,
  kStyleShadowedTall = 2,
  kStylePlainTall = 3,
};

// Draws text near (x, y) in style at pitch dx: plain at (x+1, y-3); shadowed
// with a black copy at (x+1, y-3) under the colour at (x, y-4) (the double
// height ones 3 lines higher); plain double height at (x-1, y-6). With emboss
// the shadow takes the colour and the top copy black; colour 0 draws no
// shadow. underline 1 marks the first character in the shadowed styles. Any
// other style draws nothing. x and y are inputs only.
void GPrint(ProgramContext& ctx, machine::FarPtr systemFont, std::string_view text, int16_t x, int16_t y,
            int16_t style, int16_t colour, int16_t dx, int16_t underline, int16_t emboss);

}  // namespace txpc::toolkit
