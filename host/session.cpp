/*
 * Runs one machine from the start of its command interpreter to power-off and turns the outcome
 * into an exit code. Run blocks in Start while the machine calls back into OnPoll, where pacing,
 * the script, the time limit, the pointer and the frames get their turn. A power-off leaves Start
 * as an exception caught there. The screenshot and text dump are made after that, so they show the
 * machine's final state.
 */
#include "host/session.h"

#include <fstream>

#include "host/cp437.h"
#include "machine/dos/dos.h"
#include "machine/dos/processes.h"
#include "machine/dos/programs.h"
#include "machine/mouse/mouse.h"
#include "machine/png.h"
#include "machine/screen/screen_text.h"
#include "machine/vga/vga.h"
#include "shellkit/drive_layout.h"
#include "standins/standins.h"

namespace txpc::host {
namespace {

constexpr int kTextRows = 25;

// "C:\SHELL\TX_UTIL.EXE" -> "TX_UTIL".
std::string ProgramNameOf(const std::string& path) {
  // A path with no separator is taken whole, and the cut is at the first dot, so "A.B.C" gives
  // "A".
  const size_t slash = path.find_last_of("\\/:");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name.substr(0, name.find('.'));
}

}  // namespace

// Members are built in the order the class declares them: machine_ and plan_ must stay ahead of
// input_ and player_, which are made from them. The programs are installed here because Start
// looks the interpreter up in that registry.
Session::Session(machine::MachineConfig config, RunPlan plan, FrontEnd& frontEnd,
                 const ProgramInstaller& install)
    : machine_(std::make_unique<machine::Machine>(std::move(config))),
      plan_(std::move(plan)),
      frontEnd_(frontEnd),
      input_(*machine_),
      player_(plan_.script) {
  install(machine_->Dos().Programs());
  machine_->SetHost(this);
}

// Detaches the session before its members go, so the machine holds no pointer to a host that is
// being destroyed.
Session::~Session() { machine_->SetHost(nullptr); }

int Session::Run() {
  const int status = Start();
  if (status != kExitPoweredOff) return status;
  const bool written = WriteOutputs();
  // The outputs are written even after a failed script. The script's failure decides the exit
  // code, and a write error, left in error_ by WriteOutputs, is appended to its text.
  if (player_.FailureText()) {
    error_ = *player_.FailureText() + (written ? "" : "; " + error_);
    return kExitScriptFailed;
  }
  // Reaching the time limit is a failure only while script steps remain; with the script finished
  // it is an ordinary power-off.
  if (timeUp_ && !player_.Finished()) {
    error_ = "script line " + std::to_string(player_.CurrentLine()) +
             " not reached: the machine powered off at --max-time" + (written ? "" : "; " + error_);
    return kExitScriptFailed;
  }
  return written ? kExitPoweredOff : kExitRunFailed;
}

// The first program is the permanent command interpreter: it runs
// C:\AUTOEXEC.BAT, or the first command line in its place, then its prompt.
int Session::Start() {
  const std::string interpreter(standins::kCommandInterpreterName);
  const machine::ProgramFactory* factory = machine_->Dos().Programs().Find(interpreter);
  if (factory == nullptr) {
    error_ = "no program named '" + interpreter + "' is installed";
    return kExitRunFailed;
  }
  machine::ExecRequest request;
  request.path = std::string(shellkit::kCommandInterpreterPath);
  request.tail = std::string(standins::kPermanentTail);
  // The command is added to the permanent tail and does not replace it, so the interpreter stays
  // at its prompt afterwards.
  if (plan_.command) request.tail += " /C " + *plan_.command;
  try {
    const machine::Result<machine::ExitStatus, machine::DosError> ended =
        machine_->Dos().ProcessTable().Run(*factory, request);
    // Only a failed start is an error here; the interpreter's own exit status is not looked at.
    if (!ended) {
      error_ =
          "the command interpreter could not start (DOS error " + std::to_string(Code(ended.Error())) + ")";
      return kExitRunFailed;
    }
  } catch (const machine::PowerOff&) {
    // Switched off: the window closed, the script said so, or the time was up.
  }
  return kExitPoweredOff;
}

void Session::OnPoll(machine::Machine& machine) {
  // Pacing comes first, so the script and the time limit are then checked after any wait.
  frontEnd_.Pace(machine);
  player_.Poll(machine, input_);
  if (player_.FailureText()) input_.PowerOff();
  if (plan_.maxTimeUs && machine.Clock().NowUs() >= *plan_.maxTimeUs) {
    timeUp_ = true;
    input_.PowerOff();
  }
  ShowProgramName();
  if (machine::Mouse* mouse = machine.MouseDriver(); mouse != nullptr) {
    if (const std::optional<machine::Mouse::ScreenPoint> at = mouse->TakeProgramMove())
      frontEnd_.WarpPointer(at->x, at->y);
  }
  if (frontEnd_.FrameDue()) {
    // The screen is brought up to date only when a frame is due, so other polls skip that work.
    const std::vector<machine::FrameArea>& changed = screen_.Update(machine);
    frontEnd_.Present(screen_.Current(), changed);
  }
}

void Session::OnBeep(machine::Machine&) { frontEnd_.Beep(); }

// Every poll asks; the name is made and sent only when another program runs.
void Session::ShowProgramName() {
  const std::string& path = machine_->Dos().CurrentProcess().programPath;
  if (path == programPath_) return;
  programPath_ = path;
  std::string name = ProgramNameOf(path);
  // Two paths can give one name: going from C:\A\X.COM to C:\B\X.EXE changes the path but sends
  // nothing.
  if (name == programName_) return;
  programName_ = std::move(name);
  frontEnd_.ShowProgramName(programName_);
}

bool Session::WriteOutputs() {
  bool ok = true;
  if (plan_.screenshot) {
    // Rendered afresh, as the frame last presented may be older than the power-off.
    machine_->RenderFrame(frame_);
    if (const machine::Result<machine::Done, std::string> written = WritePng(frame_, *plan_.screenshot);
        !written) {
      error_ = written.Error();
      ok = false;
    }
  }
  if (plan_.textDump) {
    std::ofstream out(*plan_.textDump, std::ios::binary | std::ios::trunc);
    out << TextDump(*machine_);
    // A stream that failed to open is already in a failed state, so this one test covers opening,
    // writing and flushing. If the screenshot failed too, this message replaces its message.
    if (!out.flush()) {
      error_ = "cannot write the text dump " + plan_.textDump->string();
      ok = false;
    }
  }
  return ok;
}

std::string TextDump(machine::Machine& machine) {
  std::string dump;
  if (machine.Vga().GraphicsMode()) {
    dump = std::string(kGraphicsDumpHeading) + "\n";
    for (const std::string& row : machine::GraphicsTextGrid(machine)) dump += Cp437ToUtf8(row) + "\n";
    return dump;
  }
  for (int row = 0; row < kTextRows; ++row) dump += Cp437ToUtf8(TextRow(machine, row)) + "\n";
  return dump;
}

}  // namespace txpc::host
