/*
 * Keeps a rectangle of text in one far memory block and hands its rows back as strings. Copy
 * checks the size, drops the old block and fills a new one. Row reads that block by the width and
 * height Copy recorded, so these must change together with it.
 */
#include "editor/clipboard.h"

#include <algorithm>

#include "editor/shared/string_arrays.h"
#include "runtime/runtime.h"

namespace txpc::editor {
namespace {

constexpr uint32_t kLargestBlock = 65'536;
// Far memory a copy must leave free for the rest of the program.
constexpr uint32_t kFarMemoryReserve = 50'000;

}  // namespace

bool Clipboard::Copy(toolkit::ProgramContext& ctx, std::span<const std::string> lines, int left, int width) {
  const uint32_t size = static_cast<uint32_t>(width) * static_cast<uint32_t>(lines.size());
  if (size > kLargestBlock || size + kFarMemoryReserve > ctx.rt.FreeFarMemory()) return false;
  uint32_t chars = 0;
  for (const std::string& line : lines) {
    // With left 8 and width 5, a line of 10 characters counts 10 - 7 = 3, and one of 4 gives -3
    // and counts 0. The cast to int allows the negative value.
    const int part = static_cast<int>(line.size()) - (left - 1);
    chars += static_cast<uint32_t>(std::clamp(part, 0, width));
  }
  block_.reset();
  width_ = height_ = 0;
  chars_ = 0;
  // In words, as the far array is dimensioned, with room to spare.
  auto block = std::make_unique<toolkit::DosBlock>(ctx.machine, (size / 2 + 2) * 2);
  const auto at = block->At();
  if (!at) return false;
  CopyLinesToBuffer(ctx, lines, static_cast<int16_t>(lines.size()), static_cast<int16_t>(left),
                    static_cast<int16_t>(width), at->seg, at->off);
  block_ = std::move(block);
  width_ = width;
  height_ = static_cast<int>(lines.size());
  chars_ = chars;
  return true;
}

std::string Clipboard::Row(toolkit::ProgramContext& ctx, int index) const {
  // Also the answer for an index outside 1 to height_; before the first copy width_ is 0 and the
  // row is empty.
  std::string row(static_cast<size_t>(width_), ' ');
  if (!block_ || index < 1 || index > height_) return row;
  const auto at = block_->At();
  GetBufferLine(ctx, row, static_cast<int16_t>(index), at->seg, at->off);
  return row;
}

}  // namespace txpc::editor
