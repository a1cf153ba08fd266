/*
 * Lays out a drive in a temporary directory on construction and describes it for a machine; the
 * object must outlive machines using that directory.
 */
#include "toolkit/testing/laid_out_drive.h"

#include <stdexcept>

#include "shellkit/drive_layout.h"

namespace txpc::toolkit::testing {

LaidOutDrive::LaidOutDrive() {
  const auto laidOut = shellkit::InitDrive(dir_.Path());
  if (!laidOut.Ok()) throw std::runtime_error("the drive could not be laid out: " + laidOut.Error());
}

machine::DriveConfig LaidOutDrive::Config(char letter) const {
  machine::DriveConfig drive;
  drive.letter = letter;
  drive.hostRoot = dir_.Path();
  return drive;
}

}  // namespace txpc::toolkit::testing
