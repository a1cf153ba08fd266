#pragma once
// Plays an input script in machine time, one poll at a time: waits count
// machine time, a keystroke goes in when the program polls with the keyboard
// ring empty (so flushes and the ring's 15 keys behave as for a typist), and
// until-text looks at the screen as the user would see it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/front_end.h"
#include "host/script.h"
#include "machine/screen/screen_text.h"

namespace txpc::machine {
class Machine;
}  // namespace txpc::machine

namespace txpc::host {

class ScriptPlayer {
 public:
  // A click holds the button this long (a few polls), so a program that
  // watches the button state sees it down.
  static constexpr uint64_t kClickHoldUs = 100'000;
  // A key named with Shift, Ctrl or Alt has those keys held round it, as a
  // hand does, until the program has taken it and this long after, so a
  // program that reads the shift flags with the key sees them; the next step
  // waits for them to be let go.
  static constexpr uint64_t kModifierHoldUs = 50'000;
  // until-text looks at the screen this often in machine time.
  static constexpr uint64_t kTextCheckUs = 50'000;

  explicit ScriptPlayer(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

  // Machine thread, at every poll: carries out the steps that are due.
  void Poll(machine::Machine& machine, MachineInput& input);

  bool Finished() const { return (next_ >= steps_.size() && heldModifiers_.empty()) || failure_.has_value(); }
  // The line of the step in progress, while the script plays.
  int CurrentLine() const { return next_ < steps_.size() ? steps_[next_].line : 0; }
  // Why the script failed ("line 7: ..."); empty while it plays or when it passed.
  const std::optional<std::string>& FailureText() const { return failure_; }

 private:
  // Carries out the current step; false when it has to wait for a later poll.
  bool Step(machine::Machine& machine, MachineInput& input, const ScriptStep& step);
  bool Key(machine::Machine& machine, MachineInput& input, const ScriptStep& step);
  void ReleaseTakenModifiers(machine::Machine& machine, MachineInput& input, uint64_t now);
  bool Type(machine::Machine& machine, MachineInput& input, const ScriptStep& step);
  bool Click(MachineInput& input, const ScriptStep& step, uint64_t now);
  bool KeysTaken(machine::Machine& machine, const ScriptStep& step, uint64_t now);
  bool UntilText(machine::Machine& machine, const ScriptStep& step, uint64_t now);
  bool Shot(machine::Machine& machine, const ScriptStep& step);
  void Advance();
  void Fail(const ScriptStep& step, const std::string& why);

  std::vector<ScriptStep> steps_;
  size_t next_ = 0;
  uint64_t resumeAtUs_ = 0;
  // Progress inside the current step.
  size_t typed_ = 0;
  bool buttonHeld_ = false;
  // The modifier keys held round the last key, when it was sent and taken.
  std::vector<machine::Key> heldModifiers_;
  uint64_t modifiersSentAtUs_ = 0;
  std::optional<uint64_t> modifiersTakenAtUs_;
  std::optional<uint64_t> deadlineUs_;
  std::optional<uint64_t> emptyPollsAtEmptyRing_;
  uint64_t nextTextCheckUs_ = 0;
  std::map<std::filesystem::path, std::vector<uint8_t>> fonts_;
  // Looks again only when the screen changed since the last check.
  machine::ScreenTextWatch textWatch_;
  std::optional<std::string> failure_;
};

}  // namespace txpc::host
