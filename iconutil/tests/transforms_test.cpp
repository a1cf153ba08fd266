// The whole-picture transforms cell by cell on a small fixture picture, and
// what applying them again gives back.

#include "iconutil/transforms.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace txpc::iconutil {
namespace {

using Marks = std::map<std::pair<int, int>, int16_t>;

// All colour 0 but the marked pixels.
IconGrid Picture(const Marks& marks) {
  // Every cell is set by hand, so the comparisons do not depend on what a new grid holds.
  // Positions are column first, then row, both counted from 1.
  IconGrid grid;
  for (int r = 1; r <= kGridSide; ++r) {
    for (int c = 1; c <= kGridSide; ++c) grid.SetPixel(c, r, 0);
  }
  for (const auto& [at, colour] : marks) grid.SetPixel(at.first, at.second, colour);
  return grid;
}

// Corners and the pixels beside the top left one, each its own colour.
const Marks kInput = {{{1, 1}, 1}, {{32, 1}, 2}, {{1, 32}, 3}, {{2, 1}, 4}, {{1, 2}, 5}};

// One transform and the places where the five marks of kInput must end up; cells not listed must
// be 0.
struct TransformCase {
  std::string name;
  GridTransform transform;
  Marks output;
};

TEST(Transforms, EachTransformMovesEveryPixelWhereItBelongs) {
  // Two examples: moving up takes the mark at (1, 1) over the edge to (1, 32); rotating sends
  // column c, row r to column 33 - r, row c, so (1, 2) lands on (31, 1). The marks at (2, 1) and
  // (1, 2) tell a rotation from a flip, which corners alone show less clearly.
  const std::vector<TransformCase> cases = {
      {"up", GridTransform::kMoveUp, {{{1, 32}, 1}, {{32, 32}, 2}, {{1, 31}, 3}, {{2, 32}, 4}, {{1, 1}, 5}}},
      {"down", GridTransform::kMoveDown, {{{1, 2}, 1}, {{32, 2}, 2}, {{1, 1}, 3}, {{2, 2}, 4}, {{1, 3}, 5}}},
      {"right",
       GridTransform::kMoveRight,
       {{{2, 1}, 1}, {{1, 1}, 2}, {{2, 32}, 3}, {{3, 1}, 4}, {{2, 2}, 5}}},
      {"left",
       GridTransform::kMoveLeft,
       {{{32, 1}, 1}, {{31, 1}, 2}, {{32, 32}, 3}, {{1, 1}, 4}, {{32, 2}, 5}}},
      {"rotate",
       GridTransform::kRotate,
       {{{32, 1}, 1}, {{32, 32}, 2}, {{1, 1}, 3}, {{32, 2}, 4}, {{31, 1}, 5}}},
      {"flip left-right",
       GridTransform::kFlipLeftRight,
       {{{32, 1}, 1}, {{1, 1}, 2}, {{32, 32}, 3}, {{31, 1}, 4}, {{32, 2}, 5}}},
      {"flip top-bottom",
       GridTransform::kFlipTopBottom,
       {{{1, 32}, 1}, {{32, 32}, 2}, {{1, 1}, 3}, {{2, 32}, 4}, {{1, 31}, 5}}},
  };
  for (const TransformCase& c : cases) {
    const IconGrid got = Transformed(Picture(kInput), c.transform);
    // All 1,024 cells are compared, not just the marked ones, so a stray or doubled pixel fails as
    // well.
    const IconGrid want = Picture(c.output);
    for (int r = 1; r <= kGridSide; ++r) {
      for (int col = 1; col <= kGridSide; ++col) {
        EXPECT_EQ(got.Pixel(col, r), want.Pixel(col, r)) << c.name << " at (" << col << "," << r << ")";
      }
    }
  }
}

TEST(Transforms, RepeatedTransformsGiveThePictureBack) {
  IconGrid start;
  for (int r = 1; r <= kGridSide; ++r) {
    // Neighbours differ in both directions: (1, 1) is 10, (2, 1) is 1 and (1, 2) is 13.
    for (int c = 1; c <= kGridSide; ++c) start.SetPixel(c, r, static_cast<int16_t>((c * 7 + r * 3) % 16));
  }
  // The grid is taken by value, so start stays untouched for the next comparison.
  const auto apply = [](IconGrid grid, GridTransform transform, int times) {
    for (int i = 0; i < times; ++i) grid = Transformed(grid, transform);
    return grid;
  };
  EXPECT_EQ(apply(start, GridTransform::kRotate, 4), start);
  // A rotation that did nothing would pass the four-turn check; this line rules it out.
  EXPECT_NE(apply(start, GridTransform::kRotate, 1), start);
  EXPECT_EQ(apply(start, GridTransform::kFlipLeftRight, 2), start);
  EXPECT_EQ(apply(start, GridTransform::kFlipTopBottom, 2), start);
  // The inner call runs first: four steps right, then four back, with the columns pushed over the
  // edge returning.
  EXPECT_EQ(apply(apply(start, GridTransform::kMoveRight, 4), GridTransform::kMoveLeft, 4), start);
  EXPECT_EQ(apply(apply(start, GridTransform::kMoveDown, 5), GridTransform::kMoveUp, 5), start);
  // 32 steps are one full trip round the grid's width.
  EXPECT_EQ(apply(start, GridTransform::kMoveRight, 32), start);
}

}  // namespace
}  // namespace txpc::iconutil
