#pragma once
// The in-place sort of a text array, case-insensitive, as the file lists and
// directory menus show their entries.

#include <span>
#include <string>
#include <string_view>

namespace txpc::toolkit {

// Byte by byte over the common length with a to z folded, unsigned; a text that
// begins another sorts first. Negative, zero or positive.
int CompareNoCase(std::string_view a, std::string_view b);

// Sorts the elements in place, ascending or descending. A quicksort without
// recursion: equal keys do not keep their order, as the programs' lists never did.
void SortStringArray(std::span<std::string> elements, bool descending);

}  // namespace txpc::toolkit
