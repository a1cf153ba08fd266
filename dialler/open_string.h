#pragma once
// The open string of a serial channel: "COMn:speed,parity,data,stop" and any
// number of options after commas ("RB" + a receive buffer size, or a
// handshake word). Fields are read by a tokenizer that skips blanks and tabs
// before each; an empty or missing field makes the string unusable.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace txpc::dialler {

enum class Handshake : int16_t { kNone = 0, kRtsCts = 1, kXonXoff = 2 };

struct OpenStringFields {
  char portDigit = '\0';  // the last character before the first ":"
  int32_t speed = 0;
  char parity = '\0';  // upper-cased first character of the field
  char dataBits = '\0';
  char stopBits = '\0';
  std::optional<int32_t> bufferBytes;        // RB + number
  std::optional<std::string> handshakeWord;  // the last other option
};

// The fields, or nothing for a string with an empty or missing field or an
// "RB" without its number.
std::optional<OpenStringFields> ParseOpenString(std::string_view openString);
// A number field: after leading blanks, "&" and one more character start
// hexadecimal digits; otherwise an optional "-" and decimal digits up to the
// first non-digit (none give 0). Wraps as a signed 32-bit number.
int32_t ParseCommNumber(std::string_view field);
// C or R (either case): RTS/CTS; X: XON/XOFF; anything else none.
Handshake HandshakeOf(std::string_view word);

}  // namespace txpc::dialler
