#pragma once
// File and system queries: the running program's own path, the line count of
// a text file and the names a file spec matches. The file routines
// never stop the program; they report through dosErrorNumber.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/program.h"

namespace txpc::editor {

// The full path of the running program as DOS gives it behind the environment
// strings; empty before DOS 3.0.
std::string ProgramPath(toolkit::ProgramContext& ctx);

// The one rule of a text file's lines: a line ends at CR LF, at a lone CR or
// at a lone LF; a last line without an end still counts.
class LineEnds {
 public:
  enum class Byte { kText, kLineEnd, kSkipped };
  // What the next byte of the file is; the LF of a CR LF is skipped.
  Byte Next(uint8_t byte) {
    const bool lfAfterCr = byte == '\n' && afterCr_;
    afterCr_ = byte == '\r';
    if (lfAfterCr) return Byte::kSkipped;
    return byte == '\r' || byte == '\n' ? Byte::kLineEnd : Byte::kText;
  }

 private:
  bool afterCr_ = false;
};

// The lines of the file by that rule (the count stops at the largest 32-bit
// number); 0 for an empty file. The file is read in blocks as large as
// buf, into buf's bytes; a buf under 256 bytes reads nothing and gives -1 with
// dosErrorNumber 83. Any DOS failure gives -1 with dosErrorNumber set.
int32_t CountFileLines(toolkit::ProgramContext& ctx, std::string_view name, std::string& buf);

// Element 0 holds a file spec (path and wildcards). The k-th file it matches
// (read-only, hidden, system and archive files; no directories, no volume
// label) is written into the first 12 bytes of element k, padded with blanks.
// An element shorter than 12, or no element left for a match, ends the listing
// with dosErrorNumber 83. A spec that matches nothing writes nothing and leaves
// DOS's answer in dosErrorNumber.
void ListFileNames(toolkit::ProgramContext& ctx, std::span<std::string> fromElement0);

}  // namespace txpc::editor
