/*
 * Keeps the grid's pixels as pairs of decimal digits in row strings. Pixel reads a pair through
 * MidRef and CellValue, while SetPixel writes the two characters directly.
 */
#include "iconutil/icon_grid.h"

namespace txpc::iconutil {

std::string_view MidRef(std::string_view text, int start, int length) {
  if (start < 1) start = 1;
  if (length <= 0 || static_cast<size_t>(start) > text.size()) return {};
  return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(length));
}

int16_t CellValue(std::string_view digits) {
  size_t i = 0;
  while (i < digits.size() && digits[i] == ' ') ++i;
  int16_t value = 0;
  for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i) {
    value = static_cast<int16_t>(value * 10 + (digits[i] - '0'));
  }
  return value;
}

IconGrid::IconGrid() { rows_.fill(std::string(kGridRowChars, '\0')); }

int16_t IconGrid::Pixel(int c, int r) const { return CellValue(MidRef(Row(r), 2 * c - 1, 2)); }

void IconGrid::SetPixel(int c, int r, int16_t colour) {
  std::string& row = rows_[static_cast<size_t>(r)];
  // The 1-based column becomes a 0-based offset: column 3 writes characters 4 and 5, which Pixel
  // reads from 1-based position 5.
  const auto at = static_cast<size_t>(2 * c - 2);
  row[at] = static_cast<char>('0' + colour / 10);
  row[at + 1] = static_cast<char>('0' + colour % 10);
}

}  // namespace txpc::iconutil
