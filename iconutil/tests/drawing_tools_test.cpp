// The drawing tools and the whole-picture commands in the running editor:
// the picture on the board and in the Work preview after each, the rubber
// band that leaves no trace, undo as an exchange, copy and replace.

#include <gtest/gtest.h>

#include <vector>

#include "iconutil/tests/icon_scenario.h"
#include "iconutil/transforms.h"
#include "toolkit/file_forms.h"

namespace txpc::iconutil::testing {
namespace {

constexpr int kWhite = 15;
constexpr int kInk = 12;

toolkit::IconPixels Filled(int colour) {
  toolkit::IconPixels picture{};
  picture.fill(static_cast<uint8_t>(colour));
  return picture;
}
void Set(toolkit::IconPixels& picture, int c, int r, int colour) {
  // Cells count from 1 and rows follow each other, 32 pixels each: (1,1) is index 0, (3,2) is 34
  // and (32,32) is 1023. Get uses the same formula.
  picture[static_cast<size_t>((r - 1) * 32 + c - 1)] = static_cast<uint8_t>(colour);
}
int Get(const toolkit::IconPixels& picture, int c, int r) {
  return picture[static_cast<size_t>((r - 1) * 32 + c - 1)];
}

// AsPixels and AsGrid convert cell by cell between the flat picture the checks compare and the
// grid that Transformed works on.
toolkit::IconPixels AsPixels(const IconGrid& grid) {
  toolkit::IconPixels picture{};
  for (int r = 1; r <= 32; ++r) {
    for (int c = 1; c <= 32; ++c) Set(picture, c, r, grid.Pixel(c, r));
  }
  return picture;
}
IconGrid AsGrid(const toolkit::IconPixels& picture) {
  IconGrid grid;
  for (int r = 1; r <= 32; ++r) {
    for (int c = 1; c <= 32; ++c) grid.SetPixel(c, r, static_cast<int16_t>(Get(picture, c, r)));
  }
  return grid;
}

// A picture whose every pixel differs from its neighbours', so that any
// misplaced pixel shows.
toolkit::IconPixels Pattern() {
  toolkit::IconPixels picture{};
  for (int r = 1; r <= 32; ++r) {
    // A step right adds 5 and a step down adds 3, modulo 16, so neither ever repeats a colour. A
    // row does repeat after 16 columns, as 16 * 5 is a multiple of 16.
    for (int c = 1; c <= 32; ++c) Set(picture, c, r, (c * 5 + r * 3) % 16);
  }
  return picture;
}

class DrawingScenario : public IconScenario {
 protected:
  // The screen outside the board and the Work and UnDo previews.
  std::vector<uint8_t> AroundTheBoard() {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const bool board = x >= 59 && x <= 380 && y >= 99 && y <= 420;
        // The box holds the previews side by side, the UnDo one starting at x 494. The Copy
        // preview at x 549 lies outside it and so is part of the comparison.
        const bool previews = x >= 439 && x <= 525 && y >= 94 && y <= 125;
        if (!board && !previews) pixels.push_back(Hm().PixelIndex(x, y));
      }
    }
    return pixels;
  }
  void StartOnWhite() {
    // The icon file has to be in place before the editor starts and loads it.
    PutIcon("TALVEX01.ICN", Filled(kWhite));
    StartFromShellMenu();
  }
  void SelectTool(int tool) {
    // Tools count from 1 in two columns, 41 pixels apart both ways: tool 3 is at (545,381) and
    // tool 6 at (586,422).
    const int column = (tool - 1) % 2;
    const int row = (tool - 1) / 2;
    Click(545 + 41 * column, 340 + 41 * row);
  }
};

TEST_F(DrawingScenario, ABoxDraggedEitherWayIsDrawnAndTheBandLeavesNoTrace) {
  for (const bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "from (10,6) to (3,3)" : "from (3,3) to (10,6)");
    // Each pass boots anew, so the shell's record and the script's time are put back to their
    // starting values first.
    shell_ = {};
    at_ = 1'500 * kMs;
    StartOnWhite();
    SelectTool(3);
    PickColour(kInk);
    // Leaves the pointer over the board, which AroundTheBoard skips, before the snapshot is taken.
    // Both drags end over the board too, so the pointer itself makes no difference between the two
    // snapshots.
    Move(300, 300, 200 * kMs);
    // Declared outside the checks because the first one fills it and the second one compares with
    // it.
    std::vector<uint8_t> before;
    Check([&] { before = AroundTheBoard(); });
    if (reverse) {
      Drag(10, 6, 3, 3);
    } else {
      Drag(3, 3, 10, 6);
    }
    Check([&] {
      // Both directions must give the same outline: rows 3 and 6 from column 3 to 10, columns 3
      // and 10 between them, and white inside.
      toolkit::IconPixels expected = Filled(kWhite);
      for (int c = 3; c <= 10; ++c) {
        Set(expected, c, 3, kInk);
        Set(expected, c, 6, kInk);
      }
      for (int r = 3; r <= 6; ++r) {
        Set(expected, 3, r, kInk);
        Set(expected, 10, r, kInk);
      }
      EXPECT_TRUE(ShowsPicture(expected));
      EXPECT_EQ(AroundTheBoard(), before);
      // The UnDo preview must hold the picture from before the box, with no part of the rubber
      // band in it.
      EXPECT_TRUE(PictureAt(Hm(), Filled(kWhite), 494, 94, "UnDo preview"));
    });
    Boot();
  }
}

TEST_F(DrawingScenario, AFilledEllipseIsSolidInsideAndTheWhiteStaysOutside) {
  StartOnWhite();
  SelectTool(6);
  PickColour(kInk);
  Drag(5, 5, 20, 12);
  Check([&] {
    const toolkit::IconPixels board = BoardPicture();
    for (int r = 1; r <= 32; ++r) {
      for (int c = 1; c <= 32; ++c) {
        const int colour = Get(board, c, r);
        EXPECT_TRUE(colour == kWhite || colour == kInk) << c << "," << r << ": " << colour;
        // The drag spans columns 5 to 20 and rows 5 to 12. One cell of overshoot is allowed on
        // each side; beyond that everything must still be white.
        if (c < 4 || c > 21 || r < 4 || r > 13) {
          EXPECT_EQ(colour, kWhite) << c << "," << r;
        }
      }
      // A cell near the middle and one just inside the left edge must be filled, while the corner
      // of the dragged box lies outside the curve.
      EXPECT_EQ(Get(board, 12, 8), kInk);
      EXPECT_EQ(Get(board, 6, 8), kInk);
      EXPECT_EQ(Get(board, 5, 5), kWhite);
    }
    // The exact outline is not prescribed, so the picture read from the board serves as the
    // expected one here.
    EXPECT_TRUE(ShowsPicture(board));
  });
  Boot();
}

TEST_F(DrawingScenario, TinyEllipsesDoNotFloodThePicture) {
  StartOnWhite();
  SelectTool(6);
  PickColour(kInk);
  Drag(5, 5, 6, 6);
  Drag(10, 10, 10, 11);  // one column: nothing drawn
  Check([&] {
    const toolkit::IconPixels board = BoardPicture();
    int ink = 0;
    for (const uint8_t colour : board) ink += colour == kInk;
    // The ellipse of 2 by 2 cells may cover up to 3 by 3, hence 9. A fill that escaped its outline
    // would colour far more of the 1024 cells.
    EXPECT_GE(ink, 1);
    EXPECT_LE(ink, 9);
    EXPECT_EQ(Get(board, 10, 10), kWhite);
  });
  Boot();
}

TEST_F(DrawingScenario, RecolourChangesEveryPixelOfTheCellsColourAndReadsItFromTheCell) {
  toolkit::IconPixels picture = Filled(kWhite);
  for (int c = 2; c <= 4; ++c) Set(picture, c, 2, 4);
  for (int c = 20; c <= 22; ++c) Set(picture, c, 25, 4);
  // One pixel in the frame's own dark grey. If the tool took its colour from the screen at the
  // click below, this pixel would change and those of colour 4 would not.
  Set(picture, 30, 30, 8);
  PutIcon("TALVEX01.ICN", picture);
  StartFromShellMenu();
  Key("R", 300 * kMs);
  PickColour(10);
  // Just right of the frame line left of cell (3,2): the pixel up and left
  // of the hot spot is the frame's dark grey.
  Click(CellX(3), CellMiddleY(2));
  Check([&] {
    toolkit::IconPixels expected = picture;
    for (int c = 2; c <= 4; ++c) Set(expected, c, 2, 10);
    for (int c = 20; c <= 22; ++c) Set(expected, c, 25, 10);
    EXPECT_TRUE(ShowsPicture(expected));
  });
  Boot();
}

struct CommandCase {
  const char* name;
  const char* key;  // or nullptr for a click at (x, y)
  int x, y;
  GridTransform transform;
};

TEST_F(DrawingScenario, TheTransformButtonsAndKeysChangeTheBoardAndUndoExchangesTwice) {
  const std::vector<CommandCase> cases = {
      {"rotate button", nullptr, 590, 215, GridTransform::kRotate},
      {"flip button left half", nullptr, 575, 270, GridTransform::kFlipLeftRight},
      {"flip button right half", nullptr, 598, 245, GridTransform::kFlipTopBottom},
      {"move right zone", nullptr, 600, 175, GridTransform::kMoveRight},
      {"move up zone", nullptr, 586, 160, GridTransform::kMoveUp},
      {"Left key", "Left", 0, 0, GridTransform::kMoveLeft},
      {"Down key", "Down", 0, 0, GridTransform::kMoveDown},
  };

  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same picture and a fresh boot, so no case depends on the one
    // before.
    PutIcon("TALVEX01.ICN", Pattern());
    shell_ = {};
    at_ = 1'500 * kMs;
    StartFromShellMenu();
    // At y 440 the pointer is below the board, which ends at 420, and clear of the previews that
    // the checks read.
    Move(300, 440, 100 * kMs);
    if (c.key != nullptr) {
      Key(c.key);
    } else {
      // Within a tick: a held move button repeats on the next one.
      Click(c.x, c.y, 0, 500 * kMs, 20 * kMs);
    }
    Move(300, 440, 100 * kMs);
    // The expected picture comes from Transformed, so the test shows which transform a control
    // sets off and takes the pixel mapping itself as given.
    const toolkit::IconPixels changed = AsPixels(Transformed(AsGrid(Pattern()), c.transform));
    Check([&] {
      EXPECT_TRUE(ShowsPicture(changed));
      EXPECT_TRUE(PictureAt(Hm(), Pattern(), 494, 94, "UnDo preview"));
    });
    // UnDo swaps the picture with the undo buffer: the first click brings the pattern back and
    // puts the changed picture in the preview, and the second click restores the change.
    Click(590, 300);  // UnDo
    Check([&] {
      EXPECT_TRUE(ShowsPicture(Pattern()));
      EXPECT_TRUE(PictureAt(Hm(), changed, 494, 94, "UnDo preview"));
    });
    Click(590, 300);
    Check([&] { EXPECT_TRUE(ShowsPicture(changed)); });
    Boot();
  }
}

TEST_F(DrawingScenario, AHeldMoveRepeatsAtMostOnceATickAndUndoesAsOneStep) {
  PutIcon("TALVEX01.ICN", Pattern());
  StartFromShellMenu();
  Move(600, 175, 50 * kMs);
  Button(true, 0, 550 * kMs);  // ten ticks
  Button(false, 0, 300 * kMs);
  Check([&] {
    const toolkit::IconPixels board = BoardPicture();
    IconGrid moved = AsGrid(Pattern());
    int moves = 0;
    // Counts the moves by repeating the transform until it matches the board. Without a match the
    // count stops at 32 and fails the upper bound.
    while (AsPixels(moved) != board && moves < 32) {
      moved = Transformed(moved, GridTransform::kMoveRight);
      ++moves;
    }
    // Ten ticks were held; the bounds leave room for where in a tick the press and the release
    // fall.
    EXPECT_GE(moves, 9);
    EXPECT_LE(moves, 12);
  });
  // One click must take back all the repeats together, however many there were.
  Click(590, 300);
  Check([&] { EXPECT_TRUE(ShowsPicture(Pattern())); });
  Boot();
}

TEST_F(DrawingScenario, UndoAfterAFullRedrawKeepsThePictureInsteadOfTheGreyOfTheFreshWindow) {
  PutIcon("TALVEX01.ICN", Pattern());
  StartFromShellMenu();
  PickColour(kInk);
  Click(CellMiddleX(1), CellMiddleY(1));
  toolkit::IconPixels painted = Pattern();
  // The pattern has colour 8 in cell (1,1), from 1 * 5 + 1 * 3, so painting it with 12 is a
  // visible change.
  Set(painted, 1, 1, kInk);
  Key("F4", 600 * kMs);
  Key("C", 800 * kMs);  // a new background colour: the whole window again
  Check([&] { EXPECT_TRUE(ShowsPicture(painted)); });
  Click(590, 300);  // UnDo
  Check([&] {
    // The redraw makes the painted picture the undo state as well, so UnDo can no longer reach the
    // pattern from before the stroke.
    EXPECT_TRUE(ShowsPicture(painted));
    EXPECT_TRUE(PictureAt(Hm(), painted, 494, 94, "UnDo preview"));
  });
  Boot();
}

TEST_F(DrawingScenario, UndoBeforeAnyEditOfAMissingIconChangesNothing) {
  PutShellFile("TALVEX.LST", "HOUSE.ICN\r\n");
  StartFromShellMenu();
  Click(590, 300);
  // With no edit made yet, UnDo must leave the picture in colour 0 throughout.
  Check([&] { EXPECT_TRUE(ShowsPicture(Filled(0))); });
  Boot();
}

TEST_F(DrawingScenario, ClearCopyAndReplaceMoveThePictureBetweenTheWorkAndCopyBuffers) {
  PutIcon("TALVEX01.ICN", Pattern());
  StartFromShellMenu();
  Key("C", 400 * kMs);
  Check([&] { EXPECT_TRUE(PictureAt(Hm(), Pattern(), 549, 94, "Copy preview")); });
  PickColour(kInk);
  Key("E", 400 * kMs);
  Check([&] {
    // E fills the picture with the current colour, not with white, and leaves the Copy buffer
    // alone.
    EXPECT_TRUE(ShowsPicture(Filled(kInk)));
    EXPECT_TRUE(PictureAt(Hm(), Pattern(), 549, 94, "Copy preview"));
  });
  Click(545, 260);  // Replace
  Check([&] { EXPECT_TRUE(ShowsPicture(Pattern())); });
  Key("Esc", 600 * kMs);
  // Replace has made the picture equal to the file again, yet leaving still asks: the question
  // follows from edits having been made, not from a comparison.
  Check([&] { EXPECT_TRUE(TextAt("Save Changes ?", 100, 121, 9, 15, 2)); });
  Boot();
}

}  // namespace
}  // namespace txpc::iconutil::testing
