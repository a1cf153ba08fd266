#include "machine/testing/headless_machine.h"

#include <stdexcept>

#include "machine/bios/keyboard.h"

namespace txpc {
namespace {

constexpr uint32_t kTextScreen = 0xB8000;
constexpr uint32_t kVideoMode = 0x449;  // 0040:0049
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;

}  // namespace

HeadlessMachine::HeadlessMachine(MachineConfig config) : machine_(std::move(config)) { machine_.SetHost(this); }

HeadlessMachine::~HeadlessMachine() { machine_.SetHost(nullptr); }

void HeadlessMachine::Run(const std::function<void(Machine&)>& program) {
  try {
    FeedDueInput();
    program(machine_);
  } catch (const PowerOff&) {
  }
}

void HeadlessMachine::At(uint64_t machineUs, Action action) { input_.emplace(machineUs, std::move(action)); }

void HeadlessMachine::KeyAt(uint64_t machineUs, KeyStroke stroke) {
  At(machineUs, [stroke](Machine& machine) { machine.KeyBoard().HostKeyDown(stroke); });
}

void HeadlessMachine::KeyUpAt(uint64_t machineUs, Key key) {
  At(machineUs, [key](Machine& machine) { machine.KeyBoard().HostKeyUp(key); });
}

void HeadlessMachine::TypeAt(uint64_t machineUs, std::string_view text) {
  for (const char c : text) {
    const std::optional<KeyStroke> stroke = KeyStrokeForChar(c);
    if (!stroke) throw std::invalid_argument("no key types the character code " + std::to_string(uint8_t(c)));
    KeyAt(machineUs, *stroke);
  }
}

void HeadlessMachine::PowerOffAt(uint64_t machineUs) {
  At(machineUs, [](Machine& machine) { machine.RequestPowerOff(); });
}

void HeadlessMachine::OnPoll(Machine&) { FeedDueInput(); }

void HeadlessMachine::OnBeep(Machine&) { ++beeps_; }

void HeadlessMachine::FeedDueInput() {
  const uint64_t now = machine_.Clock().NowUs();
  // One at a time: an action may poll and so come back here.
  while (!input_.empty() && input_.begin()->first <= now) {
    Action action = std::move(input_.begin()->second);
    input_.erase(input_.begin());
    action(machine_);
  }
}

std::string HeadlessMachine::TextRow(int row) {
  if (row < 0 || row >= kTextRows) throw std::out_of_range("text rows are 0 to 24");
  std::string text(kTextColumns, ' ');
  for (int column = 0; column < kTextColumns; ++column) {
    text[column] = static_cast<char>(machine_.Mem().Read8(kTextScreen + 2 * (row * kTextColumns + column)));
  }
  return text;
}

bool HeadlessMachine::InTextMode() {
  const uint8_t mode = machine_.Mem().Read8(kVideoMode) & 0x7F;
  return mode <= 0x03 || mode == 0x07;
}

bool HeadlessMachine::ScreenHasText(std::string_view text) {
  if (text.empty()) return true;
  if (!InTextMode()) return false;
  for (int row = 0; row < kTextRows; ++row) {
    if (TextRow(row).find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace txpc
