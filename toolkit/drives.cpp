// The drive half of the file services: the current drive and the list of
// drives, readiness and writability, volume labels.

#include <string>

#include "machine/dos/records.h"
#include "machine/machine.h"
#include "toolkit/dos_call.h"
#include "toolkit/files.h"
#include "toolkit/strings.h"

namespace txpc::toolkit {
namespace {

constexpr size_t kLabelBytes = 11;
constexpr int kLastDriveIndex = 25;  // Z

// "X:" for a named drive, nothing for the current one.
std::string DrivePrefix(std::string_view drive) {
  return drive.empty() ? std::string() : std::string{FoldCase(drive[0]), ':'};
}

// The names DriveWritable tries, in order, so that it never touches a user's file.
std::string WritableTestName(int attempt) {
  if (attempt == 0) return "LIKE-WOW.MAN";
  return "LIKE-W" +
         std::string{static_cast<char>('0' + attempt / 10), static_cast<char>('0' + attempt % 10)} + ".MAN";
}
constexpr int kWritableTestNames = 100;

// The current drive (INT 21h AH=19h), 0 = A.
uint8_t CurrentDriveIndex(machine::Machine& pc) {
  machine::Regs request = DosRequest(0x19);
  pc.Int(0x21, request);
  return request.Al();
}

// Selects a drive (INT 21h AH=0Eh, 0 = A) and tells whether it became current.
bool SelectDrive(machine::Machine& pc, uint8_t index) {
  machine::Regs request = DosRequest(0x0E);
  request.SetDl(index);
  pc.Int(0x21, request);
  return CurrentDriveIndex(pc) == index;
}

uint8_t DriveIndex(std::string_view drive) { return static_cast<uint8_t>(FoldCase(drive[0]) - 'A'); }

// Reads the drive's current directory into dosPathBuffer: a test that touches the medium.
bool ReadCurrentDirectory(DosCallFrame& frame, std::string_view drive) {
  machine::Regs request = DosRequest(0x47);  // INT 21h AH=47h: current directory into DS:SI
  request.SetDl(DriveNumber(drive));
  request.ds = frame.Kit().PathBuffer().seg;
  request.si = frame.Kit().PathBuffer().off;
  const DosAnswer answer = frame.Call(request);
  if (!answer) frame.SetDosError(answer.Error());
  return answer.Ok();
}

// A named drive is tested before its label is searched; the default drive is not.
bool TestDrive(DosCallFrame& frame, std::string_view drive) {
  return drive.empty() || ReadCurrentDirectory(frame, drive);
}

// searchFcb made ready for a volume-label search on the drive and made the transfer area.
void PrepareLabelSearch(DosCallFrame& frame, std::string_view drive) {
  frame.InitSearchFcb(machine::attribute::kVolume);
  const machine::FarPtr fcb = frame.Kit().SearchFcb();
  frame.Kit().Machine().Poke8(fcb.seg, fcb.off + machine::fcb_record::kExtendedDrive, DriveNumber(drive));
  (void)frame.Call(DosRequestAt(0x1A, 0, fcb));
}

bool FcbCall(DosCallFrame& frame, uint8_t function) {
  const DosAnswer answer = frame.Call(DosRequestAt(function, 0, frame.Kit().SearchFcb()));
  return answer.Ok() && answer->Al() != machine::fcb_record::kRefused;
}

void PokeText(machine::Machine& pc, machine::FarPtr at, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) pc.Poke8(at.seg, static_cast<uint16_t>(at.off + i), text[i]);
}

}  // namespace

bool DriveReady(ProgramContext& ctx, std::string_view drive) {
  bool ready = false;
  DosCallFrame frame(ctx.kit);
  frame.Run([&] { ready = ReadCurrentDirectory(frame, drive); });
  return ready;
}

bool DriveWritable(ProgramContext& ctx, std::string_view drive) {
  bool writable = false;
  DosCallFrame frame(ctx.kit);
  frame.Run([&] {
    for (int attempt = 0; attempt < kWritableTestNames; ++attempt) {
      if (!frame.PathToAsciiz(DrivePrefix(drive) + WritableTestName(attempt))) return;
      // INT 21h AH=5Bh: create a new file; never truncates one that exists.
      const DosAnswer created =
          frame.Call(WithCx(DosRequestAt(0x5B, 0, ctx.kit.PathBuffer()), machine::attribute::kArchive));
      if (created) {
        (void)frame.Call(WithBx(DosRequest(0x3E), created->ax));
        (void)frame.Call(DosRequestAt(0x41, 0, ctx.kit.PathBuffer()));
        writable = true;
        return;
      }
      if (created.Error() == Code(machine::DosError::kFileExists)) continue;
      uint16_t code = frame.RefineCreateDenied(created.Error(), ctx.kit.PathBuffer());
      if (code == Code(machine::DosError::kPathNotFound)) code = Code(machine::DosError::kInvalidDrive);
      frame.SetDosError(code);
      return;
    }
    frame.SetDosError(Code(machine::DosError::kFileExists));
  });
  return writable;
}

std::string GetVolumeLabel(ProgramContext& ctx, std::string_view drive) {
  std::string label;
  DosCallFrame frame(ctx.kit);
  frame.Run([&] {
    PrepareLabelSearch(frame, drive);
    if (!TestDrive(frame, drive)) return;
    if (!FcbCall(frame, 0x11)) {  // FCB search first
      frame.SetDosError(Code(machine::DosError::kFileNotFound));
      return;
    }
    const machine::FarPtr fcb = ctx.kit.SearchFcb();
    for (uint16_t i = 0; i < kLabelBytes; ++i) {
      label.push_back(
          static_cast<char>(ctx.machine.Peek8(fcb.seg, fcb.off + machine::fcb_record::kExtendedName + i)));
    }
  });
  return label;
}

void SetVolumeLabel(ProgramContext& ctx, std::string_view drive, std::string_view label) {
  DosCallFrame frame(ctx.kit);
  frame.Run([&] {
    PrepareLabelSearch(frame, drive);
    if (!TestDrive(frame, drive)) return;
    std::string name(label.substr(0, kLabelBytes));
    name.resize(kLabelBytes, ' ');
    const machine::FarPtr fcb = ctx.kit.SearchFcb();
    if (FcbCall(frame, 0x11)) {
      // The search left the found entry in the block; rename it (17h).
      PokeText(
          ctx.machine,
          machine::FarPtr{fcb.seg, static_cast<uint16_t>(fcb.off + machine::fcb_record::kExtendedNewName)},
          name);
      if (!FcbCall(frame, 0x17)) frame.SetDosError(Code(machine::DosError::kAccessDenied));
      return;
    }
    PokeText(ctx.machine,
             machine::FarPtr{fcb.seg, static_cast<uint16_t>(fcb.off + machine::fcb_record::kExtendedName)},
             name);
    if (!FcbCall(frame, 0x16)) {  // FCB create
      frame.SetDosError(own_code::kDirectoryFull);
      return;
    }
    (void)FcbCall(frame, 0x10);  // FCB close
  });
}

int16_t CurrentDrive(ProgramContext& ctx) {
  ctx.kit.SetErrorNumber(0);
  return static_cast<int16_t>('A' + CurrentDriveIndex(ctx.machine));
}

void SetDrive(ProgramContext& ctx, std::string_view drive) {
  if (drive.empty()) {
    ctx.kit.SetErrorNumber(DosErrorTable(own_code::kNoDriveNamed));
    return;
  }
  ctx.kit.SetErrorNumber(0);
  if (!SelectDrive(ctx.machine, DriveIndex(drive)))
    ctx.kit.SetErrorNumber(DosErrorTable(Code(machine::DosError::kInvalidDrive)));
}

bool DriveExists(ProgramContext& ctx, std::string_view drive) {
  ctx.kit.SetErrorNumber(0);
  if (drive.empty()) return false;
  machine::Machine& pc = ctx.machine;
  const uint8_t previous = CurrentDriveIndex(pc);
  const bool exists = SelectDrive(pc, DriveIndex(drive));
  (void)SelectDrive(pc, previous);
  return exists;
}

int16_t LastDrive(ProgramContext& ctx) {
  ctx.kit.SetErrorNumber(0);
  machine::Machine& pc = ctx.machine;
  const uint8_t previous = CurrentDriveIndex(pc);
  uint8_t last = previous;
  while (last < kLastDriveIndex && SelectDrive(pc, static_cast<uint8_t>(last + 1))) ++last;
  (void)SelectDrive(pc, previous);
  return static_cast<int16_t>('A' + last);
}

}  // namespace txpc::toolkit
