#pragma once
// The program segment prefix and the environment block as DOS lays them out in
// guest memory for every program it starts.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/address.h"
#include "machine/memory.h"

namespace txpc::machine {

namespace psp {
inline constexpr uint16_t kParagraphs = 0x10;  // 256 bytes
inline constexpr uint16_t kEndOfMemory = 0x02;
inline constexpr uint16_t kTerminateVector = 0x0A;  // INT 22h at start
inline constexpr uint16_t kBreakVector = 0x0E;      // INT 23h
inline constexpr uint16_t kCriticalVector = 0x12;   // INT 24h
inline constexpr uint16_t kParent = 0x16;
inline constexpr uint16_t kEnvironment = 0x2C;
inline constexpr uint16_t kDosCall = 0x50;  // INT 21h, RETF
inline constexpr uint16_t kFcb1 = 0x5C;
inline constexpr uint16_t kFcb2 = 0x6C;
inline constexpr uint16_t kFcbBytes = 16;
inline constexpr uint16_t kTail = 0x80;
inline constexpr int kMaxTailChars = 126;  // the length byte and the CR share the 128 bytes
}  // namespace psp

using FcbBytes = std::array<uint8_t, psp::kFcbBytes>;

struct PspContents {
  uint16_t parentPsp = 0;
  uint16_t endSegment = 0;
  uint16_t environmentSegment = 0;
  FarPtr terminateVector{};
  FarPtr breakVector{};
  FarPtr criticalVector{};
  std::string tail;
  FcbBytes fcb1{};
  FcbBytes fcb2{};
};

// An unopened FCB naming nothing: default drive, blank name.
FcbBytes BlankFcb();

void WritePsp(Memory& memory, uint16_t segment, const PspContents& contents);

// Environment strings, the empty string that ends them and, from DOS 3 on, a
// count word of 1 and the ASCIIZ path of the program.
std::vector<uint8_t> EnvironmentBlock(const std::vector<std::string>& strings,
                                      const std::optional<std::string>& programPath);
// The strings of an environment block; a block without its end is read up to
// the limit and no further.
std::vector<std::string> ReadEnvironment(Memory& memory, uint16_t segment, uint32_t limitBytes);

// An ASCIIZ string in guest memory of at most maxChars characters (the offset
// wraps within the segment), or nothing when no NUL ends it in time.
std::optional<std::string> ReadAsciiz(Memory& memory, FarPtr at, int maxChars);

}  // namespace txpc::machine
