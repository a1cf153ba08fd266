/*
 * Searches strings, shifts array elements and moves text between lines and far memory.
 * CountLeadingBlanks and IsBlank share one rule, by which a NUL is as blank as a space.
 * FindLastWild picks the places to try, from right to left, and MatchesAt compares the pattern
 * there. InsertArrayItem and DeleteArrayItem both take their reach from MoveCount, which keeps
 * them inside the span. CopyLinesToBuffer packs its rows without gaps, and GetBufferLine finds a
 * row again only when dest is as long as the rows are wide.
 */
#include "editor/shared/string_arrays.h"

#include <algorithm>
#include <utility>

#include "machine/machine.h"

namespace txpc::editor {
namespace {

bool IsBlankChar(char c) { return c == ' ' || c == '\0'; }

// How many elements after the first an array move may touch.
size_t MoveCount(std::span<std::string> fromK, int16_t n) {
  if (n < 1 || fromK.empty()) return 0;
  // Element k itself is not counted: a span of 5 with n = 10 gives 4. The test for an empty span
  // above keeps size() - 1 from wrapping.
  return std::min(static_cast<size_t>(n), fromK.size() - 1);
}

// The caller makes sure that the whole pattern fits into text from begin on; there is no range
// test here.
bool MatchesAt(std::string_view text, size_t begin, std::string_view pat) {
  for (size_t j = pat.size(); j > 0; --j) {
    const char wanted = pat[j - 1];
    if (wanted != '?' && wanted != text[begin + j - 1]) return false;
  }
  return true;
}

}  // namespace

// The cast to unsigned keeps character 255 apart from the -1 of an empty string.
int16_t FirstAsc(std::string_view s) { return s.empty() ? -1 : static_cast<uint8_t>(s.front()); }

int16_t CountLeadingBlanks(std::string_view s) {
  const auto it = std::find_if_not(s.begin(), s.end(), IsBlankChar);
  return static_cast<int16_t>(it - s.begin());
}

int16_t IsBlank(std::string_view s) { return std::all_of(s.begin(), s.end(), IsBlankChar) ? -1 : 0; }

int16_t LenOf(std::string_view s) { return static_cast<int16_t>(s.size()); }

int16_t MaxInt(int16_t a, int16_t b) { return std::max(a, b); }
int16_t MinInt(int16_t a, int16_t b) { return std::min(a, b); }

int16_t FindLastWild(int16_t start, std::string_view text, std::string_view pat) {
  const int patLength = static_cast<int>(pat.size());
  const int textLength = static_cast<int>(text.size());
  if (patLength == 0 || patLength > textLength) return 0;
  // The last position where a match may end. With start 4 and "?d" in "ab cd" it is 5, and the
  // match found begins at 4.
  const int searchEnd = start == -1 ? textLength : std::min(textLength, start + patLength - 1);
  for (int end = searchEnd; end >= patLength; --end) {
    const size_t begin = static_cast<size_t>(end - patLength);
    if (MatchesAt(text, begin, pat)) return static_cast<int16_t>(begin + 1);
  }
  return 0;
}

void InsertArrayItem(std::span<std::string> fromK, std::string& item, int16_t n) {
  const size_t count = MoveCount(fromK, n);
  if (count == 0) return;
  // With A B C D, item X and n = 2 the rotation gives C A B D, and the swap then leaves X A B D
  // and C in item.
  std::rotate(fromK.begin(), fromK.begin() + static_cast<std::ptrdiff_t>(count),
              fromK.begin() + static_cast<std::ptrdiff_t>(count) + 1);
  std::swap(fromK.front(), item);
}

void DeleteArrayItem(std::span<std::string> fromK, int16_t n) {
  const size_t count = MoveCount(fromK, n);
  if (count == 0) return;
  // A B C D with n = 2 becomes B C A D.
  std::rotate(fromK.begin(), fromK.begin() + 1, fromK.begin() + static_cast<std::ptrdiff_t>(count) + 1);
}

void CopyLinesToBuffer(toolkit::ProgramContext& ctx, std::span<const std::string> lines, int16_t n,
                       int16_t startCol, int16_t width, uint16_t segment, uint16_t offset) {
  machine::Machine& pc = ctx.machine;
  if (n < 1 || width < 1) return;
  const size_t rows = std::min(static_cast<size_t>(n), lines.size());
  const size_t skip = static_cast<size_t>(std::max<int16_t>(startCol, 1) - 1);
  const auto rowBytes = static_cast<size_t>(width);
  uint16_t at = offset;
  for (size_t row = 0; row < rows; ++row) {
    const std::string& line = lines[row];
    // A line that ends before startCol gives an empty part, so its row is all blanks.
    const std::string_view part = skip < line.size() ? std::string_view(line).substr(skip, rowBytes) : "";
    for (size_t col = 0; col < rowBytes; ++col, ++at) {
      pc.Poke8(segment, at, col < part.size() ? static_cast<uint8_t>(part[col]) : uint8_t{' '});
    }
  }
}

void GetBufferLine(toolkit::ProgramContext& ctx, std::string& dest, int16_t index, uint16_t segment,
                   uint16_t offset) {
  machine::Machine& pc = ctx.machine;
  if (dest.empty() || index < 1) return;
  // With a dest of 80 bytes, row 3 starts 160 bytes after offset.
  auto at = static_cast<uint16_t>(offset + (index - 1) * dest.size());
  for (char& c : dest) c = static_cast<char>(pc.Peek8(segment, at++));
}

}  // namespace txpc::editor
