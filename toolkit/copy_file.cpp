// CopyFile: a copy through a buffer of the caller's in machine memory, with
// every handle closed and a partial target removed whatever stops it.

#include <fcntl.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "machine/dos/dos.h"
#include "machine/dos/dos_path.h"
#include "machine/dos/file_system.h"
#include "machine/machine.h"
#include "toolkit/dos_call.h"
#include "toolkit/files.h"

namespace txpc::toolkit {
namespace {

constexpr uint16_t kMinBufferBytes = 65;

// A DOS name made canonical as the kernel resolves it: the drive, the path from
// the root with "." and ".." applied and every component in its 8.3 form. Two
// spellings of one file give the same text; nothing when the name cannot be
// resolved (DOS will refuse it anyway).
std::optional<std::string> CanonicalPath(DosCallFrame& frame, std::string_view name) {
  const auto spec = machine::SplitPath(name);
  if (!spec) return std::nullopt;
  machine::Machine& pc = frame.Kit().Machine();
  machine::Regs current = DosRequest(0x19);
  pc.Int(0x21, current);
  const int drive = spec->drive.value_or(current.Al());
  std::vector<std::string> base;
  if (!spec->absolute) {
    machine::Regs request = DosRequest(0x47);  // the drive's current directory into dosPathBuffer
    request.SetDl(static_cast<uint8_t>(drive + 1));
    request.ds = frame.Kit().PathBuffer().seg;
    request.si = frame.Kit().PathBuffer().off;
    if (!frame.Call(request)) return std::nullopt;
    std::string directory;
    for (uint16_t off = request.si; const uint8_t c = pc.Peek8(request.ds, off); ++off)
      directory.push_back(c);
    if (const auto split = machine::SplitPath("\\" + directory)) base = split->components;
  }
  const auto resolved = machine::ApplyDots(base, spec->components);
  if (!resolved) return std::nullopt;
  std::vector<std::string> canonical;
  for (const std::string& component : *resolved) {
    const auto name8dot3 = txpc::machine::CanonicalName(component);
    if (!name8dot3) return std::nullopt;
    canonical.push_back(*name8dot3);
  }
  return std::string{static_cast<char>('A' + drive), ':'} + machine::JoinPath(canonical);
}

// The host file behind an existing DOS name (device and inode, links
// followed), so that two names of one host file are known as one.
std::optional<std::pair<dev_t, ino_t>> HostIdentity(machine::Machine& pc, std::string_view name) {
  machine::DosFileSystem& files = pc.Dos().Files();
  const auto where = files.Locate(name, machine::NameUse::kExisting, false);
  if (!where || where->device) return std::nullopt;
  const auto entry = files.FindEntry(*where, where->name);
  if (!entry || !*entry) return std::nullopt;
  const auto file = where->drive->Tree()->OpenPath(where->HostPath((*entry)->hostName), O_RDONLY);
  struct stat status {};
  if (!file || ::fstat(file->Get(), &status) != 0) return std::nullopt;
  return std::pair{status.st_dev, status.st_ino};
}

// Whether two names reach one file: the same canonical path, or the same host
// file behind two paths. A target that cannot be resolved is no file yet: DOS's
// create then gives its own answer (an invalid drive, a bad name).
bool SameFile(DosCallFrame& frame, std::string_view source, std::string_view target) {
  const std::optional<std::string> from = CanonicalPath(frame, source);
  const std::optional<std::string> to = CanonicalPath(frame, target);
  if (from && to && *from == *to) return true;
  const auto sourceFile = HostIdentity(frame.Kit().Machine(), source);
  const auto targetFile = HostIdentity(frame.Kit().Machine(), target);
  // Looking the target up may meet a drive that is not ready.
  if (!frame.Checkpoint()) return true;
  return sourceFile && sourceFile == targetFile;
}

// A DOS file handle the copy holds; marked closed before its close request.
struct HeldHandle {
  uint16_t number = 0;
  bool open = false;

  void Hold(uint16_t handle) {
    number = handle;
    open = true;
  }
  // Releases the mark and gives the handle to close, once.
  bool Release(uint16_t& handle) {
    handle = number;
    return std::exchange(open, false);
  }
};

class Copy {
 public:
  Copy(DosCallFrame& frame, MachineBuffer buffer) : frame_(frame), buffer_(buffer) {}

  // Steps 3 to 6: open, create, the block loop, the date and time.
  void Run(std::string_view source, std::string_view target, int16_t& stage) {
    stage = 1;
    if (!frame_.StrToAsciizAt(buffer_.at, source)) return;
    const DosAnswer opened = frame_.Call(DosRequestAt(0x3D, 0x00, buffer_.at));
    if (!Check(opened)) return;
    source_.Hold(opened->ax);
    const DosAnswer stamp = frame_.Call(WithBx(DosRequest(0x57, 0x00), source_.number));
    if (!Check(stamp)) return;
    stage = 2;
    if (!CreateTarget(source, target)) return;
    while (true) {
      machine::Regs read =
          WithCx(WithBx(DosRequestAt(0x3F, 0, buffer_.at), source_.number), buffer_.sizeBytes);
      const DosAnswer got = frame_.Call(read);
      if (!Check(got)) return;
      if (got->ax == 0) break;
      const DosAnswer put =
          frame_.Call(WithCx(WithBx(DosRequestAt(0x40, 0, buffer_.at), target_.number), got->ax));
      if (!Check(put)) return;
      if (put->ax < got->ax) {
        frame_.SetDosError(own_code::kDiskFull);
        return;
      }
    }
    machine::Regs restamp = WithBx(DosRequest(0x57, 0x01), target_.number);
    restamp.cx = stamp->cx;
    restamp.dx = stamp->dx;
    (void)Check(frame_.Call(restamp));
  }

  // Step 7, once, whatever ended the main work: each handle is marked closed
  // before its close, and a target that did not get all of the source goes.
  void CleanUp(std::string_view target) {
    const int16_t firstError = frame_.Kit().ErrorNumber();
    uint16_t handle = 0;
    if (target_.Release(handle)) {
      (void)frame_.Call(WithBx(DosRequest(0x3E), handle));
      if (firstError != 0 && frame_.StrToAsciizAt(buffer_.at, target)) {
        (void)frame_.Call(DosRequestAt(0x41, 0, buffer_.at));
      }
    }
    if (source_.Release(handle)) {
      (void)frame_.Call(WithBx(DosRequest(0x3E), handle));
    }
    // A critical error in the clean-up does not hide why the copy failed.
    if (firstError != 0) frame_.Kit().SetErrorNumber(firstError);
  }

 private:
  bool Check(const DosAnswer& answer) {
    if (!answer) frame_.SetDosError(answer.Error());
    return answer.Ok();
  }

  bool CreateTarget(std::string_view source, std::string_view target) {
    if (!FitsDosPath(target)) {
      frame_.SetDosError(own_code::kBadName);
      return false;
    }
    // Creating the target would truncate the source when both name one file.
    if (SameFile(frame_, source, target)) {
      frame_.SetDosError(Code(machine::DosError::kAccessDenied));
      return false;
    }
    if (!frame_.StrToAsciizAt(buffer_.at, target)) return false;
    const DosAnswer created = frame_.Call(WithCx(DosRequestAt(0x3C, 0, buffer_.at), 0));
    if (!created) {
      frame_.SetDosError(frame_.RefineCreateDenied(created.Error(), buffer_.at));
      return false;
    }
    target_.Hold(created->ax);
    return true;
  }

  DosCallFrame& frame_;
  MachineBuffer buffer_;
  HeldHandle source_;
  HeldHandle target_;
};

}  // namespace

void CopyFile(ProgramContext& ctx, std::string_view source, std::string_view target, MachineBuffer buffer,
              int16_t& stage) {
  DosCallFrame frame(ctx.kit);
  const CtrlBreakKept ctrlBreak(ctx.machine);
  machine::Regs flush = DosRequest(0x0C, 0x00);  // INT 21h AH=0Ch: empty the type-ahead buffer, read nothing
  (void)frame.Call(flush);
  stage = 0;
  if (buffer.sizeBytes < kMinBufferBytes) {
    frame.SetDosError(own_code::kTooShort);
    return;
  }
  Copy copy(frame, buffer);
  frame.Run([&] { copy.Run(source, target, stage); });
  copy.CleanUp(target);
}

}  // namespace txpc::toolkit
