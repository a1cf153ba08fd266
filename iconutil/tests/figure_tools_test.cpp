// The figures drawn on the Work preview: boxes between two pixels, ellipses
// that fit the box, and filled ellipses whose fills never leave it.

#include "iconutil/figure_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "iconutil/editor_board.h"
#include "iconutil/tests/icon_fixture.h"
#include "runtime/runtime.h"

namespace txpc::iconutil::testing {
namespace {

// Draws figures on the preview with DrawFigure inside a program run by IconPc, then reads the
// screen back pixel by pixel. The tests whiten the preview before drawing, so whatever shows in
// kInk must come from the figure. Figures 3 and 4 are the outlined and the filled box, 5 and 6 the
// outlined and the filled ellipse.
constexpr int kWhite = 15;
constexpr int kInk = 12;

void WhitePreview(IconContext& ctx) {
  ctx.rt.Graphics().Line(kWorkX1, kWorkY1, kWorkX2, kWorkY2, kWhite, runtime::LineShape::kFilledBox);
}

// Both corners belong to the box, and x1 <= x2 and y1 <= y2 must hold, or Contains is false for
// every pixel.
struct Box {
  int x1, y1, x2, y2;
  bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// Every pixel of the preview white or in ink, some ink and all of it in the
// box or on the line round it (a box an even number of pixels wide has no
// middle pixel: the ellipse's centre and radii are whole pixels), and the
// screen round the preview untouched.
::testing::AssertionResult FilledInside(IconPc& pc, const Box& box) {
  machine::HeadlessMachine& hm = pc.Hm();
  int inkPixels = 0;
  // The scan goes one pixel beyond the preview on each side, where the screen must still have
  // colour 0.
  for (int y = kWorkY1 - 1; y <= kWorkY2 + 1; ++y) {
    for (int x = kWorkX1 - 1; x <= kWorkX2 + 1; ++x) {
      const int colour = hm.PixelIndex(x, y);
      const bool inPreview = x >= kWorkX1 && x <= kWorkX2 && y >= kWorkY1 && y <= kWorkY2;
      if (!inPreview) {
        if (colour != 0) return ::testing::AssertionFailure() << "outside the preview at " << x << "," << y;
        continue;
      }
      if (colour != kWhite && colour != kInk)
        return ::testing::AssertionFailure() << colour << " at " << x << "," << y;
      if (colour == kInk && !box.Contains(x, y)) {
        return ::testing::AssertionFailure() << "ink outside the box at " << x << "," << y;
      }
      inkPixels += colour == kInk;
    }
  }
  // A preview left all white passes the checks above, so a figure that draws nothing has to be
  // caught here.
  if (inkPixels == 0) return ::testing::AssertionFailure() << "nothing drawn";
  return ::testing::AssertionSuccess();
}

TEST(FigureTools, FilledEllipsesOfEverySizeFillTheirBoxAndNothingElse) {
  IconPc pc;
  std::vector<std::string> failures;
  pc.Run([&](IconContext& ctx) {
    // The sizes start at 1, since an ellipse with both corners in one row or column draws nothing
    // and would fail here.
    for (int dx = 1; dx <= 29; ++dx) {
      for (int dy = 1; dy <= 29; ++dy) {
        WhitePreview(ctx);
        // Starting one pixel in leaves room inside the preview for the line allowed round the box.
        const int sx = kWorkX1 + 1, sy = kWorkY1 + 1;
        DrawFigure(ctx, 6, kInk, sx, sy, sx + dx, sy + dy);
        // The box is widened by one pixel each way: with dx = 1 the corners are in columns sx and
        // sx + 1, and ink may lie in sx - 1 to sx + 2.
        if (const auto result = FilledInside(pc, {sx - 1, sy - 1, sx + dx + 1, sy + dy + 1}); !result) {
          // Failures are collected so that one run names every bad size, as width step by height
          // step.
          failures.push_back(std::to_string(dx) + "x" + std::to_string(dy) + ": " + result.message());
        }
      }
    }
  });
  std::string all;
  for (const std::string& f : failures) all += f + "\n";
  EXPECT_TRUE(failures.empty()) << failures.size() << " sizes:\n" << all;
}

TEST(FigureTools, AnEllipseDraggedUpOrLeftIsTheOneOfTheSameBox) {
  IconPc pc;
  std::vector<uint8_t> forward, backward;
  pc.Run([&](IconContext& ctx) {
    const auto picture = [&] {
      std::vector<uint8_t> pixels;
      for (int y = kWorkY1; y <= kWorkY2; ++y) {
        for (int x = kWorkX1; x <= kWorkX2; ++x) pixels.push_back(pc.Hm().PixelIndex(x, y));
      }
      return pixels;
    };
    WhitePreview(ctx);
    DrawFigure(ctx, 5, kInk, 443, 98, 458, 105);
    forward = picture();
    // Without this second whitening the first ellipse would still be there, and the pictures would
    // match even if the second call drew nothing.
    WhitePreview(ctx);
    DrawFigure(ctx, 5, kInk, 458, 105, 443, 98);
    backward = picture();
  });
  EXPECT_EQ(forward, backward);
  // Two blank pictures would be equal as well.
  EXPECT_NE(std::count(forward.begin(), forward.end(), kInk), 0);
}

TEST(FigureTools, AnEllipseInOneRowOrColumnDrawsNothing) {
  IconPc pc;
  pc.Run([&](IconContext& ctx) {
    WhitePreview(ctx);
    DrawFigure(ctx, 5, kInk, 443, 98, 458, 98);
    DrawFigure(ctx, 6, kInk, 443, 98, 443, 110);
  });
  // This row also holds (443,98), where the one-column ellipse starts.
  for (int x = kWorkX1; x <= kWorkX2; ++x) EXPECT_EQ(pc.Hm().PixelIndex(x, 98), kWhite) << x;
  EXPECT_EQ(pc.Hm().PixelIndex(443, 105), kWhite);
}

TEST(FigureTools, AFilledBoxCoversItsTwoPixelsAndEverythingBetween) {
  IconPc pc;
  pc.Run([&](IconContext& ctx) {
    WhitePreview(ctx);
    DrawFigure(ctx, 4, kInk, 441, 99, 448, 103);
  });
  for (int y = kWorkY1; y <= kWorkY2; ++y) {
    for (int x = kWorkX1; x <= kWorkX2; ++x) {
      // Both corners count: 8 columns by 5 rows, 40 pixels in ink.
      const bool inside = x >= 441 && x <= 448 && y >= 99 && y <= 103;
      EXPECT_EQ(pc.Hm().PixelIndex(x, y), inside ? kInk : kWhite) << x << "," << y;
    }
  }
}

TEST(FigureTools, BoxesLieBetweenTheirTwoPixelsInEitherOrder) {
  IconPc pc;
  pc.Run([&](IconContext& ctx) {
    WhitePreview(ctx);
    DrawFigure(ctx, 3, kInk, 448, 103, 441, 99);
  });
  machine::HeadlessMachine& hm = pc.Hm();
  for (int x = 441; x <= 448; ++x) {
    EXPECT_EQ(hm.PixelIndex(x, 99), kInk);
    EXPECT_EQ(hm.PixelIndex(x, 103), kInk);
  }
  for (int y = 99; y <= 103; ++y) {
    EXPECT_EQ(hm.PixelIndex(441, y), kInk);
    EXPECT_EQ(hm.PixelIndex(448, y), kInk);
  }
  // A pixel in the middle stays white, as figure 3 is only an outline; the next two lie just
  // outside its left and right edges.
  EXPECT_EQ(hm.PixelIndex(444, 101), kWhite);
  EXPECT_EQ(hm.PixelIndex(440, 99), kWhite);
  EXPECT_EQ(hm.PixelIndex(449, 103), kWhite);
}

}  // namespace
}  // namespace txpc::iconutil::testing
