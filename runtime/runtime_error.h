#pragma once
// Runtime errors as the programs' language runtime numbers them. A statement
// that fails throws one; a program handles it by catching it, and one that no
// code handles ends the program on the error screen (see Runtime::Execute).

#include <exception>
#include <string_view>

namespace txpc::runtime {

enum class ErrorNumber : int {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kDivisionByZero = 11,
  kOutOfStringSpace = 14,
  kDeviceTimeout = 24,
  kDeviceFault = 25,
  kOutOfPaper = 27,
  kBadFileNameOrNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,
  kFileAlreadyExists = 58,
  kBadRecordLength = 59,
  kDiskFull = 61,
  kInputPastEndOfFile = 62,
  kBadRecordNumber = 63,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kRenameAcrossDisks = 74,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// The error's own text ("File not found"); "Unprintable error" for a number
// the runtime has no text for.
std::string_view ErrorText(int number);

class RuntimeError : public std::exception {
 public:
  explicit RuntimeError(ErrorNumber number) : number_(static_cast<int>(number)) {}
  // ERROR n raised by a program with a number of its own choosing.
  explicit RuntimeError(int number) : number_(number) {}

  int Number() const { return number_; }
  std::string_view Text() const { return ErrorText(number_); }
  const char* what() const noexcept override;

 private:
  int number_ = 0;
};

inline bool operator==(const RuntimeError& error, ErrorNumber number) {
  return error.Number() == static_cast<int>(number);
}

}  // namespace txpc::runtime
