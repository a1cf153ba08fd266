#pragma once
// Keys and mouse events for a headless machine at machine times, fed when the
// program polls: the same input gives the same screen, run after run.

#include <cstdint>
#include <string_view>
#include <vector>

#include "machine/testing/headless_machine.h"

namespace txpc::toolkit::testing {

inline constexpr uint64_t kMs = 1000;
// 1994-03-07 09:45:00, machine local time: the clock most tests start from.
inline constexpr int64_t kMonday7March1994 = (int64_t{8831} * 86'400 + 9 * 3600 + 45 * 60) * 1'000'000;

class InputQueue {
 public:
  explicit InputQueue(machine::HeadlessMachine& hm) : hm_(hm) {}

  // A key by its script name ("F10", "Alt-C", "a"), released 20 ms later.
  // Throws std::invalid_argument for a name no key has.
  void Key(uint64_t atUs, std::string_view name);
  // Keys from atUs on, one every stepUs; the time after the last.
  uint64_t Keys(uint64_t atUs, const std::vector<std::string_view>& names, uint64_t stepUs = 250 * kMs);
  // x, y in pixels of the rendered screen (640x480 graphics, 640x400 text).
  void Move(uint64_t atUs, int x, int y);
  // button 0 left, 1 right, 2 middle.
  void Button(uint64_t atUs, bool down, int button = 0);
  // Move there, press the left button, release it after heldUs.
  void Click(uint64_t atUs, int x, int y, uint64_t heldUs = 60 * kMs);

 private:
  machine::HeadlessMachine& hm_;
};

}  // namespace txpc::toolkit::testing
