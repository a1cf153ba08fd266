#pragma once
// Conventional memory as DOS hands it out (48h, 49h, 4Ah): a chain of blocks
// that covers the arena without gaps, each with a header paragraph before it
// (the memory control block) naming its owner, a PSP segment or 0 for free.
// Allocation is first fit, as DOS does by default; freeing joins neighbours.

#include <cstdint>
#include <optional>
#include <vector>

#include "machine/dos/dos_error.h"
#include "machine/dos/kernel_only.h"
#include "machine/result.h"

namespace txpc::machine {

class MemoryArena {
 public:
  static constexpr uint16_t kFree = 0;
  // Owner of the blocks DOS keeps for itself.
  static constexpr uint16_t kDosOwner = 8;

  struct Block {
    uint16_t segment = 0;  // first paragraph after the header
    uint16_t paragraphs = 0;
    uint16_t owner = kFree;
  };

  // A refused request: the error and, for a lack of memory, the largest size
  // that would have been granted (48h and 4Ah return it in BX).
  struct Refusal {
    DosError error = DosError::kNotEnoughMemory;
    uint16_t largestParagraphs = 0;
  };

  // The arena spans the paragraphs [firstSegment, endSegment).
  MemoryArena(uint16_t firstSegment, uint16_t endSegment);

  Result<uint16_t, Refusal> Allocate(uint16_t paragraphs, uint16_t owner);
  Result<Done, DosError> Free(uint16_t segment);
  Result<Done, Refusal> Resize(uint16_t segment, uint16_t paragraphs);
  void FreeOwnedBy(uint16_t owner);
  void SetOwner(uint16_t segment, uint16_t owner);

  uint16_t LargestFree() const;
  std::optional<Block> BlockAt(uint16_t segment) const;
  const std::vector<Block>& Blocks() const { return blocks_; }

 private:
  std::optional<size_t> IndexOf(uint16_t segment) const;
  void Split(size_t index, uint16_t paragraphs);
  void JoinFreeAround(size_t index);

  std::vector<Block> blocks_;  // in address order
};

}  // namespace txpc::machine
