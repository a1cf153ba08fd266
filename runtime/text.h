#pragma once
// Text and number forms where the classic runtime differs from plain C++:
// STR$, VAL, UCASE$ and LCASE$ of a-z only, and 16-bit and 32-bit integer
// arithmetic that raises Overflow and Division by zero as the runtime does.

#include <cstdint>
#include <string>
#include <string_view>

namespace txpc::runtime {

// STR$: a blank before a number that is not negative, no blank after.
// Integers exactly; other values as a single-precision number (7 significant
// digits, no leading zero before the point, E form outside 0.01 to 1E7).
std::string Str(int value);
std::string Str(int64_t value);
std::string Str(double value);

// VAL: blanks, tabs and line feeds are passed over; the number ends at the
// first character that cannot continue it; &H and &O read hexadecimal and
// octal 16-bit integers (&HFFFF is -1). No number at all is 0.
double Val(std::string_view text);

std::string UCase(std::string_view text);
std::string LCase(std::string_view text);

// Integer arithmetic: Overflow (6) outside the type's range, Division by zero
// (11) for a zero divisor. Div is the integer division \ (truncating), Mod the
// remainder with the dividend's sign.
int16_t Add16(int16_t a, int16_t b);
int16_t Sub16(int16_t a, int16_t b);
int16_t Mul16(int16_t a, int16_t b);
int16_t Div16(int16_t a, int16_t b);
int16_t Mod16(int16_t a, int16_t b);
int32_t Add32(int32_t a, int32_t b);
int32_t Sub32(int32_t a, int32_t b);
int32_t Mul32(int32_t a, int32_t b);
int32_t Div32(int32_t a, int32_t b);
int32_t Mod32(int32_t a, int32_t b);
// CINT and CLNG: round half to even, Overflow outside the range.
int16_t CInt(double value);
int32_t CLng(double value);
// The division / of two numbers: Division by zero for a zero divisor.
double Divide(double a, double b);

}  // namespace txpc::runtime
