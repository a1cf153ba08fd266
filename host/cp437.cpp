/*
 * Converts by one table in both directions: a byte indexes the code page for its code point, and a
 * code point is searched for in the same table to get its byte back. Going out cannot fail; coming
 * in stops at the first broken sequence or unknown character and gives nothing, not the part done
 * so far.
 */
#include "host/cp437.h"

#include <algorithm>

#include "machine/code_page_437.h"

namespace txpc::host {
namespace {

// Code 0 shows as a blank.
char32_t PictureOf(unsigned char code) { return code == 0 ? U' ' : machine::kCodePage437[code]; }

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // é (U+00E9) takes the two-byte branch and becomes C3 A9; █ (U+2588) becomes E2 96 88 here.
    // The code page has no picture above U+FFFF, so three bytes are enough.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The next code point of UTF-8 text, or nothing for a broken sequence.
std::optional<char32_t> NextCodePoint(std::string_view text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  const int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
  if (length == 0 || at + length > text.size()) return std::nullopt;
  // Strips the length bits from the lead byte: the mask is 1F for two bytes, 0F for three and 07
  // for four.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  // A broken sequence leaves at where it was.
  at += length;
  return c;
}

}  // namespace

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  for (const char b : bytes) AppendUtf8(out, PictureOf(static_cast<unsigned char>(b)));
  return out;
}

std::optional<std::string> Utf8ToCp437(std::string_view text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    const std::optional<char32_t> c = NextCodePoint(text, at);
    if (!c) return std::nullopt;
    // Printable ASCII is itself; anything else by its picture (never code 0).
    const auto& table = machine::kCodePage437;
    const auto found =
        *c >= 0x20 && *c < 0x7F ? table.begin() + *c : std::find(table.begin() + 1, table.end(), *c);
    if (found == table.end()) return std::nullopt;
    out += static_cast<char>(found - table.begin());
  }
  return out;
}

}  // namespace txpc::host
