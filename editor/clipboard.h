#pragma once
// The block clipboard of TX_WORD's editing core and the state of a marking.
// The clipboard holds the copied rectangle in far memory as rows of equal
// width, padded with blanks, row after row; it is taken afresh from DOS for
// every copy and kept for the whole run of the program.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "toolkit/dos_block.h"
#include "toolkit/program.h"

namespace txpc::editor {

class Clipboard {
 public:
  // Columns left to left + width - 1 of the lines. Refused, and the old copy
  // kept, when the block is over 65,536 characters or would leave less than
  // 50,000 bytes of far memory; refused with the clipboard empty when DOS
  // has no block for it after all.
  bool Copy(toolkit::ProgramContext& ctx, std::span<const std::string> lines, int left, int width);
  // Row index (from 1), Width() characters, trailing blanks included.
  std::string Row(toolkit::ProgramContext& ctx, int index) const;
  int Width() const { return width_; }
  int Height() const { return height_; }
  // What the block took from its lines, for the string space a paste needs.
  uint32_t Chars() const { return chars_; }

 private:
  std::unique_ptr<toolkit::DosBlock> block_;
  int width_ = 0;
  int height_ = 0;
  uint32_t chars_ = 0;
};

// A marking: its fixed corner, the window's first line and column when it
// started, the marked rectangle in text lines and columns (its columns valid
// while rectValid), and the pixel corners of the box last drawn for it.
struct BlockMarking {
  int anchorLine = 0;
  int anchorColumn = 0;
  int savedFirstLine = 0;
  int savedFirstColumn = 0;
  int top = 0;
  int bottom = 0;
  int left = 0;
  int right = 0;
  bool rectValid = false;
  bool firstBoxDraw = false;
  std::optional<std::array<int, 4>> box;
};

}  // namespace txpc::editor
