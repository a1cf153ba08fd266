// The true name of a file as DOS gives it (60h), and "is this the same file?"
// on it: the kernel follows the host's links, so two names of one file have
// one true name.

#include <optional>
#include <string>

#include "machine/dos/records.h"
#include "machine/machine.h"
#include "toolkit/dos_block.h"
#include "toolkit/dos_call.h"
#include "toolkit/files.h"

namespace txpc::toolkit {
namespace {

constexpr uint16_t kTrueNameBytes = 128;

}  // namespace

std::optional<std::string> TrueName(DosCallFrame& frame, std::string_view name) {
  if (!FitsDosPath(name)) return std::nullopt;
  machine::Machine& pc = frame.Kit().Machine();
  const DosBlock answer(pc, kTrueNameBytes);
  const auto at = answer.At();
  if (!at) return std::nullopt;
  machine::WriteAsciiz(pc.Memory(), frame.Kit().PathBuffer(), name);
  machine::Regs request = DosRequest(0x60);  // INT 21h AH=60h: true name of DS:SI into ES:DI
  request.ds = frame.Kit().PathBuffer().seg;
  request.si = frame.Kit().PathBuffer().off;
  request.es = at->seg;
  request.di = at->off;
  if (!frame.Call(request)) return std::nullopt;
  return machine::ReadAsciiz(pc.Memory(), *at, kTrueNameBytes - 1);
}

bool SameFile(DosCallFrame& frame, std::string_view first, std::string_view second) {
  const auto one = TrueName(frame, first);
  const auto other = TrueName(frame, second);
  return one && other && *one == *other;
}

}  // namespace txpc::toolkit
