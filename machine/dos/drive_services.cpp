// Drive selection, free space and the extended error.

#include <array>

#include "machine/dos/dos.h"
#include "machine/dos/file_services.h"
#include "machine/machine.h"

namespace txpc::machine {
namespace {

// 59h: what an error means (class), what to do about it (action) and where it
// happened (locus).
struct ErrorMeaning {
  uint8_t errorClass;
  uint8_t action;
  uint8_t locus;
};

constexpr uint8_t kUnknown = 1, kBlockDevice = 2, kMemory = 5;

// Codes with a case of their own are answered first; the range test after the switch takes the
// remaining critical errors. kSeekError (25) has no case and lies within 19 to 31, so it gets
// class 5, action 4.
ErrorMeaning MeaningOf(DosError error) {
  const uint16_t code = Code(error);
  switch (error) {
    case DosError::kFileNotFound:
    case DosError::kPathNotFound:
    case DosError::kInvalidDrive:
    case DosError::kNoMoreFiles:
      return {8, 3, kBlockDevice};
    case DosError::kTooManyOpenFiles:
      return {1, 4, kUnknown};
    case DosError::kAccessDenied:
    case DosError::kCurrentDirectory:
      return {3, 3, kBlockDevice};
    case DosError::kArenaTrashed:
      return {6, 5, kMemory};
    case DosError::kNotEnoughMemory:
      return {1, 4, kMemory};
    case DosError::kInvalidBlock:
      return {7, 4, kMemory};
    case DosError::kBadFormat:
    case DosError::kInvalidData:
      return {9, 3, kUnknown};
    case DosError::kNotSameDevice:
      return {13, 3, kBlockDevice};
    case DosError::kWriteProtected:
      return {11, 7, kBlockDevice};
    case DosError::kNotReady:
      return {2, 7, kBlockDevice};
    case DosError::kSharingViolation:
    case DosError::kLockViolation:
      return {10, 2, kBlockDevice};
    case DosError::kFileExists:
      return {12, 3, kBlockDevice};
    default:
      break;
  }
  if (code >= Code(DosError::kWriteProtected) && code <= Code(DosError::kGeneralFailure)) {
    return {5, 4, kBlockDevice};  // the other critical errors: hardware
  }
  // Codes outside the cases and the range, such as kInvalidHandle (6), end here.
  return {7, 4, kUnknown};
}

}  // namespace

// The handlers capture this and stay in the kernel's table, so the object must keep its address
// and live as long as calls can arrive.
DriveServices::DriveServices(DosFileSystem& fs) : fs_(fs) {
  Dos& dos = fs_.Kernel();
  dos.Register(0x0E, [this](Regs& regs) { SelectDisk(regs); });
  dos.Register(0x19, [this](Regs& regs) { CurrentDisk(regs); });
  dos.Register(0x36, [this](Regs& regs) { FreeSpace(regs); });
  dos.Register(0x59, [this](Regs& regs) { ExtendedError(regs); });
}

// INT 21h AH=0Eh: select disk
void DriveServices::SelectDisk(Regs& regs) {
  // The result of Select is not looked at: a number without a drive leaves the current drive as it
  // was, and AL gets the letter count either way.
  fs_.Drives().Select(regs.Dl());
  regs.SetAl(static_cast<uint8_t>(fs_.Drives().LetterCount()));
}

// INT 21h AH=19h: get current disk
void DriveServices::CurrentDisk(Regs& regs) { regs.SetAl(static_cast<uint8_t>(fs_.Drives().Current())); }

// INT 21h AH=36h: get disk free space
void DriveServices::FreeSpace(Regs& regs) {
  auto drive = fs_.DriveNumbered(regs.Dl());
  // The lookup is tested first, since the drive is dereferenced for the medium check. Both
  // failures give the same AX=FFFFh, and BX, CX and DX are not set.
  if (!drive || !fs_.UseMedium(**drive, false, DiskArea::kFat)) {
    regs.ax = 0xFFFF;
    return;
  }
  const DiskGeometry geometry = (*drive)->Geometry();
  regs.ax = geometry.sectorsPerCluster;
  regs.bx = geometry.freeClusters;
  regs.cx = geometry.bytesPerSector;
  regs.dx = geometry.totalClusters;
}

// INT 21h AH=59h: get extended error
void DriveServices::ExtendedError(Regs& regs) {
  // Reads the stored code rather than what the caller saw: a sharing violation was returned in AX
  // as 5 but is reported here as 32. Reading does not clear it.
  const DosError error = fs_.Kernel().LastError();
  const ErrorMeaning meaning = MeaningOf(error);
  regs.ax = Code(error);
  regs.SetBh(meaning.errorClass);
  regs.SetBl(meaning.action);
  regs.SetCh(meaning.locus);
}

}  // namespace txpc::machine
