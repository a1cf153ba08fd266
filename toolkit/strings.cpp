/*
 * Converts, trims and checks byte strings without using a locale. Case folding goes through
 * FoldCase, so bytes above 127 stay as they are. The number and time parsers report no errors:
 * they return what they could read, while IsValidPath and DayOfWeek reject bad input with false or
 * 0. DayOfWeek draws its fields in order from one DateReader, whose position carries over between
 * calls.
 */
#include "toolkit/strings.h"

#include <array>

namespace txpc::toolkit {
namespace {

bool IsBlankOrNul(char c) { return c == ' ' || c == '\0'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Characters a DOS path never holds besides those below 33.
constexpr std::string_view kPathForbidden = "\"/[]*?|<>+=;,";

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must be 1 to 12, as it indexes the table; DayOfWeek tests it first in the same condition.
int DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Weekday of a valid Gregorian date, 0 = Sunday (Sakamoto's method).
int Weekday(int year, int month, int day) {
  static constexpr std::array<int, 12> kMonthOffset = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count with the year before, so a leap day affects only the dates after
  // it. For 1994-03-07 the sum is 1994 + 498 - 19 + 4 + 2 + 7 = 2486, and 2486 % 7 = 1, Monday.
  if (month < 3) --year;
  return (year + year / 4 - year / 100 + year / 400 + kMonthOffset[month - 1] + day) % 7;
}

// Reads a date field of two characters as the runtime's VAL would: the digits
// it starts with (a one-digit field ends at its separator).
class DateReader {
 public:
  explicit DateReader(std::string_view text) : text_(text) {}

  int SeparatedField() {
    while (pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '/')) ++pos_;
    return Field();
  }
  int Field() {
    // The clamp matters because substr throws when the position lies beyond the end.
    const std::string_view field = text_.substr(std::min(pos_, text_.size()), 2);
    // Advances by two even for a one-digit field, which swallows its separator: "3-7-94" is read
    // as "3-", "7-" and "94", giving 3, 7 and 94.
    pos_ += 2;
    int value = 0;
    for (const char c : field) {
      if (!IsDigit(c)) break;
      value = value * 10 + (c - '0');
    }
    return value;
  }
  bool AtEnd() const { return pos_ >= text_.size(); }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

std::string StripBlanks(std::string_view s) {
  size_t first = 0;
  while (first < s.size() && IsBlankOrNul(s[first])) ++first;
  size_t last = s.size();
  while (last > first && IsBlankOrNul(s[last - 1])) --last;
  return std::string(s.substr(first, last - first));
}

std::string WithoutTrailingBlanks(std::string text) {
  // For a text of blanks alone the search gives npos, and npos + 1 wraps to 0, so everything is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void UpperCaseInPlace(std::string& s) {
  for (char& c : s) c = FoldCase(c);
}

int FindAnyChar(int start, std::string_view text, std::string_view set) {
  if (start < 1 || start > static_cast<int>(text.size()) || set.empty()) return 0;
  for (int p = start; p <= static_cast<int>(text.size()); ++p) {
    const char c = FoldCase(text[p - 1]);
    for (const char s : set) {
      if (FoldCase(s) == c) return p;
    }
  }
  return 0;
}

int32_t ValLong(std::string_view s) {
  size_t p = 0;
  while (p < s.size() && s[p] == ' ') ++p;
  bool negative = false;
  if (p < s.size() && (s[p] == '-' || s[p] == '+')) negative = s[p++] == '-';
  // Unsigned, so that overflow and the negation below wrap instead of being undefined.
  uint32_t value = 0;
  for (; p < s.size(); ++p) {
    if (s[p] == ' ') continue;
    if (!IsDigit(s[p])) break;
    value = value * 10u + static_cast<uint32_t>(s[p] - '0');
  }
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

int32_t TimeToSeconds(std::string_view t) {
  size_t p = 0;
  auto pair = [&] {
    // The colon is optional before each pair, and characters past the end count as 0: "0930" gives
    // 9 * 3600 + 30 * 60 = 34200.
    if (p < t.size() && t[p] == ':') ++p;
    int value = 0;
    for (int i = 0; i < 2; ++i, ++p) value = value * 10 + (p < t.size() ? t[p] - '0' : 0);
    return value;
  };
  const int hours = pair();
  const int minutes = pair();
  const int seconds = pair();
  return hours * 3600 + minutes * 60 + seconds;
}

bool IsValidPath(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  // Allows one dot for each component: "A.B\C.D" passes, "A.B.C" does not.
  bool dotInComponent = false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const char before = i > 0 ? name[i - 1] : '\0';
    if (static_cast<unsigned char>(c) < 33 || kPathForbidden.find(c) != std::string_view::npos) return false;
    if (c == '\\') {
      if (before == '\\') return false;
      dotInComponent = false;
    } else if (c == '.') {
      if (i == 0 || before == '\\' || before == ':' || dotInComponent) return false;
      dotInComponent = true;
    } else if (c == ':') {
      if (i != 1 || !IsLetter(before)) return false;
    }
  }
  // A bare drive such as "C:" and a path ending in a backslash, the root "C:\" included, are
  // refused.
  return name.back() != ':' && name.back() != '\\';
}

int DayOfWeek(std::string_view date) {
  if (date.size() < 6) return 0;
  DateReader reader(date);
  const int month = reader.SeparatedField();
  const int day = reader.SeparatedField();
  const int third = reader.SeparatedField();
  int year = 1900 + third;
  // Characters left after the third field mean a four-digit year, whose first half was just read:
  // "1994" gives third = 19, then 1900 + 94. A two-digit year is in the 1900s, so those below 80
  // fail the range test.
  if (!reader.AtEnd()) year = (third == 19 ? 1900 : 2000) + reader.Field();
  // The range and month lengths DOS accepts for a date (INT 21h 2Bh).
  if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
    return 0;
  }
  return Weekday(year, month, day) + 1;
}

std::string LongToStr(int32_t n) {
  // The magnitude as unsigned, so that -2^31 keeps its full text.
  uint32_t magnitude = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  std::string digits;
  // Runs at least once, so that 0 gives "0" and not an empty text.
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  return n < 0 ? "-" + digits : digits;
}

std::string IntToStr(int16_t n) { return LongToStr(n); }

}  // namespace txpc::toolkit
