/*
 * Waits before each step of a held button; the count stops at delayedSteps, so long holds cannot
 * overflow it.
 */
#include "toolkit/held_repeat.h"

#include "toolkit/keyboard_timer.h"
#include "toolkit/program.h"

namespace txpc::toolkit {

void HeldButtonRepeat::BeforeStep(ProgramContext& ctx) {
  if (steps_ < timing_.delayedSteps) {
    WaitTicks(ctx, timing_.firstDelayTicks);
    ++steps_;
  } else {
    WaitTicks(ctx, timing_.repeatStepTicks);
  }
}

}  // namespace txpc::toolkit
