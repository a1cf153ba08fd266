// The generic IOCTL of block devices (44h 0Dh) that a disk formatter uses:
// the drive's parameters, the layout of the next format, and the format of a
// track, which on a diskette drive formats the whole diskette at its first.

#include <cstdint>
#include <vector>

#include "machine/diskette.h"
#include "machine/dos/dos.h"
#include "machine/dos/drives.h"
#include "machine/dos/file_services.h"
#include "machine/dos/file_system.h"

namespace txpc::machine {
namespace {

constexpr uint8_t kDiskCategory = 0x08;
constexpr uint8_t kSetParameters = 0x40;
constexpr uint8_t kFormatTrack = 0x42;
constexpr uint8_t kGetParameters = 0x60;
constexpr size_t kParameterBytes = 32;  // special functions to the BPB's end
constexpr uint8_t kFixedDiskType = 5;
constexpr uint16_t kNonRemovable = 0x0001;

void Put16(std::vector<uint8_t>& block, size_t at, uint16_t value) {
  block[at] = static_cast<uint8_t>(value);
  block[at + 1] = static_cast<uint8_t>(value >> 8);
}

uint16_t Get16(const std::vector<uint8_t>& block, size_t at) {
  return static_cast<uint16_t>(block[at] | block[at + 1] << 8);
}

// Device type, attributes, cylinders, and the BPB's bytes a sector, sectors a
// cluster, sectors a track and heads of the drive's diskette (of its own size).
std::vector<uint8_t> Parameters(const Drive& drive) {
  std::vector<uint8_t> block(kParameterBytes, 0);
  const DriveConfig& settings = drive.Settings();
  Put16(block, 2, settings.removable ? 0 : kNonRemovable);
  if (!settings.diskette) {
    block[1] = kFixedDiskType;
    return block;
  }
  const DisketteLayout& layout = LayoutOf(*settings.diskette);
  block[1] = DeviceTypeOf(*settings.diskette);
  Put16(block, 4, layout.tracks);
  Put16(block, 7, layout.bytesPerSector);
  block[9] = layout.sectorsPerCluster;
  Put16(block, 20, layout.sectorsPerTrack);
  Put16(block, 22, 2);
  return block;
}

}  // namespace

// INT 21h AX=440Dh: generic IOCTL of block device BL (0 default, 1 A:), CH
// category 08h, CL 60h get parameters, 40h set them, 42h format a track
void HandleServices::BlockDeviceControl(Regs& regs) {
  Dos& dos = fs_.Kernel();
  const int index = regs.Bl() == 0 ? fs_.Drives().Current() : regs.Bl() - 1;
  Drive* drive = fs_.Drives().Find(index);
  if (drive == nullptr) return dos.FailWith(regs, DosError::kInvalidDrive);
  if (regs.Ch() != kDiskCategory) return dos.FailWith(regs, DosError::kInvalidFunction);
  const uint32_t at = Linear(regs.ds, regs.dx);
  if (regs.Cl() == kGetParameters) {
    fs_.CopyToGuest(at, Parameters(*drive));
    return Dos::Succeed(regs);
  }
  const DriveConfig& settings = drive->Settings();
  if ((regs.Cl() != kSetParameters && regs.Cl() != kFormatTrack) || !settings.diskette)
    return dos.FailWith(regs, DosError::kInvalidFunction);
  const std::vector<uint8_t> block = fs_.CopyFromGuest(at, kParameterBytes);
  if (regs.Cl() == kSetParameters) {
    const auto size = DisketteOfShape(Get16(block, 20), Get16(block, 4));
    if (!size || !DriveWrites(*settings.diskette, *size)) return dos.FailWith(regs, DosError::kInvalidData);
    drive->SetFormatSize(*size);
    return Dos::Succeed(regs);
  }
  if (!settings.mediaPresent || drive->Tree() == nullptr) return dos.FailWith(regs, DosError::kNotReady);
  if (settings.writeProtected) return dos.FailWith(regs, DosError::kWriteProtected);
  // The diskette is formatted whole at its first track; the others have nothing left to do.
  if (Get16(block, 1) == 0 && Get16(block, 3) == 0 && !drive->Format(*drive->FormatSize()).Ok())
    return dos.FailWith(regs, DosError::kGeneralFailure);
  Dos::Succeed(regs);
}

}  // namespace txpc::machine
