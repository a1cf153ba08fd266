#pragma once
// The BIOS keyboard type-ahead buffer and the BIOS tick count, read and written
// in the BIOS data area as the keyboard and timer interrupts keep them.

#include <cstdint>
#include <string_view>

#include "toolkit/program.h"

namespace txpc::toolkit {

struct ProgramContext;

// The ring holds 16 slots of which 15 can be filled: head equal to tail is empty.
inline constexpr int kKeyBufferKeys = 15;

void ClearKeyBuffer(ProgramContext& ctx);
// The keys become the only content of the buffer: an ordinary character with
// scan code 0, a NUL and the next byte one extended key (NUL and 62 is F4). At
// most 15 keys are put in; the rest of the text is dropped.
void StuffKeys(ProgramContext& ctx, std::string_view keys);

// Ticks since midnight, about 18.2 a second.
uint32_t TickCount(ProgramContext& ctx);
// Waits for n changes of the tick count: between n-1 and n tick periods.
void WaitTicks(ProgramContext& ctx, int16_t n);

// One key read without waiting (INKEY$), as a KeyCode (key_codes.h).
int16_t PollKeyCode(ProgramContext& ctx);

}  // namespace txpc::toolkit
