/*
 * Builds a machine and plays a script of input and checks on it. Call Install first, then
 * MakeMachine, then the steps, and Boot last. Each step is queued at at_ and moves at_ on, and
 * Boot takes the power-off time from where at_ ends.
 */
#include "toolkit/testing/booted_scenario.h"

#include "machine/dos/dos.h"
#include "machine/dos/processes.h"
#include "machine/testing/lambda_program.h"
#include "standins/standins.h"

namespace txpc::toolkit::testing {

machine::ProgramRegistry& BootedScenario::MakeMachine(const machine::MachineConfig& config,
                                                      void (*registerProgram)(machine::ProgramRegistry&)) {
  // The queue holds a reference to the old machine, so it goes before that machine is replaced.
  input_.reset();
  pc_ = std::make_unique<machine::HeadlessMachine>(config);
  input_ = std::make_unique<InputQueue>(*pc_);
  machine::ProgramRegistry& programs = pc_->Machine().Dos().Programs();
  standins::RegisterStandins(programs);
  registerProgram(programs);
  // Each factory keeps its own copy of the body, leaving installed_ intact for another
  // MakeMachine.
  for (auto& [name, body] : installed_) {
    programs.Register(name,
                      [body = body] { return std::make_unique<machine::testing::LambdaProgram>(body); });
  }
  return programs;
}

void BootedScenario::Key(std::string_view name, uint64_t thenUs) {
  input_->Key(at_, name);
  at_ += thenUs;
}

void BootedScenario::Type(std::string_view text) {
  for (const char c : text) {
    pc_->TypeAt(at_, std::string(1, c));
    at_ += typeStepUs_;
  }
}

void BootedScenario::Move(int x, int y, uint64_t thenUs) {
  input_->Move(at_, x, y);
  at_ += thenUs;
}

void BootedScenario::Button(bool down, int button, uint64_t thenUs) {
  input_->Button(at_, down, button);
  at_ += thenUs;
}

void BootedScenario::Click(int x, int y, int button, uint64_t thenUs, uint64_t heldUs) {
  Move(x, y, 50 * kMs);
  input_->Button(at_, true, button);
  // The release does not move at_: with thenUs below heldUs the next step comes while the button
  // is still down.
  input_->Button(at_ + heldUs, false, button);
  at_ += thenUs;
}

// What the check captures by reference must live until Boot has played it.
void BootedScenario::Check(std::function<void()> check) {
  pc_->At(at_, [check = std::move(check)](machine::Machine&) { check(); });
  at_ += 10 * kMs;
}

void BootedScenario::Boot() {
  pc_->PowerOffAt(at_ + 2'000 * kMs);
  pc_->Run([](machine::Machine& machine) {
    (void)machine.Dos().ProcessTable().Exec(
        machine::ExecRequest{.path = "C:\\COMMAND.COM", .tail = std::string(standins::kPermanentTail)});
  });
}

}  // namespace txpc::toolkit::testing
