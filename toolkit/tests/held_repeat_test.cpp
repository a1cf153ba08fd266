#include "toolkit/held_repeat.h"

#include <gtest/gtest.h>

#include <vector>

#include "toolkit/keyboard_timer.h"
#include "toolkit/program.h"
#include "toolkit/testing/modal_fixture.h"

namespace txpc::toolkit {
namespace {

using testing::ModalPc;

// The ticks each of a hold's steps waited, a release after the first hold.
std::vector<uint32_t> TicksWaited(RepeatTiming timing, int steps, int stepsAfterRelease) {
  ModalPc pc;
  std::vector<uint32_t> waited;
  pc.Run([&](ProgramContext& ctx) {
    HeldButtonRepeat repeat(timing);
    auto step = [&] {
      const uint32_t before = TickCount(ctx);
      repeat.BeforeStep(ctx);
      waited.push_back(TickCount(ctx) - before);
    };
    for (int i = 0; i < steps; ++i) step();
    repeat.Release();
    for (int i = 0; i < stepsAfterRelease; ++i) step();
  });
  return waited;
}

TEST(HeldButtonRepeat, TheFirstStepsWaitThenTheRestRepeatAtTheirStep) {
  // The list menu's: 5 ticks before each of the first two steps, then at every poll.
  EXPECT_EQ(TicksWaited({5, 2, 0}, 4, 2), (std::vector<uint32_t>{5, 5, 0, 0, 5, 5}));
  // TX_UTIL's picker: 3 ticks.
  EXPECT_EQ(TicksWaited({3, 2, 0}, 3, 1), (std::vector<uint32_t>{3, 3, 0, 3}));
  // A list that repeats every second tick once the first delay is over.
  EXPECT_EQ(TicksWaited({6, 1, 2}, 3, 0), (std::vector<uint32_t>{6, 2, 2}));
}

}  // namespace
}  // namespace txpc::toolkit
