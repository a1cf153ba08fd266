/*
 * Turns numbers into text and back by BASIC's rules and does 16-bit and 32-bit arithmetic that
 * raises an error instead of wrapping. Str picks plain or exponent form and leaves the sign column
 * to WithSign; Val strips blanks, then reads either a radix number or a decimal prefix. The
 * integer operations compute in 64 bits and pass results that might not fit through Checked.
 * Failures leave as RuntimeError, and no state is kept between calls.
 */
#include "runtime/text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "runtime/runtime_error.h"

namespace txpc::runtime {
namespace {

[[noreturn]] void Overflow() { throw RuntimeError(ErrorNumber::kOverflow); }
[[noreturn]] void DivisionByZero() { throw RuntimeError(ErrorNumber::kDivisionByZero); }

// The caller must have computed value in 64 bits already. That is wide enough for the product of
// two 32-bit operands, which is at most 2^62.
template <class T>
T Checked(int64_t value) {
  if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) Overflow();
  return static_cast<T>(value);
}

std::string WithSign(bool negative, std::string digits) { return (negative ? "-" : " ") + digits; }

// Seven significant digits of a non-zero magnitude: the digits without
// trailing zeros and the decimal exponent of the first one.
std::pair<std::string, int> SingleDigits(double magnitude) {
  char buffer[32];
  // 12345678.9 gives "1.234568e+07": the digits are at 0 and 2 to 7, the exponent's sign at 9.
  // Taking the exponent from the rounded text matters when rounding carries, as 9999999.9 becomes
  // 1.000000e+07.
  std::snprintf(buffer, sizeof buffer, "%.6e", magnitude);  // d.dddddde+XX
  std::string digits;
  digits += buffer[0];
  digits.append(buffer + 2, 6);
  const int exponent = std::atoi(buffer + 9);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return {digits, exponent};
}

bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\n'; }

// Stops at the first character that is not a digit of the radix; without digits the result is 0.
// Values up to 0xFFFF are taken as signed 16-bit, so FFFF is -1 and 8000 is -32768; larger ones
// are taken as signed 32-bit.
double RadixValue(std::string_view digits, int radix) {
  uint64_t value = 0;
  for (const char ch : digits) {
    int digit = -1;
    if (ch >= '0' && ch <= '9') digit = ch - '0';
    if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
    if (digit < 0 || digit >= radix) break;
    value = value * radix + digit;
    // Checked after each digit, so value cannot grow far enough to wrap its 64 bits, however long
    // the input.
    if (value > 0xFFFFFFFFu) Overflow();
  }
  if (value <= 0xFFFF) return static_cast<int16_t>(value);
  return static_cast<int32_t>(value);
}

}  // namespace

// Without this overload a plain int would be ambiguous between the int64_t and double versions.
std::string Str(int value) { return Str(static_cast<int64_t>(value)); }

std::string Str(int64_t value) {
  const bool negative = value < 0;
  // Negating as unsigned also works for the smallest int64_t, whose magnitude has no signed
  // counterpart.
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return WithSign(negative, std::to_string(magnitude));
}

std::string Str(double value) {
  // A negative zero counts as positive and prints as " 0".
  const bool negative = std::signbit(value) && value != 0;
  const double magnitude = std::fabs(value);
  // Whole numbers of up to seven digits are exact and need no rounding. Zero leaves here too,
  // which keeps it away from SingleDigits.
  if (magnitude == std::trunc(magnitude) && magnitude < 1e7) {
    return WithSign(negative, std::to_string(static_cast<int64_t>(magnitude)));
  }
  const auto [digits, exponent] = SingleDigits(magnitude);
  std::string text;
  if (exponent >= -2 && exponent < 7) {
    if (exponent < 0) {
      // For 0.01 the digits are "1" and the exponent -2, so one zero goes between the point and
      // the digit: ".01".
      text = "." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
      // 100.25 has digits "10025" and exponent 2: the first three are the whole part, "25" the
      // fraction.
      std::string whole = digits.substr(0, std::min(digits.size(), static_cast<size_t>(exponent + 1)));
      // Puts back zeros that SingleDigits stripped. 999999.96 rounds to digit "1" with exponent 6
      // and is filled up to "1000000".
      whole.append(static_cast<size_t>(exponent + 1) - whole.size(), '0');
      const std::string fraction = digits.size() > whole.size() ? digits.substr(whole.size()) : "";
      text = fraction.empty() ? whole : whole + "." + fraction;
    }
  } else {
    char power[16];
    std::snprintf(power, sizeof power, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    // The point is left out when there is a single digit: 0.001 gives "1E-03", 12345678.9 gives
    // "1.234568E+07".
    text = digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") + power;
  }
  return WithSign(negative, text);
}

// Text that does not start with a number gives 0 and is not an error; a number too large for a
// double raises overflow.
double Val(std::string_view text) {
  std::string packed;
  for (const char ch : text) {
    if (!IsBlank(ch)) packed += ch;
  }
  if (packed.size() >= 2 && packed[0] == '&') {
    // Clearing bit 0x20 makes 'h' and 'o' equal to their capitals. An '&' with neither letter is
    // read as octal, so "&17" is 15.
    const char kind = static_cast<char>(packed[1] & ~0x20);
    if (kind == 'H') return RadixValue(std::string_view(packed).substr(2), 16);
    if (kind == 'O') return RadixValue(std::string_view(packed).substr(2), 8);
    return RadixValue(std::string_view(packed).substr(1), 8);
  }
  // The longest prefix of the form [sign] digits [. digits] [E|D [sign] digits].
  size_t at = 0;
  std::string number;
  const auto take = [&](auto accept) {
    while (at < packed.size() && accept(packed[at])) number += packed[at++];
  };
  const auto isDigit = [](char ch) { return ch >= '0' && ch <= '9'; };
  if (at < packed.size() && (packed[at] == '+' || packed[at] == '-')) number += packed[at++];
  take(isDigit);
  if (at < packed.size() && packed[at] == '.') {
    number += packed[at++];
    take(isDigit);
  }
  if (at < packed.size() && std::string_view("EeDd").find(packed[at]) != std::string_view::npos) {
    size_t mark = at + 1;
    // The exponent is gathered apart and added once a digit has been seen, so "1E+" stays 1. It is
    // written with 'e' because strtod does not know the D form: "2.5D1" becomes "2.5e1".
    std::string exponent = "e";
    if (mark < packed.size() && (packed[mark] == '+' || packed[mark] == '-')) exponent += packed[mark++];
    if (mark < packed.size() && isDigit(packed[mark])) {
      while (mark < packed.size() && isDigit(packed[mark])) exponent += packed[mark++];
      number += exponent;
    }
  }
  // If no digits were gathered, as for "-" or "abc", strtod converts nothing and returns 0.
  const double value = std::strtod(number.c_str(), nullptr);
  if (std::isinf(value)) Overflow();
  return value;
}

// Compares plain ranges instead of asking the locale, so bytes above 0x7F stay as they are.
std::string UCase(std::string_view text) {
  std::string result(text);
  for (char& ch : result) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return result;
}

std::string LCase(std::string_view text) {
  std::string result(text);
  for (char& ch : result) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return result;
}

int16_t Add16(int16_t a, int16_t b) { return Checked<int16_t>(int64_t{a} + b); }
int16_t Sub16(int16_t a, int16_t b) { return Checked<int16_t>(int64_t{a} - b); }
int16_t Mul16(int16_t a, int16_t b) { return Checked<int16_t>(int64_t{a} * b); }
// The zero test has to come first, since integer division by zero is undefined. The one quotient
// out of range is -32768 / -1 = 32768, which Checked turns into an overflow.
int16_t Div16(int16_t a, int16_t b) {
  if (b == 0) DivisionByZero();
  return Checked<int16_t>(int64_t{a} / b);
}
// Needs no range check: the remainder is smaller in magnitude than b and takes the sign of a.
int16_t Mod16(int16_t a, int16_t b) {
  if (b == 0) DivisionByZero();
  return static_cast<int16_t>(int64_t{a} % b);
}
int32_t Add32(int32_t a, int32_t b) { return Checked<int32_t>(int64_t{a} + b); }
int32_t Sub32(int32_t a, int32_t b) { return Checked<int32_t>(int64_t{a} - b); }
int32_t Mul32(int32_t a, int32_t b) { return Checked<int32_t>(int64_t{a} * b); }
int32_t Div32(int32_t a, int32_t b) {
  if (b == 0) DivisionByZero();
  return Checked<int32_t>(int64_t{a} / b);
}
// Working in 64 bits matters here: in 32 bits the smallest value modulo -1 would be undefined,
// while this gives 0.
int32_t Mod32(int32_t a, int32_t b) {
  if (b == 0) DivisionByZero();
  return static_cast<int32_t>(int64_t{a} % b);
}

// Rounds before the range test, so -32768.4 is accepted and 32767.5 is not. Under the default
// rounding mode halves go to the even neighbour.
int16_t CInt(double value) {
  const double rounded = std::nearbyint(value);
  // Written as a negated "in range" so that a NaN, which fails both comparisons, also raises
  // overflow.
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) Overflow();
  return static_cast<int16_t>(rounded);
}

// Same order as CInt; both 32-bit limits are exact as doubles, so the comparison loses nothing.
int32_t CLng(double value) {
  const double rounded = std::nearbyint(value);
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) Overflow();
  return static_cast<int32_t>(rounded);
}

// Without the test a zero divisor would quietly give an infinity or a NaN. Negative zero compares
// equal to 0 and is caught as well.
double Divide(double a, double b) {
  if (b == 0) DivisionByZero();
  return a / b;
}

}  // namespace txpc::runtime
