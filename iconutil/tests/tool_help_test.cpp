// The hover help: the ring and a hint over the tool buttons, the arrow and
// the default text outside the tool area, each written only on a change; the
// strict bounds of the area and of the buttons.

#include "iconutil/tool_help.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "iconutil/icon_screen.h"
#include "iconutil/tests/icon_fixture.h"
#include "machine/machine.h"
#include "toolkit/pointer_shapes.h"

namespace txpc::iconutil::testing {
namespace {

// The pointer kinds installed (INT 33h AX=9) since the last look.
class ShapeWatch {
 public:
  explicit ShapeWatch(machine::Machine& pc) : pc_(pc), spy_(pc, 0x33) {}
  std::vector<int> Take() {
    std::vector<int> kinds;
    for (const auto& request : spy_.Requests()) {
      if (request.in.ax != 0x0009) continue;
      toolkit::PointerMaskBlock block{};
      for (uint16_t i = 0; i < block.size(); ++i) {
        block[i] = pc_.Peek8(request.in.es, static_cast<uint16_t>(request.in.dx + i));
      }
      int kind = 0;
      for (int k = 1; k <= 5; ++k) {
        if (block == toolkit::BuildPointerMasks(k)) kind = k;
      }
      kinds.push_back(kind);
    }
    spy_.Clear();
    return kinds;
  }

 private:
  machine::Machine& pc_;
  toolkit::testing::InterruptSpy spy_;
};

constexpr int kMarkX = 620, kMarkY = 455, kMark = 13;

struct HoverStep {
  int x, y;
  std::vector<int> shapes;            // installed by this call
  std::optional<std::string> status;  // written by this call, or the mark kept
};

TEST(ToolHelp, HintsAndShapesChangeOnlyWhenThePointerCrossesIntoAnotherArea) {
  const std::vector<HoverStep> steps = {
      {300, 200, {toolkit::kPointerArrow}, std::string(kDefaultStatus)},
      {540, 340, {toolkit::kPointerRing}, "Paint a pixel or area with the currently selected color."},
      {545, 350, {}, std::nullopt},  // within the same button
      {565, 340, {}, std::nullopt},  // the line between paint and recolour
      {540, 360, {}, std::nullopt},  // the line between paint and box
      {580, 340, {}, "Paint the selected area color with the current new color."},
      {606, 340, {}, std::nullopt},  // the tool area's own boundary
      {580, 442, {}, std::nullopt},
      {610, 340, {toolkit::kPointerArrow}, std::string(kDefaultStatus)},
      {300, 300, {}, std::nullopt},  // outside again: nothing more
      {580, 420, {toolkit::kPointerRing}, "Draw a filled circle or ellipse."},
      {530, 170, {}, "Save the current icon file to disk."},
      {590, 210, {}, "Rotate the icon clockwise on the drawing board."},
  };
  IconPc pc;
  pc.Run([&](IconContext& ctx) {
    ShapeWatch shapes(ctx.machine);
    ToolHelpMemory memory;
    for (const HoverStep& step : steps) {
      ctx.rt.Graphics().Pset(kMarkX, kMarkY, kMark);
      ShowToolHelp(ctx, memory, static_cast<int16_t>(step.x), static_cast<int16_t>(step.y));
      SCOPED_TRACE(::testing::Message() << "at " << step.x << "," << step.y);
      EXPECT_EQ(shapes.Take(), step.shapes);
      if (step.status) {
        EXPECT_NE(pc.Hm().PixelIndex(kMarkX, kMarkY), kMark);
        EXPECT_TRUE(pc.TextAt(*step.status, 25, 452, 9, 15));
      } else {
        EXPECT_EQ(pc.Hm().PixelIndex(kMarkX, kMarkY), kMark);
      }
    }
  });
}

}  // namespace
}  // namespace txpc::iconutil::testing
