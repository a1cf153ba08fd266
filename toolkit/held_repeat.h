#pragma once
// HeldButtonRepeat: the pace of a move button held down in a pick list. The
// list polls without delay; at each poll that finds the button still held,
// the step waits firstDelayTicks while it is one of the first delayedSteps,
// then repeatStepTicks (0: a step at every poll). A poll without the button
// held starts the count again. The count belongs to whoever keeps it: the
// list menu keeps its own from one menu to the next.

#include <cstdint>

#include "toolkit/program.h"

namespace txpc::toolkit {

struct ProgramContext;

struct RepeatTiming {
  int16_t firstDelayTicks = 0;
  int16_t delayedSteps = 0;
  int16_t repeatStepTicks = 0;
};

class HeldButtonRepeat {
 public:
  explicit constexpr HeldButtonRepeat(RepeatTiming timing) : timing_(timing) {}

  // The wait before a step of the held button; counts the step.
  void BeforeStep(ProgramContext& ctx);
  // A poll without the button held.
  void Release() { steps_ = 0; }
  // The steps of the present hold, counted up to the delayed ones.
  int16_t Steps() const { return steps_; }

 private:
  RepeatTiming timing_;
  int16_t steps_ = 0;
};

}  // namespace txpc::toolkit
