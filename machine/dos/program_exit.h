#pragma once
// How a running program's C++ stack unwinds to the EXEC boundary that started
// it: a program end (4Ch, INT 20h, Ctrl-C, a critical-error abort) throws
// ProgramExit, which only that boundary catches. It is no std::exception, so
// that a program catching its own errors cannot swallow its end by mistake.

#include <cstdint>

namespace txpc::machine {

// The termination type 4Dh reports in AH.
enum class ExitKind : uint8_t {
  kNormal = 0,
  kCtrlC = 1,
  kCriticalError = 2,
};

class ProgramExit {
 public:
  explicit ProgramExit(uint8_t code, ExitKind kind = ExitKind::kNormal) : code_(code), kind_(kind) {}
  // The answer "abort" from a critical-error handler.
  static ProgramExit CriticalAbort() { return ProgramExit(0, ExitKind::kCriticalError); }

  uint8_t Code() const { return code_; }
  ExitKind Kind() const { return kind_; }

 private:
  uint8_t code_;
  ExitKind kind_;
};

}  // namespace txpc::machine
