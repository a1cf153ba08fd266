/*
 * Carries one FORMAT command from its tail to its exit code. The tail becomes a request, the
 * drive's parameter block tells which diskettes it takes, and the wanted layout is set on the
 * drive before the first diskette is asked for. Each round then formats, adds the system files if
 * requested, sets the label and reports the space, until the user declines another. Request, drive
 * number and size are settled before the first round and stay the same for all of them. A fatal
 * step prints its message and passes 4 back up to the call that ends the program.
 */
#include "standins/format/format_program.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "machine/diskette.h"
#include "machine/dos/dos_error.h"
#include "machine/dos/programs.h"
#include "machine/machine.h"
#include "standins/dos_api.h"
#include "standins/format/format_switches.h"

namespace txpc::standins {
namespace {

constexpr uint8_t kFatalError = 4;
constexpr size_t kLabelChars = 11;
// 44h 0Dh: the parameter block's length, its fields, and the functions.
constexpr size_t kParameterBytes = 32;
constexpr size_t kDeviceTypeAt = 1;
constexpr size_t kAttributesAt = 2;  // bit 0: not removable
// This field and the sectors a track are 16 bits wide, low byte first.
constexpr size_t kCylindersAt = 4;
constexpr size_t kSectorsPerTrackAt = 20;
constexpr uint8_t kSetParameters = 0x40;
constexpr uint8_t kFormatTrack = 0x42;
constexpr uint8_t kGetParameters = 0x60;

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
  explicit Format(machine::Machine& machine) : dos_(machine) {}

  uint8_t Run() {
    const auto request = ParseFormatTail(dos_.CommandTail());
    if (!request) return Fatal(request.Error());
    request_ = *request;
    // The parser delivers an upper case letter, so A gives 0 and B gives 1, the numbering DosApi
    // expects.
    drive_ = request_.drive - 'A';
    // The answer is kept because SetLayout edits this same block; fields it leaves alone go back
    // as the drive reported them.
    const auto parameters = dos_.BlockIoctl(drive_, kGetParameters, std::vector<uint8_t>(kParameterBytes, 0));
    if (!parameters) return Fatal("Invalid drive specification");
    const auto own = machine::DisketteOfDeviceType((*parameters)[kDeviceTypeAt]);
    if (!own || ((*parameters)[kAttributesAt] & 1) != 0)
      return Fatal(std::string("Drive ") + request_.drive + ": is not a formattable diskette");
    size_ = request_.size.value_or(*own);
    // DriveWrites is asked first, so a size the drive cannot write never reaches the set call.
    if (!machine::DriveWrites(*own, size_) || !SetLayout(*parameters)) {
      return Fatal("Parameters not supported by drive");
    }
    do {
      // A failure in a later round ends the run with its code, even if earlier diskettes were
      // formatted.
      if (const uint8_t failed = FormatOne(); failed != 0) return failed;
    } while (Another());
    return 0;
  }

 private:
  // The layout the format is to give: the size's tracks and sectors a track.
  bool SetLayout(std::vector<uint8_t> parameters) {
    // The block is this method's own copy. A layout of 80 tracks and 18 sectors is stored as 80, 0
    // and 18, 0.
    const machine::DisketteLayout& layout = machine::LayoutOf(size_);
    parameters[kCylindersAt] = layout.tracks;
    parameters[kCylindersAt + 1] = 0;
    parameters[kSectorsPerTrackAt] = layout.sectorsPerTrack;
    parameters[kSectorsPerTrackAt + 1] = 0;
    return dos_.BlockIoctl(drive_, kSetParameters, parameters).Ok();
  }

  // Only prints and returns the code; the caller must return it in turn to stop the run.
  uint8_t Fatal(const std::string& message) {
    Say(message + "\r\n");
    return kFatalError;
  }
  // The result is dropped, so a failed console write does not stop a format.
  void Say(std::string_view text) { (void)dos_.Write(kStdOut, text); }

  void WaitForEnter() {
    Say(std::string("Insert new diskette for drive ") + request_.drive + ": and press ENTER when ready...");
    // Keys other than ENTER are swallowed without an echo.
    while (dos_.ReadKey() != '\r') {
    }
    Say("\r\n\r\n");
  }

  uint8_t FormatOne() {
    WaitForEnter();
    Say("Formatting " + std::string(machine::LayoutOf(size_).name) + "\r\n");
    // Head 0 of cylinder 0 first; the kernel formats the diskette whole there.
    if (const auto formatted = dos_.BlockIoctl(drive_, kFormatTrack, std::vector<uint8_t>(7, 0));
        !formatted) {
      const machine::DosError error = formatted.Error();
      const char* why = error == machine::DosError::kWriteProtected ? "Write protect error"
                        : error == machine::DosError::kNotReady     ? "Not ready"
                                                                    : "Format failure";
      return Fatal(std::string(why) + "\r\nFormat terminated.");
    }
    Say("Format complete.\r\n");
    // Stays 0 without /S, which makes Report leave out the line on system bytes.
    uint32_t systemBytes = 0;
    if (request_.system) {
      const auto written = WriteSystemFiles();
      if (!written) return Fatal("Disk unsuitable for system disk");
      systemBytes = *written;
      Say("System transferred\r\n");
    }
    // A label from /V: serves every round without a question. An empty "/V:" still counts as
    // given, so nothing is asked and no label is set.
    SetLabel(request_.label ? *request_.label : AskLabel());
    Report(systemBytes);
    return 0;
  }

  // The bytes the system files take, in whole clusters.
  std::optional<uint32_t> WriteSystemFiles() {
    const std::string root = std::string(1, request_.drive) + ":\\";
    const uint32_t cluster = machine::LayoutOf(size_).ClusterBytes();
    uint32_t used = 0;
    // Creates, fills and closes one file and adds its clusters to used. The attributes come last,
    // once the contents are written and the handle is closed.
    const auto put = [&](std::string_view name, const std::string& bytes, uint8_t attributes) {
      const auto handle = dos_.Create(root + std::string(name));
      if (!handle) return false;
      const auto wrote = dos_.Write(*handle, bytes);
      // Closed before the result is looked at, so a failed write leaves no handle open.
      dos_.Close(*handle);
      // DOS reports a full disk as a short count, not as an error, so the count has to be compared
      // too.
      if (!wrote || *wrote != bytes.size()) return false;
      // Rounds up to whole clusters: with 512-byte clusters, 33,430 bytes take 66 of them, or
      // 33,792 bytes.
      used += static_cast<uint32_t>((bytes.size() + cluster - 1) / cluster * cluster);
      return attributes == 0 || dos_.SetAttributes(root + std::string(name), attributes).Ok();
    };
    for (const SystemFile& file : kHiddenSystemFiles) {
      // The contents are zero bytes; just the name, size and attributes come from the table.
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
    // True for an empty label as well as for one of blanks; both mean no label.
    if (label.find_first_not_of(' ') == std::string::npos) return;
    // A refused label is reported but not fatal: the diskette stays formatted and the exit code is
    // unaffected.
    if (!dos_.CreateVolumeLabel(drive_, label)) Say("Invalid volume label\r\n");
  }

  void Report(uint32_t systemBytes) {
    const auto space = dos_.FreeSpace(drive_);
    const machine::DisketteLayout& layout = machine::LayoutOf(size_);
    // If DOS cannot tell the space, the figures come from the layout, less the clusters counted
    // for the system files.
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
    // ENTER alone, or a character other than Y, ends the loop.
    return answer == "Y" || answer == "y";
  }

  DosApi dos_;
  FormatRequest request_;
  int drive_ = 0;  // 0 A:
  // Run replaces this value before anything reads it.
  machine::DisketteSize size_ = machine::DisketteSize::k1440K;
};

}  // namespace

void FormatProgram::Run(machine::Machine& machine) {
  // The Format object is gone before the ending call below. Code 4 makes AX 4C04h, with the exit
  // code in AL.
  const uint8_t code = Format(machine).Run();
  machine::Regs regs;
  regs.ax = static_cast<uint16_t>(0x4C00 | code);  // INT 21h AH=4Ch: end with the exit code
  machine.Int(0x21, regs);
}

}  // namespace txpc::standins
