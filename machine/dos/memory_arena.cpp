/*
 * Hands out, resizes and frees paragraphs by cutting and merging entries of one sorted vector.
 * Allocate and Resize give the surplus back through Split, and freed space goes through
 * JoinFreeAround, so two free blocks do not stay side by side after a request. Resize relies on
 * this when it looks at one following block only. Callers name a block by its segment, which
 * IndexOf turns into a position; positions shift with each insert or erase and must not be kept.
 */
#include "machine/dos/memory_arena.h"

#include <algorithm>

namespace txpc::machine {

// With firstSegment 1000h and endSegment 2000h the free block starts at 1001h and has FFFh
// paragraphs.
MemoryArena::MemoryArena(uint16_t firstSegment, uint16_t endSegment) {
  // One header paragraph, then the whole arena as one free block.
  blocks_.push_back(Block{static_cast<uint16_t>(firstSegment + 1),
                          static_cast<uint16_t>(endSegment - firstSegment - 1), kFree});
}

Result<uint16_t, MemoryArena::Refusal> MemoryArena::Allocate(uint16_t paragraphs, uint16_t owner) {
  for (size_t i = 0; i < blocks_.size(); ++i) {
    if (blocks_[i].owner != kFree || blocks_[i].paragraphs < paragraphs) continue;
    // The owner is set before Split: were the block still marked free, Split's final join would
    // merge the cut-off tail straight back into it.
    blocks_[i].owner = owner;
    Split(i, paragraphs);
    return blocks_[i].segment;
  }
  return Fail(Refusal{DosError::kNotEnoughMemory, LargestFree()});
}

Result<Done, DosError> MemoryArena::Free(uint16_t segment) {
  const auto index = IndexOf(segment);
  if (!index || blocks_[*index].owner == kFree) return Fail(DosError::kInvalidBlock);
  blocks_[*index].owner = kFree;
  JoinFreeAround(*index);
  return Done{};
}

Result<Done, MemoryArena::Refusal> MemoryArena::Resize(uint16_t segment, uint16_t paragraphs) {
  const auto index = IndexOf(segment);
  if (!index || blocks_[*index].owner == kFree) return Fail(Refusal{DosError::kInvalidBlock, 0});
  const size_t i = *index;
  // The block can grow into a free block right after it, header paragraph included.
  uint32_t available = blocks_[i].paragraphs;
  const bool nextFree = i + 1 < blocks_.size() && blocks_[i + 1].owner == kFree;
  if (nextFree) available += 1u + blocks_[i + 1].paragraphs;
  // Nothing has been changed yet, so a refused request leaves the block at its old size.
  if (paragraphs > available) {
    return Fail(Refusal{DosError::kNotEnoughMemory, static_cast<uint16_t>(available)});
  }
  // The free neighbour is absorbed even when the block shrinks, then Split cuts off the surplus.
  // With 16 paragraphs, 15 free after them and 20 wanted, the block becomes 16 + 1 + 15 = 32, then
  // 20 with a free tail of 11.
  if (nextFree) {
    blocks_[i].paragraphs = static_cast<uint16_t>(available);
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(i + 1));
  }
  Split(i, paragraphs);
  return Done{};
}

void MemoryArena::FreeOwnedBy(uint16_t owner) {
  for (Block& block : blocks_) {
    if (block.owner == owner) block.owner = kFree;
  }
  // Joining waits until the first loop is done, because it erases entries.
  for (size_t i = 0; i < blocks_.size(); ++i) JoinFreeAround(i);
}

void MemoryArena::SetOwner(uint16_t segment, uint16_t owner) {
  if (const auto index = IndexOf(segment)) blocks_[*index].owner = owner;
}

uint16_t MemoryArena::LargestFree() const {
  uint16_t largest = 0;
  for (const Block& block : blocks_) {
    if (block.owner == kFree) largest = std::max(largest, block.paragraphs);
  }
  return largest;
}

std::optional<MemoryArena::Block> MemoryArena::BlockAt(uint16_t segment) const {
  if (const auto index = IndexOf(segment)) return blocks_[*index];
  return std::nullopt;
}

std::optional<size_t> MemoryArena::IndexOf(uint16_t segment) const {
  const auto it = std::lower_bound(blocks_.begin(), blocks_.end(), segment,
                                   [](const Block& block, uint16_t seg) { return block.segment < seg; });
  if (it == blocks_.end() || it->segment != segment) return std::nullopt;
  return static_cast<size_t>(it - blocks_.begin());
}

// Cuts block `index` down to `paragraphs`; what is left beyond it (less its new
// header) becomes a free block, joined with a free one that follows.
void MemoryArena::Split(size_t index, uint16_t paragraphs) {
  Block& block = blocks_[index];
  if (block.paragraphs == paragraphs) return;
  // Callers ensure that paragraphs is not above the block's size. A surplus of one paragraph
  // leaves rest at 0: a free block that is only a header.
  const uint16_t rest = static_cast<uint16_t>(block.paragraphs - paragraphs - 1);
  const Block tail{static_cast<uint16_t>(block.segment + paragraphs + 1), rest, kFree};
  block.paragraphs = paragraphs;
  // The insert may move the vector's storage, so the reference block must not be used after it.
  blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(index + 1), tail);
  JoinFreeAround(index + 1);
}

void MemoryArena::JoinFreeAround(size_t index) {
  if (index >= blocks_.size() || blocks_[index].owner != kFree) return;
  while (index + 1 < blocks_.size() && blocks_[index + 1].owner == kFree) {
    blocks_[index].paragraphs =
        static_cast<uint16_t>(blocks_[index].paragraphs + 1 + blocks_[index + 1].paragraphs);
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(index + 1));
  }
  if (index > 0 && blocks_[index - 1].owner == kFree) {
    blocks_[index - 1].paragraphs =
        static_cast<uint16_t>(blocks_[index - 1].paragraphs + 1 + blocks_[index].paragraphs);
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

}  // namespace txpc::machine
