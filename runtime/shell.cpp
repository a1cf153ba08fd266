// The program's place among processes: its command tail, its own path, its
// environment, SHELL and the replacement by another program.
#include <algorithm>
#include <string>
#include <vector>

#include "machine/dos/dos.h"
#include "machine/dos/psp.h"
#include "machine/dos/records.h"
#include "machine/machine.h"
#include "runtime/runtime.h"
#include "runtime/text.h"

namespace txpc::runtime {
namespace {

// The scratch block's layout for EXEC: the parameter block, then the tail.
constexpr uint16_t kExecBlockOffset = DosCalls::kDataOffset;
constexpr uint16_t kExecTailOffset = kExecBlockOffset + 16;
constexpr uint16_t kExecFcbOffset = kExecTailOffset + 128;

}  // namespace

uint16_t Runtime::EnvironmentSegment() {
  machine::Regs regs;
  regs.ax = 0x6200;  // INT 21h AH=62h: the current PSP in BX
  machine_.Int(0x21, regs);
  return machine_.Peek16(regs.bx, machine::psp::kEnvironment);
}

std::string Runtime::CommandTail() {
  machine::Regs regs;
  regs.ax = 0x6200;  // INT 21h AH=62h: the current PSP in BX
  machine_.Int(0x21, regs);
  const std::string tail =
      machine::WholeCommandTail(machine::ReadCommandTail(machine_.Memory(), regs.bx), Environment("CMDLINE"));
  const size_t first = tail.find_first_not_of(' ');
  return first == std::string::npos ? std::string{} : UCase(tail.substr(first));
}

std::optional<std::string> Runtime::Environment(std::string_view name) {
  const std::string wanted = UCase(name) + "=";
  for (const std::string& entry :
       machine::ReadEnvironment(machine_.Memory(), EnvironmentSegment(), machine::kMaxEnvironmentBytes)) {
    if (UCase(entry.substr(0, wanted.size())) == wanted) return entry.substr(wanted.size());
  }
  return std::nullopt;
}

std::string Runtime::ProgramPath() {
  if (machine_.Config().dosMajor < 3) return {};
  return machine::ReadProgramPath(machine_.Memory(), EnvironmentSegment());
}

namespace {

// A block of DOS memory (48h) for as long as a child runs, given back (49h)
// however the EXEC ends.
class HeldBlock {
 public:
  HeldBlock(DosCalls& dos, uint16_t paragraphs) : dos_(dos) {
    machine::Regs regs;
    regs.ax = 0x4800;  // INT 21h AH=48h: allocate BX paragraphs
    regs.bx = paragraphs;
    dos_.CallOrThrow(regs);
    segment_ = regs.ax;
  }
  ~HeldBlock() {
    machine::Regs regs;
    regs.ax = 0x4900;  // INT 21h AH=49h: free the block at ES
    regs.es = segment_;
    (void)dos_.Call(regs);
  }
  HeldBlock(const HeldBlock&) = delete;
  HeldBlock& operator=(const HeldBlock&) = delete;

  uint16_t Segment() const { return segment_; }

 private:
  DosCalls& dos_;
  uint16_t segment_ = 0;
};

// The EXEC parameter block: the environment, the tail, and both FCBs on one
// unopened FCB (default drive, blank name).
void WriteExecBlock(machine::Memory& memory, DosCalls& dos, uint16_t environment, std::string_view tail) {
  const machine::FarPtr block = dos.Scratch(kExecBlockOffset);
  const machine::FarPtr tailAt = dos.Scratch(kExecTailOffset);
  const machine::FarPtr fcb = dos.Scratch(kExecFcbOffset);
  memory.Write16(block.LinearAddress(), environment);
  memory.Write16(block.LinearAddress() + 2, tailAt.off);
  memory.Write16(block.LinearAddress() + 4, tailAt.seg);
  const machine::FcbBytes blank = machine::BlankFcb();
  for (size_t i = 0; i < blank.size(); ++i)
    memory.Write8(fcb.LinearAddress() + static_cast<uint32_t>(i), blank[i]);
  for (uint32_t i = 6; i < 14; i += 4) {
    memory.Write16(block.LinearAddress() + i, fcb.off);
    memory.Write16(block.LinearAddress() + i + 2, fcb.seg);
  }
  const size_t length = std::min<size_t>(tail.size(), machine::psp::kMaxTailChars);
  memory.Write8(tailAt.LinearAddress(), static_cast<uint8_t>(length));
  for (size_t i = 0; i < length; ++i) {
    memory.Write8(tailAt.LinearAddress() + 1 + static_cast<uint32_t>(i), static_cast<uint8_t>(tail[i]));
  }
  memory.Write8(tailAt.LinearAddress() + 1 + static_cast<uint32_t>(length), '\r');
}

}  // namespace

// The child gets the program's environment with its whole command line in
// CMDLINE, so that a line longer than the PSP holds reaches it uncut.
void Runtime::Shell(std::optional<std::string_view> command) {
  const std::string interpreter = Environment("COMSPEC").value_or("\\COMMAND.COM");
  std::string tail;
  if (command && !command->empty()) tail = " /C " + std::string(*command);
  std::vector<std::string> strings =
      machine::ReadEnvironment(machine_.Memory(), EnvironmentSegment(), machine::kMaxEnvironmentBytes);
  std::erase_if(strings, [](const std::string& entry) { return UCase(entry.substr(0, 8)) == "CMDLINE="; });
  strings.push_back("CMDLINE=" + interpreter + tail);
  const std::vector<uint8_t> environment = machine::EnvironmentBlock(strings, std::nullopt);
  if (environment.size() > machine::kMaxEnvironmentBytes)
    throw RuntimeError(ErrorNumber::kIllegalFunctionCall);
  const HeldBlock held(dos_, static_cast<uint16_t>((environment.size() + 15) / 16));
  machine::Memory& memory = machine_.Memory();
  for (size_t i = 0; i < environment.size(); ++i) {
    memory.Write8(machine::Linear(held.Segment(), 0) + static_cast<uint32_t>(i), environment[i]);
  }
  WriteExecBlock(memory, dos_, held.Segment(), tail);
  const machine::FarPtr path = dos_.Scratch(0);
  machine::WriteAsciiz(memory, path, interpreter);
  const machine::FarPtr block = dos_.Scratch(kExecBlockOffset);
  machine::Regs regs;
  regs.ax = 0x4B00;  // INT 21h AX=4B00h: load and run DS:DX with the block at ES:BX
  regs.ds = path.seg;
  regs.dx = path.off;
  regs.es = block.seg;
  regs.bx = block.off;
  dos_.CallOrThrow(regs);
  screen_.TakeBiosCursor();
}

void Runtime::Replace(std::string_view path, std::string_view tail) {
  std::string dosTail(tail);
  if (!dosTail.empty() && dosTail.front() != ' ') dosTail.insert(dosTail.begin(), ' ');
  files_.CloseAll();
  const machine::DosError error = machine_.Dos().ReplaceProgram(std::string(path), dosTail);
  throw RuntimeError(RuntimeErrorOfDos(Code(error)));
}

}  // namespace txpc::runtime
