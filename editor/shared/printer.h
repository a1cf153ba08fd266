#pragma once
// The printer test and printer output through the BIOS printer service
// (INT 17h). Ports count from 1 (LPT1). Neither routine waits for a busy
// printer beyond the BIOS's own time-out.

#include <cstdint>
#include <string_view>

#include "toolkit/program.h"

namespace txpc::editor {

// Sends a blank and then a backspace, one try each, so that the paper shows
// nothing: -1 when both went through, else 0 (no backspace after a failed blank).
int16_t PrinterReady(toolkit::ProgramContext& ctx, int16_t port);

// result := -1 and each character of text is sent with up to two tries. When a
// character fails twice, result := the characters sent before it (in 8 bits)
// and the rest is not sent.
void PrintString(toolkit::ProgramContext& ctx, int16_t port, std::string_view text, int16_t& result);

}  // namespace txpc::editor
