#pragma once
// Small text services every program uses: trimming, case, character search,
// number and time parsing, DOS path syntax, weekdays and number formatting.
// Texts are byte strings (CP437); positions given or returned are 1-based.

#include <cstdint>
#include <string>
#include <string_view>

namespace txpc::toolkit {

// s without leading and trailing blanks and NUL characters.
std::string StripBlanks(std::string_view s);
// text without the blanks at its end (NUL characters stay).
std::string WithoutTrailingBlanks(std::string text);
// Letters a to z become capitals; nothing else changes.
void UpperCaseInPlace(std::string& s);
// First position from start whose character, case folded, is in set; 0 for none.
int FindAnyChar(int start, std::string_view text, std::string_view set);
// Optional sign and digits (blanks between digits skipped); wraps modulo 2^32.
int32_t ValLong(std::string_view s);
// "hhmmss" or "hh:mm:ss" as seconds.
int32_t TimeToSeconds(std::string_view t);
// Syntax test of a DOS path of 1 to 64 characters, without looking at the disk.
bool IsValidPath(std::string_view name);
// 1 = Sunday to 7 = Saturday for a date "mm-dd-yy" or "mm-dd-yyyy" ("-" or "/"
// before each field); 0 when it is no DOS date (1980 to 2099).
int DayOfWeek(std::string_view date);
std::string LongToStr(int32_t n);
std::string IntToStr(int16_t n);

// a to z folded to capitals, nothing else.
constexpr char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace txpc::toolkit
