/*
 * Loads and stores the settings as plain text lines and turns such text into numbers. Reading
 * starts from the defaults and lets the file's lines replace them one by one; writing trims a copy
 * and hands it to WriteFileWhole. The number parsing stands apart and is lenient: text after the
 * number is ignored.
 */
#include "phone/shared/telros_config.h"

#include <algorithm>
#include <cmath>

#include "runtime/files.h"
#include "runtime/runtime.h"
#include "runtime/runtime_error.h"
#include "toolkit/data_files.h"
#include "toolkit/files.h"

namespace txpc::phone {
namespace {

// True for empty text as well; a tab is not a blank here.
bool BlankOnly(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// Reads as many of the lines as the file holds into config.
void ReadLines(runtime::Files& files, int number, TelrosConfig& config) {
  for (std::string& value : config) {
    // The values not reached keep the defaults that ReadTelrosConfig put in config. Lines after
    // the eighth are not read.
    if (files.Eof(number)) return;
    const std::string line = files.LineInput(number);
    if (!BlankOnly(line)) value = line;
  }
}

}  // namespace

TelrosConfig DefaultTelrosConfig() {
  TelrosConfig config;
  for (int i = 0; i < kTelrosValueCount; ++i)
    config[static_cast<size_t>(i)] = kTelrosLines[static_cast<size_t>(i)].defaultValue;
  return config;
}

TelrosConfig ReadTelrosConfig(toolkit::ProgramContext& ctx) {
  if (!toolkit::FileExists(ctx, kTelrosConfigFile)) return DefaultTelrosConfig();
  TelrosConfig config = DefaultTelrosConfig();
  try {
    const bool read = toolkit::ReadDataFile(
        ctx, kTelrosConfigFile, [&](runtime::Files& files, int number) { ReadLines(files, number, config); });
    if (!read) return DefaultTelrosConfig();
  } catch (const runtime::RuntimeError&) {
    // Drops the lines already read, so a failure halfway gives no mixture of file and defaults.
    return DefaultTelrosConfig();
  }
  return config;
}

void WriteTelrosConfig(toolkit::ProgramContext& ctx, const TelrosConfig& config) {
  TelrosConfig trimmed;
  std::transform(config.begin(), config.end(), trimmed.begin(), [](const std::string& value) {
    const size_t first = value.find_first_not_of(' ');
    // Gives an empty line, which the next read turns into the default: clearing the prefix and
    // saving brings back "ATDT".
    if (first == std::string::npos) return std::string();
    return value.substr(first, value.find_last_not_of(' ') - first + 1);
  });
  toolkit::WriteFileWhole(ctx, kTelrosConfigFile, [&](runtime::Files& files, int number) {
    for (const std::string& value : trimmed) files.PrintLine(number, value);
  });
}

double LeadingNumber(std::string_view text) {
  size_t at = text.find_first_not_of(' ');
  if (at == std::string_view::npos) return 0;
  double sign = 1;
  if (text[at] == '+' || text[at] == '-') {
    if (text[at] == '-') sign = -1;
    ++at;
  }
  double value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) value = value * 10 + (text[at] - '0');
  if (at < text.size() && text[at] == '.') {
    double scale = 0.1;
    // "2.5" adds 5 * 0.1 to 2; no exponent is understood, so "1e3" gives 1.
    for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, scale /= 10)
      value += (text[at] - '0') * scale;
  }
  return sign * value;
}

int16_t LeadingInteger(std::string_view text) {
  const double rounded = std::nearbyint(LeadingNumber(text));
  // The clamp precedes the cast because converting a double outside int16_t's range is undefined:
  // 99999 becomes 32767.
  return static_cast<int16_t>(std::clamp(rounded, -32768.0, 32767.0));
}

}  // namespace txpc::phone
