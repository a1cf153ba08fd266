/*
 * Turns key names and mouse actions into events queued on the machine at absolute times. The queue
 * keeps no clock of its own: callers pass each time, and Keys returns the next free one.
 */
#include "toolkit/testing/input_queue.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "machine/bios/keys.h"
#include "machine/mouse/mouse.h"

namespace txpc::toolkit::testing {

void InputQueue::Key(uint64_t atUs, std::string_view name) {
  const std::optional<machine::KeyStroke> stroke = machine::ParseKeyName(name);
  // Thrown before anything is queued, so a bad name leaves no half keystroke.
  if (!stroke) throw std::invalid_argument("no key named " + std::string(name));
  hm_.KeyAt(atUs, *stroke);
  hm_.KeyUpAt(atUs + 20 * kMs, stroke->key);
}

// Three names from 0 at the default step go in at 0, 250 and 500 ms, and 750 ms is returned.
uint64_t InputQueue::Keys(uint64_t atUs, const std::vector<std::string_view>& names, uint64_t stepUs) {
  for (const std::string_view name : names) {
    Key(atUs, name);
    atUs += stepUs;
  }
  return atUs;
}

void InputQueue::Move(uint64_t atUs, int x, int y) {
  hm_.At(atUs, [x, y](machine::Machine& pc) { pc.MouseDriver()->HostMove(x, y); });
}

void InputQueue::Button(uint64_t atUs, bool down, int button) {
  hm_.At(atUs, [down, button](machine::Machine& pc) { pc.MouseDriver()->HostButton(button, down); });
}

void InputQueue::Click(uint64_t atUs, int x, int y, uint64_t heldUs) {
  Move(atUs, x, y);
  Button(atUs, true);
  Button(atUs + heldUs, false);
}

}  // namespace txpc::toolkit::testing
