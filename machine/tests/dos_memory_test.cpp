/*
 * Checks the allocator for DOS memory blocks, first directly on a small arena and then through Int
 * 21h on a whole machine. Sizes and addresses are in paragraphs, and each block costs one more for
 * its header, which explains the odd 1s in the expected numbers. A refused request reports the
 * largest size that would have worked. Blocks carry an owner, which is how a process's memory can
 * be released when it ends.
 */
#include <gtest/gtest.h>

#include "machine/dos/dos.h"
#include "machine/dos/memory_arena.h"
#include "machine/dos/processes.h"
#include "machine/testing/dos_test_support.h"

namespace txpc::machine {
namespace {

using testing::Int21;

// An arbitrary owner for direct arena calls; kOwner + 1 serves as a second one.
constexpr uint16_t kOwner = 0x0500;

// An arena of 1000h paragraphs from 1000h: 0FFFh usable after the first header.
MemoryArena SmallArena() { return MemoryArena(0x1000, 0x2000); }

TEST(MemoryArenaTest, FirstFitSplitsAndFreeingJoinsNeighbours) {
  MemoryArena arena = SmallArena();
  EXPECT_EQ(arena.LargestFree(), 0x0FFF);
  const uint16_t a = arena.Allocate(0x100, kOwner).Value();
  const uint16_t b = arena.Allocate(0x100, kOwner).Value();
  const uint16_t c = arena.Allocate(0x100, kOwner).Value();
  EXPECT_EQ(a, 0x1001);
  EXPECT_EQ(b, a + 0x101);  // each block has its header paragraph before it
  EXPECT_EQ(c, b + 0x101);
  // b is still in use, so this leaves a hole of exactly 100h between the arena's start and b.
  ASSERT_TRUE(arena.Free(a).Ok());
  // A smaller request takes the first hole that fits, not the big tail.
  EXPECT_EQ(arena.Allocate(0x80, kOwner).Value(), a);
  // The 80h block left a free rest of 7Fh (100h less 80h and a new header). Freeing a joins that
  // rest, b joins the hole before it, and c joins free space on both sides, leaving one block.
  ASSERT_TRUE(arena.Free(a).Ok());
  ASSERT_TRUE(arena.Free(b).Ok());
  ASSERT_TRUE(arena.Free(c).Ok());
  ASSERT_EQ(arena.Blocks().size(), 1u);
  EXPECT_EQ(arena.LargestFree(), 0x0FFF);
}

TEST(MemoryArenaTest, RefusalsGiveTheLargestBlock) {
  MemoryArena arena = SmallArena();
  const uint16_t a = arena.Allocate(0x800, kOwner).Value();
  const auto tooBig = arena.Allocate(0x900, kOwner);
  ASSERT_FALSE(tooBig.Ok());
  EXPECT_EQ(tooBig.Error().error, DosError::kNotEnoughMemory);
  // 800h and its header use 801h of the 0FFFh, so 7FEh remains.
  EXPECT_EQ(tooBig.Error().largestParagraphs, 0x0FFF - 0x801);
  // Growing into the free block after it: its size plus the header between.
  const auto grow = arena.Resize(a, 0xFFFF);
  ASSERT_FALSE(grow.Ok());
  EXPECT_EQ(grow.Error().error, DosError::kNotEnoughMemory);
  // 800h of its own, 7FEh free behind it and the header between them that is no longer needed:
  // 0FFFh.
  EXPECT_EQ(grow.Error().largestParagraphs, 0x0FFF);
  ASSERT_TRUE(arena.Resize(a, 0x0FFF).Ok());
  EXPECT_EQ(arena.LargestFree(), 0);
  EXPECT_FALSE(arena.Allocate(1, kOwner).Ok());
  ASSERT_TRUE(arena.Resize(a, 0x10).Ok());
  // Shrinking splits the block: 10h stays, one paragraph becomes the header of the free part, and
  // 0FEEh is left.
  EXPECT_EQ(arena.LargestFree(), 0x0FFF - 0x11);
}

TEST(MemoryArenaTest, ABlockCannotGrowOverItsNeighbour) {
  MemoryArena arena = SmallArena();
  const uint16_t a = arena.Allocate(0x100, kOwner).Value();
  arena.Allocate(0x100, kOwner + 1).Value();
  const auto grow = arena.Resize(a, 0x101);
  ASSERT_FALSE(grow.Ok());
  // With a used block right behind it, the most this block can have is what it already has.
  EXPECT_EQ(grow.Error().largestParagraphs, 0x100);
}

TEST(MemoryArenaTest, BadSegmentsAreInvalidBlocks) {
  MemoryArena arena = SmallArena();
  const uint16_t a = arena.Allocate(0x100, kOwner).Value();
  // A segment inside a block is not its start, and 0123h below lies outside the arena altogether.
  EXPECT_EQ(arena.Free(a + 1).Error(), DosError::kInvalidBlock);
  EXPECT_EQ(arena.Resize(0x0123, 4).Error().error, DosError::kInvalidBlock);
  ASSERT_TRUE(arena.Free(a).Ok());
  EXPECT_EQ(arena.Free(a).Error(), DosError::kInvalidBlock);  // already free
}

TEST(MemoryArenaTest, FreeOwnedByLeavesOtherOwnersAlone) {
  MemoryArena arena = SmallArena();
  const uint16_t mine1 = arena.Allocate(0x10, kOwner).Value();
  const uint16_t theirs = arena.Allocate(0x10, kOwner + 1).Value();
  const uint16_t mine2 = arena.Allocate(0x10, kOwner).Value();
  arena.FreeOwnedBy(kOwner);
  EXPECT_EQ(arena.BlockAt(mine1)->owner, MemoryArena::kFree);
  EXPECT_EQ(arena.BlockAt(mine2)->owner, MemoryArena::kFree);  // and joined with the free rest
  // The first hole cannot join because the other owner's block stands between. mine2 joins the
  // tail: 0FFFh less two blocks of 10h with their headers is 0FDDh.
  EXPECT_EQ(arena.BlockAt(mine2)->paragraphs, 0x0FFF - 2 * 0x11);
  ASSERT_TRUE(arena.BlockAt(theirs).has_value());
  EXPECT_EQ(arena.BlockAt(theirs)->owner, kOwner + 1);
}

TEST(DosMemoryTest, AllocateEverythingThroughInt21) {
  Machine machine(testing::FixedClock());
  Regs ask;
  ask.ax = 0x4800;
  // FFFFh paragraphs can never be had, so the call fails with error 8 in AX and gives the largest
  // block in BX, the usual way for a program to ask how much is free.
  ask.bx = 0xFFFF;
  const Regs refused = Int21(machine, ask);
  ASSERT_TRUE(refused.Carry());
  EXPECT_EQ(refused.ax, 8);
  const uint16_t largest = refused.bx;
  EXPECT_GT(largest, 0x9000);  // nearly all of conventional memory is free
  ask.bx = largest;
  const Regs granted = Int21(machine, ask);
  ASSERT_FALSE(granted.Carry());
  EXPECT_EQ(granted.ax + largest, 0xA000);  // the block ends at the 640 KiB line
  ask.bx = 1;
  const Regs none = Int21(machine, ask);
  EXPECT_TRUE(none.Carry());
  EXPECT_EQ(none.bx, 0);

  Regs shrink;
  shrink.ax = 0x4A00;
  shrink.es = granted.ax;
  shrink.bx = 0x100;
  ASSERT_FALSE(Int21(machine, shrink).Carry());
  shrink.bx = 0xFFFF;
  const Regs regrow = Int21(machine, shrink);
  ASSERT_TRUE(regrow.Carry());
  EXPECT_EQ(regrow.ax, 8);
  // The limit counts the block's own 100h, the free rest and the header between them, which add up
  // to the original size.
  EXPECT_EQ(regrow.bx, largest);

  Regs release;
  release.ax = 0x4900;
  release.es = granted.ax;
  EXPECT_FALSE(Int21(machine, release).Carry());
  const Regs twice = Int21(machine, release);
  EXPECT_TRUE(twice.Carry());
  EXPECT_EQ(twice.ax, 9);
  EXPECT_EQ(Int21(machine, 0x5900).ax, 9);  // the extended error knows it too
}

// Hog takes three blocks of 2000h paragraphs, 384 KiB in all, frees none and simply returns from
// Run without calling 4Ch. The largest free block must still be as before, so the end of the
// process has to release all three and join them.
TEST(DosMemoryTest, AProgramsBlocksAreFreedWhenItEnds) {
  Machine machine(testing::FixedClock());
  const uint16_t before = machine.Dos().Arena().LargestFree();
  struct Hog : Program {
    void Run(Machine& m) override {
      Regs ask;
      ask.ax = 0x4800;
      ask.bx = 0x2000;
      for (int i = 0; i < 3; ++i) ASSERT_FALSE(Int21(m, ask).Carry());
    }
  };
  const auto ended = machine.Dos().ProcessTable().Run([] { return std::make_unique<Hog>(); },
                                                      ExecRequest{.path = "C:\\HOG.EXE", .tail = {}});
  ASSERT_TRUE(ended.Ok());
  EXPECT_EQ(machine.Dos().Arena().LargestFree(), before);
}

}  // namespace
}  // namespace txpc::machine
