#pragma once
// IconGrid: a 32x32 picture of the icon editor held as text, rows 1 to 32
// (row 0 is never used) of 64 characters, pixel (c, r) the two decimal digits
// "00" to "15" at characters 2c-1 and 2c of row r. A grid never filled holds
// NUL characters, which read as colour 0.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace txpc::iconutil {

inline constexpr int kGridSide = 32;
inline constexpr size_t kGridRowChars = 2 * kGridSide;

// The characters of text from the 1-based position start (0 taken as 1), at
// most length of them, as a view of text itself; empty when start lies beyond
// the end.
std::string_view MidRef(std::string_view text, int start, int length);

// The colour of a pixel's two characters: leading blanks skipped, digits up
// to the first other character; none gives 0.
int16_t CellValue(std::string_view digits);

class IconGrid {
 public:
  IconGrid();

  // c and r from 1 to 32.
  int16_t Pixel(int c, int r) const;
  // The colour's digits, with a leading "0" below 10.
  void SetPixel(int c, int r, int16_t colour);

  const std::string& Row(int r) const { return rows_[static_cast<size_t>(r)]; }
  void SetRow(int r, const std::string& text) { rows_[static_cast<size_t>(r)] = text; }

  friend bool operator==(const IconGrid&, const IconGrid&) = default;

 private:
  std::array<std::string, kGridSide + 1> rows_;
};

}  // namespace txpc::iconutil
