#pragma once
// A program on a headless machine as a user meets it: the machine booted
// through COMMAND.COM (and the drive's AUTOEXEC.BAT), input and checks queued
// at machine times, each step at the time the step before left.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "machine/dos/programs.h"
#include "machine/machine.h"
#include "machine/testing/headless_machine.h"
#include "toolkit/testing/input_queue.h"

namespace txpc::toolkit::testing {

class BootedScenario : public ::testing::Test {
 protected:
  // typeStepUs: the time between the characters Type queues.
  explicit BootedScenario(uint64_t typeStepUs) : typeStepUs_(typeStepUs) {}

  // A new machine of config with the stand-ins, registerProgram's programs
  // and the test programs Install put in their place; the queue starts over.
  machine::ProgramRegistry& MakeMachine(const machine::MachineConfig& config,
                                        void (*registerProgram)(machine::ProgramRegistry&));
  // A test program in the place of a registered one (before MakeMachine).
  void Install(const std::string& name, std::function<void(machine::Machine&)> body) {
    installed_.emplace_back(name, std::move(body));
  }

  void Wait(uint64_t us) { at_ += us; }
  // A key by its script name, released 20 ms later.
  void Key(std::string_view name, uint64_t thenUs = 400 * kMs);
  void Type(std::string_view text);
  void Move(int x, int y, uint64_t thenUs = 100 * kMs);
  void Button(bool down, int button = 0, uint64_t thenUs = 100 * kMs);
  // Move there, press, release heldUs later; the next step thenUs after the press.
  void Click(int x, int y, int button = 0, uint64_t thenUs = 600 * kMs, uint64_t heldUs = 80 * kMs);
  void Check(std::function<void()> check);
  // Plays the queue from COMMAND.COM; the power goes off a while after its end.
  void Boot();

  machine::HeadlessMachine& Hm() { return *pc_; }

  std::unique_ptr<machine::HeadlessMachine> pc_;
  std::vector<std::pair<std::string, std::function<void(machine::Machine&)>>> installed_;
  uint64_t at_ = 1'500 * kMs;

 private:
  uint64_t typeStepUs_;
  std::unique_ptr<InputQueue> input_;
};

}  // namespace txpc::toolkit::testing
