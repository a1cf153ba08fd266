#pragma once
// Small routines on strings and string arrays that the editor's modules and the
// programs that borrow them share: first character, leading blanks, blank
// lines, the last match of a pattern with "?" wildcards, moving array elements
// without copying their text, and the copy of a rectangle of lines into far
// memory and back. Positions and columns count from 1; -1 is true, 0 false.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/program.h"

namespace txpc::editor {

// Code of the first character (0 to 255); -1 for an empty string.
int16_t FirstAsc(std::string_view s);
// Characters at the start of s that are blanks or NULs.
int16_t CountLeadingBlanks(std::string_view s);
// -1 when s is empty or holds only blanks and NULs, else 0.
int16_t IsBlank(std::string_view s);
int16_t LenOf(std::string_view s);
int16_t MaxInt(int16_t a, int16_t b);
int16_t MinInt(int16_t a, int16_t b);

// Where the last occurrence of pat begins that starts at or before position
// start (anywhere with start -1); "?" in pat matches any character. 0 when
// there is none, or pat is empty or longer than text.
int16_t FindLastWild(int16_t start, std::string_view text, std::string_view pat);

// fromK[0] is element k. Afterwards element k holds the old item, elements
// k + 1 to k + n the old k to k + n - 1, and item the old element k + n. The
// elements are moved, never copied. n < 1 does nothing; n counts at most to the
// span's last element.
void InsertArrayItem(std::span<std::string> fromK, std::string& item, int16_t n);
// Element k goes to k + n and elements k + 1 to k + n move down by one.
// n < 1 does nothing; n counts at most to the span's last element.
void DeleteArrayItem(std::span<std::string> fromK, int16_t n);

// Writes n rows of exactly width bytes to segment:offset, one a line from
// lines[0] on: the line's characters from column startCol on, at most width of
// them, then blanks. The caller sizes the buffer (n times width bytes).
void CopyLinesToBuffer(toolkit::ProgramContext& ctx, std::span<const std::string> lines, int16_t n,
                       int16_t startCol, int16_t width, uint16_t segment, uint16_t offset);
// Row index (from 1) of a buffer whose rows are as wide as dest, into dest's
// bytes. An empty dest or an index below 1 does nothing.
void GetBufferLine(toolkit::ProgramContext& ctx, std::string& dest, int16_t index, uint16_t segment,
                   uint16_t offset);

}  // namespace txpc::editor
