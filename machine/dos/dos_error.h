#pragma once
// DOS error codes as INT 21h returns them in AX with carry set, and as 59h reports.

#include <cstdint>

namespace txpc::machine {

enum class DosError : uint16_t {
  kInvalidFunction = 1,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kArenaTrashed = 7,
  kNotEnoughMemory = 8,
  kInvalidBlock = 9,
  kBadEnvironment = 10,
  kBadFormat = 11,
  kInvalidAccess = 12,
  kInvalidData = 13,
  kInvalidDrive = 15,
  kCurrentDirectory = 16,
  kNotSameDevice = 17,
  kNoMoreFiles = 18,
  // Critical-error codes 0-12 are reported by 59h as 19 + code.
  kWriteProtected = 19,
  kUnknownUnit = 20,
  kNotReady = 21,
  kBadCommand = 22,
  kCrcError = 23,
  kBadLength = 24,
  kSeekError = 25,
  kNotDosDisk = 26,
  kSectorNotFound = 27,
  kOutOfPaper = 28,
  kWriteFault = 29,
  kReadFault = 30,
  kGeneralFailure = 31,
  kSharingViolation = 32,
  kLockViolation = 33,
  kFileExists = 80,
  // A critical error answered with ignore or fail abandoned the request.
  kFailOnInt24 = 83,
};

constexpr uint16_t Code(DosError error) { return static_cast<uint16_t>(error); }

}  // namespace txpc::machine
