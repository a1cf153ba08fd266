#pragma once
// INT 21h memory functions over the conventional-memory arena: allocate (48h),
// free (49h), resize (4Ah). Blocks belong to the current process and are freed
// when it ends.

#include "machine/dos/dos_error.h"
#include "machine/dos/kernel_only.h"
#include "machine/regs.h"

namespace txpc::machine {

class Dos;

class MemoryServices {
 public:
  explicit MemoryServices(Dos& dos);

 private:
  void Allocate(Regs& regs);
  void Free(Regs& regs);
  void Resize(Regs& regs);

  Dos& dos_;
};

}  // namespace txpc::machine
