/*
 * Orders text without regard to a-z case. SortStringArray partitions a range around a middle
 * element, continues with the left part and stacks the right part in pending, so depth costs heap
 * rather than call stack. CompareNoCase decides every step; a descending sort only reverses the
 * sign it tests.
 */
#include "toolkit/sort.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "toolkit/strings.h"

namespace txpc::toolkit {

int CompareNoCase(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(FoldCase(a[i]));
    const auto y = static_cast<unsigned char>(FoldCase(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

void SortStringArray(std::span<std::string> elements, bool descending) {
  // With no elements hi would be -1 and the first scan would still read elements[0].
  if (elements.empty()) return;
  auto before = [descending](const std::string& a, const std::string& b) {
    const int order = CompareNoCase(a, b);
    return descending ? order > 0 : order < 0;
  };
  using Index = std::ptrdiff_t;
  std::vector<std::pair<Index, Index>> pending;
  Index lo = 0;
  Index hi = std::ssize(elements) - 1;
  while (true) {
    // The pivot is compared by index, so it is followed when a swap moves it.
    Index pivot = (lo + hi) / 2;
    Index i = lo;
    Index j = hi;
    do {
      while (before(elements[i], elements[pivot])) ++i;
      while (before(elements[pivot], elements[j])) --j;
      if (i < j) {
        std::swap(elements[i], elements[j]);
        if (pivot == i) {
          pivot = j;
        } else if (pivot == j) {
          pivot = i;
        }
      }
      // When i == j both must still step past that element, or the loop would repeat without
      // progress.
      if (i <= j) {
        ++i;
        --j;
      }
    } while (i <= j);
    if (i < hi) pending.emplace_back(i, hi);
    if (lo < j) {
      hi = j;
    } else if (pending.empty()) {
      return;
    } else {
      std::tie(lo, hi) = pending.back();
      pending.pop_back();
    }
  }
}

}  // namespace txpc::toolkit
