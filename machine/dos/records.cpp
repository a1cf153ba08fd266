#include "machine/dos/records.h"

namespace txpc::machine {

std::optional<std::string> ReadAsciiz(Memory& memory, FarPtr at, int maxChars) {
  std::string text;
  for (int i = 0; i <= maxChars; ++i) {
    const uint8_t byte = memory.Read8(Linear(at.seg, static_cast<uint16_t>(at.off + i)));
    if (byte == 0) return text;
    text.push_back(static_cast<char>(byte));
  }
  return std::nullopt;
}

void WriteAsciiz(Memory& memory, FarPtr at, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    memory.Write8(Linear(at.seg, static_cast<uint16_t>(at.off + i)), static_cast<uint8_t>(text[i]));
  }
  memory.Write8(Linear(at.seg, static_cast<uint16_t>(at.off + text.size())), 0);
}

std::string WholeCommandTail(std::string_view pspTail, const std::optional<std::string>& cmdline) {
  // Only a tail that fills the PSP can have been cut.
  if (!cmdline || pspTail.size() < static_cast<size_t>(psp::kMaxTailChars)) return std::string(pspTail);
  const size_t at = cmdline->find(pspTail);
  // The program's name comes first: no blank before the tail starts.
  if (at == std::string::npos || at == 0 || cmdline->find_first_of(" \t", 0) < at)
    return std::string(pspTail);
  return cmdline->substr(at);
}

}  // namespace txpc::machine
