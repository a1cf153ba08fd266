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
#include "machine/dos/records.h"
#include "machine/memory.h"

namespace txpc::machine {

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
// DOS limits an environment to 32 KiB.
inline constexpr uint32_t kMaxEnvironmentBytes = 0x8000;

// The command tail a PSP holds, without its CR.
std::string ReadCommandTail(Memory& memory, uint16_t pspSegment);
// The program's own path after its environment's strings (from DOS 3 on), or
// the empty text when the block holds none.
std::string ReadProgramPath(Memory& memory, uint16_t environmentSegment);

// The strings of an environment block; a block without its end is read up to
// the limit and no further.
std::vector<std::string> ReadEnvironment(Memory& memory, uint16_t segment, uint32_t limitBytes);

}  // namespace txpc::machine
