// CopyFile: a copy through a buffer of the caller's in machine memory, with
// every handle closed and a partial target removed whatever stops it.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "machine/machine.h"
#include "toolkit/dos_call.h"
#include "toolkit/files.h"

namespace txpc::toolkit {
namespace {

constexpr uint16_t kMinBufferBytes = 65;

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
