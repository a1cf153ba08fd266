#include "machine/dos/process_services.h"

#include "machine/dos/dos.h"
#include "machine/dos/file_system.h"
#include "machine/dos/processes.h"
#include "machine/machine.h"

namespace txpc::machine {
namespace {

FarPtr FarAt(Memory& memory, uint32_t at) { return FarPtr{memory.Read16(at + 2), memory.Read16(at)}; }

FcbBytes FcbAt(Memory& memory, FarPtr at) {
  if (at.IsNull()) return BlankFcb();
  FcbBytes fcb{};
  for (uint16_t i = 0; i < fcb.size(); ++i)
    fcb[i] = memory.Read8(Linear(at.seg, static_cast<uint16_t>(at.off + i)));
  return fcb;
}

// The command tail of an EXEC parameter block: a length byte and the text.
std::string TailAt(Memory& memory, FarPtr at) {
  if (at.IsNull()) return {};
  const int length = std::min<int>(memory.Read8(at.LinearAddress()), psp::kMaxTailChars);
  std::string tail;
  for (int i = 0; i < length; ++i) {
    tail.push_back(static_cast<char>(memory.Read8(Linear(at.seg, static_cast<uint16_t>(at.off + 1 + i)))));
  }
  return tail;
}

}  // namespace

ProcessServices::ProcessServices(Dos& dos) : dos_(dos), processes_(dos.ProcessTable()) {
  dos.Register(0x1A, [this](Regs& regs) { SetDta(regs); });
  dos.Register(0x25, [this](Regs& regs) { SetVector(regs); });
  dos.Register(0x2F, [this](Regs& regs) { GetDta(regs); });
  dos.Register(0x35, [this](Regs& regs) { GetVector(regs); });
  dos.Register(0x4B, [this](Regs& regs) { Exec(regs); });
  dos.Register(0x4C, [this](Regs& regs) { Terminate(regs); });
  dos.Register(0x4D, [this](Regs& regs) { ExitCode(regs); });
  dos.Register(0x62, [this](Regs& regs) { CurrentPsp(regs); });
  Interrupts& vectors = dos.Host().Interrupts();
  // INT 20h: end the program, exit code 0.
  int20_ = vectors.Install([](Regs&) { throw ProgramExit(0); });
  vectors.SetVector(0x20, int20_.Address());
  // INT 23h, DOS's own Ctrl-C handler: end the program.
  int23_ = vectors.Install([](Regs&) { throw ProgramExit(0, ExitKind::kCtrlC); });
  vectors.SetVector(0x23, int23_.Address());
}

// INT 21h AH=4Bh: load and execute a program (AL=00h only).
void ProcessServices::Exec(Regs& regs) {
  if (regs.Al() != 0x00) return dos_.FailWith(regs, DosError::kInvalidFunction);
  Memory& memory = dos_.Host().Memory();
  const auto path = dos_.Files().ReadPath(regs.ds, regs.dx);
  if (!path) return dos_.FailWith(regs, path.Error());
  // Parameter block at ES:BX: environment segment, then far pointers to the
  // command tail and the two FCBs.
  const uint32_t block = Linear(regs.es, regs.bx);
  ExecRequest request{.path = *path,
                      .tail = TailAt(memory, FarAt(memory, block + 2)),
                      .environmentSegment = memory.Read16(block),
                      .fcb1 = FcbAt(memory, FarAt(memory, block + 6)),
                      .fcb2 = FcbAt(memory, FarAt(memory, block + 10))};
  const auto result = processes_.Exec(request);
  if (!result) return dos_.FailWith(regs, result.Error());
  Dos::Succeed(regs);
}

// INT 21h AH=4Ch: end the program with the exit code in AL.
void ProcessServices::Terminate(Regs& regs) { throw ProgramExit(regs.Al()); }

// INT 21h AH=4Dh: exit code and kind of the last child; read once.
void ProcessServices::ExitCode(Regs& regs) {
  regs.ax = processes_.TakeExitStatus().Word();
  Dos::Succeed(regs);
}

// INT 21h AH=62h: segment of the current PSP in BX.
void ProcessServices::CurrentPsp(Regs& regs) { regs.bx = processes_.Current().pspSegment; }

// INT 21h AH=1Ah: set the disk transfer area to DS:DX.
void ProcessServices::SetDta(Regs& regs) { processes_.Current().dta = FarPtr{regs.ds, regs.dx}; }

// INT 21h AH=2Fh: disk transfer area in ES:BX.
void ProcessServices::GetDta(Regs& regs) {
  const FarPtr dta = processes_.Current().dta;
  regs.es = dta.seg;
  regs.bx = dta.off;
}

// INT 21h AH=25h: set vector AL to DS:DX; the old one comes back when the program ends.
void ProcessServices::SetVector(Regs& regs) {
  Interrupts& vectors = dos_.Host().Interrupts();
  processes_.NoteVectorChange(regs.Al(), vectors.Vector(regs.Al()));
  vectors.SetVector(regs.Al(), FarPtr{regs.ds, regs.dx});
}

// INT 21h AH=35h: vector AL in ES:BX.
void ProcessServices::GetVector(Regs& regs) {
  const FarPtr vector = dos_.Host().Interrupts().Vector(regs.Al());
  regs.es = vector.seg;
  regs.bx = vector.off;
}

}  // namespace txpc::machine
