#pragma once
// One run of txpc: a machine, the program it starts, the script that drives it
// and the front end that shows it. The machine's side runs on one thread
// (Run), and talks to the front end only through the FrontEnd seam.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/front_end.h"
#include "host/script.h"
#include "host/script_player.h"
#include "machine/config.h"
#include "machine/frame.h"
#include "machine/frame_updater.h"
#include "machine/machine.h"

namespace txpc::machine {
class ProgramRegistry;
}  // namespace txpc::machine

namespace txpc::host {

// Registers the programs a machine can start (txpc's own, or a test's).
using ProgramInstaller = std::function<void(machine::ProgramRegistry&)>;

struct RunPlan {
  // The first command line, run by the permanent command interpreter in place
  // of C:\AUTOEXEC.BAT; without one AUTOEXEC.BAT runs. Either way the
  // interpreter then stays at its prompt.
  std::optional<std::string> command;
  std::vector<ScriptStep> script;
  std::optional<uint64_t> maxTimeUs;
  // Written when the machine powers off.
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::filesystem::path> textDump;
};

// txpc's exit codes.
inline constexpr int kExitPoweredOff = 0;
inline constexpr int kExitScriptFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitRunFailed = 3;

class Session : public machine::MachineHost {
 public:
  Session(machine::MachineConfig config, RunPlan plan, FrontEnd& frontEnd, const ProgramInstaller& install);
  ~Session() override;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  machine::Machine& Machine() { return *machine_; }
  MachineInput& Input() { return input_; }

  // Machine thread: starts the command interpreter and runs it until it
  // ends or the machine is switched off; then writes the screenshot and the text dump.
  // Returns txpc's exit code; ErrorText says what went wrong.
  int Run();
  const std::string& ErrorText() const { return error_; }

  void OnPoll(machine::Machine& machine) override;
  void OnBeep(machine::Machine& machine) override;

 private:
  int Start();
  void ShowProgramName();
  bool WriteOutputs();

  std::unique_ptr<machine::Machine> machine_;
  RunPlan plan_;
  FrontEnd& frontEnd_;
  MachineInput input_;
  ScriptPlayer player_;
  machine::Frame frame_;          // the screenshot at power-off
  machine::FrameUpdater screen_;  // what the front end shows
  std::string programPath_;
  std::string programName_;
  std::string error_;
  bool timeUp_ = false;
};

// The first line of a text dump taken on the graphics screen.
inline constexpr std::string_view kGraphicsDumpHeading =
    "[graphics mode 640x480: the text the BIOS font drew on the 8x16 grid]";

// The 80x25 text screen, one line a row, CP437 turned into UTF-8; on the
// graphics screen the heading, then the 30 rows of its 8x16 text grid.
std::string TextDump(machine::Machine& machine);

}  // namespace txpc::host
