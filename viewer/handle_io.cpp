/*
 * Reads a file through DOS handles, with the line reader built on block reads and seeks. Each
 * public routine runs its requests inside a DosCallFrame and reports failure through SetDosError;
 * its result is preset to the failure value and changed only on success. ReadLine reads a whole
 * buffer, cuts the text at the first line end and seeks back over what it read too far, so the
 * file position in DOS is the only reading state kept between calls. Callers own the handle and
 * the buffer, and the buffer's contents do not survive a call.
 */
#include "viewer/handle_io.h"

#include "machine/machine.h"
#include "toolkit/dos_call.h"

namespace txpc::viewer {
namespace {

using toolkit::DosAnswer;
using toolkit::DosCallFrame;
using toolkit::DosRequest;
using toolkit::DosRequestAt;
using toolkit::MachineBuffer;
using toolkit::WithBx;
using toolkit::WithCx;

constexpr uint16_t kInvalidHandle = 6;
constexpr uint16_t kAccessDenied = 5;
constexpr int16_t kLastStandardHandle = 4;
constexpr uint8_t kCr = 13;
constexpr uint8_t kLf = 10;
constexpr char kCtrlZ = 26;

// INT 21h AH=42h: move the file pointer by offset from origin AL; the new
// position comes back in DX:AX.
DosAnswer Seek(DosCallFrame& frame, int16_t handle, uint8_t origin, uint32_t offset) {
  // The offset travels as CX:DX: 0x12345 goes out as CX = 1, DX = 0x2345. Origin 0 counts from the
  // start, 1 from the current position and 2 from the end. A step back is passed as its two's
  // complement, so -1 becomes FFFFh in both registers.
  machine::Regs request = WithBx(DosRequest(0x42, origin), static_cast<uint16_t>(handle));
  request.cx = static_cast<uint16_t>(offset >> 16);
  request.dx = static_cast<uint16_t>(offset);
  return frame.Call(request);
}

int32_t PositionOf(const machine::Regs& answer) {
  // DX is widened to unsigned 32 bits before the shift, so its top bit is not shifted into the
  // sign of an int. DX = 1 and AX = 2 give 65538.
  return static_cast<int32_t>((uint32_t{answer.dx} << 16) | answer.ax);
}

// INT 21h AH=3Fh: read up to count bytes into at; the bytes read in AX.
DosAnswer Read(DosCallFrame& frame, int16_t handle, machine::FarPtr at, uint16_t count) {
  return frame.Call(WithCx(WithBx(DosRequestAt(0x3F, 0, at), static_cast<uint16_t>(handle)), count));
}

// Copies the bytes out of machine memory, so that a later read into the same buffer cannot change
// them. The offset wraps within the segment.
std::string BytesAt(machine::Machine& pc, machine::FarPtr at, uint16_t count) {
  std::string bytes(count, '\0');
  for (uint16_t i = 0; i < count; ++i)
    bytes[i] = static_cast<char>(pc.Peek8(at.seg, static_cast<uint16_t>(at.off + i)));
  return bytes;
}

// After a piece whose line end is at end (of count bytes read): the position
// goes to the byte after the end, and after the LF of a CR LF pair, which may
// lie beyond the bytes read.
void SkipLineEnd(DosCallFrame& frame, int16_t handle, MachineBuffer buffer, const std::string& bytes,
                 size_t end) {
  // consumed is where DOS stands and next is where the following line starts, both counted from
  // the start of this read. For "AB", CR, LF, "CD" the end is at 2, consumed is 6 and next becomes
  // 4, so the seek goes back by 2.
  int32_t consumed = static_cast<int32_t>(bytes.size());
  int32_t next = static_cast<int32_t>(end) + 1;
  if (static_cast<uint8_t>(bytes[end]) == kCr) {
    if (end + 1 < bytes.size()) {
      if (static_cast<uint8_t>(bytes[end + 1]) == kLf) ++next;
    } else {
      // The CR was the last byte read, so one more byte decides. An LF raises both counts and no
      // seek is needed; another byte raises only consumed and is given back by a seek of -1; at
      // end of file both stay equal.
      const DosAnswer peek = Read(frame, handle, buffer.at, 1);
      if (!peek) {
        frame.SetDosError(peek.Error());
        return;
      }
      consumed += peek->ax;
      if (peek->ax == 1 && frame.Kit().Machine().Peek8(buffer.at.seg, buffer.at.off) == kLf) ++next;
    }
  }
  if (next == consumed) return;
  if (const DosAnswer moved = Seek(frame, handle, 1, static_cast<uint32_t>(next - consumed)); !moved) {
    frame.SetDosError(moved.Error());
  }
}

}  // namespace

void OpenFile(toolkit::ProgramContext& ctx, std::string_view name, int16_t& handle) {
  // Set before the first step that can fail, so each early return leaves kNoHandle.
  handle = kNoHandle;
  DosCallFrame frame(ctx.kit);
  frame.Run([&] {
    if (!frame.PathToAsciiz(name)) return;
    const DosAnswer answer = frame.Call(DosRequestAt(0x3D, 0x00, ctx.kit.PathBuffer()));  // open for reading
    if (!answer) {
      const uint16_t code = answer.Error();
      frame.SetDosError(code == kAccessDenied ? frame.RefineShareDenied(code) : code);
      return;
    }
    handle = static_cast<int16_t>(answer->ax);
  });
}

void CloseHandle(toolkit::ProgramContext& ctx, int16_t handle) {
  DosCallFrame frame(ctx.kit);
  frame.Run([&] {
    if (handle >= 0 && handle <= kLastStandardHandle) {
      frame.SetDosError(kInvalidHandle);
      return;
    }
    const DosAnswer answer = frame.Call(WithBx(DosRequest(0x3E), static_cast<uint16_t>(handle)));
    if (!answer) frame.SetDosError(answer.Error());
  });
}

void SeekHandle(toolkit::ProgramContext& ctx, int16_t handle, uint32_t position) {
  DosCallFrame frame(ctx.kit);
  frame.Run([&] {
    if (handle == 0) {
      frame.SetDosError(kInvalidHandle);
      return;
    }
    if (const DosAnswer answer = Seek(frame, handle, 0, position); !answer) frame.SetDosError(answer.Error());
  });
}

int32_t HandleSize(toolkit::ProgramContext& ctx, int16_t handle) {
  int32_t size = -1;
  DosCallFrame frame(ctx.kit);
  frame.Run([&] {
    const DosAnswer here = Seek(frame, handle, 1, 0);
    if (!here) return frame.SetDosError(here.Error());
    const DosAnswer end = Seek(frame, handle, 2, 0);
    if (!end) return frame.SetDosError(end.Error());
    // The size is handed out only after the old position is restored; a failure in one of the
    // three seeks gives -1.
    const DosAnswer back = Seek(frame, handle, 0, static_cast<uint32_t>(PositionOf(*here)));
    if (!back) return frame.SetDosError(back.Error());
    size = PositionOf(*end);
  });
  return size;
}

int32_t HandlePosition(toolkit::ProgramContext& ctx, int16_t handle) {
  int32_t position = -1;
  DosCallFrame frame(ctx.kit);
  frame.Run([&] {
    const DosAnswer here = Seek(frame, handle, 1, 0);
    if (!here) return frame.SetDosError(here.Error());
    position = PositionOf(*here);
  });
  return position;
}

int16_t AtEof(toolkit::ProgramContext& ctx, int16_t handle, MachineBuffer buffer) {
  int16_t atEnd = -1;
  DosCallFrame frame(ctx.kit);
  frame.Run([&] {
    const DosAnswer read = Read(frame, handle, buffer.at, 1);
    if (!read) return frame.SetDosError(read.Error());
    // End of file returns -1 without an error, while a failed read returns -1 with one;
    // dosErrorNumber tells them apart.
    if (read->ax == 0) return;
    if (const DosAnswer back = Seek(frame, handle, 1, static_cast<uint32_t>(-1)); !back) {
      return frame.SetDosError(back.Error());
    }
    atEnd = 0;
  });
  return atEnd;
}

std::string ReadLine(toolkit::ProgramContext& ctx, int16_t handle, MachineBuffer buffer) {
  std::string line;
  DosCallFrame frame(ctx.kit);
  frame.Run([&] {
    // A request for 0 bytes would return 0 and look like end of file, so an empty buffer is caught
    // first.
    if (buffer.sizeBytes == 0) return frame.SetDosError(toolkit::own_code::kTooShort);
    const DosAnswer read = Read(frame, handle, buffer.at, buffer.sizeBytes);
    if (!read) return frame.SetDosError(read.Error());
    if (read->ax == 0) return frame.SetDosError(toolkit::own_code::kNothingRead);
    const std::string bytes = BytesAt(ctx.machine, buffer.at, read->ax);
    const size_t end = bytes.find_first_of("\r\n");
    if (end != std::string::npos) {
      // The text is taken before the line end is skipped, so a failing seek still returns the
      // line, with the error set.
      line = bytes.substr(0, end);
      SkipLineEnd(frame, handle, buffer, bytes, end);
    } else {
      line = bytes;
      // A full buffer without a line end is reported as a continued line, even if the file ends
      // right there; the next call then reads nothing and reports end of file. With a 4-byte
      // buffer, "ABCDEF" comes back as "ABCD" and then "EF".
      if (read->ax == buffer.sizeBytes) frame.SetDosError(toolkit::own_code::kTooShort);
    }
    if (!line.empty() && line.back() == kCtrlZ) line.pop_back();
  });
  return line;
}

}  // namespace txpc::viewer
