/*
 * Issues INT 21h requests for the toolkit's routines and turns failures into one stored error
 * number. The frame's constructor takes over INT 24h and its destructor gives it back; in between,
 * Call sends requests. A critical error reaches OnCriticalError while DOS is still inside the
 * request, so the handler stores a number and raises a flag, and Checkpoint acts on that flag once
 * the request has returned. Flags, saved vector and handler live in the toolkit's shared call
 * state. The Refine methods narrow a vague code before the caller hands it to SetDosError.
 */
#include "toolkit/dos_call.h"

#include <cassert>

#include "machine/dos/records.h"
#include "machine/machine.h"
#include "toolkit/strings.h"

namespace txpc::toolkit {
namespace {

constexpr uint8_t kCriticalVector = 0x24;
constexpr uint16_t kExtendedSharingViolation = 32;
constexpr uint16_t kExtendedLockViolation = 33;

}  // namespace

bool DosErrorPending(const ProgramContext& ctx) { return ctx.kit.ErrorNumber() != 0; }
int16_t DosErrorNumber(const ProgramContext& ctx) { return ctx.kit.ErrorNumber(); }
void SetDosErrorNumber(ProgramContext& ctx, int16_t number) { ctx.kit.SetErrorNumber(number); }

uint8_t DriveNumber(std::string_view drive) {
  // "b:" folds to 'B', so 66 - 65 + 1 = 2. Just the first character counts, and it is not checked
  // to be a letter.
  return drive.empty() ? 0 : static_cast<uint8_t>(FoldCase(drive[0]) - 'A' + 1);
}

machine::Regs DosRequest(uint8_t ah, uint8_t al) {
  machine::Regs regs;
  regs.SetAh(ah);
  regs.SetAl(al);
  return regs;
}

machine::Regs DosRequestAt(uint8_t ah, uint8_t al, machine::FarPtr data) {
  machine::Regs regs = DosRequest(ah, al);
  regs.ds = data.seg;
  regs.dx = data.off;
  return regs;
}

DosCallFrame::DosCallFrame(Toolkit& toolkit) : toolkit_(toolkit), state_(toolkit.CallState()) {
  // A nested frame would save this frame's handler as the previous vector and overwrite the one
  // that must go back at the end.
  assert(!state_.active && "the DOS call frame is not re-entrant");
  state_.active = true;
  state_.resumePointRecorded = false;
  state_.criticalFlag = false;
  toolkit_.SetErrorNumber(0);
  // INT 21h AH=35h: get the INT 24h vector (ES:BX).
  const machine::Regs saved = Raw(DosRequest(0x35, kCriticalVector));
  state_.savedCriticalVector = machine::FarPtr{saved.es, saved.bx};
  state_.criticalHandler =
      toolkit_.Machine().Interrupts().Install([this](machine::Regs& regs) { OnCriticalError(regs); });
  // INT 21h AH=25h: set the INT 24h vector to DS:DX.
  Raw(DosRequestAt(0x25, kCriticalVector, state_.criticalHandler.Address()));
  // INT 21h AH=30h: DOS version, major in AL.
  state_.dosMajorVersion = Raw(DosRequest(0x30)).Al();
}

DosCallFrame::~DosCallFrame() {
  // The vector goes back before the handler is released, so INT 24h never points at a handler that
  // is gone.
  Raw(DosRequestAt(0x25, kCriticalVector, state_.savedCriticalVector));
  state_.criticalHandler = machine::ServiceHandle();
  state_.resumePointRecorded = false;
  state_.active = false;
}

machine::Regs DosCallFrame::Raw(machine::Regs request) {
  toolkit_.Machine().Int(0x21, request);
  return request;
}

DosAnswer DosCallFrame::Call(machine::Regs request) {
  const machine::Regs answer = Raw(request);
  // In the clean-up a critical error fails the request; the handler's number stands.
  if (!Checkpoint()) return machine::Fail(answer.Carry() ? answer.ax : uint16_t{0});
  if (answer.Carry()) return machine::Fail(answer.ax);
  return answer;
}

bool DosCallFrame::Checkpoint() {
  if (!state_.criticalFlag) return true;
  // Cleared before the throw, or the first clean-up request would be taken for a failed one too.
  state_.criticalFlag = false;
  // Thrown here, after the interrupt has returned, and not in the handler, where it would unwind
  // through DOS.
  if (state_.resumePointRecorded) throw Abandoned{};
  return false;
}

void DosCallFrame::SetDosError(uint16_t code) { toolkit_.SetErrorNumber(DosErrorTable(code)); }

void DosCallFrame::MapCriticalError(uint8_t code) { toolkit_.SetErrorNumber(CriticalErrorTable(code)); }

// The handler runs inside DOS while one of the routine's requests is in
// progress: AL the drive, the low byte of DI the critical-error code.
void DosCallFrame::OnCriticalError(machine::Regs& regs) {
  toolkit_.Machine().Sti();
  const uint8_t code = static_cast<uint8_t>(regs.di);
  const ExtendedError extended = state_.dosMajorVersion >= 3 ? GetExtendedErrorCode() : ExtendedError{};
  // Sharing and lock violations alone replace the critical-error code; any other extended code
  // falls back to the code from DI.
  if (extended.refined) {
    SetDosError(extended.code);
  } else {
    MapCriticalError(code);
  }
  state_.criticalFlag = true;
  regs.SetAl(0);  // ignore: DOS completes or abandons the request without asking
}

DosCallFrame::ExtendedError DosCallFrame::GetExtendedErrorCode() {
  const machine::Regs request = Raw(DosRequest(0x59));  // INT 21h AH=59h: extended error, BX = 0
  // DOS's 32 and 33 cannot go through the table as they are: 32 there means read-only (87).
  // Translated to 31, a sharing violation gives 86.
  if (request.ax == kExtendedSharingViolation) return {own_code::kSharingViolation, true};
  if (request.ax == kExtendedLockViolation) return {own_code::kLockViolation, true};
  return {request.ax, false};
}

bool DosCallFrame::StrToAsciizAt(machine::FarPtr at, std::string_view text) {
  if (!FitsDosPath(text)) {
    SetDosError(own_code::kBadName);
    return false;
  }
  // The terminating zero follows the text, so 64 characters need a buffer of 65 bytes.
  machine::WriteAsciiz(toolkit_.Machine().Memory(), at, text);
  return true;
}

bool DosCallFrame::PathToAsciiz(std::string_view text) { return StrToAsciizAt(toolkit_.PathBuffer(), text); }

uint16_t DosCallFrame::RefineCreateDenied(uint16_t code, machine::FarPtr name) {
  if (code != Code(machine::DosError::kAccessDenied)) return code;
  // This overwrites no error number by itself, but a critical error during the lookup abandons the
  // main work from here.
  const DosAnswer attributes = Call(DosRequestAt(0x43, 0x00, name));  // INT 21h AX=4300h: get attributes
  if (!attributes) return own_code::kDirectoryFull;
  if ((attributes->cx & machine::attribute::kReadOnly) != 0) return own_code::kReadOnly;
  return code;
}

uint16_t DosCallFrame::RefineRenameDenied(uint16_t code, machine::FarPtr newName) {
  if (code != Code(machine::DosError::kAccessDenied)) return code;
  // Success is the bad case: attributes can be read, so the new name is already taken.
  if (Call(DosRequestAt(0x43, 0x00, newName))) return own_code::kNewNameExists;
  return code;
}

uint16_t DosCallFrame::RefineShareDenied(uint16_t code) {
  if (code != Code(machine::DosError::kAccessDenied) || state_.dosMajorVersion < 3) return code;
  const ExtendedError extended = GetExtendedErrorCode();
  return extended.refined ? extended.code : code;
}

uint16_t DosCallFrame::RefineInvalidFunction(uint16_t code) {
  if (code == Code(machine::DosError::kInvalidFunction)) return own_code::kInvalidFunction;
  const ExtendedError extended = GetExtendedErrorCode();
  return extended.refined ? extended.code : Code(machine::DosError::kAccessDenied);
}

void DosCallFrame::InitSearchFcb(uint8_t attribute) {
  machine::Machine& pc = toolkit_.Machine();
  const machine::FarPtr fcb = toolkit_.SearchFcb();
  // An earlier search may have left its results in the block, so it is wiped first. The drive byte
  // stays 0, the default drive, until the caller fills it in.
  for (uint16_t i = 0; i < Toolkit::kSearchFcbBytes; ++i) pc.Poke8(fcb.seg, fcb.off + i, 0);
  namespace block = machine::fcb_record;
  pc.Poke8(fcb.seg, fcb.off, block::kExtendedFlag);
  pc.Poke8(fcb.seg, fcb.off + block::kExtendedAttribute, attribute);
  for (uint16_t i = 0; i < block::kNameBytes; ++i) pc.Poke8(fcb.seg, fcb.off + block::kExtendedName + i, '?');
}

CtrlBreakKept::CtrlBreakKept(machine::Machine& machine) : machine_(machine) {
  machine::Regs request = DosRequest(0x33, 0x00);  // INT 21h AX=3300h: Ctrl-Break checking state in DL
  // Goes straight to the machine, so it needs no frame and leaves dosErrorNumber alone.
  machine_.Int(0x21, request);
  state_ = request.Dl();
}

CtrlBreakKept::~CtrlBreakKept() {
  machine::Regs request = DosRequest(0x33, 0x01);  // INT 21h AX=3301h: set it from DL
  request.SetDl(state_);
  machine_.Int(0x21, request);
}

}  // namespace txpc::toolkit
