/*
 * Turns a command line into one run of the machine and an exit code. RunTxpc parses the options,
 * and either lays out a drive and returns, or builds the settings and the plan and hands both to a
 * headless or a windowed run. Problems found before the run travel up as error texts, while an
 * exception from the running machine is caught in RunTxpc. With a window, the machine has a thread
 * of its own and the event loop keeps the calling one.
 */
#include "host/txpc.h"

#include <iostream>
#include <stdexcept>
#include <thread>

#include "host/headless.h"
#include "host/options.h"
#include "host/sdl_window.h"
#include "host/settings.h"
#include "machine/serial/serial_ports.h"
#include "shellkit/drive_layout.h"

namespace txpc::host {
namespace {

namespace fs = std::filesystem;

// One hour in microseconds. The product, 3,600,000,000, does not fit a signed 32-bit int, hence
// the suffix.
constexpr uint64_t kDefaultHeadlessLimitUs = 3600ull * 1'000'000;

// The default drives live in the user's data directory: C: is laid out from
// the shell kit while its directory is missing or empty; A: is made when a
// program first uses it.
machine::Result<machine::Done, std::string> MakeDefaultDrive(const machine::DriveConfig& drive) {
  std::error_code error;
  // Emptiness is asked only of a directory that exists. One with anything in it is left alone, so
  // the user's own files on C: are not touched.
  if (drive.letter == 'C' && (!fs::exists(drive.hostRoot, error) || fs::is_empty(drive.hostRoot, error))) {
    machine::Result<machine::Done, std::string> laidOut = shellkit::InitDrive(drive.hostRoot);
    if (!laidOut)
      return machine::Fail("cannot lay out drive C: in " + drive.hostRoot.string() + ": " + laidOut.Error());
  }
  return machine::Done{};
}

// txpc --init-drive DIR: what was created and what was already there.
int InitDriveCommand(const fs::path& dir) {
  shellkit::InitReport report;
  if (machine::Result<machine::Done, std::string> laidOut = shellkit::InitDrive(dir, report); !laidOut) {
    std::cerr << "txpc: cannot lay out a C: drive in " << dir.string() << ": " << laidOut.Error() << "\n";
    return kExitUsage;
  }
  std::cout << "C: drive in " << dir.string() << ": " << report.created.size() << " created, "
            << report.skipped.size() << " already there (left as they were)\n";
  for (const std::string& path : report.created) std::cout << "created " << path << "\n";
  for (const std::string& path : report.skipped) std::cout << "skipped " << path << "\n";
  return 0;
}

// Settings from the defaults, the configuration file and the options, in that order.
machine::Result<HostSettings, std::string> BuildSettings(const Options& options) {
  HostSettings settings = DefaultSettings(DefaultDataDir());
  // Copied before the file and the options change the list, because the loop further down needs
  // the original directories to recognise a default drive.
  const std::vector<machine::DriveConfig> defaults = settings.machine.drives;
  if (options.config) {
    if (machine::Result<machine::Done, std::string> loaded = LoadConfigFile(*options.config, settings);
        !loaded) {
      return machine::Fail(loaded.Error());
    }
  }
  // Options are applied after the file, so they have the last word.
  for (const std::string& text : options.drives) {
    machine::Result<machine::DriveConfig, std::string> drive = ParseDriveOption(text);
    if (!drive) return machine::Fail(drive.Error());
    SetDrive(settings.machine, std::move(*drive));
  }
  for (const std::string& text : options.serial) {
    machine::Result<SerialOption, std::string> serial = ParseSerialOption(text);
    if (!serial) return machine::Fail(serial.Error());
    // COM1 is index 0. For "off" the parsed configuration is empty, and storing it removes
    // whatever the defaults or the file had put on that port.
    settings.machine.serialPorts[serial->port - 1] = std::move(serial->config);
  }
  if (options.clock) {
    const machine::Result<int64_t, std::string> start = ParseClock(*options.clock);
    if (!start) return machine::Fail("--clock: " + start.Error());
    settings.machine.clockStartLocalUs = *start;
  }
  for (const machine::DriveConfig& drive : settings.machine.drives) {
    for (const machine::DriveConfig& standard : defaults) {
      // The directory decides, not the letter: a C: that the user points somewhere else is not
      // laid out, even when that place is empty.
      if (drive.hostRoot != standard.hostRoot) continue;
      if (machine::Result<machine::Done, std::string> made = MakeDefaultDrive(drive); !made)
        return machine::Fail(made.Error());
    }
  }
  // This must follow the loop above. On a first run C:'s directory exists only once it has been
  // laid out there.
  if (machine::Result<machine::Done, std::string> checked = CheckDrives(settings.machine); !checked)
    return machine::Fail(checked.Error());
  return settings;
}

machine::Result<RunPlan, std::string> BuildPlan(const Options& options) {
  RunPlan plan;
  if (options.exec) plan.command = *options.exec;
  if (options.script) {
    machine::Result<std::vector<ScriptStep>, std::string> script = LoadScript(*options.script);
    if (!script) return machine::Fail(script.Error());
    plan.script = std::move(*script);
  }
  // A given limit wins in both modes; 2 seconds become 2,000,000. Without one, a headless run gets
  // the hour above, since no user is there to close it, and a windowed run keeps the plan's own
  // default.
  if (options.maxTimeSeconds) {
    plan.maxTimeUs = static_cast<uint64_t>(*options.maxTimeSeconds * 1e6);
  } else if (options.headless) {
    plan.maxTimeUs = kDefaultHeadlessLimitUs;
  }
  plan.screenshot = options.screenshot;
  plan.textDump = options.textDump;
  return plan;
}

// A user connects a terminal program to a pseudo-terminal by its name, and
// wants to know when a device could not be opened.
void AnnounceSerialPorts(Session& session) {
  const machine::MachineConfig& config = session.Machine().Config();
  for (int port = 0; port < machine::SerialPorts::kPorts; ++port) {
    const std::optional<machine::SerialConfig>& serial = config.serialPorts[port];
    if (!serial || (serial->backend != machine::SerialBackend::kPty &&
                    serial->backend != machine::SerialBackend::kHostDevice)) {
      continue;
    }
    // Ports are numbered from 0 here and from 1 for the user. endl flushes, so a reader on a pipe
    // gets the device name before the run begins.
    std::cout << "txpc: COM" << port + 1 << " is connected to "
              << session.Machine().SerialPorts().Port(port)->Backend().Describe() << std::endl;
  }
}

// Prints the session's error text if there is one and passes the code through unchanged.
int Finish(const Session& session, int code) {
  if (!session.ErrorText().empty()) std::cerr << "txpc: " << session.ErrorText() << "\n";
  return code;
}

int RunHeadless(HostSettings settings, RunPlan plan, const ProgramInstaller& install) {
  HeadlessFrontEnd frontEnd;
  Session session(std::move(settings.machine), std::move(plan), frontEnd, install);
  AnnounceSerialPorts(session);
  return Finish(session, session.Run());
}

int RunWindow(HostSettings settings, RunPlan plan, const ProgramInstaller& install) {
  // The window comes before the session, which is given a reference to it. Being declared later,
  // the session is also destroyed first.
  machine::Result<std::unique_ptr<SdlWindow>, std::string> window =
      SdlWindow::Create({settings.windowScale, settings.dataDir / "screenshots"});
  if (!window) {
    std::cerr << "txpc: cannot open a window (" << window.Error()
              << "); run with --headless for a run without one\n";
    return kExitUsage;
  }
  Session session(std::move(settings.machine), std::move(plan), **window, install);
  AnnounceSerialPorts(session);
  // The machine thread writes these two, and this thread reads them only after join, so they need
  // no lock.
  int code = kExitRunFailed;
  std::string crash;
  // An exception that leaves a thread's function ends the whole process, so its text is kept in
  // crash instead. MachineStopped is called after a normal end and after a caught exception alike.
  std::thread machineThread([&] {
    try {
      code = session.Run();
    } catch (const std::exception& error) {
      crash = error.what();
    }
    (*window)->MachineStopped();
  });
  (*window)->RunEventLoop(session.Input());
  machineThread.join();
  // Thrown again on the calling thread, so that RunTxpc reports it just as it does for a headless
  // run.
  if (!crash.empty()) throw std::runtime_error(crash);
  return Finish(session, code);
}

}  // namespace

int RunTxpc(int argc, const char* const* argv, const ProgramInstaller& install) {
  machine::Result<Options, OptionsExit> options = ParseOptions(argc, argv);
  // Not every early exit is an error: text that comes with exit code 0 goes to standard output,
  // the rest to standard error.
  if (!options) {
    (options.Error().exitCode == 0 ? std::cout : std::cerr) << options.Error().text;
    return options.Error().exitCode;
  }
  // Handled before the settings are built, so this command does not also lay out the default C:
  // drive.
  if (options->initDrive) return InitDriveCommand(*options->initDrive);
  machine::Result<HostSettings, std::string> settings = BuildSettings(*options);
  if (!settings) {
    std::cerr << "txpc: " << settings.Error() << "\n";
    return kExitUsage;
  }
  machine::Result<RunPlan, std::string> plan = BuildPlan(*options);
  if (!plan) {
    std::cerr << "txpc: " << plan.Error() << "\n";
    return kExitUsage;
  }
  try {
    if (options->headless) return RunHeadless(std::move(*settings), std::move(*plan), install);
    return RunWindow(std::move(*settings), std::move(*plan), install);
  } catch (const std::exception& error) {
    std::cerr << "txpc: the machine stopped: " << error.what() << "\n";
    return kExitRunFailed;
  }
}

}  // namespace txpc::host
