/*
 * Checks the comparison that ignores case and the string sort that follows it, upwards, downwards
 * and on part of an array. Fixed cases pin down the order, and random arrays check that the result
 * is ordered and that no string is lost or changed.
 */
#include "toolkit/sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "toolkit/strings.h"

namespace txpc::toolkit {
namespace {

// "A" and "a" compare equal, so the sort may leave them in either order; folding both removes that
// difference before the comparison.
std::vector<std::string> Folded(std::vector<std::string> v) {
  for (auto& s : v) std::transform(s.begin(), s.end(), s.begin(), [](char c) { return FoldCase(c); });
  return v;
}

TEST(CompareNoCaseTest, FoldsLettersAndPutsPrefixesFirst) {
  EXPECT_EQ(CompareNoCase("abc", "ABC"), 0);
  EXPECT_LT(CompareNoCase("ab", "ABC"), 0);
  EXPECT_GT(CompareNoCase("b", "A"), 0);
  EXPECT_LT(CompareNoCase("Z", "\x80"), 0);  // bytes compare unsigned
  EXPECT_LT(CompareNoCase("", "a"), 0);
  EXPECT_GT(CompareNoCase("_", "a"), 0);  // letters fold to capitals, which sort before '_'
  EXPECT_EQ(CompareNoCase("\xE1", "\xE1"), 0);
}

TEST(SortStringArrayTest, AscendingAndDescendingIgnoreCase) {
  std::vector<std::string> v = {"b", "A", "a", "B"};
  SortStringArray(v, false);
  EXPECT_EQ(Folded(v), (std::vector<std::string>{"A", "A", "B", "B"}));
  SortStringArray(v, true);
  EXPECT_EQ(Folded(v), (std::vector<std::string>{"B", "B", "A", "A"}));
  // By plain bytes "ABC" would come first, as capitals sort before small letters. With case
  // ignored, "ab" is a prefix and goes first.
  std::vector<std::string> w = {"ABC", "ab"};
  SortStringArray(w, false);
  EXPECT_EQ(w, (std::vector<std::string>{"ab", "ABC"}));
}

TEST(SortStringArrayTest, SortsOnlyTheGivenRange) {
  std::vector<std::string> v = {"z", "d", "c", "b", "a"};
  // Covers d, c and b only; the z before them and the a after them must stay where they are,
  // although both are out of order.
  SortStringArray(std::span(v).subspan(1, 3), false);
  EXPECT_EQ(v, (std::vector<std::string>{"z", "b", "c", "d", "a"}));
  SortStringArray(std::span(v).subspan(0, 0), false);
  EXPECT_EQ(v[0], "z");
}

TEST(SortStringArrayTest, RandomArraysEndInOrderWithTheSameElements) {
  // A fixed seed, so each run draws the same numbers.
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> v(random() % 40);
    // One to three copies of one of six letters give just 18 different strings, so arrays of up to
    // 39 elements hold many equal ones. Empty arrays occur as well.
    for (auto& s : v) s = std::string(1 + random() % 3, static_cast<char>("aAbBcC"[random() % 6]));
    for (const bool descending : {false, true}) {
      std::vector<std::string> sorted = v;
      SortStringArray(sorted, descending);
      for (size_t i = 1; i < sorted.size(); ++i) {
        const int order = CompareNoCase(sorted[i - 1], sorted[i]);
        EXPECT_TRUE(descending ? order >= 0 : order <= 0) << round << " at " << i;
      }
      // Sorting both by plain bytes and comparing them exactly shows up a string that was dropped,
      // doubled or changed in case, which the order check would miss.
      std::vector<std::string> a = v, b = sorted;
      std::sort(a.begin(), a.end());
      std::sort(b.begin(), b.end());
      EXPECT_EQ(a, b);
    }
  }
}

}  // namespace
}  // namespace txpc::toolkit
