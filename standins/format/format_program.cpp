#include "standins/format/format_program.h"

#include <array>
#include <cstdio>
#include <string>

#include "machine/dos/dos.h"
#include "machine/dos/drives.h"
#include "machine/dos/file_system.h"
#include "machine/dos/programs.h"
#include "machine/machine.h"
#include "standins/dos_api.h"
#include "standins/format/format_switches.h"

namespace txpc::standins {
namespace {

constexpr uint8_t kFatalError = 4;
constexpr size_t kLabelChars = 11;

struct SystemFile {
  std::string_view name;
  uint32_t sizeBytes = 0;
  uint8_t attributes = 0;
};

// What /S puts on the diskette: the two hidden system files, then the
// command interpreter, whose marker makes the diskette's COMMAND.COM run.
constexpr std::array<SystemFile, 2> kHiddenSystemFiles{{
    {"IO.SYS", 33'430, kReadOnly | kHidden | kSystem},
    {"MSDOS.SYS", 37'394, kReadOnly | kHidden | kSystem},
}};

class Format {
 public:
  explicit Format(machine::Machine& machine) : machine_(machine), dos_(machine) {}

  uint8_t Run() {
    const auto request = ParseFormatTail(dos_.CommandTail());
    if (!request) return Fatal(request.Error());
    request_ = *request;
    drive_ = machine_.Dos().Files().Drives().Find(request_.drive - 'A');
    if (drive_ == nullptr) return Fatal("Invalid drive specification");
    const machine::DriveConfig& settings = drive_->Settings();
    if (!settings.removable || !settings.diskette)
      return Fatal(std::string("Drive ") + request_.drive + ": is not a formattable diskette");
    size_ = request_.size.value_or(*settings.diskette);
    if (!machine::DriveWrites(*settings.diskette, size_)) return Fatal("Parameters not supported by drive");
    do {
      if (const uint8_t failed = FormatOne(); failed != 0) return failed;
    } while (Another());
    return 0;
  }

 private:
  uint8_t Fatal(const std::string& message) {
    Say(message + "\r\n");
    return kFatalError;
  }
  void Say(std::string_view text) { (void)dos_.Write(kStdOut, text); }

  void WaitForEnter() {
    Say(std::string("Insert new diskette for drive ") + request_.drive + ": and press ENTER when ready...");
    while (dos_.ReadKey() != '\r') {
    }
    Say("\r\n\r\n");
  }

  uint8_t FormatOne() {
    WaitForEnter();
    if (const auto failure = drive_->Failure(true)) {
      const bool protectedDisk = *failure == machine::CriticalCode::kWriteProtected;
      return Fatal(std::string(protectedDisk ? "Write protect error" : "Not ready") +
                   "\r\nFormat terminated.");
    }
    Say("Formatting " + std::string(machine::LayoutOf(size_).name) + "\r\n");
    if (const auto formatted = drive_->Format(size_); !formatted) return Fatal(formatted.Error());
    Say("Format complete.\r\n");
    uint32_t systemBytes = 0;
    if (request_.system) {
      const auto written = WriteSystemFiles();
      if (!written) return Fatal("Disk unsuitable for system disk");
      systemBytes = *written;
      Say("System transferred\r\n");
    }
    SetLabel(request_.label ? *request_.label : AskLabel());
    Report(systemBytes);
    return 0;
  }

  // The bytes the system files take, in whole clusters.
  std::optional<uint32_t> WriteSystemFiles() {
    const std::string root = std::string(1, request_.drive) + ":\\";
    const uint32_t cluster = machine::LayoutOf(size_).ClusterBytes();
    uint32_t used = 0;
    const auto put = [&](std::string_view name, const std::string& bytes, uint8_t attributes) {
      const auto handle = dos_.Create(root + std::string(name));
      if (!handle) return false;
      const auto wrote = dos_.Write(*handle, bytes);
      dos_.Close(*handle);
      if (!wrote || *wrote != bytes.size()) return false;
      used += static_cast<uint32_t>((bytes.size() + cluster - 1) / cluster * cluster);
      return attributes == 0 || dos_.SetAttributes(root + std::string(name), attributes).Ok();
    };
    for (const SystemFile& file : kHiddenSystemFiles) {
      if (!put(file.name, std::string(file.sizeBytes, '\0'), file.attributes)) return std::nullopt;
    }
    if (!put("COMMAND.COM", machine::ProgramMarker("COMMAND"), 0)) return std::nullopt;
    return used;
  }

  std::string AskLabel() {
    Say("\r\nVolume label (11 characters, ENTER for none)? ");
    std::string label = dos_.ReadLine(kLabelChars);
    Say("\r\n");
    return label;
  }

  void SetLabel(const std::string& label) {
    if (label.find_first_not_of(' ') == std::string::npos) return;
    if (!dos_.CreateVolumeLabel(request_.drive - 'A', label)) Say("Invalid volume label\r\n");
  }

  void Report(uint32_t systemBytes) {
    const auto space = dos_.FreeSpace(request_.drive - 'A');
    const machine::DisketteLayout& layout = machine::LayoutOf(size_);
    const uint32_t total = space ? space->totalBytes : static_cast<uint32_t>(layout.CapacityBytes());
    const uint32_t free = space ? space->freeBytes : total - systemBytes;
    char text[256];
    std::snprintf(text, sizeof text, "\r\n%11u bytes total disk space\r\n", total);
    Say(text);
    if (systemBytes != 0) {
      std::snprintf(text, sizeof text, "%11u bytes used by system\r\n", systemBytes);
      Say(text);
    }
    std::snprintf(text, sizeof text,
                  "%11u bytes available on disk\r\n\r\n%11u bytes in each allocation unit.\r\n"
                  "%11u allocation units available on disk.\r\n\r\n",
                  free, layout.ClusterBytes(), free / layout.ClusterBytes());
    Say(text);
  }

  bool Another() {
    Say("Format another (Y/N)?");
    const std::string answer = dos_.ReadLine(1);
    Say("\r\n");
    return answer == "Y" || answer == "y";
  }

  machine::Machine& machine_;
  DosApi dos_;
  FormatRequest request_;
  machine::Drive* drive_ = nullptr;
  machine::DisketteSize size_ = machine::DisketteSize::k1440K;
};

}  // namespace

void FormatProgram::Run(machine::Machine& machine) {
  const uint8_t code = Format(machine).Run();
  machine::Regs regs;
  regs.ax = static_cast<uint16_t>(0x4C00 | code);  // INT 21h AH=4Ch: end with the exit code
  machine.Int(0x21, regs);
}

}  // namespace txpc::standins
