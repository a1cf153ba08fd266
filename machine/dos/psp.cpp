/*
 * Builds the two blocks a DOS program finds at its start, the 256-byte prefix and the environment,
 * and reads them back. WritePsp writes straight into guest memory, while EnvironmentBlock only
 * returns bytes for the caller to place. The readers take what guest memory holds at that moment,
 * which a program may have changed, so they stop at fixed limits.
 */
#include "machine/dos/psp.h"

#include <algorithm>

namespace txpc::machine {
namespace {

constexpr int kMaxProgramPathChars = 127;

void WriteFar(Memory& memory, uint32_t at, FarPtr value) {
  memory.Write16(at, value.off);
  memory.Write16(at + 2, value.seg);
}

}  // namespace

FcbBytes BlankFcb() {
  FcbBytes fcb{};
  // Bytes 1 to 11 are the name and extension; byte 0 and the last four stay zero.
  std::fill(fcb.begin() + 1, fcb.begin() + 12, static_cast<uint8_t>(' '));
  return fcb;
}

void WritePsp(Memory& memory, uint16_t segment, const PspContents& contents) {
  const uint32_t base = Linear(segment, 0);
  for (uint32_t i = 0; i < psp::kParagraphs * 16u; ++i) memory.Write8(base + i, 0);
  memory.Write8(base, 0xCD);  // INT 20h
  memory.Write8(base + 1, 0x20);
  memory.Write16(base + psp::kEndOfMemory, contents.endSegment);
  WriteFar(memory, base + psp::kTerminateVector, contents.terminateVector);
  WriteFar(memory, base + psp::kBreakVector, contents.breakVector);
  WriteFar(memory, base + psp::kCriticalVector, contents.criticalVector);
  memory.Write16(base + psp::kParent, contents.parentPsp);
  memory.Write16(base + psp::kEnvironment, contents.environmentSegment);
  memory.Write8(base + psp::kDosCall, 0xCD);  // INT 21h
  memory.Write8(base + psp::kDosCall + 1, 0x21);
  memory.Write8(base + psp::kDosCall + 2, 0xCB);  // RETF
  for (uint32_t i = 0; i < psp::kFcbBytes; ++i) {
    memory.Write8(base + psp::kFcb1 + i, contents.fcb1[i]);
    memory.Write8(base + psp::kFcb2 + i, contents.fcb2[i]);
  }
  // A longer tail is cut to 126 characters, so that the CR after it lands at 81h + 126 = FFh, the
  // last byte of the prefix.
  const size_t length = std::min<size_t>(contents.tail.size(), psp::kMaxTailChars);
  memory.Write8(base + psp::kTail, static_cast<uint8_t>(length));
  for (size_t i = 0; i < length; ++i) {
    memory.Write8(base + psp::kTail + 1 + static_cast<uint32_t>(i), static_cast<uint8_t>(contents.tail[i]));
  }
  memory.Write8(base + psp::kTail + 1 + static_cast<uint32_t>(length), '\r');
}

std::vector<uint8_t> EnvironmentBlock(const std::vector<std::string>& strings,
                                      const std::optional<std::string>& programPath) {
  std::vector<uint8_t> block;
  for (const std::string& entry : strings) {
    block.insert(block.end(), entry.begin(), entry.end());
    block.push_back(0);
  }
  // An empty environment still holds the empty string that ends it.
  if (strings.empty()) block.push_back(0);
  block.push_back(0);
  if (programPath) {
    block.push_back(1);
    block.push_back(0);
    block.insert(block.end(), programPath->begin(), programPath->end());
    block.push_back(0);
  }
  return block;
}

// Splits the block at its NULs and stops at the first empty string. A string still open when the
// limit is reached is dropped, not returned in part.
std::vector<std::string> ReadEnvironment(Memory& memory, uint16_t segment, uint32_t limitBytes) {
  std::vector<std::string> strings;
  const uint32_t base = Linear(segment, 0);
  std::string current;
  for (uint32_t i = 0; i < limitBytes; ++i) {
    const uint8_t byte = memory.Read8(base + i);
    if (byte != 0) {
      current.push_back(static_cast<char>(byte));
      continue;
    }
    if (current.empty()) break;
    strings.push_back(std::move(current));
    current.clear();
  }
  return strings;
}

std::string ReadCommandTail(Memory& memory, uint16_t pspSegment) {
  const uint32_t base = Linear(pspSegment, psp::kTail);
  // The length byte comes from guest memory and may be as high as 255; 127 is all that fits
  // between 81h and the end of the prefix.
  const int length = std::min<int>(memory.Read8(base), psp::kMaxTailChars + 1);
  std::string tail;
  for (int i = 0; i < length; ++i) tail.push_back(static_cast<char>(memory.Read8(base + 1 + i)));
  return tail;
}

std::string ReadProgramPath(Memory& memory, uint16_t environmentSegment) {
  const auto byteAt = [&](uint32_t at) {
    return memory.Read8(Linear(environmentSegment, static_cast<uint16_t>(at)));
  };
  // The strings end with two NULs; a count word and the path follow.
  uint32_t at = 0;
  while (at + 1 < kMaxEnvironmentBytes && (byteAt(at) != 0 || byteAt(at + 1) != 0)) ++at;
  if (at + 1 >= kMaxEnvironmentBytes) return {};
  if (memory.Read16(Linear(environmentSegment, static_cast<uint16_t>(at + 2))) == 0) return {};
  return ReadAsciiz(memory, FarPtr{environmentSegment, static_cast<uint16_t>(at + 4)}, kMaxProgramPathChars)
      .value_or("");
}

}  // namespace txpc::machine
