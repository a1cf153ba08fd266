#include "editor/shared/printer.h"

#include "machine/bios/printers.h"
#include "machine/machine.h"

namespace txpc::editor {
namespace {

constexpr uint8_t kPrinterService = 0x17;
constexpr int kTriesPerCharacter = 2;

// A printer that reports busy still took the byte, and some never acknowledge:
// what counts is "selected" with no paper-out, I/O-error or time-out bit.
bool Accepted(uint8_t status) {
  const auto judged =
      static_cast<uint8_t>((status | machine::Printers::kNotBusy) & ~machine::Printers::kAcknowledge);
  return judged == (machine::Printers::kNotBusy | machine::Printers::kSelected);
}

// INT 17h AH=00h: print the character in AL on printer DX (0 = LPT1).
bool SendByte(machine::Machine& pc, int16_t port, uint8_t byte) {
  machine::Regs regs;
  regs.SetAh(0x00);
  regs.SetAl(byte);
  regs.dx = static_cast<uint16_t>(port - 1);
  pc.Int(kPrinterService, regs);
  return Accepted(regs.Ah());
}

}  // namespace

int16_t PrinterReady(toolkit::ProgramContext& ctx, int16_t port) {
  machine::Machine& pc = ctx.machine;
  if (!SendByte(pc, port, ' ')) return 0;
  return SendByte(pc, port, '\b') ? -1 : 0;
}

void PrintString(toolkit::ProgramContext& ctx, int16_t port, std::string_view text, int16_t& result) {
  machine::Machine& pc = ctx.machine;
  result = -1;
  uint8_t sent = 0;
  for (const char c : text) {
    bool accepted = false;
    for (int tryNumber = 0; tryNumber < kTriesPerCharacter && !accepted; ++tryNumber) {
      accepted = SendByte(pc, port, static_cast<uint8_t>(c));
    }
    if (!accepted) {
      result = sent;
      return;
    }
    ++sent;
  }
}

}  // namespace txpc::editor
