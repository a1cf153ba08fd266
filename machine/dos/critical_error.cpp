/*
 * Turns a failing disk request into an INT 24h call, and the answer into a decision for the
 * caller. Raise records the error, packs the request into registers and calls the handler in the
 * vector. The constructor puts AskUser there, which prints the message, waits for a key and leaves
 * its answer in AL. The two share only the registers, so the bits Raise sets in AH must be the
 * ones AskUser tests.
 */
#include "machine/dos/critical_error.h"

#include <array>
#include <string>
#include <string_view>

#include "machine/dos/dos.h"
#include "machine/dos/program_exit.h"
#include "machine/machine.h"

namespace txpc::machine {
namespace {

constexpr uint8_t kWritingBit = 0x01;
constexpr uint8_t kFailAllowed = 0x08;
constexpr uint8_t kRetryAllowed = 0x10;
constexpr uint8_t kIgnoreAllowed = 0x20;

constexpr std::array<std::string_view, 13> kMessages{
    "Write protect error", "Invalid unit", "Not ready",       "Invalid command",  "Data error",
    "Invalid request",     "Seek error",   "Non-DOS disk",    "Sector not found", "Printer out of paper",
    "Write fault",         "Read fault",   "General failure",
};

char Lower(uint8_t c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
}

}  // namespace

CriticalErrors::CriticalErrors(Machine& machine, Dos& dos) : machine_(machine), dos_(dos) {
  defaultHandler_ = machine_.Interrupts().Install([this](Regs& regs) { AskUser(regs); });
  machine_.Interrupts().SetVector(0x24, defaultHandler_.Address());
}

bool CriticalErrors::Raise(int drive, CriticalCode code, bool writing, DiskArea area,
                           std::optional<DosError> extended) {
  // Recorded before the handler runs, so the error is already in place while the handler works:
  // code 2 with no extended error is kept as 21.
  dos_.RecordError(extended.value_or(static_cast<DosError>(19 + static_cast<uint8_t>(code))));
  const bool dos3 = machine_.Config().dosMajor >= 3;
  Regs regs;
  const uint8_t allowed = dos3 ? (kFailAllowed | kRetryAllowed) : (kRetryAllowed | kIgnoreAllowed);
  // The area sits in bits 1 and 2, clear of the other flags: a write to the data area under DOS 3
  // gives 18h | 06h | 01h = 1Fh.
  regs.SetAh(static_cast<uint8_t>(allowed | static_cast<uint8_t>(area) << 1 | (writing ? kWritingBit : 0)));
  regs.SetAl(static_cast<uint8_t>(drive));
  regs.di = static_cast<uint8_t>(code);
  // A vector that names no handler would answer with the drive still in AL: fail.
  if (!machine_.Interrupts().IsService(machine_.Interrupts().Vector(0x24))) return false;
  machine_.Int(0x24, regs);
  switch (static_cast<CriticalAnswer>(regs.Al())) {
    case CriticalAnswer::kRetry:
      return true;
    case CriticalAnswer::kAbort:
      throw ProgramExit::CriticalAbort();
    case CriticalAnswer::kIgnore:
    case CriticalAnswer::kFail:
      return false;
  }
  // An AL above 3 matches no case and abandons the request, as fail does.
  return false;
}

void CriticalErrors::AskUser(Regs& regs) {
  const uint8_t code = static_cast<uint8_t>(regs.di);
  const bool writing = (regs.Ah() & kWritingBit) != 0;
  const bool dos3 = (regs.Ah() & kFailAllowed) != 0;
  std::string text = "\r\n";
  text += code < kMessages.size() ? kMessages[code] : kMessages.back();
  text += writing ? " writing drive " : " reading drive ";
  text += static_cast<char>('A' + regs.Al());
  text += dos3 ? "\r\nAbort, Retry, Fail?" : "\r\nAbort, Retry, Ignore?";
  const std::string_view choices = dos3 ? "arf" : "ari";
  auto put = [this](char c) {
    Regs out;
    out.ax = static_cast<uint16_t>(0x0E00 | static_cast<uint8_t>(c));  // INT 10h AH=0Eh: teletype output
    out.bx = 0x0007;
    machine_.Int(0x10, out);
  };
  for (const char c : text) put(c);
  // Fail and ignore both make Raise return false, so the request is given up instead of waiting
  // for a key that cannot come.
  if (!machine_.Interrupts().IsService(machine_.Interrupts().Vector(0x16))) {
    regs.SetAl(static_cast<uint8_t>(dos3 ? CriticalAnswer::kFail : CriticalAnswer::kIgnore));
    return;  // no keyboard to answer from
  }
  while (true) {
    Regs key;
    key.ax = 0x0000;  // INT 16h AH=00h: wait for a keystroke
    machine_.Int(0x16, key);
    const char answer = Lower(key.Al());
    if (choices.find(answer) == std::string_view::npos) continue;
    put(static_cast<char>(key.Al()));
    put('\r');
    put('\n');
    const CriticalAnswer answers[] = {CriticalAnswer::kAbort, CriticalAnswer::kRetry,
                                      dos3 ? CriticalAnswer::kFail : CriticalAnswer::kIgnore};
    // The answers stand in the order of the letters in choices, so the two must change together:
    // 'r' is at 1 and gives kRetry.
    regs.SetAl(static_cast<uint8_t>(answers[choices.find(answer)]));
    return;
  }
}

}  // namespace txpc::machine
