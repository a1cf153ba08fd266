#include "machine/dos/memory_services.h"

#include "machine/dos/dos.h"
#include "machine/dos/memory_arena.h"

namespace txpc::machine {

MemoryServices::MemoryServices(Dos& dos) : dos_(dos) {
  dos.Register(0x48, [this](Regs& regs) { Allocate(regs); });
  dos.Register(0x49, [this](Regs& regs) { Free(regs); });
  dos.Register(0x4A, [this](Regs& regs) { Resize(regs); });
}

// INT 21h AH=48h: allocate BX paragraphs; the segment in AX, or error 8 and the
// largest free block in BX.
void MemoryServices::Allocate(Regs& regs) {
  const auto segment = dos_.Arena().Allocate(regs.bx, dos_.CurrentProcess().pspSegment);
  if (!segment) {
    regs.bx = segment.Error().largestParagraphs;
    return dos_.FailWith(regs, segment.Error().error);
  }
  regs.ax = *segment;
  Dos::Succeed(regs);
}

// INT 21h AH=49h: free the block at ES.
void MemoryServices::Free(Regs& regs) {
  const auto freed = dos_.Arena().Free(regs.es);
  if (!freed) return dos_.FailWith(regs, freed.Error());
  Dos::Succeed(regs);
}

// INT 21h AH=4Ah: resize the block at ES to BX paragraphs; error 8 gives the
// largest size the block could have in BX.
void MemoryServices::Resize(Regs& regs) {
  const auto resized = dos_.Arena().Resize(regs.es, regs.bx);
  if (!resized) {
    if (resized.Error().error == DosError::kNotEnoughMemory) regs.bx = resized.Error().largestParagraphs;
    return dos_.FailWith(regs, resized.Error().error);
  }
  Dos::Succeed(regs);
}

}  // namespace txpc::machine
