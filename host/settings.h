#pragma once
// What one run of txpc is set up with: the machine (drives, printers, serial
// ports, poll quantum, mouse, DOS version, clock) and the window's settings,
// from the defaults, a configuration file and the command line, in that order.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "machine/config.h"
#include "machine/result.h"

namespace txpc::host {

struct HostSettings {
  machine::MachineConfig machine;
  int windowScale = 2;  // window pixels a screen pixel, each way
  // Where the default drives live and F12 screenshots go.
  std::filesystem::path dataDir;
};

// The machine txpc runs without options: C: the user's data directory, A: an
// empty 1.44 MB diskette beside it (its directory made when a program first
// uses it), LPT1 printing into printer-lpt1.txt there.
// dataDir: $XDG_DATA_HOME/txpc or ~/.local/share/txpc.
HostSettings DefaultSettings(const std::filesystem::path& dataDir);
// A removable 1.44M diskette drive over dir, its layout the size's (machine/diskette.h).
machine::DriveConfig DefaultDiskette(const std::filesystem::path& dir);
std::filesystem::path DefaultDataDir();

// Reads a TOML configuration file over `settings`. Errors name the file and line.
machine::Result<machine::Done, std::string> LoadConfigFile(const std::filesystem::path& file,
                                                           HostSettings& settings);
// The same from text, for tests; relative paths are taken from `baseDir`.
machine::Result<machine::Done, std::string> LoadConfigText(std::string_view text, std::string_view sourceName,
                                                           const std::filesystem::path& baseDir,
                                                           HostSettings& settings);

// --drive X=DIR[,removable][,readonly][,nomedia][,label=L]
machine::Result<machine::DriveConfig, std::string> ParseDriveOption(std::string_view text);
// --serial COMn=modem[,log=FILE]|pty|none|off|/dev/DEVICE[,knob...]: the port
// number (1-4) and its configuration, or nothing for "off".
struct SerialOption {
  int port = 0;
  std::optional<machine::SerialConfig> config;
};
machine::Result<SerialOption, std::string> ParseSerialOption(std::string_view text);

// Puts a drive in place of one with the same letter, or adds it.
void SetDrive(machine::MachineConfig& config, machine::DriveConfig drive);
// Every drive's directory must exist: the first that does not is the error.
machine::Result<machine::Done, std::string> CheckDrives(const machine::MachineConfig& config);

// --clock YYYY-MM-DDTHH:MM:SS: microseconds since 1970-01-01 00:00 local.
machine::Result<int64_t, std::string> ParseClock(std::string_view text);

}  // namespace txpc::host
