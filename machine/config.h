#pragma once
// Everything that describes one machine: what the host program reads from its
// options and configuration file, and what tests set directly.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "machine/diskette.h"
#include "machine/result.h"

namespace txpc::machine {

struct DriveConfig {
  char letter = 'C';
  std::filesystem::path hostRoot;
  bool removable = false;
  bool mediaPresent = true;
  bool writeProtected = false;
  std::string label;                   // up to 11 characters; empty: none
  std::optional<uint64_t> quotaBytes;  // free space is the smaller of this and the host's
  uint16_t bytesPerSector = 512;
  uint8_t sectorsPerCluster = 8;
  std::optional<uint16_t> totalClusters;  // reported size; default from the host
  // The host directory is made when a program first uses the drive, so a run
  // that never does leaves nothing behind.
  bool createOnFirstUse = false;
  // A removable drive that takes diskettes of this size, which FORMAT may
  // format: its geometry and its quota are the size's standard ones.
  std::optional<DisketteSize> diskette;
  // Fail states for tests.
  bool generalFailure = false;
  bool mediaError = false;
  std::optional<uint64_t> failAfterBytesWritten;
};

// The drive configuration is checked at power-on: letters, geometry, and no
// drive's root inside another's (machine/dos/drives.cpp).
Result<Done, std::string> ValidateDrives(const std::vector<DriveConfig>& drives);

enum class PrinterBackend { kFile, kCommand, kNone };
enum class PrinterState { kReady, kOffline, kPaperOut };

struct PrinterConfig {
  PrinterBackend backend = PrinterBackend::kFile;
  std::filesystem::path file;        // kFile: bytes are appended here
  std::vector<std::string> command;  // kCommand: argv, started without a shell
  PrinterState state = PrinterState::kReady;
};

enum class SerialBackend { kModem, kHostDevice, kPty, kNone };

// Faults a test (or a curious user) can give a serial line.
struct SerialKnobs {
  // The transmitter holding register stays full once this many bytes have
  // been written (0: from the first), so writes time out.
  std::optional<int> stallThreAfterBytes;
  bool ctsLow = false;        // clear to send never comes
  bool burstReceive = false;  // each reply arrives at once: the UART overruns
  // The simulated modem's own faults.
  bool silent = false;         // neither echo nor result codes
  uint32_t replyDelayMs = 0;   // result codes come this late (a slow OK)
  bool crOnlyReplies = false;  // "OK" CR, no CR LF around it
  std::string garbage;         // sent before every result code
};

struct SerialConfig {
  SerialBackend backend = SerialBackend::kModem;
  std::filesystem::path device;  // kHostDevice
  std::filesystem::path log;     // kModem: every byte and event with its machine time; empty: none
  SerialKnobs knobs;
};

struct MachineConfig {
  std::vector<DriveConfig> drives;
  std::array<std::optional<PrinterConfig>, 4> printers{};    // LPT1-LPT4; empty: no port
  std::array<std::optional<SerialConfig>, 4> serialPorts{};  // COM1-COM4; empty: no port
  uint32_t pollQuantumUs = 5000;
  bool mousePresent = true;
  uint8_t dosMajor = 5;
  uint8_t dosMinor = 0;
  // Local date and time at power-on, microseconds since 1970-01-01 local; empty: the host's.
  std::optional<int64_t> clockStartLocalUs;
};

}  // namespace txpc::machine
