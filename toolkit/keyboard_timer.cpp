/*
 * Reads and rewrites the BIOS keyboard ring and tick counter in place at segment 0x40, and polls
 * single keys through the runtime. ClearKeyBuffer and StuffKeys both bring the head back to the
 * first slot with interrupts off, so no keystroke can land between their two pointer writes.
 * WaitTicks watches the counter that TickCount returns whole.
 */
#include "toolkit/keyboard_timer.h"

#include "machine/machine.h"
#include "runtime/keyboard.h"
#include "toolkit/key_codes.h"
#include "toolkit/program.h"

namespace txpc::toolkit {
namespace {

constexpr uint16_t kBiosData = 0x0040;
constexpr uint16_t kKeyHead = 0x001A;
constexpr uint16_t kKeyTail = 0x001C;
constexpr uint16_t kKeyBufferStart = 0x001E;
constexpr uint16_t kTickCount = 0x006C;

}  // namespace

void ClearKeyBuffer(ProgramContext& ctx) {
  // The keyboard interrupt moves the tail: both pointers change with interrupts off.
  const machine::InterruptsOff guard(ctx.machine);
  ctx.machine.Poke16(kBiosData, kKeyHead, kKeyBufferStart);
  ctx.machine.Poke16(kBiosData, kKeyTail, kKeyBufferStart);
}

void StuffKeys(ProgramContext& ctx, std::string_view keys) {
  if (keys.empty()) return;
  const machine::InterruptsOff guard(ctx.machine);
  ctx.machine.Poke16(kBiosData, kKeyHead, kKeyBufferStart);
  uint16_t slot = kKeyBufferStart;
  int stuffed = 0;
  // Fifteen keys leave the tail at 0x1E + 30 = 0x3C, the ring's last slot, so it needs no wrap.
  for (size_t i = 0; i < keys.size() && stuffed < kKeyBufferKeys; ++i, ++stuffed, slot += 2) {
    uint16_t word = static_cast<uint8_t>(keys[i]);
    // NUL and 62 become the one word 0x3E00; a NUL that ends the text is stored as 0.
    if (keys[i] == '\0' && i + 1 < keys.size())
      word = static_cast<uint16_t>(static_cast<uint8_t>(keys[++i]) << 8);
    ctx.machine.Poke16(kBiosData, slot, word);
  }
  ctx.machine.Poke16(kBiosData, kKeyTail, slot);
}

uint32_t TickCount(ProgramContext& ctx) { return ctx.machine.Peek32(kBiosData, kTickCount); }

void WaitTicks(ProgramContext& ctx, int16_t n) {
  for (int16_t i = 0; i < n; ++i) {
    // The low byte is enough, since each tick changes it.
    const uint8_t start = ctx.machine.Peek8(kBiosData, kTickCount);
    // Each read of the tick count is a poll: machine time moves while we wait.
    while (ctx.machine.Peek8(kBiosData, kTickCount) == start) {
    }
  }
}

int16_t PollKeyCode(ProgramContext& ctx) { return ToKeyCode(runtime::InKey(ctx.machine)); }

}  // namespace txpc::toolkit
