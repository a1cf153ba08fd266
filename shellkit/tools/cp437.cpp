/*
 * Gives the Unicode characters that may stand for a code page 437 code, from a short list of
 * ambiguous codes or else from the general table, as a view into those tables and not a copy.
 */
#include "shellkit/tools/cp437.h"

#include <array>

#include "machine/code_page_437.h"

namespace txpc::shellkit {
namespace {

struct Alternative {
  int code;
  std::array<char32_t, 3> codePoints;
};

// Where fonts disagree on which character a code page 437 glyph is.
constexpr std::array<Alternative, 9> kAlternatives = {{
    {7, {0x2022, 0x25CF, 0}},
    {225, {0x00DF, 0x03B2, 0}},
    {230, {0x00B5, 0x03BC, 0}},
    {234, {0x03A9, 0x2126, 0}},
    {237, {0x03C6, 0x03D5, 0x2205}},
    {238, {0x03B5, 0x2208, 0}},
    {249, {0x2219, 0x00B7, 0}},
    {250, {0x00B7, 0x2219, 0}},
    {255, {0x00A0, 0x0020, 0}},
}};

}  // namespace

std::span<const char32_t> Cp437CodePoints(int code) {
  if (code <= 0 || code > 255) {
    return {};
  }
  for (const Alternative& alternative : kAlternatives) {
    if (alternative.code == code) {
      std::span<const char32_t> all(alternative.codePoints);
      // A zero in the third place is filler: code 7 yields two characters, code 237 all three.
      return all.first(alternative.codePoints[2] == 0 ? 2 : 3);
    }
  }
  return std::span<const char32_t>(&machine::kCodePage437[static_cast<size_t>(code)], 1);
}

}  // namespace txpc::shellkit
