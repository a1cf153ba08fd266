#include "runtime/runtime.h"

#include <algorithm>

#include "machine/machine.h"
#include "runtime/keyboard.h"

namespace txpc::runtime {

Runtime::Runtime(machine::Machine& machine)
    : machine_(machine), graphics_(machine), screen_(machine, graphics_), dos_(machine), files_(dos_) {}

void Runtime::ShowUnhandledError(const RuntimeError& error) {
  if (screen_.Pos() != 1) screen_.EndLine();
  screen_.PrintLine(error.Text());
  screen_.Print("Hit any key to return to system");
  WaitKey(machine_);
}

void Runtime::Execute(const std::function<void(Runtime&)>& body) {
  dos_.InstallCriticalHandler();
  try {
    body(*this);
  } catch (const RuntimeError& error) {
    ShowUnhandledError(error);
    RunEndRoutines();
    Terminate(UnhandledErrorExitCode(error));
  } catch (const machine::PowerOff&) {
    throw;  // the machine is gone: nothing more runs on it
  } catch (...) {
    // End, a DOS end (4Ch) or a replacement on its way to the program's slot.
    RunEndRoutines();
    throw;
  }
  RunEndRoutines();
}

void Runtime::AddEndRoutine(std::string_view name, std::function<void()> routine) {
  const bool known = std::any_of(endRoutines_.begin(), endRoutines_.end(),
                                 [&](const EndRoutine& r) { return r.name == name; });
  if (!known) endRoutines_.push_back(EndRoutine{std::string(name), std::move(routine)});
}

void Runtime::RunEndRoutines() {
  while (!endRoutines_.empty()) {
    const EndRoutine routine = std::move(endRoutines_.back());
    endRoutines_.pop_back();
    routine.routine();
  }
}

void Runtime::End(uint8_t exitCode) { Terminate(exitCode); }

void Runtime::Terminate(uint8_t exitCode) {
  files_.CloseAll();
  machine::Regs regs;
  regs.ax = static_cast<uint16_t>(0x4C00 | exitCode);  // INT 21h AH=4Ch: end with a return code
  machine_.Int(0x21, regs);
  throw RuntimeError(ErrorNumber::kIllegalFunctionCall);  // only without DOS to end the program
}

uint32_t Runtime::FreeFarMemory() {
  machine::Regs regs;
  regs.ax = 0x4800;  // INT 21h AH=48h with BX FFFFh: fails, BX the largest block in paragraphs
  regs.bx = 0xFFFF;
  machine_.Int(0x21, regs);
  const uint32_t available = regs.Carry() ? regs.bx * 16u : 0xFFFFu * 16u;
  if (!regs.Carry()) {
    machine::Regs free;
    free.ax = 0x4900;  // INT 21h AH=49h: free it again
    free.es = regs.ax;
    machine_.Int(0x21, free);
  }
  return farMemoryBudget_ ? std::min(available, *farMemoryBudget_) : available;
}

uint32_t Runtime::SetMem(int32_t deltaBytes) {
  const int64_t wanted = std::clamp<int64_t>(poolParagraphs_ * 16LL + deltaBytes, 0, 0xFFFF * 16LL);
  const auto paragraphs = static_cast<uint16_t>((wanted + 15) / 16);
  machine::Regs regs;
  if (paragraphs == 0) {
    if (poolSegment_) {
      regs.ax = 0x4900;  // INT 21h AH=49h: free memory block
      regs.es = *poolSegment_;
      machine_.Int(0x21, regs);
      poolSegment_.reset();
    }
    poolParagraphs_ = 0;
    return 0;
  }
  if (!poolSegment_) {
    regs.ax = 0x4800;  // INT 21h AH=48h: allocate, BX paragraphs
    regs.bx = paragraphs;
    machine_.Int(0x21, regs);
    if (regs.Carry()) return 0;
    poolSegment_ = regs.ax;
    poolParagraphs_ = paragraphs;
    return poolParagraphs_ * 16u;
  }
  regs.ax = 0x4A00;  // INT 21h AH=4Ah: resize ES to BX paragraphs; BX the most possible on failure
  regs.es = *poolSegment_;
  regs.bx = paragraphs;
  machine_.Int(0x21, regs);
  if (regs.Carry()) {
    machine::Regs most;
    most.ax = 0x4A00;
    most.es = *poolSegment_;
    most.bx = regs.bx;
    machine_.Int(0x21, most);
    if (!most.Carry()) poolParagraphs_ = regs.bx;
  } else {
    poolParagraphs_ = paragraphs;
  }
  return poolParagraphs_ * 16u;
}

}  // namespace txpc::runtime
