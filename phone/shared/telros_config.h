#pragma once
// TELROS.CFG, the modem and printer settings TX_PHON's set-up writes and its
// printing and TX_DIAL read: eight lines, each one value read back whole (a
// comma or a semicolon is part of the value), in the order of TelrosValue.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/program.h"

namespace txpc::phone {

inline constexpr std::string_view kTelrosConfigFile = "TELROS.CFG";

enum TelrosValue : int {
  kCommPort,     // the serial port number, 1 to 4
  kBaudRate,     // 300, 1200, 2400 or 9600
  kDialPrefix,   // sent before the number
  kDialSuffix,   // sent after it
  kModemReset,   // hangs the modem up
  kPrinterPort,  // n of LPTn, 1 to 4
  kPaperLength,  // lines a page; 0 for no page breaks
  kLabelHeight,  // lines a label
};
inline constexpr int kTelrosValueCount = 8;

struct TelrosLine {
  std::string_view defaultValue;
  int16_t keptWidth = 0;  // the characters the set-up keeps
};
inline constexpr std::array<TelrosLine, kTelrosValueCount> kTelrosLines{{
    {"2", 1},
    {"2400", 4},
    {"ATDT", 34},
    {";H1M1", 34},
    {"ATH", 34},
    {"1", 1},
    {"66", 2},
    {"6", 2},
}};

using TelrosConfig = std::array<std::string, kTelrosValueCount>;

TelrosConfig DefaultTelrosConfig();
// The eight lines of TELROS.CFG; a missing file, a line the file does not
// hold or one of blanks only gives that value's default, as does a file that
// cannot be read.
TelrosConfig ReadTelrosConfig(toolkit::ProgramContext& ctx);
// The eight values without their leading and trailing blanks, one a line,
// the file written whole.
void WriteTelrosConfig(toolkit::ProgramContext& ctx, const TelrosConfig& config);

// The number a text begins with: leading blanks skipped, an optional sign,
// digits and a decimal point; 0 when it begins with none.
double LeadingNumber(std::string_view text);
// The same rounded to a whole number (halves to the even one), kept within
// -32768 to 32767.
int16_t LeadingInteger(std::string_view text);

}  // namespace txpc::phone
