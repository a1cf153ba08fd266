#pragma once
// Included first by every header of the kernel's own (the file half, the
// console, memory, the service groups). Only the machine target, its harness
// and its tests define TXPC_MACHINE_INTERNAL: a program, the runtime, the
// toolkit and the stand-ins reach DOS through INT 21h and the records of
// records.h, never through the kernel's insides.
#ifndef TXPC_MACHINE_INTERNAL
#error "a header of the DOS kernel's own: reach DOS through INT 21h"
#endif
