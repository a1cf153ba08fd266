#pragma once
// The DOS call frame every toolkit DOS routine runs in. While a routine runs the
// frame owns the critical-error interrupt (INT 24h): its handler records the
// failure as dosErrorNumber and tells DOS to ignore it, so no DOS prompt ever
// reaches the user and no failure stops the program. A critical error abandons
// the rest of the routine's main work; its clean-up then runs exactly once.
//
//   DosCallFrame frame(toolkit);              // BeginDosCall
//   frame.Run([&] { ... frame.Call(...) ... }); // main work
//   ... clean-up: close what is open ...
//                                              // EndDosCall when frame goes

#include <cstdint>
#include <string_view>
#include <utility>

#include "machine/regs.h"
#include "machine/result.h"
#include "toolkit/dos_errors.h"
#include "toolkit/program.h"
#include "toolkit/toolkit.h"

namespace txpc::toolkit {

// -1 when dosErrorNumber is not 0.
bool DosErrorPending(const ProgramContext& ctx);
int16_t DosErrorNumber(const ProgramContext& ctx);
void SetDosErrorNumber(ProgramContext& ctx, int16_t number);

// DOS's registers after a request, or its error code when carry came back set.
using DosAnswer = machine::Result<machine::Regs, uint16_t>;

class DosCallFrame {
 public:
  // BeginDosCall: saves the INT 24h vector and installs the frame's handler,
  // reads the DOS version, clears dosErrorNumber.
  explicit DosCallFrame(Toolkit& toolkit);
  // EndDosCall: the saved INT 24h vector goes back.
  ~DosCallFrame();
  DosCallFrame(const DosCallFrame&) = delete;
  DosCallFrame& operator=(const DosCallFrame&) = delete;

  // Runs the routine's main work. A request that meets a critical error ends it
  // here, with the handler's number standing; the routine's code after Run is
  // its clean-up, where requests come back failed instead.
  template <class Work>
  void Run(Work&& work) {
    state_.resumePointRecorded = true;
    try {
      std::forward<Work>(work)();
    } catch (const Abandoned&) {
    }
    state_.resumePointRecorded = false;
  }

  // DosCall: one INT 21h request.
  DosAnswer Call(machine::Regs request);

  // dosErrorNumber := DosErrorTable[code].
  void SetDosError(uint16_t code);
  // dosErrorNumber := CriticalErrorTable[code].
  void MapCriticalError(uint8_t code);

  // Copies a text of 1 to 64 characters as ASCIIZ into dosPathBuffer; an empty
  // or longer one fails with own code 19 (64) and nothing is copied.
  bool PathToAsciiz(std::string_view text);
  // The same into a buffer of the caller's.
  bool StrToAsciizAt(machine::FarPtr at, std::string_view text);

  // Code 5 from a create: 22 when the name does not exist, 32 when it is
  // read-only, else 5. Other codes pass unchanged.
  uint16_t RefineCreateDenied(uint16_t code, machine::FarPtr name);
  // Code 5 from a rename: 20 when the new name exists, else 5.
  uint16_t RefineRenameDenied(uint16_t code, machine::FarPtr newName);
  // Code 5 on DOS 3 or later: 31 or 30 for a sharing or lock violation, else 5.
  uint16_t RefineShareDenied(uint16_t code);
  // Code 1 gives 29; others: 31 or 30 for a sharing or lock violation, else 5.
  uint16_t RefineInvalidFunction(uint16_t code);

  // searchFcb: zeros, an extended FCB of the attribute, 11 question marks.
  void InitSearchFcb(uint8_t attribute);

  uint8_t DosMajorVersion() const { return state_.dosMajorVersion; }
  Toolkit& Kit() { return toolkit_; }

 private:
  // A critical error met by the last request ends the main work here. True when none.
  bool Checkpoint();
  struct Abandoned {};
  struct ExtendedError {
    uint16_t code = 0;
    bool refined = false;
  };

  void OnCriticalError(machine::Regs& regs);
  ExtendedError GetExtendedErrorCode();
  // A request whose critical errors the caller does not look at (the frame's own).
  machine::Regs Raw(machine::Regs request);

  Toolkit& toolkit_;
  DosCallState& state_;
};

// Keeps the DOS Ctrl-Break checking state (INT 21h 33h) across a scope.
class CtrlBreakKept {
 public:
  explicit CtrlBreakKept(machine::Machine& machine);
  ~CtrlBreakKept();
  CtrlBreakKept(const CtrlBreakKept&) = delete;
  CtrlBreakKept& operator=(const CtrlBreakKept&) = delete;

 private:
  machine::Machine& machine_;
  uint8_t state_ = 0;
};

// DOS requests by function number, the registers a routine fills.
machine::Regs DosRequest(uint8_t ah, uint8_t al = 0);
machine::Regs DosRequestAt(uint8_t ah, uint8_t al, machine::FarPtr data);  // DS:DX
inline machine::Regs WithBx(machine::Regs regs, uint16_t bx) {
  regs.bx = bx;
  return regs;
}
inline machine::Regs WithCx(machine::Regs regs, uint16_t cx) {
  regs.cx = cx;
  return regs;
}

// Drive number of a drive text for the services that count from 1 (A = 1); 0,
// the default drive, for an empty text. A lower-case letter counts as its capital.
uint8_t DriveNumber(std::string_view drive);

}  // namespace txpc::toolkit
