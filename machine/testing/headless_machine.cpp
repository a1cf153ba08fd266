/*
 * Runs a machine on the test's own thread and acts as its host. The input methods queue closures
 * under a machine-time stamp; the start of each run and each poll callback take out the due ones
 * and apply them to the keyboard, the mouse or the power switch. A PowerOff exception unwinds as
 * far as the run methods, which turn it into an ordinary return. The remaining methods look at the
 * same machine's screen, change its drives or write its picture.
 */
#include "machine/testing/headless_machine.h"

#include <stdexcept>

#include "machine/bios/keyboard.h"
#include "machine/dos/dos.h"
#include "machine/dos/drives.h"
#include "machine/dos/file_system.h"
#include "machine/frame.h"
#include "machine/mouse/mouse.h"
#include "machine/png.h"
#include "machine/screen/screen_text.h"
#include "machine/vga/vga.h"

namespace txpc::machine {
namespace {

constexpr int kTextRows = 25;

// A test's function as a program of its own.
class FunctionProgram : public Program {
 public:
  explicit FunctionProgram(const std::function<void(machine::Machine&)>& body) : body_(body) {}
  void Run(machine::Machine& machine) override { body_(machine); }

 private:
  // Only a reference is kept, so the function must outlive the process; the argument of
  // HeadlessMachine::Run does.
  const std::function<void(machine::Machine&)>& body_;
};

}  // namespace

HeadlessMachine::HeadlessMachine(MachineConfig config) : machine_(std::move(config)) {
  machine_.SetHost(this);
}

// Members are destroyed in reverse order, so input_ goes before machine_. Detaching the host first
// keeps a callback during the machine's teardown from reaching a destroyed queue.
HeadlessMachine::~HeadlessMachine() { machine_.SetHost(nullptr); }

void HeadlessMachine::Run(const std::function<void(machine::Machine&)>& program) {
  try {
    // Inside the try, so that a PowerOff raised while due input is applied also ends the run
    // quietly.
    FeedDueInput();
    const auto ended = machine_.Dos().ProcessTable().Run(
        [&program] { return std::make_unique<FunctionProgram>(program); }, ExecRequest{});
    if (!ended) throw std::runtime_error("no memory left to start the test's program");
  } catch (const PowerOff&) {
  }
}

Result<std::optional<ExitStatus>, DosError> HeadlessMachine::RunProgram(const std::string& path,
                                                                        const std::string& tail) {
  try {
    FeedDueInput();
    const auto ended = machine_.Dos().ProcessTable().Exec(ExecRequest{.path = path, .tail = tail});
    if (!ended) return Fail(ended.Error());
    return std::optional<ExitStatus>(*ended);
  } catch (const PowerOff&) {
    return std::optional<ExitStatus>();
  }
}

// A multimap puts an equal key after those already there, which keeps actions of the same instant
// in order.
void HeadlessMachine::At(uint64_t machineUs, Action action) { input_.emplace(machineUs, std::move(action)); }

void HeadlessMachine::KeyAt(uint64_t machineUs, KeyStroke stroke) {
  At(machineUs, [stroke](machine::Machine& machine) { machine.Keyboard().HostKeyDown(stroke); });
}

void HeadlessMachine::KeyUpAt(uint64_t machineUs, Key key) {
  At(machineUs, [key](machine::Machine& machine) { machine.Keyboard().HostKeyUp(key); });
}

void HeadlessMachine::TypeAt(uint64_t machineUs, std::string_view text) {
  for (const char c : text) {
    const std::optional<KeyStroke> stroke = KeyStrokeForChar(c);
    // The cast shows codes above 127 as 128 to 255, not as negative numbers. Characters before the
    // bad one stay queued.
    if (!stroke) throw std::invalid_argument("no key types the character code " + std::to_string(uint8_t(c)));
    KeyAt(machineUs, *stroke);
  }
}

void HeadlessMachine::PowerOffAt(uint64_t machineUs) {
  At(machineUs, [](machine::Machine& machine) { machine.RequestPowerOff(); });
}

void HeadlessMachine::MoveAt(uint64_t machineUs, int x, int y) {
  At(machineUs, [x, y](machine::Machine& machine) {
    // The driver is looked up when the action runs, not when it is queued; without one the action
    // does nothing.
    if (Mouse* mouse = machine.MouseDriver()) mouse->HostMove(x, y);
  });
}

void HeadlessMachine::PressAt(uint64_t machineUs, int button) {
  At(machineUs, [button](machine::Machine& machine) {
    if (Mouse* mouse = machine.MouseDriver()) mouse->HostButton(button, true);
  });
}

void HeadlessMachine::ReleaseAt(uint64_t machineUs, int button) {
  At(machineUs, [button](machine::Machine& machine) {
    if (Mouse* mouse = machine.MouseDriver()) mouse->HostButton(button, false);
  });
}

void HeadlessMachine::OnPoll(machine::Machine& machine) {
  FeedDueInput();
  // Checked after feeding, so input due exactly at the limit still arrives.
  if (machine.Clock().NowUs() >= kRunawayLimitUs) machine.RequestPowerOff();
}

void HeadlessMachine::OnBeep(machine::Machine&) { ++beeps_; }

void HeadlessMachine::FeedDueInput() {
  const uint64_t now = machine_.Clock().NowUs();
  // One at a time: an action may poll and so come back here.
  while (!input_.empty() && input_.begin()->first <= now) {
    // Taken out of the queue before it runs: a nested feed would otherwise run it again, and
    // erasing the first entry afterwards could drop a different one.
    Action action = std::move(input_.begin()->second);
    input_.erase(input_.begin());
    action(machine_);
  }
}

uint8_t HeadlessMachine::PixelIndex(int x, int y) { return machine_.Vga().PixelIndex(x, y); }

std::string HeadlessMachine::TextRow(int row) {
  if (row < 0 || row >= kTextRows) throw std::out_of_range("text rows are 0 to 24");
  // The qualified name is needed because the member hides the free function.
  return txpc::machine::TextRow(machine_, row);
}

bool HeadlessMachine::ScreenHasText(std::string_view text) { return textWatch_.HasText(machine_, text); }

std::optional<TextMatch> HeadlessMachine::FindText(std::string_view text, std::span<const uint8_t> font,
                                                   int glyphHeight, GlyphLayout layout) {
  return textWatch_.Find(machine_, text, font, glyphHeight, layout);
}

IndexImage HeadlessMachine::GraphicsScreen() { return txpc::machine::GraphicsScreen(machine_); }

DriveConfig& HeadlessMachine::DriveSettings(char letter) {
  // Drives are numbered from 0, so 'C' gives 2. There is no case folding: 'c' would give 34.
  Drive* drive = machine_.Dos().Files().Drives().Find(letter - 'A');
  if (drive == nullptr) throw std::out_of_range(std::string("no drive ") + letter + ":");
  return drive->Settings();
}

Result<Done, std::string> HeadlessMachine::Screenshot(const std::filesystem::path& path) {
  Frame frame;
  machine_.RenderFrame(frame);
  return WritePng(frame, path);
}

}  // namespace txpc::machine
